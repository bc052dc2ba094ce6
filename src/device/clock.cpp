// Time and chance (see clock.h).
#include "device/clock.h"

#include <chrono>
#include <ctime>
#include <optional>

#include "device/backend.h"
#include "device/input.h"

namespace zire {

namespace {

constexpr uint32_t kSeed = 20240607u;
// a b mod 2^31 - 1 for a, b below 2^31: the product folds at bit 31 twice, as 2^31 is 1
// modulo 2^31 - 1.
uint32_t MulMod(uint64_t a, uint64_t b) {
  constexpr uint64_t m = RandomMark::kModulus;
  uint64_t p = a * b;
  p = (p & m) + (p >> 31);
  p = (p & m) + (p >> 31);
  return static_cast<uint32_t>(p >= m ? p - m : p);
}

struct ClockState {
  std::optional<DateTime> fixed;  // the clock set by a script
  int64_t fixedAtMs = 0;          // MonotonicMs() when it was set
  RandomMark random{kSeed};
};

ClockState clockState;

const auto startTime = std::chrono::steady_clock::now();

int DaysFromCivil(int y, int m, int d) {  // days since 1970-01-01
  y -= m <= 2;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

DateTime FromSeconds(int64_t days, int64_t secondsOfDay, int hundredths) {
  // Civil date from days since 1970-01-01.
  int64_t z = days + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  DateTime t;
  t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2));
  t.dayOfWeek = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  t.hour = static_cast<int>(secondsOfDay / 3600);
  t.minute = static_cast<int>(secondsOfDay / 60 % 60);
  t.second = static_cast<int>(secondsOfDay % 60);
  t.hundredths = hundredths;
  return t;
}

}  // namespace

void Delay(int ms) {
  if (ms <= 0) return;
  BackendDelay(ms);
}

int64_t MonotonicMs() {
  if (ActiveBackend().clockMs) return ActiveBackend().clockMs();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               startTime)
      .count();
}

DateTime Now() {
  if (clockState.fixed) {
    const DateTime& f = *clockState.fixed;
    int64_t ms =
        MonotonicMs() - clockState.fixedAtMs + (f.hour * 3600 + f.minute * 60 + f.second) * 1000;
    int64_t days = DaysFromCivil(f.year, f.month, f.day) + ms / 86400000;
    return FromSeconds(days, ms % 86400000 / 1000, static_cast<int>(ms % 1000 / 10));
  }
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  int hundredths = static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000 /
      10);
  DateTime t = FromSeconds(DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
                           local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec, hundredths);
  return t;
}

void SetFixedClock(const DateTime& t) {
  clockState.fixed = t;
  clockState.fixedAtMs = MonotonicMs();
}

void ClearFixedClock() {
  clockState.fixed.reset();
}

int Random(int n) {
  return RandomFrom(clockState.random, n);
}

void ResetRandom() {
  clockState.random = RandomMark{kSeed};
}

// a^draws mod m by squaring: the factor that moves a state `draws` numbers on.
RandomJump::RandomJump(uint64_t draws) : factor_(1) {
  uint64_t square = RandomMark::kMultiplier;
  for (; draws > 0; draws >>= 1) {
    if (draws & 1) factor_ = MulMod(factor_, square);
    square = MulMod(square, square);
  }
}

RandomMark RandomJump::From(RandomMark mark) const {
  return RandomMark{MulMod(mark.x, factor_)};
}

RandomMark RandomNow() {
  return clockState.random;
}

void RandomMoveTo(RandomMark m) {
  clockState.random = m;
}

}  // namespace zire
