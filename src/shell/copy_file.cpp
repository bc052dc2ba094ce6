// Copying a text file (see copy_file.h).
#include "shell/copy_file.h"

#include <algorithm>
#include <vector>

#include "device/files.h"  // ResolvePath, ReadWholeFile, WriteFileAtomic
#include "ui/message.h"    // ShowProblem

namespace zire {

namespace {

constexpr size_t kMaxLine = 255;

std::vector<std::string> TextLines(const std::string& content) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < content.size()) {
    size_t end = content.find_first_of("\r\n", start);
    if (end == std::string::npos) end = content.size();
    lines.push_back(content.substr(start, std::min(end - start, kMaxLine)));
    if (end + 1 < content.size() && content[end] == '\r' && content[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return lines;
}

}  // namespace

bool CopyTextFile(std::string_view source, std::string_view target) {
  std::string content;
  if (!ReadWholeFile(ResolvePath(source), content)) {
    ShowProblem(std::string(source) + " does not exist");
    return false;
  }
  std::string copy;
  for (const std::string& line : TextLines(content)) copy += line + "\r\n";
  std::string error;
  if (!WriteFileAtomic(ResolvePath(target), copy, &error)) {
    ShowProblem(std::string(target) + " cannot be written");
    return false;
  }
  return true;
}

}  // namespace zire
