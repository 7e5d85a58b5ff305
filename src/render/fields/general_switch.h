// The general format switch "\*" that every computed field value passes through before it
// replaces the cached result, and the STYLEREF text switches.
//
// The formats are not built yet: a value whose instruction names a format that changes text
// ("Upper", "roman", "CardText", ...) keeps its field's cached result; "MERGEFORMAT",
// "CHARFORMAT" and unknown names leave the value unchanged.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaro::render {

// The value through every "\*" format of the instruction in the order written, each applied
// to the result of the one before; unchanged when the value or the instruction is empty or
// the instruction has no "\*". Nothing when a format cannot be applied.
std::optional<std::string> applyGeneralFormatSwitch(const std::string& value,
                                                    std::string_view instr);

// The format names: after each "\*", spaces and tabs skipped, up to the first space, tab or
// backslash, double quotes trimmed; empty names dropped.
std::vector<std::string> parseGeneralSwitchTokens(std::string_view instr);

// A STYLEREF paragraph text through the instruction's "\t" (number prefix dropped) and "\n"
// (digits and punctuation only) switches. Nothing when a switch cannot be applied.
std::optional<std::string> applyStyleRefSwitches(const std::string& text, std::string_view instr);

}  // namespace tessaro::render
