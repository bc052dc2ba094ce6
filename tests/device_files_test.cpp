// Files of the working directory: case-insensitive paths, listing, safe writing, set-up.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "device/files.h"
#include "support/test_support.h"

namespace zire {
namespace {

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir.path / "CELL");
    fs::create_directories(dir.path / "system");
    test::WriteText(dir.path / "CELL" / "quartz.cel", "q");
    test::WriteText(dir.path / "CELL" / "NaCl.CEL", "n");
    test::WriteText(dir.path / "CELL" / "notes.txt", "t");
    fs::create_directories(dir.path / "CELL" / "sub.cel");  // a folder is not listed
    SetWorkDir(dir.path);
  }
  void TearDown() override { SetWorkDir("."); }
  test::TempDir dir;
};

TEST_F(FilesTest, ResolvesComponentsIgnoringCase) {
  EXPECT_EQ(ResolvePath("CELL\\QUARTZ.CEL"), dir.path / "CELL" / "quartz.cel");
  EXPECT_EQ(ResolvePath("cell/nacl.cel"), dir.path / "CELL" / "NaCl.CEL");
  EXPECT_EQ(ResolvePath("SYSTEM\\zq.sgr"), dir.path / "system" / "zq.sgr");  // kept as written
  EXPECT_EQ(ResolvePath("NEW\\A.CEL"), dir.path / "NEW" / "A.CEL");
  EXPECT_EQ(ResolvePath("zq.tmp"), dir.path / "zq.tmp");
  EXPECT_EQ(ResolvePath(dir.path.string() + "/cell/QUARTZ.cel"), dir.path / "CELL" / "quartz.cel");
  // A path that exists as written is itself, even where another spelling exists too.
  test::WriteText(dir.path / "CELL" / "QUARTZ.CEL", "Q");
  EXPECT_EQ(ResolvePath("CELL\\QUARTZ.CEL"), dir.path / "CELL" / "QUARTZ.CEL");
  EXPECT_EQ(ResolvePath("CELL\\quartz.cel"), dir.path / "CELL" / "quartz.cel");
  EXPECT_EQ(ResolvePath("CELL\\.\\NaCl.CEL"), dir.path / "CELL" / "." / "NaCl.CEL");
}

TEST_F(FilesTest, AWholeFileIsReadToItsEndAndAFolderOrNothingFails) {
  std::string big;
  for (int i = 0; big.size() < 10000; ++i) big += std::to_string(i) + '\n';
  test::WriteText(dir.path / "big.txt", big);
  test::WriteText(dir.path / "empty.txt", "");
  struct Case {
    const char* name;
    bool read;
    std::string text;
  };
  const Case cases[] = {{"big.txt", true, big},
                        {"empty.txt", true, ""},
                        {"CELL", false, ""},
                        {"missing.txt", false, ""}};
  for (const Case& c : cases) {
    std::string text = "left over";
    EXPECT_EQ(ReadWholeFile(dir.path / c.name, text), c.read) << c.name;
    if (c.read) {
      EXPECT_EQ(text, c.text) << c.name;
    }
  }
}

TEST_F(FilesTest, ListsRegularFilesByPatternSorted) {
  EXPECT_EQ(FindFiles("CELL\\*.CEL"), (std::vector<std::string>{"NaCl.CEL", "quartz.cel"}));
  EXPECT_EQ(FindFiles("cell\\q?artz.*"), (std::vector<std::string>{"quartz.cel"}));
  EXPECT_EQ(FindFiles("CELL\\*"),
            (std::vector<std::string>{"NaCl.CEL", "notes.txt", "quartz.cel"}));
  EXPECT_TRUE(FindFiles("XYZ\\*.xyz").empty());  // a missing folder lists nothing
}

TEST_F(FilesTest, AtomicWriteReplacesWholeOrNothing) {
  fs::path file = dir.path / "system" / "zqstrc.cfg";
  std::string error;
  ASSERT_TRUE(WriteFileAtomic(file, "first\r\n", &error)) << error;
  ASSERT_TRUE(WriteFileAtomic(file, "second\r\n", &error)) << error;
  EXPECT_EQ(test::ReadText(file), "second\r\n");
  if (geteuid() != 0) {  // root writes into read-only folders anyway
    fs::permissions(dir.path / "system", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(WriteFileAtomic(file, "third", &error));
    EXPECT_FALSE(error.empty());
    fs::permissions(dir.path / "system", fs::perms::owner_all);
    EXPECT_EQ(test::ReadText(file), "second\r\n");
  }
  EXPECT_FALSE(WriteFileAtomic(dir.path / "missing" / "x.cfg", "x", &error));
  EXPECT_FALSE(fs::exists(dir.path / "missing"));
  size_t files = 0;
  for (auto& e : fs::directory_iterator(dir.path / "system")) files += e.is_regular_file();
  EXPECT_EQ(files, 1u);  // no temporary file left behind
}

// A link at the target is replaced by the file, never written through; where nothing may be
// replaced (Existing::Keep), a link there (even one to nothing) refuses the write. Nothing is
// left but what was asked for.
TEST_F(FilesTest, AWriteNeverFollowsALink) {
  const fs::path victim = dir.path / "victim";
  test::WriteText(victim, "precious");
  const fs::path target = dir.path / "CELL" / "link.cel";
  fs::create_symlink(victim, target);
  std::string error;
  ASSERT_TRUE(WriteFileAtomic(target, "written", &error)) << error;
  EXPECT_EQ(test::ReadText(victim), "precious");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
  EXPECT_EQ(test::ReadText(target), "written");

  const fs::path dangling = dir.path / "CELL" / "dangling.cel";
  fs::create_symlink(dir.path / "nowhere", dangling);
  EXPECT_FALSE(WriteFileAtomic(dangling, "kept?", &error, Existing::Keep));
  EXPECT_EQ(error, "exists already: " + dangling.string());
  EXPECT_FALSE(fs::exists(dir.path / "nowhere"));
  // KeepUnderFreeName passes over the link to the next free name.
  const KeptFile kept = KeepUnderFreeName("CELL", "dangling.cel", "text");
  EXPECT_EQ(kept.outcome, KeptFile::Outcome::Written);
  EXPECT_EQ(kept.name, "dangling1.cel");
  EXPECT_FALSE(fs::exists(dir.path / "nowhere"));
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path / "CELL")) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"NaCl.CEL", "dangling.cel", "dangling1.cel",
                                             "link.cel", "notes.txt", "quartz.cel", "sub.cel"}));
}

TEST_F(FilesTest, NamesFromOutsideStayInTheirFolder) {
  struct Case {
    const char* name;
    const char* last;
    bool plain, stays;
  };
  const Case cases[] = {
      {"QUARTZ.CEL", "QUARTZ.CEL", true, true},
      {"..\\..\\PWNED.cif", "PWNED.cif", false, false},
      {"../x.cel", "x.cel", false, false},
      {"SUB\\X.CEL", "X.CEL", false, true},
      {"a..b.cel", "a..b.cel", true, true},
      {"..", "..", false, false},
      {"/etc/passwd", "passwd", false, false},
      {"\\x", "x", false, false},
      {"", "", false, false},
      {"x/..", "..", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LastNameComponent(c.name), c.last) << c.name;
    EXPECT_EQ(IsPlainName(c.name), c.plain) << c.name;
    EXPECT_EQ(StaysInFolder(c.name), c.stays) << c.name;
  }
  EXPECT_FALSE(IsPlainName(std::string_view("a\0b", 3)));
  EXPECT_FALSE(StaysInFolder(std::string_view("a\0b", 3)));
  // A file whose name holds "\" is not listed: its name would be read as a path.
  test::WriteText(dir.path / "CELL" / "..\\x.cel", "x");
  EXPECT_EQ(FindFiles("CELL\\*.CEL"), (std::vector<std::string>{"NaCl.CEL", "quartz.cel"}));
  EXPECT_EQ(KeepUnderFreeName("CELL", "..\\y.cel", "y").outcome, KeptFile::Outcome::NoFreeName);
  EXPECT_FALSE(fs::exists(dir.path / "y.cel"));
}

// A settled data file read a second time is kept: a change that keeps its size and time then
// goes unseen, any other change is read. A file changed just now is read every time.
TEST_F(FilesTest, DataFilesAreReadOnceWhileUnchanged) {
  const fs::path file = dir.path / "system" / "zq.fft";
  const auto settled = fs::file_time_type::clock::now() - std::chrono::hours(1);
  test::WriteText(file, "first");
  fs::last_write_time(file, settled);
  std::string text;
  ASSERT_TRUE(ReadDataFile(file, text));
  EXPECT_EQ(text, "first");
  ASSERT_TRUE(ReadDataFile(file, text));
  EXPECT_EQ(text, "first");
  test::WriteText(file, "FIRST");
  fs::last_write_time(file, settled);
  ASSERT_TRUE(ReadDataFile(file, text));
  EXPECT_EQ(text, "first");  // kept
  fs::last_write_time(file, settled + std::chrono::seconds(1));
  ASSERT_TRUE(ReadDataFile(file, text));
  EXPECT_EQ(text, "FIRST");  // another time
  ASSERT_TRUE(ReadDataFile(file, text));
  test::WriteText(file, "second");
  fs::last_write_time(file, settled + std::chrono::seconds(1));
  ASSERT_TRUE(ReadDataFile(file, text));
  EXPECT_EQ(text, "second");  // another size

  const fs::path fresh = dir.path / "system" / "zq.sgr";
  test::WriteText(fresh, "one");
  for (int reading = 1; reading <= 3; ++reading) {
    ASSERT_TRUE(ReadDataFile(fresh, text));
    EXPECT_EQ(text, "one") << reading;
  }
  test::WriteText(fresh, "two");  // same size, most likely the same time
  ASSERT_TRUE(ReadDataFile(fresh, text));
  EXPECT_EQ(text, "two");
  EXPECT_FALSE(ReadDataFile(dir.path / "system" / "missing", text));
}

// Readers of one data file share one text: the second reader gets the first's while it is
// held, with no second reading of the file, and that sharing alone does not keep it; a file
// changed just now is not shared.
TEST_F(FilesTest, ReadersOfADataFileShareOneText) {
  const fs::path file = dir.path / "system" / "zq.sgr";
  const auto settled = fs::file_time_type::clock::now() - std::chrono::hours(1);
  test::WriteText(file, "table");
  fs::last_write_time(file, settled);
  std::shared_ptr<const std::string> first = ReadDataFile(file);
  ASSERT_TRUE(first);
  test::WriteText(file, "TABLE");  // the same size and, set back, the same time: not read again
  fs::last_write_time(file, settled);
  std::shared_ptr<const std::string> second = ReadDataFile(file);
  EXPECT_EQ(second.get(), first.get());
  EXPECT_EQ(*second, "table");
  // Read twice while held is not kept: once both let it go, the file is read again ...
  first.reset();
  second.reset();
  EXPECT_EQ(*ReadDataFile(file), "TABLE");
  // ... and, read again after all let it go, it is kept from then on.
  test::WriteText(file, "Table");
  fs::last_write_time(file, settled);
  EXPECT_EQ(*ReadDataFile(file), "TABLE");

  const fs::path fresh = dir.path / "system" / "zq.fft";
  test::WriteText(fresh, "new");
  const std::shared_ptr<const std::string> held = ReadDataFile(fresh);
  test::WriteText(fresh, "NEW");
  EXPECT_EQ(*ReadDataFile(fresh), "NEW");
  EXPECT_EQ(*held, "new");
}

TEST_F(FilesTest, AtomicWriteOfPiecesJoinsThemInOrder) {
  const fs::path file = dir.path / "system" / "pieces.txt";
  std::string error;
  std::string whole;
  ASSERT_TRUE(WriteFileAtomic(
      file,
      [&whole](const TextSink& put) {
        for (int i = 0; i < 3000; ++i) {
          const std::string piece(static_cast<size_t>(i % 97), static_cast<char>('a' + i % 26));
          put(piece);
          whole += piece;
        }
      },
      &error))
      << error;
  EXPECT_EQ(test::ReadText(file), whole);
  ASSERT_TRUE(WriteFileAtomic(
      file, [](const TextSink&) {}, &error))
      << error;  // no piece
  EXPECT_EQ(test::ReadText(file), "");
  EXPECT_FALSE(WriteFileAtomic(
      dir.path / "missing" / "x.txt", [](const TextSink& put) { put("x"); }, &error));
  EXPECT_FALSE(fs::exists(dir.path / "missing"));
}

TEST_F(FilesTest, SetupAddsMissingFilesAndOverwritesNothing) {
  test::TempDir bundled;
  fs::create_directories(bundled.path / "system");
  fs::create_directories(bundled.path / "CELL");
  test::WriteText(bundled.path / "system" / "zq.sgr", "table");
  test::WriteText(bundled.path / "CELL" / "QUARTZ.CEL", "bundled quartz");
  test::WriteText(bundled.path / "CELL" / "RUTILE.CEL", "rutile");
  SetupWorkDir(bundled.path);
  EXPECT_EQ(test::ReadText(dir.path / "system" / "zq.sgr"), "table");
  EXPECT_EQ(test::ReadText(dir.path / "CELL" / "quartz.cel"), "q");  // kept
  EXPECT_FALSE(fs::exists(dir.path / "CELL" / "QUARTZ.CEL") &&
               !fs::equivalent(dir.path / "CELL" / "QUARTZ.CEL", dir.path / "CELL" / "quartz.cel"));
  EXPECT_EQ(test::ReadText(dir.path / "CELL" / "RUTILE.CEL"), "rutile");
  for (const char* folder : {"XYZ", "PS", "REPORT"})
    EXPECT_TRUE(fs::is_directory(dir.path / folder));
}

}  // namespace
}  // namespace zire
