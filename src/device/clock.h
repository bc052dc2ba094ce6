// Time and chance: delays, the time of day and date, and the fixed-seed random generator.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zire {

struct DateTime {
  int year = 0, month = 0, day = 0, dayOfWeek = 0;  // dayOfWeek 0 = Sunday
  int hour = 0, minute = 0, second = 0, hundredths = 0;
};

void Delay(int ms);     // presents the screen and keeps input flowing while it waits
int64_t MonotonicMs();  // milliseconds since start-up (virtual in headless runs)
DateTime Now();         // date and time of day (the script's clock in headless runs)
void SetFixedClock(const DateTime& t);  // from now on Now() starts from t and follows MonotonicMs
void ClearFixedClock();

// Whole numbers 0..n-1 from a generator that starts from the same seed in every run: the
// minimal standard generator (x := 48271 x mod 2^31 - 1, as std::minstd_rand), each number
// the new x mod n. n <= 0 gives 0 and draws nothing.
int Random(int n);
void ResetRandom();

// A state of the generator, so that numbers can be drawn out of turn: a drawing that decides
// late what it shows draws from a mark of where the generator stood, and moves the generator
// past all its numbers at once, whether it drew them or not.
struct RandomMark {
  static constexpr uint64_t kModulus = 2147483647u;  // 2^31 - 1, a prime
  static constexpr uint64_t kMultiplier = 48271u;
  uint32_t x = 1;
  bool operator==(const RandomMark&) const = default;
};

// `draws` numbers of the generator at once: one multiplication, whatever the count.
class RandomJump {
 public:
  explicit RandomJump(uint64_t draws);
  RandomMark From(RandomMark mark) const;

 private:
  uint32_t factor_;
};

RandomMark RandomNow();           // where Random stands
void RandomMoveTo(RandomMark m);  // Random goes on from m

// x f mod 2^31 - 1 for a state x and a factor f, both 1..2^31 - 2. The product folds at
// bit 31, as 2^31 is 1 modulo 2^31 - 1.
inline constexpr uint32_t TimesModulo(uint32_t x, uint32_t f) {
  const uint64_t product = uint64_t{x} * f;
  const uint64_t folded = (product & RandomMark::kModulus) + (product >> 31);
  return static_cast<uint32_t>(folded >= RandomMark::kModulus ? folded - RandomMark::kModulus
                                                              : folded);
}

// Moves m one number on and gives the new state.
inline uint32_t RandomStep(RandomMark& m) {
  m.x = TimesModulo(m.x, RandomMark::kMultiplier);
  return m.x;
}

// The next N states at once, as N calls of RandomStep give them: state k comes from m by the
// k-th power of the multiplier, so that none waits for the one before. m moves past them.
template <std::size_t N>
std::array<uint32_t, N> RandomSteps(RandomMark& m) {
  static constexpr std::array<uint32_t, N> kPowers = [] {
    std::array<uint32_t, N> powers{};
    uint32_t p = 1;
    for (uint32_t& power : powers) power = p = TimesModulo(p, RandomMark::kMultiplier);
    return powers;
  }();
  std::array<uint32_t, N> states{};
  for (std::size_t k = 0; k < N; ++k) states[k] = TimesModulo(m.x, kPowers[k]);
  m.x = states[N - 1];
  return states;
}

// As Random(n), drawing from m and moving it on.
inline int RandomFrom(RandomMark& m, int n) {
  if (n <= 0) return 0;
  return static_cast<int>(RandomStep(m) % static_cast<unsigned>(n));
}

// RandomFrom(m, n) for one n drawn again and again: the remainder comes from a reciprocal of
// n worked out once, ceil(2^64 / n), exact for every 32-bit number, not from a division.
class RandomRange {
 public:
  explicit RandomRange(int n)
      : n_(n > 0 ? static_cast<uint64_t>(n) : 0),
        reciprocal_(n > 0 ? ~uint64_t{0} / static_cast<uint64_t>(n) + 1 : 0) {}
  int From(RandomMark& m) const { return n_ == 0 ? 0 : Of(RandomStep(m)); }
  // The number a state drawn for this range gives (n > 0).
  int Of(uint32_t state) const {
    __extension__ using Wide = unsigned __int128;
    const uint64_t fraction = reciprocal_ * state;  // x / n's fraction, times 2^64
    return static_cast<int>((Wide{fraction} * n_) >> 64);
  }

 private:
  uint64_t n_, reciprocal_;
};

}  // namespace zire
