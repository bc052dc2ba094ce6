// A working directory for a benchmark: the bundled data copied into the process's folder,
// which is the program's work folder until the end of the benchmark. One folder a process:
// a second BenchDir while one lives copies into the same folder.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "device/files.h"  // SetWorkDir

namespace zire::bench {

struct BenchDir {
  BenchDir() {
    path = std::filesystem::temp_directory_path() / ("zire-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    std::filesystem::copy(ZIRE_DATA_DIR, path,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    std::filesystem::create_directories(path / "REPORT");
    SetWorkDir(path);
  }
  ~BenchDir() {
    SetWorkDir(".");
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  BenchDir(const BenchDir&) = delete;
  BenchDir& operator=(const BenchDir&) = delete;
  std::filesystem::path path;
};

}  // namespace zire::bench
