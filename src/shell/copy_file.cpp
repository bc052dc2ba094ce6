// Copying a text file (see copy_file.h).
#include "shell/copy_file.h"

#include <algorithm>
#include <vector>

#include "device/files.h"        // ResolvePath, ReadWholeFile, WriteFileAtomic
#include "device/text_reader.h"  // SplitLines
#include "ui/message.h"          // ShowProblem

namespace zire {

namespace {

// Builds the whole copy in memory before it writes anything, so a source that cannot be read
// leaves the target untouched.
constexpr size_t kMaxLine = 255;

}  // namespace

bool CopyTextFile(std::string_view source, std::string_view target) {
  std::string content;
  if (!ReadWholeFile(ResolvePath(source), content)) {
    ShowProblem(std::string(source) + " does not exist");
    return false;
  }
  std::string copy;
  // The last line gets CR LF too, whether or not the source ended with a line break.
  for (const std::string& line : SplitLines(content, kMaxLine)) copy += line + "\r\n";
  std::string error;
  if (!WriteFileAtomic(ResolvePath(target), copy, &error)) {
    ShowProblem(std::string(target) + " cannot be written");
    return false;
  }
  return true;
}

}  // namespace zire
