// Failures of file and input handling: one small fail() that the shell catches where a
// command or a load began, shows, and goes on from with the structure it had.
#pragma once

#include <string>

namespace zire {

struct Failure {
  std::string message;  // the text as the program shows it
  std::string file;  // the file it is about, as the user knows it ("CELL\QUARTZ.CEL"); may be empty
};

[[noreturn]] inline void fail(std::string message) {
  throw Failure{std::move(message), {}};
}

// A failure about `file`: messages name it, before the text where the text does not already.
[[noreturn]] inline void fail(std::string file, std::string message) {
  throw Failure{std::move(message), std::move(file)};
}

// The message with the file's name in front ("CELL\NOSUCH.CEL: file does not exist!"), or
// the message alone when it names the file already or no file is known.
inline std::string FailureText(const Failure& f) {
  if (f.file.empty() || f.message.compare(0, f.file.size(), f.file) == 0) return f.message;
  return f.file + ": " + f.message;
}

}  // namespace zire
