// The atom table in view coordinates, the cell corners and axis vectors, and the
// orthogonalisation of the cell (see view.h).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "device/angles.h"   // Radians
#include "device/failure.h"  // fail
#include "model/model.h"     // Model(): cell, genAtoms, atomTable
#include "view/view.h"

namespace zire {

namespace {

// The corners of the first cell as fractional points, in corner-number order.
constexpr std::array<std::array<double, 3>, 8> kCornerPoints = {{{-0.5, -0.5, -0.5},
                                                                 {0.5, -0.5, -0.5},
                                                                 {0.5, 0.5, -0.5},
                                                                 {-0.5, 0.5, -0.5},
                                                                 {-0.5, -0.5, 0.5},
                                                                 {0.5, -0.5, 0.5},
                                                                 {0.5, 0.5, 0.5},
                                                                 {-0.5, 0.5, 0.5}}};

// sin^2 beta - ((cos gamma - cos alpha cos beta) / sin alpha)^2: the squared share of A
// that is not in the plane of B and C. Negative when the angles form no cell.
double FirstComponentSquare(double sa, double ca, double cb, double sb, double cg) {
  const double t = (cg - ca * cb) / sa;
  return sb * sb - t * t;
}

double Length(const ViewPoint& p) {
  const double x = p[0], y = p[1], z = p[2];
  return std::sqrt(x * x + y * y + z * z);
}

void BuildFrame(const CellBasis& basis, const CellParams& cell) {
  CellFrame& frame = Frame();
  const double scale = 20.0 / static_cast<double>(cell.c);
  for (std::size_t k = 0; k < kCornerPoints.size(); ++k) {
    const auto& f = kCornerPoints[k];
    ViewPoint p = ViewVector(basis, f[0], f[1], f[2]);
    for (float& q : p) q = static_cast<float>(q * scale);
    frame.corners[k + 1] = CellCorner{p, static_cast<int>(k + 1)};
  }
  frame.axis[1] = ViewVector(basis, 1, 0, 0);
  frame.axis[2] = ViewVector(basis, 0, 1, 0);
  frame.axis[3] = ViewVector(basis, 0, 0, 1);
  const double longest =
      std::fmax(Length(frame.axis[1]), std::fmax(Length(frame.axis[2]), Length(frame.axis[3])));
  frame.axisScale = static_cast<float>(longest / 20.0);
}

// The generated atom that table slot `atom` shows, or nullptr.
const GenAtom* GeneratedAtomAt(int atom) {
  const ModelState& m = Model();
  const AtomTable& table = m.atomTable;
  if (atom < 1 || atom > table.count) return nullptr;
  const int32_t place = table.order[static_cast<std::size_t>(atom)];
  if (place < 1 || static_cast<std::size_t>(place) > m.genAtoms.size()) return nullptr;
  return &m.genAtoms[static_cast<std::size_t>(place - 1)];
}

}  // namespace

CellBasis CellBasisOf(const CellParams& cell) {
  const double al = Radians(cell.alpha);
  const double be = Radians(cell.beta);
  const double ga = Radians(cell.gamma);
  const double ca = std::cos(al), sa = std::sin(al);
  const double cb = std::cos(be), sb = std::sin(be);
  const double cg = std::cos(ga);
  const double a = cell.a, b = cell.b, c = cell.c;
  const double t = (cg - ca * cb) / sa;
  // A flat cell can come out a rounding step below zero; it has no first component.
  const double first = std::fmax(0.0, FirstComponentSquare(sa, ca, cb, sb, cg));
  CellBasis basis;
  basis.v[0] = {a * std::sqrt(first), a * t, a * cb};
  basis.v[1] = {0.0, b * sa, b * ca};
  basis.v[2] = {0.0, 0.0, c};
  return basis;
}

std::string CellShapeFault(const CellParams& cell) {
  for (float v : {cell.a, cell.b, cell.c, cell.alpha, cell.beta, cell.gamma}) {
    if (!std::isfinite(v)) return "cell error: a cell constant is no number!";
  }
  if (!(cell.c > 0)) return "cell error: c must be greater than 0!";
  if (!(cell.a > 0) || !(cell.b > 0)) return "cell error: a and b must be greater than 0!";
  const double al = Radians(cell.alpha);
  const double be = Radians(cell.beta);
  const double ga = Radians(cell.gamma);
  const double sa = std::sin(al);
  if (std::fabs(sa) < 1e-6) return "cell error: alpha must not be 0 or 180 degrees!";
  const double radicand =
      FirstComponentSquare(sa, std::cos(al), std::cos(be), std::sin(be), std::cos(ga));
  if (radicand < -1e-9) return "cell error: these angles form no cell!";
  return "";
}

std::array<double, 3> CartesianPoint(const CellBasis& basis, double x, double y, double z) {
  const auto& A = basis.v[0];
  const auto& B = basis.v[1];
  const auto& C = basis.v[2];
  return {x * A[0] + y * B[0] + z * C[0], x * A[1] + y * B[1] + z * C[1],
          x * A[2] + y * B[2] + z * C[2]};
}

ViewPoint ViewVector(const CellBasis& basis, double x, double y, double z) {
  const std::array<double, 3> p = CartesianPoint(basis, x, y, z);
  return {static_cast<float>(-p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
}

Cartesian FractionalToCartesian(Fractional f) {
  const CellBasis basis = CellBasisOf(Model().cell);
  const ViewPoint v = ViewVector(basis, f.x, f.y, f.z);
  return {-v[0], v[1], v[2]};
}

std::string AtomLabel(int atom) {
  const GenAtom* g = GeneratedAtomAt(atom);
  return g ? std::string(g->label) : std::string();
}

Fractional AtomFractional(int atom) {
  const GenAtom* g = GeneratedAtomAt(atom);
  return g ? Fractional{g->x, g->y, g->z} : Fractional{};
}

void BuildAtomTable() {
  ModelState& m = Model();
  AtomTable& table = m.atomTable;
  if (table.built) return;
  if (std::string fault = CellShapeFault(m.cell); !fault.empty()) {
    ResetAtomTable(table);
    fail(fault);
  }
  const CellBasis basis = CellBasisOf(m.cell);
  const double scale = 20.0 / static_cast<double>(m.cell.c);
  const std::size_t n = m.genAtoms.size();
  ResizeAtomTable(table, static_cast<int32_t>(n));
  for (std::size_t k = 1; k <= n; ++k) {
    const GenAtom& g = m.genAtoms[k - 1];  // newest first
    table.element[k] = g.element;
    table.shown[k] = 1;
    table.order[k] = static_cast<int32_t>(k);
    // The centre of the first cell moves to the origin, then to view units.
    const float x = g.x - 0.5f, y = g.y - 0.5f, z = g.z - 0.5f;
    ViewPoint p = ViewVector(basis, x, y, z);
    for (float& q : p) q = static_cast<float>(q * scale);
    table.pos[k] = p;
  }
  BuildFrame(basis, m.cell);
  table.built = true;
}

}  // namespace zire
