// Failures of file and input handling. A reader stops at its first fault with fail(); the
// operation that used it (a load, a conversion) returns the failure as a value, a Status or a
// Result, to whoever asked, who shows it and goes on with the structure it had.
#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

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

// Done, or the failure that stopped it.
class [[nodiscard]] Status {
 public:
  Status() = default;
  Status(Failure failure) : failure_(std::move(failure)) {}  // NOLINT: a failure is a status
  bool ok() const { return !failure_; }
  explicit operator bool() const { return ok(); }
  const Failure& failure() const { return *failure_; }

 private:
  std::optional<Failure> failure_;
};

// A value, or the failure that stopped its making.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::move(value)) {}            // NOLINT: a value is a result
  Result(Failure failure) : state_(std::move(failure)) {}  // NOLINT: so is a failure
  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() { return std::get<0>(state_); }
  const Failure& failure() const { return std::get<1>(state_); }
  Status status() const { return ok() ? Status() : Status(failure()); }

 private:
  std::variant<T, Failure> state_;
};

// The value, or the failure thrown again with fail(): for a step inside larger steps that
// stop at the first failure (an Attempt, a test's set-up).
inline void OrFail(const Status& status) {
  if (!status) throw status.failure();
}
template <class T>
T OrFail(Result<T> result) {
  if (!result) throw result.failure();
  return std::move(result.value());
}

// Runs steps that stop with fail() and returns what they give, or the failure, as a value.
template <class Steps>
auto Attempt(Steps&& steps)
    -> std::conditional_t<std::is_void_v<decltype(steps())>, Status, Result<decltype(steps())>> {
  try {
    if constexpr (std::is_void_v<decltype(steps())>) {
      steps();
      return Status();
    } else {
      return steps();
    }
  } catch (Failure& failure) {
    return failure;
  }
}

}  // namespace zire
