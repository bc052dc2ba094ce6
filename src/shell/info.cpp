// The loaded structure as JSON (see info.h).
#include "shell/info.h"

#include <charconv>
#include <cstdio>

#include "device/numbers_text.h"  // WriteShortest
#include "model/bond_lists.h"     // Bonds
#include "model/model.h"          // Model

namespace zire {

namespace {

// A JSON string: quotes, backslashes and control characters escaped, other bytes as they are.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char code[8];
      std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(c));
      out += code;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// The shortest text that reads back as the same single; a number that is not finite (which a
// loaded structure never has) as 0, JSON having no word for it.
std::string Number(float v) {
  if (!(v - v == 0)) return "0";
  char text[32];
  auto [end, ec] = WriteShortest(text, text + sizeof text, v);
  return ec == std::errc{} ? std::string(text, end) : "0";
}

}  // namespace

std::string StructureInfoJson() {
  const ModelState& m = Model();
  const CellParams& c = m.cell;
  const BondState& bonds = Bonds();
  std::string json = "{\"file\": " + Quoted(m.cellFileName);
  json += ", \"spacegroup\": " + std::to_string(c.sgnr);
  json += ", \"setting\": " + std::to_string(m.sgSetting);
  json += ", \"cell\": [" + Number(c.a) + ", " + Number(c.b) + ", " + Number(c.c) + ", " +
          Number(c.alpha) + ", " + Number(c.beta) + ", " + Number(c.gamma) + "]";
  json += ", \"sites\": " + std::to_string(m.asymAtoms.size());
  json += ", \"atoms_per_cell\": " + std::to_string(c.ncell);
  json += ", \"density\": " + Number(c.density);
  json += ", \"atoms_shown\": " + std::to_string(m.atomTable.count);
  json += ", \"bonds\": " + std::to_string(bonds.bondList.size() + bonds.connectionList.size());
  return json + "}\n";
}

}  // namespace zire
