// The entry points of the fuzz targets (see targets.h). The readers take the input from
// memory; what a loaded structure then needs (the generation, a CIF's table setting) works
// in a folder of its own under the system's temporary folder, made once per process with
// small tables from the bundled data: the whole space-group table would make every input
// that reaches it a hundred times slower.
#include "fuzz/targets.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "device/failure.h"          // Failure, FailureText
#include "device/files.h"            // SetWorkDir, ReadWholeFile, WriteFileAtomic
#include "device/script_player.h"    // ParseLine
#include "editor/edit_buffer.h"      // ReadCellText, CellText, CellTextProblems
#include "model/cell.h"              // LoadCellFile, LoadCellText, ReadCellFile
#include "model/cif.h"               // ConvertCifInMemory, FindTableSetting
#include "model/generate.h"          // ReadFormFactorTable
#include "model/model.h"             // Model, ResetModel
#include "model/reader.h"            // TextReader
#include "model/spacegroup.h"        // LoadSpaceGroup
#include "model/xyz.h"               // ImportXyz
#include "settings/element_table.h"  // ResetElementTable
#include "settings/radii.h"          // ReadRadiiSet
#include "settings/settings.h"       // ParseSettingsText, SettingsText
#include "shell/help.h"              // ReadHelpFile, HelpPageCount, HelpPageRows
#include "shell/open.h"              // LoadSpaceGroup
#include "view/view.h"               // BuildAtomTable

namespace zire::fuzz {

namespace {

namespace fs = std::filesystem;

// Space groups of the small table: the triclinic ones, common monoclinic, orthorhombic,
// trigonal (hexagonal and rhombohedral axes), hexagonal and cubic groups.
const std::set<int> kSmallTableGroups = {1, 2, 14, 15, 62, 148, 154, 161, 167, 194, 225, 227};
// Generating more atoms than this from a fuzzed file tests the generation's speed, not the
// reader: such inputs stop after reading.
constexpr int kMaxGeneratedAtoms = 64;

[[noreturn]] void Broken(const std::string& what) {
  std::fprintf(stderr, "broken promise: %s\n", what.c_str());
  std::abort();
}

std::string Bundled(const std::string& name) {
  std::string text;
  if (!ReadWholeFile(fs::path(ZIRE_DATA_DIR) / name, text)) Broken("no bundled " + name);
  return text;
}

// The bundled table's introduction and the blocks of kSmallTableGroups.
std::string SmallSpaceGroupTable() {
  const std::string all = Bundled("system/zq.sgr");
  std::string out;
  bool keep = true;
  size_t start = 0;
  while (start < all.size()) {
    size_t end = all.find('\n', start);
    end = end == std::string::npos ? all.size() : end + 1;
    const std::string line = all.substr(start, end - start);
    if (line.size() > 1 && line[0] == '#') keep = kSmallTableGroups.count(std::atoi(&line[1])) > 0;
    if (keep) out += line;
    start = end;
  }
  return out;
}

void Put(const fs::path& path, std::string_view text) {
  std::string error;
  fs::create_directories(path.parent_path());
  if (!WriteFileAtomic(path, text, &error)) Broken(error);
}

// The folder the targets work in, removed when the process ends.
struct TempRoot {
  fs::path path;
  TempRoot() {
    std::string pattern = (fs::temp_directory_path() / "zire-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) Broken("no temporary folder");
    path = pattern;
  }
  ~TempRoot() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// The working folder of target `name`, made the working directory; made once per process.
fs::path Use(const std::string& name) {
  static const TempRoot root;
  static std::set<std::string> made;
  const fs::path dir = root.path / name;
  if (made.insert(name).second) {
    for (const char* folder : {"CELL", "XYZ", "REPORT", "PS"}) fs::create_directories(dir / folder);
    Put(dir / "system" / "zq.sgr", SmallSpaceGroupTable());
    for (const char* file : {"zq.fft", "ionradii.dat", "zqstrc.cfg", "zire.hlp"}) {
      Put(dir / "system" / file, Bundled(std::string("system/") + file));
    }
  }
  SetWorkDir(dir);
  ResetModel();
  ResetElementTable();
  return dir;
}

TextReader Reader(std::string_view input, const char* name) {
  TextReader in;
  in.name = name;
  in.text = std::string(input);
  return in;
}

template <typename Steps>
std::string Refusal(Steps steps) {
  try {
    steps();
  } catch (const Failure& failure) {
    return FailureText(failure);
  }
  return "";
}

// Generates the loaded structure and builds its atom table, when it is small.
void GenerateSmall() {
  if (Model().cell.natom > kMaxGeneratedAtoms) return;
  OrFail(LoadSpaceGroup());
  BuildAtomTable();
}

std::string CellFile(std::string_view input) {
  Use("cell");
  Model().cellFileName = "F.CEL";
  TextReader in = Reader(input, "CELL\\F.CEL");
  return Refusal([&] {
    InstallCellFile(ReadCellFile(in));
    GenerateSmall();
  });
}

// Blocks looked up as a cell file asks for them, their centring set up and their operators
// applied to a position as the generation applies them; then the table read whole as the CIF
// import reads it.
std::string SpaceGroupTable(std::string_view input) {
  Use("sgr");
  std::string outcome;
  for (auto [sgnr, setting] : {std::pair{1, 1}, {2, 1}, {14, 2}, {166, 2}}) {
    TextReader in = Reader(input, "ZQ.SGR");
    outcome += Refusal([&, sgnr = sgnr, setting = setting] {
      std::vector<std::string> lines;
      Model().sgBlock = ReadSpaceGroupBlock(in, sgnr, static_cast<uint8_t>(setting), lines);
      SetupCentring();
      for (const std::string& line : lines) {
        const OperatorText op = SplitOperator(line);
        ApplyOperator(op.x, op.y, op.z, 0.1f, 0.2f, 0.3f);
      }
    });
    outcome += "\n";
  }
  SymOp inversion;
  inversion.rot = {-1, 0, 0, 0, -1, 0, 0, 0, -1};
  TextReader in = Reader(input, "ZQ.SGR");
  outcome += Refusal([&] { FindTableSetting(in, CloseGroup({inversion})); });
  return outcome;
}

std::string FormFactorTable(std::string_view input) {
  Use("fft");
  AsymAtomList atoms;
  int index = 0;
  for (int z : {1, 8, 14, 26, 92, 106, 0, 255}) {
    atoms.push_back(AsymAtom{++index, 0, 0, 0, "A", static_cast<uint8_t>(z), 0});
  }
  TextReader in = Reader(input, "ZQ.FFT");
  std::vector<std::string> warnings;
  return Refusal([&] { ReadWeights(in, atoms, warnings); });
}

std::string RadiusSets(std::string_view input) {
  std::string outcome;
  for (int set = 0; set <= 6; ++set) {
    std::array<float, kElementCount> radii{};
    outcome += ParseRadiiSet(input, set, radii) ? "1" : "0";
  }
  return outcome;
}

// A file read is written again as read: what the program keeps is what it finds next time.
std::string Configuration(std::string_view input) {
  SettingsFile file;
  std::string error;
  if (!ParseSettingsText(input, file, &error)) return error;
  const std::string text = SettingsText(file);
  SettingsFile again;
  if (!ParseSettingsText(text, again, &error)) Broken("written settings refused: " + error);
  if (SettingsText(again) != text) Broken("written settings read back otherwise");
  return "";
}

std::string XyzFile(std::string_view input) {
  Use("xyz");
  TextReader in = Reader(input, "XYZ\\F.XYZ");
  return Refusal([&] {
    XyzData data = ReadXyzFile(in);
    Model().cell = data.cell;
    Model().genAtoms = std::move(data.atoms);
    BuildAtomTable();
  });
}

std::string HelpFile(std::string_view input) {
  const std::vector<std::string> lines = HelpLines(input);
  if (lines.empty()) return "empty";
  const int pages = std::min(HelpPageCount(lines[0]), 12);
  size_t rows = 0;
  for (int page = 1; page <= pages; ++page) {
    bool found = false;
    rows += HelpPageRows(lines, page, &found).size();
  }
  return std::to_string(rows);
}

std::string Script(std::string_view input) {
  std::string outcome;
  size_t start = 0;
  while (start <= input.size()) {
    size_t end = input.find('\n', start);
    if (end == std::string_view::npos) end = input.size();
    script::ScriptStep step;
    std::string error;
    outcome += script::ParseLine(input.substr(start, end - start), step, &error) ? "." : "x";
    start = end + 1;
  }
  return outcome;
}

// A CIF that converts gives a cell file that loads: the conversion and the reader agree.
std::string CifFile(std::string_view input) {
  const fs::path dir = Use("cif");
  Put(dir / "F.cif", input);
  CifConversion converted;
  std::string refused = Refusal([&] { converted = OrFail(ConvertCifInMemory(dir / "F.cif")); });
  if (!refused.empty()) return refused;
  Model().cellFileName = converted.cellFileName;
  std::string loaded = Refusal([&] { OrFail(LoadCellText(converted.cellText)); });
  if (!loaded.empty()) Broken("converted CIF does not load: " + loaded);
  return Refusal([] { GenerateSmall(); });
}

// What the editor reads it can write; a buffer without problems writes a file that loads.
std::string EditorBuffer(std::string_view input) {
  CellEditBuffer buffer;
  ReadCellText(input, buffer);
  const std::string text = CellText(buffer);
  const std::vector<std::string> problems = CellTextProblems(buffer);
  TextReader in;
  in.name = "CELL\\F.CEL";
  in.text = text;
  std::string loaded = Refusal([&] { ReadCellFile(in); });
  if (problems.empty() && !loaded.empty())
    Broken("editor file without problems refused: " + loaded);
  return problems.empty() ? "" : problems.front();
}

}  // namespace

const std::vector<Target>& Targets() {
  static const std::vector<Target> targets = {
      {"cell", CellFile},       {"sgr", SpaceGroupTable},  {"fft", FormFactorTable},
      {"radii", RadiusSets},    {"config", Configuration}, {"xyz", XyzFile},
      {"help", HelpFile},       {"script", Script},        {"cif", CifFile},
      {"editor", EditorBuffer},
  };
  return targets;
}

Entry TargetNamed(std::string_view name) {
  for (const Target& t : Targets()) {
    if (name == t.name) return t.run;
  }
  return nullptr;
}

}  // namespace zire::fuzz
