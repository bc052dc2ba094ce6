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
    if (MatchesPattern(name, pattern)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

namespace {

struct CloseFile {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, CloseFile>;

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

KeptFile KeepUnderFreeName(std::string_view folder, const std::string& name,
                           std::string_view content) {
  std::error_code ec;
  fs::create_directories(ResolvePath(folder), ec);
  for (int k = 0; k < kMaxFreeNames; ++k) {
    const std::string candidate = CandidateName(name, k);
    const fs::path target = ResolvePath(std::string(folder) + "\\" + candidate);
    std::string old;
    const bool exists = fs::exists(target, ec) || ec;
    if (exists) {
      // Another file, or something that is no file: never replaced.
      if (fs::is_regular_file(target, ec) && ReadWholeFile(target, old) && old == content) {
        return {KeptFile::Outcome::AlreadyThere, candidate, {}};
      }
      continue;
    }
    std::string error;
    if (!WriteFileAtomic(target, content, &error)) {
      return {KeptFile::Outcome::WriteFailed, candidate, error};
    }
    return {KeptFile::Outcome::Written, candidate, {}};
  }
  return {KeptFile::Outcome::NoFreeName, name, {}};
}

bool WriteFileAtomic(const fs::path& path, std::string_view content, std::string* error) {
  return WriteFileAtomic(
      path, [content](const TextSink& put) { put(content); }, error);
}

bool WriteFileAtomic(const fs::path& path, const std::function<void(const TextSink&)>& write,
                     std::string* error) {
  fs::path temp = path;
  temp += ".tmp~";
  auto failWith = [&](const std::string& why) {
    std::error_code ignored;
    fs::remove(temp, ignored);
    if (error) *error = why + ": " + path.string();
    return false;
  };
  {
    File out(std::fopen(temp.c_str(), "wb"));
    if (!out) return failWith("cannot create");
    bool written = true;
    write([&](std::string_view piece) {
      written = written && std::fwrite(piece.data(), 1, piece.size(), out.get()) == piece.size();
    });
    if (std::fclose(out.release()) != 0 || !written) return failWith("cannot write");
  }
  std::error_code ec;
  fs::rename(temp, path, ec);
  if (ec) return failWith("cannot replace");
  return true;
}

void SetupWorkDir(const fs::path& bundled) {
  std::error_code ec;
  for (const char* folder : {"CELL", "XYZ", "PS", "REPORT", "system"}) {
    if (!fs::exists(ResolvePath(folder), ec)) fs::create_directories(workDir / folder, ec);
  }
  if (!fs::is_directory(bundled, ec)) return;
  for (auto it = fs::recursive_directory_iterator(bundled, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    fs::path relative = fs::relative(it->path(), bundled, ec);
    fs::path target = ResolvePath(relative.generic_string());
    std::error_code step;
    if (it->is_directory(step)) {
      if (!fs::exists(target, step)) fs::create_directories(target, step);
    } else if (!fs::exists(target, step)) {
      fs::copy_file(it->path(), target, step);
    }
  }
}

}  // namespace zire
