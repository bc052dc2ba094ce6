// Every text the program reads, each behind one entry point that takes the bytes of a file:
// the libFuzzer targets of fuzz/ call them, and so does the ordinary test that replays every
// input fuzzing ever found (fuzz/regressions/<target>/).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zire::fuzz {

// The outcome of one input: empty when the program took it, else the message it was refused
// with. Anything else (a crash, an exception other than a refusal, a broken promise between
// two parts, such as a converted CIF that does not load) aborts.
using Entry = std::string (*)(std::string_view input);

struct Target {
  const char* name;  // the folder under fuzz/corpus/ and fuzz/regressions/
  Entry run;
};

const std::vector<Target>& Targets();
// The entry point of a target; nullptr for a name that is none.
Entry TargetNamed(std::string_view name);

}  // namespace zire::fuzz
