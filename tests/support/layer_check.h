// The include-direction check: every quoted #include of a source tree held against a table
// of which folder may use which.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace zire::test {

// folder -> the folders its files may include (its own among them).
using LayerTable = std::map<std::string, std::set<std::string>>;

// The table in the text format of tests/layers.txt: one folder a line followed by the
// folders it may use; blank lines and lines from "#" on are left out.
LayerTable ParseLayerTable(const std::string& text);

// Every include under `root` that runs against the table, as "FILE:LINE: ..." with the path
// relative to root; an include of, or a file in, a folder the table does not know is one too.
std::vector<std::string> LayerViolations(const std::filesystem::path& root,
                                         const LayerTable& table);

}  // namespace zire::test
