// The helper thread of SplitOverTwo (see two_threads.h).
#include "view/two_threads.h"

#include <atomic>
#include <exception>

#ifndef __EMSCRIPTEN__
#include <chrono>
#include <cstdint>
#include <thread>
#endif

namespace zire {

namespace {

#ifndef __EMSCRIPTEN__
// A waiting side spins this long before it sleeps: the passes of one sort follow each other
// within microseconds, and waking a sleeping thread on an idle core takes far longer on a
// virtual machine (the core has to be woken too).
constexpr auto kSpin = std::chrono::microseconds(200);

// Waits until `value` differs from `old`: spinning first, then asleep.
uint32_t WaitPast(const std::atomic<uint32_t>& value, uint32_t old) {
  const auto start = std::chrono::steady_clock::now();
  for (unsigned k = 0;; ++k) {
    const uint32_t now = value.load(std::memory_order_acquire);
    if (now != old) return now;
    if ((k & 63) == 63 && std::chrono::steady_clock::now() - start > kSpin) break;
  }
  for (;;) {
    value.wait(old, std::memory_order_acquire);
    const uint32_t now = value.load(std::memory_order_acquire);
    if (now != old) return now;
  }
}

// One helper, started on first use and stopped with the program. Jobs are numbered: the
// caller posts one, the helper marks it done.
class Helper {
 public:
  Helper() : thread_([this] { Run(); }) {}
  ~Helper() {
    stop_.store(true, std::memory_order_relaxed);
    Post();
    thread_.join();
  }
  Helper(const Helper&) = delete;
  Helper& operator=(const Helper&) = delete;

  // Runs job on the helper while `own` runs here; the helper's exception, if any, is thrown
  // once both are done.
  void Together(const std::function<void()>& job, const std::function<void()>& own) {
    job_ = &job;
    failure_ = nullptr;
    const uint32_t ticket = Post();
    std::exception_ptr ownFailure;
    try {
      own();
    } catch (...) {
      ownFailure = std::current_exception();
    }
    // One job at a time: the count marked done moves only from the ticket before to this one.
    for (uint32_t done = done_.load(std::memory_order_acquire); done != ticket;) {
      done = WaitPast(done_, done);
    }
    if (ownFailure) std::rethrow_exception(ownFailure);
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  uint32_t Post() {
    const uint32_t ticket = posted_.fetch_add(1, std::memory_order_release) + 1;
    posted_.notify_one();
    return ticket;
  }

  void Run() {
    uint32_t seen = 0;
    for (;;) {
      seen = WaitPast(posted_, seen);
      if (stop_.load(std::memory_order_relaxed)) return;
      try {
        (*job_)();
      } catch (...) {
        failure_ = std::current_exception();
      }
      done_.store(seen, std::memory_order_release);
      done_.notify_one();
    }
  }

  std::atomic<uint32_t> posted_{0}, done_{0};
  std::atomic<bool> stop_{false};
  const std::function<void()>* job_ = nullptr;  // set before a job is posted
  std::exception_ptr failure_;                  // set before a job is marked done
  std::thread thread_;                          // last: it starts once the members above are made
};

bool SecondCore() {
  static const bool two = std::thread::hardware_concurrency() >= 2;
  return two;
}
#endif

std::atomic<bool> splitting{false};  // a split under way: a nested one runs on its caller

}  // namespace

void SplitOverTwo(std::size_t count, const std::function<void(std::size_t, std::size_t)>& work) {
  const std::size_t half = count / 2;
#ifndef __EMSCRIPTEN__
  if (half > 0 && SecondCore() && !splitting.exchange(true)) {
    struct Clear {
      ~Clear() { splitting = false; }
    } clear;
    static Helper helper;
    helper.Together([&] { work(0, half); }, [&] { work(half, count); });
    return;
  }
#endif
  work(0, half);
  work(half, count);
}

}  // namespace zire
