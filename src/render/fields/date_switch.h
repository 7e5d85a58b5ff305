// Dates and times printed through a field's "\@" picture (DATE, TIME, CREATEDATE, SAVEDATE,
// PRINTDATE, and values that read as dates).
//
// The picture grammar is not built yet: a field with a "\@" picture keeps its cached result,
// and one without prints the default layout.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "render/fields/field_state.h"

namespace tessaro::render {

// The layout used when a field has no picture.
enum class dateDefault {
    yearMonthDay,  // 2024-03-05
    hourMinute,    // 14:07 (24-hour clock)
};

// `t`, on its own clock (its offset), through the instruction's "\@" picture, or in `def` when
// the instruction has none. Nothing when the picture cannot be printed: the field then keeps
// its cached result.
std::optional<std::string> formatFieldDateTime(const DateTime& t, std::string_view instr,
                                               dateDefault def);

// The "\@" picture: quoted, or up to the first space followed by a backslash, trimmed; empty
// when the switch is absent.
std::string fieldDateLayoutSwitch(std::string_view instr);

}  // namespace tessaro::render
