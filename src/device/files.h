// Files of the working directory: DOS-style paths resolved case-insensitively, pattern
// listing, and writing a file completely or not at all.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zire {

namespace fs = std::filesystem;

void SetWorkDir(const fs::path& dir);
const fs::path& WorkDir();

// "CELL\QUARTZ.CEL" -> WorkDir()/CELL/quartz.cel when that exists under any spelling.
// Components are matched case-insensitively against what exists; the first component
// that matches nothing and everything after it are kept as written. Absolute paths stay
// absolute.
fs::path ResolvePath(std::string_view dosPath);

// Regular files in the folder of `dosPattern` ("CELL\*.CEL") whose names match its last
// component case-insensitively (* and ?), as plain names sorted by character code.
std::vector<std::string> FindFiles(std::string_view dosPattern);

bool ReadWholeFile(const fs::path& path, std::string& content);
// A data file of the program (the tables under system/), its readers sharing one text: a
// reading while another reader still holds the text takes that text, and once the file is
// read again after every reader let it go, its text is kept for every reading after, unless
// its size or its time of change differs (a file changed in the last two seconds is not
// kept). Nothing when it cannot be read.
std::shared_ptr<const std::string> ReadDataFile(const fs::path& path);
bool ReadDataFile(const fs::path& path, std::string& content);  // the same, copied
// Writes to a temporary file beside `path`, then renames it over `path`. On failure the
// old file is untouched, no temporary file is left, and `error` says why.
bool WriteFileAtomic(const fs::path& path, std::string_view content, std::string* error);
// The same for a text made piece by piece, so that a long one is never held whole: `write`
// hands every piece, in order, to the sink it is given.
using TextSink = std::function<void(std::string_view piece)>;
bool WriteFileAtomic(const fs::path& path, const std::function<void(const TextSink&)>& write,
                     std::string* error);

// A text kept in a folder of the working directory under a name of its own, never replacing
// another file: NAME.EXT, else NAME1.EXT .. NAME999.EXT, the first that is free or already
// holds the same text (then nothing is written).
struct KeptFile {
  enum class Outcome { Written, AlreadyThere, WriteFailed, NoFreeName } outcome;
  std::string name;   // the name used (for WriteFailed, the one that could not be written)
  std::string error;  // why writing failed
};
KeptFile KeepUnderFreeName(std::string_view folder, const std::string& name,
                           std::string_view content);

// Creates the folders of the working directory and copies what is missing from
// `bundled` (the data/ folder of the installation), overwriting nothing.
void SetupWorkDir(const fs::path& bundled);

}  // namespace zire
