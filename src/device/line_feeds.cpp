// Counting line feeds (see line_feeds.h). The loop is kept plain so that the compiler turns
// it into vector instructions (CMakeLists.txt asks it to for this file); the counts of a
// stretch of up to 255 bytes are kept in a byte, as the vector lanes keep them.
#include "device/line_feeds.h"

#include <algorithm>

namespace zire {

LineFeeds CountLineFeeds(std::string_view text) {
  LineFeeds out;
  const std::size_t n = text.size();
  if (n == 0) return out;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  unsigned char lone = 0;  // a CR seen without an LF after it
  for (std::size_t i = 0; i + 1 < n;) {
    const std::size_t end = std::min(i + 255, n - 1);  // every byte but the last has a next
    unsigned char feeds = 0;
    for (std::size_t j = i; j < end; ++j) {
      feeds = static_cast<unsigned char>(feeds + (p[j] == '\n'));
      lone |= static_cast<unsigned char>((p[j] == '\r') & (p[j + 1] != '\n'));
    }
    out.count += feeds;
    i = end;
  }
  out.count += p[n - 1] == '\n';
  lone |= static_cast<unsigned char>(p[n - 1] == '\r');
  out.onlyPairedCr = lone == 0;
  return out;
}

}  // namespace zire
