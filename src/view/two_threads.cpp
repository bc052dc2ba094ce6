// The helper thread of SplitOverTwo (see two_threads.h).
#include "view/two_threads.h"

#include <atomic>
#include <exception>

#ifndef __EMSCRIPTEN__
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

namespace zire {

namespace {

#ifndef __EMSCRIPTEN__
// One helper, started on first use and stopped with the program. It sleeps between jobs.
class Helper {
 public:
  Helper() : thread_([this] { Run(); }) {}
  ~Helper() {
    {
      const std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  Helper(const Helper&) = delete;
  Helper& operator=(const Helper&) = delete;

  // Runs job on the helper while `own` runs here; the helper's exception, if any, is thrown
  // once both are done.
  void Together(const std::function<void()>& job, const std::function<void()>& own) {
    {
      const std::lock_guard lock(mutex_);
      job_ = &job;
      failure_ = nullptr;
    }
    wake_.notify_one();
    std::exception_ptr ownFailure;
    try {
      own();
    } catch (...) {
      ownFailure = std::current_exception();
    }
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return job_ == nullptr; });
    if (ownFailure) std::rethrow_exception(ownFailure);
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || job_ != nullptr; });
      if (stop_) return;
      const std::function<void()>* job = job_;
      lock.unlock();
      std::exception_ptr failure;
      try {
        (*job)();
      } catch (...) {
        failure = std::current_exception();
      }
      lock.lock();
      failure_ = failure;
      job_ = nullptr;
      done_.notify_one();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, done_;
  const std::function<void()>* job_ = nullptr;
  std::exception_ptr failure_;
  bool stop_ = false;
  std::thread thread_;  // last: it starts once the members above are made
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
