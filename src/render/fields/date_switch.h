// Dates and times printed through a field's "\@" picture (DATE, TIME, CREATEDATE, SAVEDATE,
// PRINTDATE, and values that read as dates), and the reading of dates from field values.
//
// A picture is read left to right: single quotes enclose literal text (two single quotes in a
// literal give one), the tokens below print parts of the date, every other byte is copied.
// Tokens are tried longest first at each position and letter case matters:
//   yyyy yy            year unpadded, year modulo 100 in two digits
//   MMMM MMM MM M      "January", "Jan", month in two digits, month
//   dddd ddd dd d      "Tuesday", "Tue", day of month in two digits, day of month
//   HH H               hour 0-23 in two digits, unpadded
//   hh h               hour 1-12 in two digits, unpadded
//   mm                 minute in two digits (a single "m" is copied as it is)
//   ss s               second in two digits, unpadded
//   AM/PM am/pm AMPM ampm A/P a/p tt   before or after noon in the case written ("tt": am/pm)
// Longer runs split greedily: "MMMMM" prints the month name and then the month number.
//
// Every function is pure; the work is linear in the picture's length.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "render/field_state.h"

namespace tessaro::render {

// The layout used when a field has no picture.
enum class dateDefault {
    yearMonthDay,  // 2024-03-05
    hourMinute,    // 14:07 (24-hour clock)
};

// `t`, on its own clock (its offset), through the instruction's "\@" picture, or in `def`
// when the instruction has none (or an empty one).
std::string formatFieldDateTime(const DateTime& t, std::string_view instr, dateDefault def);

// The "\@" picture: quoted, or up to the first space followed by a backslash, trimmed; empty
// when the switch is absent.
std::string fieldDateLayoutSwitch(std::string_view instr);

// `t`, on its own clock, through `picture` (see the grammar above).
std::string applyWordDateLayout(const DateTime& t, std::string_view picture);

// A date-time read from a field value, trimmed first; the first form that matches the whole
// text wins, and months and days are checked against the calendar:
//   2024-03-05T14:07:09[.fraction](Z|+01:00)   the zone optional, the hour of one or two digits
//   2024-03-05 14:07:09[.fraction]              no zone
//   2024-03-05   2024/03/05   03/05/2024 (month first)   25/12/2024 (day first, when month
//   first does not read)   Mar 5 2024   Mar 05, 2024   (month names in any letter case)
// A form without a zone is taken as UTC. Nothing when no form reads.
std::optional<DateTime> parseFlexibleDate(std::string_view text);

}  // namespace tessaro::render
