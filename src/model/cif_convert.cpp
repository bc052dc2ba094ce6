// A CIF structure written as a cell file CELL\NAME.CEL (see cif.h).
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <set>

#include "device/failure.h"
#include "device/files.h"
#include "device/fixed_point.h"  // AddFixedPoint
#include "model/cif.h"
#include "model/generate.h"    // CheckImageCount
#include "model/spacegroup.h"  // Fractional

namespace zire {

namespace {

constexpr size_t kLabelLength = 4;
constexpr size_t kStatusChars = 34;  // what the status field shows

[[noreturn]] void Problem(const std::string& file, std::string_view what) {
  fail(file, file + ": " + std::string(what));
}

std::string Compact(std::string_view label) {
  std::string out;
  for (char c : label) {
    if (std::isalnum(static_cast<unsigned char>(c))) out += c;
  }
  return out.empty() ? std::string(label) : out;
}

// The letters a label starts with (at most two), which usually name the element.
std::string LetterPrefix(std::string_view label) {
  size_t n = 0;
  while (n < label.size() && n < 2 && std::isalpha(static_cast<unsigned char>(label[n]))) ++n;
  return std::string(label.substr(0, n));
}

// The first free choice for a label that its first four characters do not tell apart: the
// prefix with the end of the label ("O1011" -> "O011"), the first four characters when no
// other label took them, then the prefix (and its shorter forms) with a number; nothing when
// every choice is taken. `next` keeps, for each numbered prefix, the number below which every
// choice is taken: names are only ever added to `taken`, so the search goes on from there and
// many long labels cost no more than a few.
std::optional<std::string> FreeChoice(std::string_view compact, const std::set<std::string>& taken,
                                      std::map<std::string, int>& next) {
  std::string prefix = LetterPrefix(compact);
  std::string rest(compact.substr(prefix.size()));
  size_t room = kLabelLength - prefix.size();
  if (rest.size() > room) {
    std::string choice = prefix + rest.substr(rest.size() - room);
    if (!taken.count(choice)) return choice;
  }
  if (std::string choice(compact.substr(0, kLabelLength)); !taken.count(choice)) return choice;
  for (std::string p = prefix.empty() ? std::string(compact.substr(0, 1)) : prefix; !p.empty();
       p.pop_back()) {
    int width = static_cast<int>(kLabelLength - p.size());
    int limit = 1;
    for (int i = 0; i < width; ++i) limit *= 10;
    int& k = next.try_emplace(p, 1).first->second;
    for (; k < limit; ++k) {
      std::string digits = std::to_string(k);
      std::string choice =
          p + std::string(static_cast<size_t>(width) - digits.size(), '0') + digits;
      if (!taken.count(choice)) return choice;
    }
  }
  return std::nullopt;
}

// One number of a cell-file line: a blank, then the number in fixed point, the whole field cut
// to 63 characters (only a number of more than 50 digits is that long).
void AddField(std::string& text, double value, int width, int decimals) {
  const size_t start = text.size();
  text += ' ';
  AddFixedPoint(text, value, width, decimals);
  if (text.size() - start > 63) text.resize(start + 63);
}

std::string Field(double value, int width, int decimals) {
  std::string field;
  AddField(field, value, width, decimals);
  return field;
}

std::string SettingText(const TableSetting& s) {
  return s.setting == 1 ? std::to_string(s.sgnr)
                        : std::to_string(s.sgnr) + "/" + std::to_string(s.setting);
}

// An atom line with its line end, appended to `text` piece by piece (a cell of many
// positions has as many lines).
void AddAtomLine(std::string& text, const CifSite& site) {
  const size_t start = text.size();
  text.append(site.label, 0, kLabelLength);
  text.resize(start + kLabelLength, ' ');
  char number[16];
  std::snprintf(number, sizeof number, "%4d", site.element);
  text += number;
  for (const double v : {site.x, site.y, site.z}) AddField(text, v, 10, 6);
  AddField(text, site.b, 9, 4);
  text += "\r\n";
}

// The names a converted cell file may take: NAME.CEL, then NAME1.CEL, NAME2.CEL, ...
std::string StatusNote(const CifStructure& cif, const CifConversion& c,
                       const std::optional<TableSetting>& setting, bool renamed) {
  if (renamed) {
    std::string saved = "saved as " + c.cellFileName;
    if (c.inSpaceGroup1 && saved.size() + 11 <= kStatusChars) saved += ", P 1 used";
    return saved.size() <= kStatusChars ? saved : "saved under a new name";
  }
  if (!cif.symmetryGiven) return "no symmetry in CIF: P 1 used";
  if (c.inSpaceGroup1) return "setting not in table: P 1 used";
  return "from CIF, spacegroup " + SettingText(*setting);
}

}  // namespace

std::vector<std::string> ShortLabels(const std::vector<std::string>& labels) {
  const size_t n = labels.size();
  std::vector<std::string> result(n);
  std::vector<std::string> first(n);
  std::set<std::string> taken;
  std::map<std::string, std::set<std::string>> owners;  // first choice -> its full labels
  for (size_t i = 0; i < n; ++i) {
    if (labels[i].size() <= kLabelLength) {
      result[i] = labels[i];  // short labels stay as they are
      taken.insert(labels[i]);
    } else {
      first[i] = Compact(labels[i]).substr(0, kLabelLength);
      owners[first[i]].insert(labels[i]);
    }
  }
  std::map<std::string, std::string> given;  // full label -> its short one
  std::map<std::string, int> next;           // see FreeChoice
  for (size_t i = 0; i < n; ++i) {
    if (labels[i].size() <= kLabelLength || owners[first[i]].size() != 1) continue;
    if (taken.count(first[i])) continue;
    result[i] = first[i];
    given[labels[i]] = first[i];
    taken.insert(first[i]);
  }
  for (size_t i = 0; i < n; ++i) {
    if (labels[i].size() <= kLabelLength) continue;
    if (auto g = given.find(labels[i]); g != given.end()) {
      result[i] = g->second;
      continue;
    }
    // When every choice is taken, the sites share a label.
    result[i] = FreeChoice(Compact(labels[i]), taken, next).value_or(first[i]);
    given[labels[i]] = result[i];
    taken.insert(result[i]);
  }
  return result;
}

bool IsCifName(std::string_view name) {
  if (name.size() < 4) return false;
  std::string_view end = name.substr(name.size() - 4);
  return end[0] == '.' && std::tolower(static_cast<unsigned char>(end[1])) == 'c' &&
         std::tolower(static_cast<unsigned char>(end[2])) == 'i' &&
         std::tolower(static_cast<unsigned char>(end[3])) == 'f';
}

std::string CellNameForCif(const fs::path& cif) {
  // Only the file's own name: one that holds "\\" and ".." leads nowhere else.
  std::string name = fs::path(LastNameComponent(cif.filename().string())).stem().string();
  if (name.empty()) name = "CIF";
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name + ".CEL";
}

std::string CellFileText(const CifStructure& cif, const std::optional<TableSetting>& setting) {
  std::vector<CifSite> sites = cif.sites;
  std::vector<std::string> labels;
  for (const CifSite& site : sites) labels.push_back(site.label);
  labels = ShortLabels(labels);
  for (size_t i = 0; i < sites.size(); ++i) sites[i].label = labels[i];
  // The atom lines first (in space group 1 every position of the cell, made as they are
  // written), then the two lines before them, which hold their count.
  std::string text;
  size_t atoms = sites.size();
  if (setting) {
    text.reserve(64 * atoms + 1024);  // an atom line has 55 characters and its end
    for (const CifSite& site : sites) AddAtomLine(text, site);
  } else {
    CheckImageCount(sites.size(), cif.group.size(), cif.fileName);
    // As many lines as images, up to four million: beyond, images that coincide may make far
    // fewer, and the text grows as it needs.
    text.reserve(64 * std::min(sites.size() * cif.group.size(), size_t{1} << 22) + 1024);
    atoms = 0;
    ForEachCellPosition(sites, cif.group, [&](const CifSite& site, Fractional p) {
      CifSite image = site;
      image.x = p.x, image.y = p.y, image.z = p.z;
      AddAtomLine(text, image);
      ++atoms;
    });
  }
  char count[32];
  std::snprintf(count, sizeof count, "NATOM %4zu", atoms);
  text.insert(0, "CELL " + Field(cif.cell[0], 9, 5) + Field(cif.cell[1], 9, 5) +
                     Field(cif.cell[2], 9, 5) + Field(cif.cell[3], 9, 4) +
                     Field(cif.cell[4], 9, 4) + Field(cif.cell[5], 9, 4) + "\r\n" + count + "\r\n");
  auto line = [&text](const std::string& s) { text += s + "\r\n"; };
  line("RGNR  " + (setting ? SettingText(*setting) : std::string("1")));
  line("Converted by Zire from " + cif.fileName + ", data_" + cif.block + ".");
  if (!cif.title.empty()) line("Compound: " + cif.title);
  if (!cif.symmetryGiven) {
    line("The CIF gives no symmetry: space group 1 (P 1) taken.");
  } else if (setting) {
    line("Symmetry " + cif.symmetry + " is table setting " + SettingText(*setting) + " (" +
         setting->symbol + ").");
  } else {
    line("Symmetry " + cif.symmetry + " has no setting in ZQ.SGR: space group 1 with all " +
         std::to_string(atoms) + " positions of the cell.");
  }
  return text;
}

namespace {

// A CIF read and its cell file made, named after the CIF.
struct Converted {
  CifStructure cif;
  std::optional<TableSetting> setting;
  CifConversion result;
};

Converted Convert(const fs::path& cifPath) {
  Converted c{ReadCif(cifPath), std::nullopt, CifConversion{}};
  c.setting = FindTableSetting(c.cif.group, &c.result.tableText);
  c.result.cellText = CellFileText(c.cif, c.setting);
  c.result.cellFileName = CellNameForCif(cifPath);
  c.result.inSpaceGroup1 = !c.setting;
  c.result.note = StatusNote(c.cif, c.result, c.setting, false);
  return c;
}

CifConversion ConvertAndKeep(const fs::path& cifPath) {
  Converted c = Convert(cifPath);
  CifConversion& result = c.result;
  const std::string cellName = result.cellFileName;
  const KeptFile kept = KeepUnderFreeName("CELL", cellName, result.cellText);
  switch (kept.outcome) {
    case KeptFile::Outcome::WriteFailed:
      Problem(c.cif.fileName, "CELL\\" + kept.name + " cannot be written!");
    case KeptFile::Outcome::NoFreeName:
      Problem(c.cif.fileName, "no free name for its cell file in CELL\\!");
    case KeptFile::Outcome::Written:
    case KeptFile::Outcome::AlreadyThere:
      break;
  }
  result.cellFileName = kept.name;
  result.written = kept.outcome == KeptFile::Outcome::Written;
  result.note = StatusNote(c.cif, result, c.setting, kept.name != cellName);
  return result;
}

}  // namespace

Result<CifConversion> ConvertCifInMemory(const fs::path& cifPath) {
  return Attempt([&] { return Convert(cifPath).result; });
}

Result<CifConversion> ConvertCif(const fs::path& cifPath) {
  return Attempt([&] { return ConvertAndKeep(cifPath); });
}

}  // namespace zire
