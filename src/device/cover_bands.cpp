// A large picture painted in two bands of rows at once (see cover.h). Each band has a coverage
// mask of its own, and no pixel lies in both, so the bands need nothing from each other: the
// lower band goes to a helper thread that lives as long as the program and waits between
// pictures.
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "device/cover.h"
#include "device/graphics_internal.h"

namespace zire {

using namespace raster;

namespace {

class BandHelper {
 public:
  ~BandHelper() {
    if (!thread_.joinable()) return;
    {
      const std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }

  // Starts job() on the helper thread; false when no thread can be had.
  bool Start(const std::function<void()>& job) {
    if (!thread_.joinable()) {
      try {
        thread_ = std::thread([this] { Serve(); });
      } catch (const std::system_error&) {
        return false;
      }
    }
    {
      const std::lock_guard lock(mutex_);
      job_ = &job;
    }
    wake_.notify_one();
    return true;
  }

  void Wait() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return job_ == nullptr; });
  }

 private:
  void Serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return job_ != nullptr || stop_; });
      if (job_ == nullptr) return;
      const std::function<void()>& job = *job_;
      lock.unlock();
      job();
      lock.lock();
      job_ = nullptr;
      done_.notify_one();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, done_;
  const std::function<void()>* job_ = nullptr;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace

void PaintInBands(bool split, const std::function<void()>& paint) {
  const Box clip = ClipBox();
  // The split falls on a tile row, so that no tile of the coverage mask lies in both bands.
  const i64 middle = ((clip.top + clip.bottom + 1) / 2) & ~i64{7};
  static const bool twoCores = std::thread::hardware_concurrency() >= 2;
  if (!split || !twoCores || middle <= clip.top || middle > clip.bottom) {
    paint();
    return;
  }
  static BandHelper helper;
  const std::function<void()> lower = [&] {
    LimitCoverRows(middle, kScreenHeight - 1, true);
    paint();
  };
  const bool started = helper.Start(lower);
  LimitCoverRows(0, started ? middle - 1 : kScreenHeight - 1, false);
  paint();
  LimitCoverRows(0, kScreenHeight - 1, false);
  if (started) helper.Wait();
  gState.dirty = true;
}

}  // namespace zire
