// Counting the line feeds of a text in one sweep (see text_reader.h): the data files' readers
// pass over thousands of lines to reach a block.
#pragma once

#include <cstddef>
#include <string_view>

namespace zire {

struct LineFeeds {
  std::size_t count = 0;     // the LF characters of the text
  bool onlyPairedCr = true;  // every CR is directly followed by an LF within the text
};

LineFeeds CountLineFeeds(std::string_view text);

}  // namespace zire
