// The painter module (libzire_export.so): a sketch (export/sketch.h) painted through cairo on
// a surface of the picture's format, its file's bytes gathered in memory. The program loads
// it only when a picture is exported, so that no other run loads cairo, fontconfig and the
// libraries they pull in. It takes nothing from the program: only the sketch's plain data.
#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>  // FcFini

#include <algorithm>
#include <new>
#include <numbers>
#include <string>
#include <type_traits>
#include <variant>

#include "export/sketch.h"

namespace zire {

namespace {

constexpr double kHighlight = 0.3;     // the sphere's highlight, right and up, in radii
constexpr double kOutlineWidth = 0.6;  // the thin dark outline of a sphere

SketchRgb Mix(SketchRgb a, SketchRgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

void SetColour(cairo_t* cr, SketchRgb c) {
  cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

void Paint(cairo_t* cr, const SketchLine& line) {
  cairo_set_dash(cr, line.dashes.data(), static_cast<int>(line.dashes.size()), line.dashOffset);
  cairo_set_line_cap(cr, line.roundCap ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
  cairo_set_line_width(cr, line.width);
  SetColour(cr, line.colour);
  cairo_move_to(cr, line.a.x, line.a.y);
  cairo_line_to(cr, line.b.x, line.b.y);
  cairo_stroke(cr);
}

// A radial gradient from a light highlight through the body colour to a darker rim, in one
// shape with a thin dark outline.
void Paint(cairo_t* cr, const SketchSphere& sphere) {
  const SketchPoint at = sphere.centre;
  const double r = sphere.radius;
  const SketchRgb c = sphere.colour;
  cairo_pattern_t* shade =
      cairo_pattern_create_radial(at.x + kHighlight * r, at.y - kHighlight * r, 0, at.x, at.y, r);
  const SketchRgb light = Mix(c, {1, 1, 1}, 0.75), dark = Mix(c, {0, 0, 0}, 0.45);
  cairo_pattern_add_color_stop_rgb(shade, 0, light.r, light.g, light.b);
  cairo_pattern_add_color_stop_rgb(shade, 0.3, c.r, c.g, c.b);
  cairo_pattern_add_color_stop_rgb(shade, 0.8, c.r, c.g, c.b);
  cairo_pattern_add_color_stop_rgb(shade, 1, dark.r, dark.g, dark.b);
  cairo_new_path(cr);
  cairo_arc(cr, at.x, at.y, r, 0, 2 * std::numbers::pi);
  cairo_close_path(cr);
  cairo_set_source(cr, shade);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(shade);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, std::min(kOutlineWidth, 0.25 * r));
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_stroke(cr);
}

void Paint(cairo_t* cr, const SketchText& text) {
  cairo_set_font_size(cr, text.size);
  double ascent = 0;
  if (text.fromTop) {
    cairo_font_extents_t font{};
    cairo_font_extents(cr, &font);
    ascent = font.ascent;
  }
  SetColour(cr, text.colour);
  cairo_move_to(cr, text.at.x, text.at.y + ascent);
  cairo_show_text(cr, text.text.c_str());
  cairo_new_path(cr);
}

// The paper over the whole surface, then the picture area scaled to fill it with its
// proportions kept, centred and clipped, and its strokes in order.
void PaintSketch(cairo_t* cr, const Sketch& sketch, int width, int height) {
  SetColour(cr, sketch.paper);
  cairo_paint(cr);
  const double scale = std::min(width / sketch.areaWidth, height / sketch.areaHeight);
  cairo_translate(cr, (width - scale * sketch.areaWidth) / 2,
                  (height - scale * sketch.areaHeight) / 2);
  cairo_scale(cr, scale, scale);
  cairo_rectangle(cr, 0, 0, sketch.areaWidth, sketch.areaHeight);
  cairo_clip(cr);
  cairo_translate(cr, 0.5, 0.5);  // the centre of pixel (x, y) at (x, y)
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  for (const SketchStroke& stroke : sketch.strokes) {
    std::visit([cr](const auto& s) { Paint(cr, s); }, stroke);
  }
}

// Where cairo's stream surfaces put their bytes.
cairo_status_t Gather(void* closure, const unsigned char* data, unsigned int length) {
  try {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
  } catch (const std::bad_alloc&) {
    return CAIRO_STATUS_NO_MEMORY;
  }
}

cairo_surface_t* VectorSurface(PictureFormat format, int width, int height, std::string& bytes) {
  if (format == PictureFormat::kPdf) {
    cairo_surface_t* pdf = cairo_pdf_surface_create_for_stream(Gather, &bytes, width, height);
    cairo_pdf_surface_set_metadata(pdf, CAIRO_PDF_METADATA_CREATOR, "Zire");
    return pdf;
  }
  // cairo's SVG surface counts in points; a document in px keeps the numbers and makes a
  // renderer draw it at width x height pixels.
  cairo_surface_t* svg = cairo_svg_surface_create_for_stream(Gather, &bytes, width, height);
#if CAIRO_VERSION >= CAIRO_VERSION_ENCODE(1, 16, 0)
  cairo_svg_surface_set_document_unit(svg, CAIRO_SVG_UNIT_PX);
#else
#error "cairo 1.16 or newer is needed for SVG documents in px"
#endif
  return svg;
}

// Paints the sketch on a fresh surface of the format and gathers the file's bytes.
cairo_status_t Draw(const Sketch& sketch, PictureFormat format, int width, int height,
                    std::string& bytes) {
  cairo_surface_t* surface = format == PictureFormat::kPng
                                 ? cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)
                                 : VectorSurface(format, width, height, bytes);
  cairo_t* cr = cairo_create(surface);
  PaintSketch(cr, sketch, width, height);
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  if (status == CAIRO_STATUS_SUCCESS && format == PictureFormat::kPng) {
    status = cairo_surface_write_to_png_stream(surface, Gather, &bytes);
  }
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  // The fonts of the text came through fontconfig, whose caches cairo keeps for the rest of
  // the run; a picture is done with them, and the next one reads them again.
  cairo_debug_reset_static_data();
  FcFini();
  return status;
}

}  // namespace

}  // namespace zire

// The module's one entry (PaintSketchEntry): the bytes of the file, or why there are none.
extern "C" __attribute__((visibility("default"))) bool ZirePaintSketch(const zire::Sketch& sketch,
                                                                       zire::PictureFormat format,
                                                                       int width, int height,
                                                                       std::string* bytes,
                                                                       std::string* error) {
  static_assert(std::is_same_v<decltype(&ZirePaintSketch), zire::PaintSketchEntry>);
  bytes->clear();
  const cairo_status_t status = zire::Draw(sketch, format, width, height, *bytes);
  if (status == CAIRO_STATUS_SUCCESS) return true;
  bytes->clear();
  if (error) *error = std::string("cannot be drawn: ") + cairo_status_to_string(status);
  return false;
}
