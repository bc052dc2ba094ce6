// The include-direction check (see layer_check.h).
#include "support/layer_check.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace zire::test {

namespace fs = std::filesystem;

namespace {

// The longest folder of the table that holds `path` (relative, with '/'), or "".
std::string LayerOf(const std::string& path, const LayerTable& table) {
  std::string best;
  for (const auto& [folder, allowed] : table) {
    if (path.compare(0, folder.size() + 1, folder + "/") == 0 && folder.size() > best.size()) {
      best = folder;
    }
  }
  return best;
}

// The quoted file of an #include line, or "" for any other line.
std::string IncludedFile(const std::string& line) {
  std::string text = line;
  text.erase(0, text.find_first_not_of(" \t"));
  if (text.rfind("#", 0) != 0) return "";
  text.erase(0, text.find_first_not_of(" \t", 1));
  if (text.rfind("include", 0) != 0) return "";
  const size_t open = text.find('"');
  const size_t close = open == std::string::npos ? open : text.find('"', open + 1);
  if (close == std::string::npos) return "";
  return text.substr(open + 1, close - open - 1);
}

}  // namespace

LayerTable ParseLayerTable(const std::string& text) {
  LayerTable table;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string folder;
    if (!(words >> folder)) continue;
    std::set<std::string>& allowed = table[folder];
    for (std::string used; words >> used;) allowed.insert(used);
  }
  return table;
}

std::vector<std::string> LayerViolations(const fs::path& root, const LayerTable& table) {
  std::vector<std::string> found;
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string ext = entry.path().extension().string();
    if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h")) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    const std::string name = fs::relative(file, root).generic_string();
    const std::string layer = LayerOf(name, table);
    if (layer.empty()) {
      found.push_back(name + ":1: lies in no folder of the layer table");
      continue;
    }
    std::ifstream in(file);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
      ++number;
      const std::string included = IncludedFile(line);
      if (included.empty()) continue;
      const std::string used = LayerOf(included, table);
      const std::string where = name + ":" + std::to_string(number) + ": ";
      if (used.empty()) {
        found.push_back(where + "includes \"" + included + "\", in no folder of the table");
      } else if (table.at(layer).count(used) == 0) {
        found.push_back(where + "includes \"" + included + "\": " + layer + " may not use " + used);
      }
    }
  }
  return found;
}

}  // namespace zire::test
