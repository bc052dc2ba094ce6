// Failures of file and input handling: one small fail() that the shell catches in one place,
// shows in a waiting message box, and ends the program on.
#pragma once

#include <string>

namespace zire {

struct Failure {
  std::string message;
};

[[noreturn]] inline void fail(std::string message) {
  throw Failure{std::move(message)};
}

}  // namespace zire
