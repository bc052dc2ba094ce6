// Time and chance: delays, the time of day and date, and the fixed-seed random generator.
#pragma once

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

// Whole numbers 0..n-1 from a generator that starts from the same seed in every run.
int Random(int n);
void ResetRandom();

}  // namespace zire
