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

// Names from outside (a dropped file, a typed answer, a CIF's name) must not lead out of the
// folder they are meant for. The last component of a name, after its last "/" or "\": a
// dropped "..\..\X.cif" is "X.cif".
std::string LastNameComponent(std::string_view name);
// A plain file name: not empty, not "." or "..", and no "/", "\" or NUL in it.
bool IsPlainName(std::string_view name);
// Whether FOLDER\NAME stays inside FOLDER: NAME is not empty, not absolute, has no NUL and no
// component ".." (split at "/" and "\"). "SUB\X.CEL" stays; "..\X.CEL" and "/X" do not.
bool StaysInFolder(std::string_view name);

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
// Every file the program writes goes through here: the text goes to a new temporary file beside
// `path` under a name no one can guess, created exclusively (never an existing file, never
// through a link), which is then renamed over `path`; a link at `path` is replaced, not
// followed. With Existing::Keep, a file (or link) at `path` is never replaced: the write fails
// with "exists already". On failure the old file is untouched, no temporary file is left, and
// `error` says why.
enum class Existing { Replace, Keep };
bool WriteFileAtomic(const fs::path& path, std::string_view content, std::string* error,
                     Existing existing = Existing::Replace);
// The same for a text made piece by piece, so that a long one is never held whole: `write`
// hands every piece, in order, to the sink it is given.
using TextSink = std::function<void(std::string_view piece)>;
bool WriteFileAtomic(const fs::path& path, const std::function<void(const TextSink&)>& write,
                     std::string* error, Existing existing = Existing::Replace);

// A text kept in a folder of the working directory under a name of its own, never replacing
// another file: NAME.EXT, else NAME1.EXT .. NAME999.EXT, the first that is free or already
// holds the same text (then nothing is written). A name that is no plain name has no free
// name.
struct KeptFile {
  enum class Outcome { Written, AlreadyThere, WriteFailed, NoFreeName } outcome;
  std::string name;   // the name used (for WriteFailed, the one that could not be written)
  std::string error;  // why writing failed
};
KeptFile KeepUnderFreeName(std::string_view folder, const std::string& name,
                           std::string_view content);

// Creates the folders of the working directory and copies what is missing from
// `bundled` (the data/ folder of the installation), overwriting nothing. `marker`, the file
// whose presence tells that the folder is set up ("system/zq.sgr"), is copied last, so that a
// run that starts meanwhile in the same folder finds every file once it finds that one.
void SetupWorkDir(const fs::path& bundled, std::string_view marker = {});

}  // namespace zire
