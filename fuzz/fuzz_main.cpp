// One libFuzzer target: the entry point named by ZIRE_FUZZ_TARGET (see targets.h).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const zire::fuzz::Entry run = zire::fuzz::TargetNamed(ZIRE_FUZZ_TARGET);
  run(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
