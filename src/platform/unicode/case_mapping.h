// Unicode case mapping of UTF-8 text (full mappings, root locale), so that code outside the
// platform layer never includes ICU. Malformed UTF-8 is read as U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace tessaro::text {

std::string lowerCase(std::string_view utf8);
std::string upperCase(std::string_view utf8);

}  // namespace tessaro::text
