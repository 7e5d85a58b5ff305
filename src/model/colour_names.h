// The colour names of CSS, which both HTML imports and VML shape colours accept.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tessaro::model {

// The colour of a CSS colour name (the 148 names of CSS, "grey" spellings among them) in any
// letter case, as 0xRRGGBB; nullopt for any other text.
std::optional<std::uint32_t> cssNamedColour(std::string_view name);

}  // namespace tessaro::model
