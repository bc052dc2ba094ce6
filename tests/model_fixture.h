// A fresh model in a temporary working directory, for the tests of the model and report rooms.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "device/clock.h"
#include "device/failure.h"
#include "device/files.h"
#include "model/model.h"
#include "settings/element_table.h"
#include "shell/state.h"  // ResetState
#include "support/test_support.h"

namespace zire::test {

class ModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetState();
    for (const char* folder : {"CELL", "XYZ", "REPORT", "system"}) {
      std::filesystem::create_directories(dir.path / folder);
    }
    SetWorkDir(dir.path);
  }
  void TearDown() override {
    SetWorkDir(".");
    ResetState();
  }

  // Writes `text` to a file of the working directory ("CELL/A.CEL").
  void Put(const std::string& name, const std::string& text) { WriteText(dir.path / name, text); }
  // Copies a file of the bundled data/ folder into the working directory.
  void UseBundled(const std::string& name) {
    std::filesystem::copy_file(std::filesystem::path(ZIRE_SOURCE_DIR) / "data" / name,
                               dir.path / name, std::filesystem::copy_options::overwrite_existing);
  }
  // The message of the Failure that `action` ends with; empty when it returns.
  template <typename Action>
  static std::string FailureOf(Action action) {
    try {
      action();
    } catch (const Failure& f) {
      return f.message;
    }
    return "";
  }

  TempDir dir;
};

// Lines joined with CR LF, each line ended.
inline std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace zire::test
