// Formats, sizes and the writing of a picture (see export.h): cairo draws on a surface of the
// format, whose bytes are gathered in memory and written whole or not at all.
#include "export/export.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>  // FcFini

#include <cctype>
#include <charconv>
#include <new>

#include "device/files.h"  // WriteFileAtomic
#include "export/scene.h"  // DrawScene

namespace zire {

namespace {

bool EndsWithNoCase(std::string_view text, std::string_view end) {
  if (text.size() < end.size()) return false;
  text.remove_prefix(text.size() - end.size());
  for (std::size_t k = 0; k < end.size(); ++k) {
    if (std::tolower(static_cast<unsigned char>(text[k])) != end[k]) return false;
  }
  return true;
}

// A whole number from 1 to kMaxPictureSide, written with digits only.
std::optional<int> Side(std::string_view text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc{} || end != text.data() + text.size() || v < 1 || v > kMaxPictureSide) {
    return std::nullopt;
  }
  return v;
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

cairo_surface_t* VectorSurface(PictureFormat format, PictureSize size, std::string& bytes) {
  if (format == PictureFormat::kPdf) {
    cairo_surface_t* pdf =
        cairo_pdf_surface_create_for_stream(Gather, &bytes, size.width, size.height);
    cairo_pdf_surface_set_metadata(pdf, CAIRO_PDF_METADATA_CREATOR, "Zire");
    return pdf;
  }
  // cairo's SVG surface counts in points; a document in px keeps the numbers and makes a
  // renderer draw it at width x height pixels.
  cairo_surface_t* svg =
      cairo_svg_surface_create_for_stream(Gather, &bytes, size.width, size.height);
#if CAIRO_VERSION >= CAIRO_VERSION_ENCODE(1, 16, 0)
  cairo_svg_surface_set_document_unit(svg, CAIRO_SVG_UNIT_PX);
#else
#error "cairo 1.16 or newer is needed for SVG documents in px"
#endif
  return svg;
}

// Draws the scene on a fresh surface of the format and gathers the file's bytes.
cairo_status_t Draw(PictureFormat format, PictureSize size, const PictureLabels& labels,
                    std::string& bytes) {
  cairo_surface_t* surface =
      format == PictureFormat::kPng
          ? cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.width, size.height)
          : VectorSurface(format, size, bytes);
  cairo_t* cr = cairo_create(surface);
  DrawScene(cr, size, labels);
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

std::optional<PictureFormat> PictureFormatOf(std::string_view fileName) {
  if (EndsWithNoCase(fileName, ".png")) return PictureFormat::kPng;
  if (EndsWithNoCase(fileName, ".svg")) return PictureFormat::kSvg;
  if (EndsWithNoCase(fileName, ".pdf")) return PictureFormat::kPdf;
  return std::nullopt;
}

std::optional<PictureSize> ParsePictureSize(std::string_view text) {
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return std::nullopt;
  const std::optional<int> width = Side(text.substr(0, x));
  const std::optional<int> height = Side(text.substr(x + 1));
  if (!width || !height) return std::nullopt;
  return PictureSize{*width, *height};
}

bool ExportPicture(const std::filesystem::path& path, PictureSize size, const PictureLabels& labels,
                   std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = path.string() + ": " + why;
    return false;
  };
  const std::optional<PictureFormat> format = PictureFormatOf(path.filename().string());
  if (!format) return fail("unknown picture type (" + std::string(kPictureFormatsText) + ")");
  std::string bytes;
  const cairo_status_t status = Draw(*format, size, labels, bytes);
  if (status != CAIRO_STATUS_SUCCESS) {
    return fail(std::string("cannot be drawn: ") + cairo_status_to_string(status));
  }
  return WriteFileAtomic(path, bytes, error);  // its message names the file
}

}  // namespace zire
