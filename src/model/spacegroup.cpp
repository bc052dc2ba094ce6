// The space-group table and the symmetry operators (see spacegroup.h).
#include "model/spacegroup.h"

#include <cmath>
#include <string_view>

#include "device/failure.h"
#include "model/cif.h"  // kSymDen
#include "model/generate.h"
#include "model/model.h"
#include "model/reader.h"

namespace zire {

namespace {

uint8_t Low8(long v) {
  return static_cast<uint8_t>(v & 0xFF);
}

constexpr long kIntMin = -2147483647L - 1, kIntMax = 2147483647L;

// Moves the reader to the start of the first line from its position on that holds the key
// of `sgnr` (or to the end): the table is searched without reading the other groups' lines.
void SkipToKeyLine(TextReader& in, int sgnr) {
  const std::string_view text = in.text;
  const std::string key = BlockKey(sgnr);
  size_t at = text.find(key, in.pos);
  while (at != std::string_view::npos) {
    const size_t after = at + key.size();
    if (after == text.size() || text[after] < '0' || text[after] > '9') break;
    at = text.find(key, at + 1);
  }
  in.MoveToLineOf(at);
}

// Positions the reader after the parameter line of the block of `sgnr` and `setting`.
SgBlock FindBlock(TextReader& in, int sgnr, uint8_t setting) {
  SgBlock block;
  std::string line;
  while ((SkipToKeyLine(in, sgnr), in.ReadLine(line))) {
    if (!HasBlockKey(line, sgnr)) continue;
    if (!ReadBlockParameters(in, block)) break;
    if (block.setting == setting) return block;
  }
  fail("spacegroup " + std::to_string(sgnr) + " setting " + std::to_string(setting) +
       " not in ZQ.SGR!");
}

bool Has(std::string_view text, std::string_view pattern) {
  return text.find(pattern) != std::string_view::npos;
}

bool IsOneOf(char c, std::string_view set) {
  return set.find(c) != std::string_view::npos;
}

}  // namespace

std::string BlockKey(int sgnr) {
  return "#" + std::to_string(sgnr);
}

bool HasBlockKey(std::string_view line, int sgnr) {
  return HasBlockKey(line, BlockKey(sgnr));
}

bool HasBlockKey(std::string_view line, std::string_view key) {
  for (size_t at = line.find(key); at != std::string_view::npos; at = line.find(key, at + 1)) {
    const size_t after = at + key.size();
    if (after == line.size() || line[after] < '0' || line[after] > '9') return true;
  }
  return false;
}

std::vector<std::array<int, 3>> CentringTranslations(int latticeCode) {
  switch (latticeCode) {
    case 4:
      return {{0, 12, 12}};
    case 5:
      return {{12, 0, 12}};
    case 6:
      return {{12, 12, 0}};
    case 7:
      return {{0, 12, 12}, {12, 0, 12}, {12, 12, 0}};
    case 13:
      return {{12, 12, 12}};
    case 14:
      return {{16, 8, 8}, {8, 16, 16}};
    case 15:
      return {{8, 16, 8}, {16, 8, 16}};
    default:
      return {};
  }
}

bool ReadBlockNumbers(TextReader& in, SgBlock& block) {
  if (in.AtEnd()) return false;
  block.setting = Low8(in.ReadInteger(kIntMin, kIntMax));
  in.ReadInteger(kIntMin, kIntMax);  // not used by this system
  block.centric = Low8(in.ReadInteger(kIntMin, kIntMax));
  block.nops = Low8(in.ReadInteger(kIntMin, kIntMax));
  return true;
}

bool ReadBlockParameters(TextReader& in, SgBlock& block) {
  if (!ReadBlockNumbers(in, block)) return false;
  block.symbol = std::string(in.TakeRestOfLine().substr(0, 255));
  return true;
}

namespace {

// Field k (1 to 14) of a block's field line: two columns each.
uint8_t BlockField(std::string_view fields, size_t k) {
  const size_t at = 2 * (k - 1);
  return at < fields.size() ? Low8(FieldInteger(fields.substr(at, 2))) : 0;
}

void ReadBlockFields(TextReader& in, SgBlock& block) {
  const std::string fields = in.ReadRestOfLine();
  for (size_t k = 1; k <= 14; ++k) block.fields[k] = BlockField(fields, k);
}

}  // namespace

size_t PassBlockLines(TextReader& in, SgBlock& block) {
  block.fields[kLatticeCodeField] = BlockField(in.TakeRestOfLine(), kLatticeCodeField);
  size_t passed = 0;
  for (; passed < block.nops && !in.AtEnd(); ++passed) in.SkipLine();
  return passed;
}

bool ReadBlockLines(TextReader& in, SgBlock& block, std::vector<std::string>& operatorLines) {
  ReadBlockFields(in, block);
  operatorLines.clear();
  std::string line;
  for (int i = 0; i < block.nops; ++i) {
    if (!in.ReadLine(line)) return false;
    operatorLines.push_back(line);
  }
  return true;
}

SgBlock ReadSpaceGroupBlock(TextReader& in, int sgnr, uint8_t setting,
                            std::vector<std::string>& operatorLines) {
  SgBlock block = FindBlock(in, sgnr, setting);
  if (!ReadBlockLines(in, block, operatorLines)) {
    fail("ZQ.SGR: block of spacegroup " + std::to_string(sgnr) + " cut short!");
  }
  return block;
}

Status ReadSpaceGroupBlock() {
  return Attempt([] {
    ModelState& m = Model();
    TextReader in;
    if (!OpenText("system\\zq.sgr", in)) fail("file: ZQ.SGR  does not exist!");
    in.name = "ZQ.SGR";
    std::vector<std::string> lines;
    SgBlock block = ReadSpaceGroupBlock(in, m.cell.sgnr, m.sgSetting, lines);
    m.sgOperators = std::move(lines);
    m.sgBlock = block;
  });
}

void SetupCentring() {
  CentringVectors& cv = Model().centring;
  cv = CentringVectors{};
  // 16/24 and 8/24 in single precision are 0.66666666 and 0.33333333.
  constexpr float kDen = kSymDen;
  for (const auto& t : CentringTranslations(Model().sgBlock.fields[kLatticeCodeField])) {
    cv.t[static_cast<size_t>(cv.count++)] = {static_cast<float>(t[0]) / kDen,
                                             static_cast<float>(t[1]) / kDen,
                                             static_cast<float>(t[2]) / kDen};
  }
}

OperatorText SplitOperator(std::string_view line) {
  OperatorText op;
  size_t first = line.find(',');
  if (first == std::string_view::npos) {
    op.z = line;
    return op;
  }
  size_t second = line.find(',', first + 1);
  op.x = line.substr(0, first);
  if (second == std::string_view::npos) {
    op.z = line.substr(first + 1);
  } else {
    op.y = line.substr(first + 1, second - first - 1);
    op.z = line.substr(second + 1);
  }
  return op;
}

double FractionValue(std::string_view text) {
  size_t slash = text.find('/');
  if (slash == std::string_view::npos) return 0.0;
  long numerator = 0, denominator = 0;
  if (!ParseInteger(text.substr(0, slash), numerator)) return 0.0;
  if (!ParseInteger(text.substr(slash + 1), denominator) || denominator == 0) return 0.0;
  return static_cast<double>(numerator) / static_cast<double>(denominator);
}

ComponentTerms ReadComponent(std::string_view component) {
  const std::string s = " " + std::string(component) + " ";
  ComponentTerms t;
  t.plus = {Has(s, " X") || Has(s, "+X"), Has(s, " Y") || Has(s, "+Y"),
            Has(s, " Z") || Has(s, "+Z")};
  t.minus = {Has(s, "-X"), Has(s, "-Y"), Has(s, "-Z")};
  size_t slash = s.find('/');
  if (slash != std::string::npos) {
    // Four characters from two before the "/"; then trim what cannot belong to a fraction.
    size_t start = slash >= 2 ? slash - 2 : 0;
    std::string_view f = std::string_view(s).substr(start, 4);
    while (!f.empty() && !IsOneOf(f.front(), "123456789+-")) f.remove_prefix(1);
    while (!f.empty() && !IsOneOf(f.back(), "123456789")) f.remove_suffix(1);
    t.hasFraction = true;
    t.fraction = FractionValue(f);
  }
  return t;
}

double ComponentValue(const ComponentTerms& t, float x, float y, float z) {
  const float axes[3] = {x, y, z};
  double v = 0;
  for (size_t k = 0; k < 3; ++k) {
    if (t.plus[k]) v += axes[k];
  }
  for (size_t k = 0; k < 3; ++k) {
    if (t.minus[k]) v -= axes[k];
  }
  if (t.hasFraction) v += t.fraction;
  return v;
}

double ComponentValue(std::string_view component, float x, float y, float z) {
  return ComponentValue(ReadComponent(component), x, y, z);
}

Fractional ApplyOperator(const OperatorTerms& op, float x, float y, float z) {
  return ReduceToCell(ComponentValue(op[0], x, y, z), ComponentValue(op[1], x, y, z),
                      ComponentValue(op[2], x, y, z));
}

Fractional ApplyOperator(std::string_view cx, std::string_view cy, std::string_view cz, float x,
                         float y, float z) {
  return ApplyOperator({ReadComponent(cx), ReadComponent(cy), ReadComponent(cz)}, x, y, z);
}

float ReduceCoordinate(double v) {
  if (!(v < 16777216.0)) return 0.0f;  // a float this large has no fraction (or is no number)
  if (v < 0) v = (v - std::trunc(v)) + 1.0;
  float s = static_cast<float>(v);
  if (s >= 1.0f) s -= std::trunc(s);
  return s == 0.0f ? 0.0f : s;  // never a negative zero
}

Fractional ReduceToCell(double x, double y, double z) {
  return {ReduceCoordinate(x), ReduceCoordinate(y), ReduceCoordinate(z)};
}

}  // namespace zire
