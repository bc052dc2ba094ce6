// Input meant to harm, through the real program: links planted in the work folder, names that
// lead out of it, runs that share it, sizes beyond any structure, memory that runs out, and
// script lines that would keep the program busy for ever.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/e2e_support.h"

namespace zire {
namespace {

namespace fs = std::filesystem;
using namespace test;

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// A generous bound of processor time: a run that is linear in its input takes a small part
// of it (a tenth in the plain build), the quadratic or unbounded work these inputs once caused
// far more. The sanitizer build's code runs ten times slower. The figures are bench/sizes.sh's.
const std::string kCpuBound = kSanitized ? "ulimit -t 500" : "ulimit -t 60";

// A CIF of a cubic cell of 40 A with the operations listed one a line and `sites` carbon
// sites, none within the site tolerance of another's images; with `general`, one site at a
// general position of m-3m instead.
std::string ListedCif(int sites, const std::vector<std::string>& operations, bool general = false) {
  std::string text =
      "data_listed\n_cell_length_a 40\n_cell_length_b 40\n_cell_length_c 40\n"
      "_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 90\n"
      "loop_\n_symmetry_equiv_pos_as_xyz\n";
  for (const std::string& op : operations) text += op + "\n";
  text += "loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n";
  if (general) return text + "C1 0.003 0.011 0.027\n";
  for (int i = 0; i < sites; ++i) {
    // A 5 x 5 x 2 grid of step 0.008 inside the first 1/24 of each axis.
    text += "C" + std::to_string(i + 1) + " " + std::to_string(0.003 + 0.008 * (i % 5)) + " " +
            std::to_string(0.003 + 0.008 * (i / 5 % 5)) + " " +
            std::to_string(0.003 + 0.008 * (i / 25)) + "\n";
  }
  return text;
}

std::string Fraction(int twentyFourths) {
  return twentyFourths == 0 ? "" : "+" + std::to_string(twentyFourths) + "/24";
}

// Every translation by whole 24ths of the cell edges: 13 824 operations that form a group,
// each applied to the rotated coordinates `x`, `y`, `z`.
void AddTranslations(std::vector<std::string>& ops, const std::string& x, const std::string& y,
                     const std::string& z) {
  for (int i = 0; i < 24; ++i) {
    for (int j = 0; j < 24; ++j) {
      for (int k = 0; k < 24; ++k) {
        ops.push_back(x + Fraction(i) + "," + y + Fraction(j) + "," + z + Fraction(k));
      }
    }
  }
}

// The 48 rotations of m-3m, each with every translation: 663 552 operations.
std::vector<std::string> CubicTranslations() {
  std::vector<std::string> ops;
  const std::string axes[3] = {"x", "y", "z"};
  for (const auto& p : std::vector<std::array<int, 3>>{
           {0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}}) {
    for (int signs = 0; signs < 8; ++signs) {
      auto axis = [&](int k) { return (signs >> k & 1 ? "-" : "") + axes[p[k]]; };
      AddTranslations(ops, axis(0), axis(1), axis(2));
    }
  }
  return ops;
}

class HostileE2eTest : public E2eTest {
 protected:
  std::string Field(const std::string& json, const std::string& name) {
    const size_t at = json.find("\"" + name + "\": ");
    if (at == std::string::npos) return "";
    const size_t from = at + name.size() + 4;
    return json.substr(from, json.find_first_of(",}", from) - from);
  }
};

TEST_F(HostileE2eTest, ALinkPlantedInTheWorkFolderIsReplacedNeverWrittenThrough) {
  // Links at the names the writes once took for their temporary files, and at their targets.
  const fs::path victim = dir.path / "victim";
  WriteText(victim, "precious");
  fs::create_directories(work / "REPORT");
  const fs::path png = dir.path / "out.png";
  for (const fs::path& at :
       {work / "zq.tmp.tmp~", work / "zq.tmp", work / "REPORT" / "NACL.out.tmp~",
        work / "REPORT" / "NACL.out", fs::path(png.string() + ".tmp~"), png}) {
    fs::create_symlink(victim, at);
  }
  const RunResult info = RunZire({"--workdir", work.string(), "--info", "NACL"});
  EXPECT_EQ(info.status, 0) << info.err;
  EXPECT_EQ(Field(info.out, "atoms_per_cell"), "8");
  const RunResult render = RunZire({"--workdir", work.string(), "--render", png.string(), "NACL"});
  EXPECT_EQ(render.status, 0) << render.err;
  EXPECT_EQ(ReadText(victim), "precious");
  // The written files took the links' places.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(work / "REPORT" / "NACL.out")));
  EXPECT_NE(ReadText(work / "REPORT" / "NACL.out").find("NACL.CEL"), std::string::npos);
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(png)));
  Image picture;
  EXPECT_TRUE(ReadPng(png, picture));
  // No temporary file is left beside them.
  for (const fs::path& folder : {work, work / "REPORT", dir.path}) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      EXPECT_FALSE(name.front() == '.' && name.back() == '~') << entry.path();
    }
  }
}

TEST_F(HostileE2eTest, ADroppedNameWithFolderMarksStaysInTheWorkFolder) {
  // Legal Linux names, as archives produce them: "\" is no folder mark here, but the program
  // reads "\" as one.
  fs::create_directories(dir.path / "in");
  const fs::path cif = dir.path / "in" / "..\\..\\PWNED.cif";
  fs::copy_file(fs::path(ZIRE_SOURCE_DIR) / "tests/data/cif/nacl.cif", cif);
  const fs::path cel = dir.path / "in" / "..\\..\\EVIL.cel";
  WriteText(cel, BundledCell("NACL.CEL"));
  Run("drop " + cif.string() + "\n" + Shot("cif") + "drop " + cel.string() + "\n" + Shot("cel"));
  EXPECT_FALSE(fs::exists(dir.path / "PWNED.CEL"));
  EXPECT_FALSE(fs::exists(dir.path / "EVIL.cel"));
  EXPECT_TRUE(fs::exists(work / "CELL" / "PWNED.CEL"));
  EXPECT_EQ(ReadText(work / "CELL" / "EVIL.cel"), BundledCell("NACL.CEL"));
  EXPECT_EQ(ReadText(Screen("cif"), 70, 32, 15, 7), "file: PWNED.CEL");
  EXPECT_EQ(ReadText(Screen("cel"), 70, 32, 14, 7), "file: EVIL.cel");
}

TEST_F(HostileE2eTest, RunsAtOnceInOneFolderEachGetTheirOwnStructure) {
  // The answers of runs alone, then 8 runs at once, 20 times over, in one folder that the
  // first of them set up together.
  const std::vector<std::string> names = {"NACL", "QUARTZ", "SPINEL"};
  std::map<std::string, std::string> alone;
  for (const std::string& name : names) {
    const RunResult run = RunZire({"--workdir", work.string(), "--info", name});
    ASSERT_EQ(run.status, 0) << run.err;
    alone[name] = run.out;
  }
  EXPECT_EQ(Field(alone["SPINEL"], "atoms_per_cell"), "56");
  const fs::path shared = dir.path / "shared";
  fs::create_directories(shared);
  constexpr int kRuns = 8;
  for (int round = 0; round < 20; ++round) {
    std::string command;
    for (int i = 0; i < kRuns; ++i) {
      const fs::path out = dir.path / ("run" + std::to_string(i));
      command += "(" + Quoted(ZIRE_BINARY) + " --workdir " + Quoted(shared.string()) + " --info " +
                 names[(i + round) % 3] + " >" + Quoted(out.string() + ".out") + " 2>" +
                 Quoted(out.string() + ".err") + "; echo $? >" + Quoted(out.string() + ".status") +
                 ") & ";
    }
    ASSERT_EQ(std::system((command + "wait").c_str()), 0);
    for (int i = 0; i < kRuns; ++i) {
      const fs::path out = dir.path / ("run" + std::to_string(i));
      SCOPED_TRACE("round " + std::to_string(round) + ", run " + std::to_string(i));
      EXPECT_EQ(ReadText(out.string() + ".status"), "0\n") << ReadText(out.string() + ".err");
      EXPECT_EQ(ReadText(out.string() + ".out"), alone[names[(i + round) % 3]]);
    }
  }
}

TEST_F(HostileE2eTest, ACifOfThousandsOfListedOperationsOpensInLinearTime) {
  // 50 sites and 13 824 translations: 691 200 positions; one site under 663 552 operations:
  // as many. Each site's images are found through a grid rather than compared with each
  // other (once 50 s, and more than 120 s).
  std::vector<std::string> translations;
  AddTranslations(translations, "x", "y", "z");
  struct Case {
    std::string name, text, positions;
  };
  const Case cases[] = {{"translations.cif", ListedCif(50, translations), "691200"},
                        {"general.cif", ListedCif(1, CubicTranslations(), true), "663552"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteText(dir.path / c.name, c.text);
    const RunResult run =
        RunZire({"--workdir", work.string(), "--info", (dir.path / c.name).string()}, kCpuBound);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Field(run.out, "spacegroup"), "1");
    EXPECT_EQ(Field(run.out, "sites"), c.positions);
    EXPECT_EQ(Field(run.out, "atoms_per_cell"), c.positions);
  }
}

TEST_F(HostileE2eTest, SizesBeyondTheLimitAreRefusedBeforeAnythingIsMade) {
  // 50 sites under the 48 rotations of m-3m times 13 824 translations: 33 million images. And
  // 140 000 sites of a cell file in F m -3 m (192 operations): 27 million. Both are refused
  // from the counts, before any atom is made (once after minutes and gigabytes).
  const std::vector<std::string> ops = CubicTranslations();
  ASSERT_EQ(ops.size(), 663552u);
  const fs::path cif = dir.path / "huge.cif";
  WriteText(cif, ListedCif(50, ops));
  std::string cell = "CELL 100 100 100 90 90 90\r\nNATOM 140000\r\n";
  for (int i = 0; i < 140000; ++i) {
    cell += "C     6  " + std::to_string(0.1 + (i % 700) / 1000.0) + "  " +
            std::to_string(0.1 + (i / 700) / 1000.0) + "  0.3  0.0\r\n";
  }
  Cell("HUGE.CEL", cell + "RGNR 225\r\n");
  // Within 150 MB of address space in the plain build (the sanitizers reserve far more).
  const std::string limits = kCpuBound + (kSanitized ? "" : "; ulimit -v 150000");
  const RunResult fromCif = RunZire({"--workdir", work.string(), "--info", cif.string()}, limits);
  EXPECT_EQ(fromCif.status, 1);
  EXPECT_EQ(fromCif.out, "");
  EXPECT_EQ(fromCif.err,
            "zire: huge.cif: Too many atoms! 50 sites under 663552 symmetry operations make more "
            "than 20000000 in the cell.\n");
  const RunResult fromCell = RunZire({"--workdir", work.string(), "--info", "HUGE"}, limits);
  EXPECT_EQ(fromCell.status, 1);
  EXPECT_EQ(fromCell.out, "");
  EXPECT_EQ(fromCell.err,
            "zire: CELL/HUGE.CEL: Too many atoms! 140000 sites under 192 symmetry operations make "
            "more than 20000000 in the cell.\n");
}

TEST_F(HostileE2eTest, MemoryThatRunsOutIsARefusalAndTheStructureShownStays) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers reserve more address space than the limit";
  // 91 x 91 x 91 cells of rock salt, 6 million atoms, under 400 MB of address space.
  const std::string limit = "ulimit -v 400000";
  const std::string message = "The structure is too large for the memory!";
  const fs::path png = dir.path / "big.png";
  const RunResult render = RunZire({"--workdir", work.string(), "--range", "0", "0", "0", "90",
                                    "90", "90", "--render", png.string(), "NACL"},
                                   limit);
  EXPECT_EQ(render.status, 1);
  EXPECT_EQ(render.err, "zire: CELL/NACL.CEL: " + message + "\n");
  EXPECT_FALSE(fs::exists(png));
  const RunResult info = RunZire(
      {"--workdir", work.string(), "--range", "0", "0", "0", "90", "90", "90", "--info", "NACL"},
      limit);
  EXPECT_EQ(info.status, 1);
  EXPECT_EQ(info.out, "");
  // In a session: the block asked for is refused in the message box, and the cell stays.
  WriteText(dir.path / "script", Shot("before") + kRange + Answer("0 0 0") + Answer("90 90 90") +
                                     Shot("message") + Click(600, 400) + Shot("after") + kRotate3 +
                                     Shot("turned"));
  const RunResult session = RunZire(
      {"--script", (dir.path / "script").string(), "--workdir", work.string(), "NACL"}, limit);
  EXPECT_EQ(session.status, 1);
  EXPECT_EQ(session.err, "zire: CELL/NACL.CEL: " + message + "\n");
  EXPECT_EQ(WaitingBoxText(Screen("message"), message), message);
  EXPECT_EQ(Differences(Screen("before"), Screen("after")), 0);
  EXPECT_GT(Differences(Screen("after"), Screen("turned")), 0);  // and the session goes on
}

TEST_F(HostileE2eTest, AutomaticBondsOfABallOfAtomsStopAndAddNone) {
  // 5 000 atoms packed in a ball of 0.95 A: millions of pairs within bonding distance.
  // The points of a grid of step 0.088 A inside the ball, none of them one site with another.
  std::string cell = "CELL 10 10 10 90 90 90\r\nNATOM 5000\r\n";
  int atoms = 0;
  for (int i = -11; i <= 11; ++i) {
    for (int j = -11; j <= 11; ++j) {
      for (int k = -11; k <= 11 && atoms < 5000; ++k) {
        if (i * i + j * j + k * k > 10.8 * 10.8) continue;
        cell += "C     6  " + std::to_string(0.5 + 0.0088 * i) + "  " +
                std::to_string(0.5 + 0.0088 * j) + "  " + std::to_string(0.5 + 0.0088 * k) +
                "  0.0\r\n";
        ++atoms;
      }
    }
  }
  ASSERT_EQ(atoms, 5000);
  Cell("BALL.CEL", cell + "RGNR 1\r\n");
  const RunResult run = RunZire({"--workdir", work.string(), "--bonds", "auto", "--render",
                                 (dir.path / "ball.png").string(), "BALL"},
                                kCpuBound);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "zire: more than 80000 bonds found for 5000 atoms: the rule gives too many, none "
            "added\n");
  EXPECT_TRUE(fs::exists(dir.path / "ball.png"));
}

TEST_F(HostileE2eTest, ScriptLinesThatWouldRunForEverAreBounded) {
  // A wheel line far beyond the zoom's steps is refused; one within the bound turns only the
  // notches that reach the zoom's end. A script without line ends stops at its first line.
  Cell("ROT.CEL", TwoAtomCell("0.75"));
  for (const char* wheel : {"wheel 2000000000\n", "wheel -2147483648\n"}) {
    WriteText(dir.path / "script", wheel);
    const RunResult run = RunZire(
        {"--script", (dir.path / "script").string(), "--workdir", work.string(), "rot"}, kCpuBound);
    EXPECT_EQ(run.status, 1) << wheel;
    EXPECT_NE(run.err.find("bad wheel"), std::string::npos) << run.err;
  }
  Run("wheel 1000\n" + Shot("far") + "wheel -1000\nwheel 1000\n" + Shot("again"), "rot");
  EXPECT_EQ(Differences(Screen("far"), Screen("again")), 0);
  const RunResult zero =
      RunZire({"--script", "/dev/zero", "--workdir", work.string(), "rot"}, kCpuBound);
  EXPECT_EQ(zero.status, 1);
  EXPECT_EQ(zero.err, "/dev/zero:1: line longer than 4096 characters\n");
}

}  // namespace
}  // namespace zire
