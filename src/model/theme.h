// Theme colours and fonts (word/theme/theme1.xml).
#pragma once

#include <map>
#include <string>

namespace tessaro::model {

struct Theme {
    // Slot name ("dk1", "lt1", "accent1", "hlink", ..., or "custom:" + a custom colour's
    // name) -> six hexadecimal digits exactly as written (may be empty).
    std::map<std::string, std::string> Colors;
    // Role ("majorAscii", "minorHAnsi", "majorEastAsia", ..., "minorScript:<tag>") ->
    // typeface name.
    std::map<std::string, std::string> Fonts;
};

}  // namespace tessaro::model
