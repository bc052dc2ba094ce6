// Files of the working directory (see files.h).
#include "device/files.h"

#include <fcntl.h>     // open
#include <sys/stat.h>  // fstat
#include <unistd.h>    // read, close

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <system_error>

#include "device/map_ahead.h"

namespace zire {

namespace {

fs::path workDir = ".";

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Matches a name against a pattern of * and ?, ignoring case.
bool MatchesPattern(std::string_view name, std::string_view pattern) {
  size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
  auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// The entry of `dir` whose name equals `name` ignoring case; an exact match wins.
std::optional<std::string> FindEntry(const fs::path& dir, const std::string& name) {
  std::error_code ec;
  if (fs::exists(dir / name, ec)) return name;
  std::optional<std::string> found;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string entry = it->path().filename().string();
    if (SameIgnoringCase(entry, name) && (!found || entry < *found)) found = entry;
  }
  return found;
}

}  // namespace

void SetWorkDir(const fs::path& dir) {
  workDir = dir;
}
const fs::path& WorkDir() {
  return workDir;
}

fs::path ResolvePath(std::string_view dosPath) {
  std::string text(dosPath);
  std::replace(text.begin(), text.end(), '\\', '/');
  fs::path given(text);
  fs::path result = given.is_absolute() ? given.root_path() : workDir;
  // The usual case first: a path whose every part exists as written, found in one look
  // rather than one a part. FindEntry would give each part as written.
  fs::path exact = result;
  for (const auto& part : given.relative_path()) {
    if (!part.empty()) exact /= part;
  }
  std::error_code ec;
  if (fs::exists(exact, ec)) return exact;
  bool resolving = true;
  for (const auto& part : given.relative_path()) {
    std::string name = part.string();
    if (name.empty()) continue;
    if (resolving && name != "." && name != "..") {
      if (auto entry = FindEntry(result, name)) {
        result /= *entry;
        continue;
      }
      resolving = false;
    }
    result /= name;
  }
  return result;
}

std::string LastNameComponent(std::string_view name) {
  const size_t cut = name.find_last_of("/\\");
  return std::string(cut == std::string_view::npos ? name : name.substr(cut + 1));
}

bool IsPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool StaysInFolder(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\' ||
      name.find('\0') != std::string_view::npos) {
    return false;
  }
  for (size_t start = 0; start <= name.size();) {
    const size_t end = std::min(name.find_first_of("/\\", start), name.size());
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

std::vector<std::string> FindFiles(std::string_view dosPattern) {
  std::string text(dosPattern);
  std::replace(text.begin(), text.end(), '\\', '/');
  auto slash = text.rfind('/');
  std::string folder = slash == std::string::npos ? "" : text.substr(0, slash);
  std::string pattern = slash == std::string::npos ? text : text.substr(slash + 1);
  fs::path dir = folder.empty() ? workDir : ResolvePath(folder);
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    std::string name = it->path().filename().string();
    // A name with "\\" in it would be read as a path: not one of the folder's files.
    if (IsPlainName(name) && MatchesPattern(name, pattern)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

namespace {

struct CloseDescriptor {
  void operator()(const int* fd) const { ::close(*fd); }
};

}  // namespace

bool ReadWholeFile(const fs::path& path, std::string& content) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const std::unique_ptr<const int, CloseDescriptor> closing(&fd);
  // One read of the size the file has; a file that grows meanwhile is read to its end.
  struct stat info {};
  const bool sized = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0 &&
                     static_cast<uintmax_t>(info.st_size) <= content.max_size() / 2;
  const size_t expected = sized ? static_cast<size_t>(info.st_size) : 0;
  content.reserve(expected);
  MapAhead(content.data(), expected);
  content.assign(expected, '\0');
  size_t filled = 0;
  while (filled < content.size()) {
    const ssize_t n = ::read(fd, content.data() + filled, content.size() - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    filled += static_cast<size_t>(n);
  }
  content.resize(filled);
  std::array<char, 4096> more;
  for (;;) {
    const ssize_t n = ::read(fd, more.data(), more.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    content.append(more.data(), static_cast<size_t>(n));
  }
}

std::shared_ptr<const std::string> ReadDataFile(const fs::path& path) {
  // A settled file is kept once it is read again after every reader let it go; until then only
  // while a reader still holds it, so that a run that reads it once (or reads it twice while
  // one reader holds it) frees it for the memory that follows.
  struct Seen {
    uintmax_t size = 0;
    std::chrono::nanoseconds time{};  // of its last change, since the epoch
    bool settled = false;             // its time lies far enough back to be trusted
    std::weak_ptr<const std::string> held;
    std::shared_ptr<const std::string> kept;
  };
  static std::map<fs::path, Seen> seen;
  auto read = [&]() -> std::shared_ptr<const std::string> {
    std::string content;
    if (!ReadWholeFile(path, content)) return nullptr;
    return std::make_shared<const std::string>(std::move(content));
  };
  struct stat info {};  // size and time in one look
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return read();
  const auto size = static_cast<uintmax_t>(info.st_size);
  const auto time =
      std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec);
  Seen& s = seen[path];
  const bool same = s.settled && s.size == size && s.time == time;
  if (same && s.kept) return s.kept;
  if (same) {
    // Shared while a reader holds it; kept only once it is read again after all let it go.
    if (std::shared_ptr<const std::string> held = s.held.lock()) return held;
  }
  std::shared_ptr<const std::string> text = read();
  // A file changed in the last seconds may change again within the clock's resolution
  // without its time changing: only a settled file is kept.
  constexpr auto kSettled = std::chrono::seconds(2);
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  s = Seen{size, time, time + kSettled < now, text, same ? text : nullptr};
  return text;
}

bool ReadDataFile(const fs::path& path, std::string& content) {
  const std::shared_ptr<const std::string> text = ReadDataFile(path);
  if (!text) return false;
  content = *text;
  return true;
}

namespace {

constexpr int kMaxFreeNames = 1000;  // NAME.EXT, NAME1.EXT .. NAME999.EXT

std::string CandidateName(const std::string& name, int k) {
  if (k == 0) return name;
  const size_t dot = name.rfind('.');
  return name.substr(0, dot) + std::to_string(k) +
         (dot == std::string::npos ? "" : name.substr(dot));
}

}  // namespace

bool WriteFileAtomic(const fs::path& path, std::string_view content, std::string* error,
                     Existing existing) {
  return WriteFileAtomic(
      path, [content](const TextSink& put) { put(content); }, error, existing);
}

namespace {

constexpr const char* kExists = "exists already";

// A name beside `path` that no one can guess: ".NAME.<16 random letters>~".
fs::path UnguessableTemporary(const fs::path& path) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  std::string suffix;
  for (int i = 0; i < 16; ++i) suffix += kLetters[random() % (sizeof kLetters - 1)];
  return path.parent_path() / ("." + path.filename().string() + "." + suffix + "~");
}

// Creates a fresh file for writing under an unguessable name beside `path`: never an existing
// file and never through a link planted there (O_EXCL refuses both). -1 when it cannot.
int CreateTemporary(const fs::path& path, fs::path& temp) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    temp = UnguessableTemporary(path);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool WriteAll(int fd, std::string_view piece) {
  while (!piece.empty()) {
    const ssize_t n = ::write(fd, piece.data(), piece.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    piece.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Puts the finished temporary file in the place of `path`. A link at `path` is replaced, never
// followed. With Existing::Keep nothing that is there is replaced, even a file that another
// process puts there meanwhile.
bool PutInPlace(const fs::path& temp, const fs::path& path, Existing existing, std::string& why) {
  if (existing == Existing::Replace) {
    if (::rename(temp.c_str(), path.c_str()) == 0) return true;
    why = "cannot replace";
    return false;
  }
#ifdef __EMSCRIPTEN__
  // The browser's file system has one program in it and no hard links: a look, then the rename.
  struct stat there {};
  if (::lstat(path.c_str(), &there) == 0) {
    why = kExists;
    return false;
  }
  if (::rename(temp.c_str(), path.c_str()) == 0) return true;
#else
  if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  // A file system without the exclusive rename: a hard link is exclusive too.
  if (errno != EEXIST && ::link(temp.c_str(), path.c_str()) == 0) {
    ::unlink(temp.c_str());
    return true;
  }
#endif
  why = errno == EEXIST ? kExists : "cannot create";
  return false;
}

// How a write ended: done, refused because `path` is there (Existing::Keep), or failed.
enum class Written { Done, Exists, Failed };

Written WriteThrough(const fs::path& path, const std::function<void(const TextSink&)>& write,
                     std::string* error, Existing existing) {
  fs::path temp;
  auto failWith = [&](const std::string& why) {
    if (!temp.empty()) ::unlink(temp.c_str());
    if (error) *error = why + ": " + path.string();
    return why == kExists ? Written::Exists : Written::Failed;
  };
  const int fd = CreateTemporary(path, temp);
  if (fd < 0) {
    temp.clear();
    return failWith("cannot create");
  }
  bool written = true;
  write([&](std::string_view piece) { written = written && WriteAll(fd, piece); });
  if (::close(fd) != 0 || !written) return failWith("cannot write");
  std::string why;
  if (!PutInPlace(temp, path, existing, why)) return failWith(why);
  return Written::Done;
}

}  // namespace

bool WriteFileAtomic(const fs::path& path, const std::function<void(const TextSink&)>& write,
                     std::string* error, Existing existing) {
  return WriteThrough(path, write, error, existing) == Written::Done;
}

KeptFile KeepUnderFreeName(std::string_view folder, const std::string& name,
                           std::string_view content) {
  if (!IsPlainName(name)) return {KeptFile::Outcome::NoFreeName, name, {}};
  std::error_code ec;
  fs::create_directories(ResolvePath(folder), ec);
  auto holdsContent = [&](const fs::path& target) {
    std::string old;
    return fs::is_regular_file(target, ec) && ReadWholeFile(target, old) && old == content;
  };
  for (int k = 0; k < kMaxFreeNames; ++k) {
    const std::string candidate = CandidateName(name, k);
    const fs::path target = ResolvePath(std::string(folder) + "\\" + candidate);
    // Another file, or something that is no file (a link too): never replaced. Exclusive, so
    // that a file another run puts there meanwhile is not replaced either.
    std::string error;
    const bool free = fs::symlink_status(target, ec).type() == fs::file_type::not_found;
    const Written written =
        free ? WriteThrough(
                   target, [content](const TextSink& put) { put(content); }, &error, Existing::Keep)
             : Written::Exists;
    if (written == Written::Done) return {KeptFile::Outcome::Written, candidate, {}};
    if (written == Written::Failed) return {KeptFile::Outcome::WriteFailed, candidate, error};
    if (holdsContent(target)) return {KeptFile::Outcome::AlreadyThere, candidate, {}};
  }
  return {KeptFile::Outcome::NoFreeName, name, {}};
}

void SetupWorkDir(const fs::path& bundled, std::string_view marker) {
  std::error_code ec;
  for (const char* folder : {"CELL", "XYZ", "PS", "REPORT", "system"}) {
    if (!fs::exists(ResolvePath(folder), ec)) fs::create_directories(workDir / folder, ec);
  }
  if (!fs::is_directory(bundled, ec)) return;
  // Copied exclusively: of runs that set up one folder at once, each file comes from one.
  auto copy = [](const fs::path& from, const fs::path& target) {
    std::error_code step;
    if (fs::symlink_status(target, step).type() != fs::file_type::not_found) return;
    std::string text;
    if (ReadWholeFile(from, text)) WriteFileAtomic(target, text, nullptr, Existing::Keep);
  };
  for (auto it = fs::recursive_directory_iterator(bundled, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const std::string relative = fs::relative(it->path(), bundled, ec).generic_string();
    fs::path target = ResolvePath(relative);
    std::error_code step;
    if (it->is_directory(step)) {
      if (!fs::exists(target, step)) fs::create_directories(target, step);
    } else if (relative != marker) {
      copy(it->path(), target);
    }
  }
  if (!marker.empty()) copy(bundled / marker, ResolvePath(marker));
}

}  // namespace zire
