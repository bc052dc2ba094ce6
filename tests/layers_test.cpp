// The include direction of src/: every #include points down the layers of tests/layers.txt.
#include <gtest/gtest.h>

#include "support/layer_check.h"
#include "support/test_support.h"

namespace zire::test {
namespace {

namespace fs = std::filesystem;

const char* const kFixtureTable = R"(
device   device
ui       ui device   # the toolkit
model    model device
)";

TEST(LayerCheckTest, EveryIncludeOfTheSourcesPointsDown) {
  const LayerTable table =
      ParseLayerTable(ReadText(fs::path(ZIRE_SOURCE_DIR) / "tests/layers.txt"));
  ASSERT_TRUE(table.count("device") && table.count("shell"));
  std::string report;
  for (const std::string& v : LayerViolations(fs::path(ZIRE_SOURCE_DIR) / "src", table)) {
    report += v + "\n";
  }
  EXPECT_EQ(report, "");
}

// A small tree with one include against the table, one in no folder of it, and one file
// outside every folder: each is named with its file and line; the includes that point down
// pass.
TEST(LayerCheckTest, AnIncludeAgainstTheTableIsNamedWithFileAndLine) {
  TempDir dir;
  fs::create_directories(dir.path / "device");
  fs::create_directories(dir.path / "ui");
  fs::create_directories(dir.path / "model");
  fs::create_directories(dir.path / "stray");
  WriteText(dir.path / "device/a.h", "#pragma once\n#include <vector>\n");
  WriteText(dir.path / "ui/b.cpp", "#include \"ui/b.h\"\n#include \"device/a.h\"\n");
  WriteText(dir.path / "model/c.cpp",
            "// model\n#include \"device/a.h\"\n  #  include \"ui/b.h\"  // wrong\n"
            "#include \"gemmi/cif.hpp\"\n");
  WriteText(dir.path / "stray/d.cpp", "int d;\n");
  const std::vector<std::string> expected = {
      "model/c.cpp:3: includes \"ui/b.h\": model may not use ui",
      "model/c.cpp:4: includes \"gemmi/cif.hpp\", in no folder of the table",
      "stray/d.cpp:1: lies in no folder of the layer table"};
  EXPECT_EQ(LayerViolations(dir.path, ParseLayerTable(kFixtureTable)), expected);

  WriteText(dir.path / "model/c.cpp", "#include \"device/a.h\"\n");
  fs::remove_all(dir.path / "stray");
  EXPECT_TRUE(LayerViolations(dir.path, ParseLayerTable(kFixtureTable)).empty());
}

}  // namespace
}  // namespace zire::test
