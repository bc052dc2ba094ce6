// Copying a text file, as "rename clip.xyz" does.
#pragma once

#include <string_view>

namespace zire {

// Copies a text file line by line (each line cut to 255 characters, CR LF line ends). A
// source that cannot be read: "<source> does not exist" in a waiting message. A target that
// cannot be written stays as it was and a waiting message says so. True when copied.
bool CopyTextFile(std::string_view source, std::string_view target);

}  // namespace zire
