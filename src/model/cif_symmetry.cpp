// Symmetry for the CIF reader (see cif_symmetry.h), and symmetry operations and element
// symbols (see cif.h). Compiled as C++17 with the reader.
#include "model/cif_symmetry.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <exception>
#include <gemmi/elem.hpp>      // find_element: element symbols
#include <gemmi/symmetry.hpp>  // parse_triplet, symops_from_hall, find_spacegroup_by_name

#include "model/reader.h"  // ParseReal

namespace zire {

namespace {

constexpr int kMaxGroupOrder = 192;  // F m -3 m: 48 rotations times 4 lattice points
constexpr int kMaxRotationEntry = 2;
constexpr int kLastElement = 106;

// A triplet as gemmi's parser takes it: decimal fractions ("0.5", "0.3333") as 24ths, and no
// number of more than three digits; nothing for characters that belong to no triplet.
std::optional<std::string> NormalisedTriplet(std::string_view text) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
      size_t end = i;
      while (end < text.size() &&
             (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.')) {
        ++end;
      }
      std::string_view number = text.substr(i, end - i);
      if (number.find('.') == std::string_view::npos) {
        if (number.size() > 3) return std::nullopt;
        out += number;
      } else {
        double value = 0;
        if (!ParseReal(number, value) || value > 100) return std::nullopt;
        double in24 = value * kSymDen;
        if (std::fabs(in24 - std::round(in24)) > 0.02) return std::nullopt;
        out += std::to_string(static_cast<int>(std::lround(in24))) + "/24";
      }
      i = end;
      continue;
    }
    if (std::string_view("xyzXYZ+-/*, \t").find(c) == std::string_view::npos) return std::nullopt;
    out += c == '\t' ? ' ' : c;
    ++i;
  }
  return out;
}

int Determinant(const std::array<int, 9>& r) {
  return r[0] * (r[4] * r[8] - r[5] * r[7]) - r[1] * (r[3] * r[8] - r[5] * r[6]) +
         r[2] * (r[3] * r[7] - r[4] * r[6]);
}

int Wrapped(int t) {
  return ((t % kSymDen) + kSymDen) % kSymDen;
}

// A gemmi operation (all in 24ths) as a SymOp; nothing when a rotation entry is no whole
// number or too large for a crystallographic rotation.
std::optional<SymOp> FromGemmi(const gemmi::Op& op) {
  SymOp s;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      int v = op.rot[static_cast<size_t>(i)][static_cast<size_t>(j)];
      if (v % kSymDen != 0 || std::abs(v / kSymDen) > kMaxRotationEntry) return std::nullopt;
      s.rot[static_cast<size_t>(3 * i + j)] = v / kSymDen;
    }
    s.tran[static_cast<size_t>(i)] = Wrapped(op.tran[static_cast<size_t>(i)]);
  }
  return s;
}

std::vector<SymOp> FromGemmi(const gemmi::GroupOps& ops) {
  std::vector<SymOp> list;
  for (const gemmi::Op& op : ops) {
    if (std::optional<SymOp> s = FromGemmi(op)) list.push_back(*s);
  }
  return list;
}

SymOp Identity() {
  SymOp id;
  id.rot = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  return id;
}

// a * b: first b, then a. Nothing when a rotation entry grows past what a crystallographic
// rotation has (a product of operations of infinite order).
std::optional<SymOp> Product(const SymOp& a, const SymOp& b) {
  SymOp c;
  for (size_t i = 0; i < 3; ++i) {
    int t = a.tran[i];
    for (size_t j = 0; j < 3; ++j) {
      int v = 0;
      for (size_t k = 0; k < 3; ++k) v += a.rot[3 * i + k] * b.rot[3 * k + j];
      if (std::abs(v) > kMaxRotationEntry) return std::nullopt;
      c.rot[3 * i + j] = v;
      t += a.rot[3 * i + j] * b.tran[j];
    }
    c.tran[i] = Wrapped(t);
  }
  return c;
}

// Operations found so far, each kept once in a list and looked up through an open-addressing
// table of indices into it, hashed on every entry: no node to allocate and no ordered
// comparisons per lookup, as a tree set would need. Sized for `most` operations, never more.
class OpTable {
 public:
  explicit OpTable(size_t most) {
    size_t size = 8;
    while (size < 2 * most + 2) size *= 2;
    slots_.assign(size, kEmpty);
  }
  // Adds `op` to `list` (the list of this table) unless the table holds it already.
  void Insert(const SymOp& op, std::vector<SymOp>& list) {
    size_t& slot = SlotOf(op, list);
    if (slot != kEmpty) return;
    slot = list.size();
    list.push_back(op);
  }
  bool Holds(const SymOp& op, const std::vector<SymOp>& list) { return SlotOf(op, list) != kEmpty; }

 private:
  static constexpr size_t kEmpty = static_cast<size_t>(-1);
  size_t& SlotOf(const SymOp& op, const std::vector<SymOp>& list) {
    uint64_t hash = 1469598103934665603ULL;  // FNV-1a over the entries
    for (const int v : op.rot) hash = (hash ^ static_cast<uint32_t>(v)) * 1099511628211ULL;
    for (const int v : op.tran) hash = (hash ^ static_cast<uint32_t>(v)) * 1099511628211ULL;
    const size_t mask = slots_.size() - 1;
    for (size_t i = static_cast<size_t>(hash ^ (hash >> 29)) & mask;; i = (i + 1) & mask) {
      if (slots_[i] == kEmpty || list[slots_[i]] == op) return slots_[i];
    }
  }
  std::vector<size_t> slots_;
};

// The axes a cell of the hexagonal family is given in: 'R' for a = b = c and
// alpha = beta = gamma != 90 (rhombohedral), 'H' for a = b and gamma = 120 (hexagonal), else 0.
char AxesOfCell(const std::array<double, 6>& cell) {
  auto same = [](double u, double v) { return std::fabs(u - v) <= 1e-3 * std::max(u, v); };
  auto angle = [](double u, double v) { return std::fabs(u - v) < 0.01; };
  if (same(cell[0], cell[1]) && same(cell[1], cell[2]) && angle(cell[3], cell[4]) &&
      angle(cell[4], cell[5]) && !angle(cell[3], 90)) {
    return 'R';
  }
  if (same(cell[0], cell[1]) && angle(cell[5], 120)) return 'H';
  return 0;
}

// A space-group name taken apart (see GroupOfName): the symbol itself ("R 3 c") and the
// setting its decorations ask for ('H', 'R', '1', '2' or 0).
struct SpaceGroupName {
  std::string symbol;
  char setting = 0;
};

char SettingOfWords(std::string_view words) {
  std::string lower;
  for (char c : words) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower.find("rhomb") != std::string::npos) return 'R';
  if (lower.find("hex") != std::string::npos) return 'H';
  if (lower.find("origin") != std::string::npos) {
    if (lower.find('2') != std::string::npos) return '2';
    if (lower.find('1') != std::string::npos) return '1';
  }
  return 0;
}

char SettingOfQualifier(char c) {
  switch (std::toupper(static_cast<unsigned char>(c))) {
    case 'H':
      return 'H';
    case 'R':
      return 'R';
    case '1':
    case 'S':
      return '1';
    case '2':
    case 'Z':
      return '2';
    default:
      return 0;
  }
}

SpaceGroupName TakeApart(std::string_view text) {
  SpaceGroupName name;
  std::string plain, aside;
  int depth = 0;
  for (char c : text) {
    if (c == '{' || c == '(' || c == '[') {
      ++depth;
    } else if (c == '}' || c == ')' || c == ']') {
      depth = std::max(0, depth - 1);
      aside += ' ';
    } else if (depth > 0) {
      aside += c;
    } else if (c != '~' && c != '_') {
      plain += c == '\t' ? ' ' : c;
    }
  }
  if (size_t colon = plain.find(':'); colon != std::string::npos) {
    std::string_view after = std::string_view(plain).substr(colon + 1);
    while (!after.empty() && after.front() == ' ') after.remove_prefix(1);
    if (!after.empty()) name.setting = SettingOfQualifier(after.front());
    plain.erase(colon);
  }
  while (!plain.empty() && plain.back() == ' ') plain.pop_back();
  size_t last = plain.find_last_of(' ');
  if (name.setting == 0 && last != std::string::npos && plain.size() - last == 2 &&
      std::string_view("HRSZ").find(plain.back()) != std::string_view::npos) {
    name.setting = SettingOfQualifier(plain.back());
    plain.erase(last);
  }
  if (name.setting == 0) name.setting = SettingOfWords(aside);
  size_t first = plain.find_first_not_of(' ');
  name.symbol = first == std::string::npos ? "" : plain.substr(first);
  while (!name.symbol.empty() && name.symbol.back() == ' ') name.symbol.pop_back();
  return name;
}

bool IsRhombohedralLattice(const gemmi::SpaceGroup* sg) {
  return sg && (sg->ext == 'H' || sg->ext == 'R');
}

// The space group a name gives, in the setting its decorations ask for; for a rhombohedral
// lattice the cell decides between hexagonal and rhombohedral axes when it shows them.
const gemmi::SpaceGroup* SpaceGroupOfName(std::string_view text,
                                          const std::array<double, 6>& cell) {
  const SpaceGroupName name = TakeApart(text);
  if (name.symbol.empty()) return nullptr;
  char setting = name.setting;
  const gemmi::SpaceGroup* plain = gemmi::find_spacegroup_by_name(name.symbol, cell[3], cell[5]);
  if (IsRhombohedralLattice(plain) && AxesOfCell(cell) != 0) setting = AxesOfCell(cell);
  if (setting != 0) {
    const std::string full = name.symbol + ":" + setting;
    if (const gemmi::SpaceGroup* sg = gemmi::find_spacegroup_by_name(full, cell[3], cell[5])) {
      return sg;
    }
  }
  return plain;
}

// The space group of an International Tables number; a rhombohedral lattice in the axes the
// cell shows.
const gemmi::SpaceGroup* SpaceGroupOfNumber(int number, const std::array<double, 6>& cell) {
  const gemmi::SpaceGroup* sg = gemmi::find_spacegroup_by_number(number);
  if (IsRhombohedralLattice(sg) && AxesOfCell(cell) != 0) {
    return SpaceGroupOfName(std::string(sg->hm) + ":" + AxesOfCell(cell), cell);
  }
  return sg;
}

NamedGroup Named(const gemmi::SpaceGroup& sg) {
  std::vector<SymOp> ops = FromGemmi(sg.operations());
  std::sort(ops.begin(), ops.end());
  return NamedGroup{std::move(ops), sg.xhm()};
}

}  // namespace

SymOp IdentityOp() {
  return Identity();
}

std::optional<std::vector<SymOp>> OperationsOfHall(const std::string& hall) {
  try {
    return FromGemmi(gemmi::symops_from_hall(hall.c_str()));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<NamedGroup> GroupOfName(std::string_view name, const std::array<double, 6>& cell) {
  const gemmi::SpaceGroup* sg = SpaceGroupOfName(name, cell);
  if (!sg) return std::nullopt;
  return Named(*sg);
}

std::optional<NamedGroup> GroupOfNumber(int number, const std::array<double, 6>& cell) {
  const gemmi::SpaceGroup* sg = SpaceGroupOfNumber(number, cell);
  if (!sg) return std::nullopt;
  return Named(*sg);
}

std::optional<SymOp> ParseSymOp(std::string_view triplet) {
  std::optional<std::string> text = NormalisedTriplet(triplet);
  if (!text) return std::nullopt;
  gemmi::Op op;
  try {
    op = gemmi::parse_triplet(*text);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  std::optional<SymOp> s = FromGemmi(op);
  if (s && std::abs(Determinant(s->rot)) != 1) return std::nullopt;
  return s;
}

// The group the operations generate, in order. Each operation that the group found so far
// does not hold yet becomes a generator, and the group is closed under multiplication by the
// generators: a few generators, not every operation of a listed group of 192 times every
// other. The answer is the same as closing under all pairs: an empty list when a product
// leaves the bounds of a rotation or when products push the group past 192 operations (a
// listed set that is closed already is kept whatever its size).
std::vector<SymOp> CloseGroup(const std::vector<SymOp>& ops) {
  for (const SymOp& op : ops) {
    if (std::abs(Determinant(op.rot)) != 1) return {};
  }
  std::vector<SymOp> listed;
  OpTable listedTable(ops.size() + 1);
  listedTable.Insert(Identity(), listed);
  for (const SymOp& op : ops) listedTable.Insert(op, listed);
  const size_t limit = std::max(listed.size(), static_cast<size_t>(kMaxGroupOrder));
  std::vector<SymOp> group;
  OpTable seen(limit + 1);
  seen.Insert(Identity(), group);
  std::vector<SymOp> generators;
  auto add = [&](const SymOp& a, const SymOp& b) {
    std::optional<SymOp> c = Product(a, b);
    if (!c) return false;
    seen.Insert(*c, group);
    return group.size() <= limit;
  };
  for (const SymOp& op : ops) {
    if (seen.Holds(op, group)) continue;
    generators.push_back(op);
    // What the group held is closed under the earlier generators; it needs the new one.
    const size_t held = group.size();
    for (size_t k = 0; k < held; ++k) {
      if (!add(group[k], op)) return {};
    }
    for (size_t k = held; k < group.size(); ++k) {
      for (const SymOp& g : generators) {
        if (!add(group[k], g)) return {};
      }
    }
  }
  std::sort(group.begin(), group.end());
  return group;
}

std::array<double, 3> ApplySymOp(const SymOp& op, const std::array<double, 3>& p) {
  std::array<double, 3> image{};
  for (size_t i = 0; i < 3; ++i) {
    image[i] = static_cast<double>(op.tran[i]) / kSymDen;
    for (size_t j = 0; j < 3; ++j) image[i] += op.rot[3 * i + j] * p[j];
  }
  return image;
}

int ElementOfSymbol(std::string_view symbol) {
  size_t letters = 0;
  while (letters < symbol.size() && letters < 2 &&
         std::isalpha(static_cast<unsigned char>(symbol[letters]))) {
    ++letters;
  }
  if (letters == 0) return 0;
  auto number = [&](size_t length) {
    char name[3] = {symbol[0], length > 1 ? symbol[1] : '\0', '\0'};
    return gemmi::Element(gemmi::find_element(name)).atomic_number();
  };
  // Two letters that name an element are that element ("Co", also "Bh", which this system
  // has no data for); else the first letter alone ("OW3" is oxygen).
  int z = letters == 2 ? number(2) : 0;
  if (z == 0) z = number(1);
  return z <= kLastElement ? z : 0;
}

}  // namespace zire
