// Date pictures are not printed yet: only the two default layouts are.
#include "render/fields/date_switch.h"

#include <chrono>

#include <fmt/format.h>

#include "render/fields/field_args.h"

namespace tessaro::render {

std::string fieldDateLayoutSwitch(std::string_view instr) {
    return readSwitchArgument(instr, "\\@", switchArgEnd::spaceBackslash);
}

std::optional<std::string> formatFieldDateTime(const DateTime& t, std::string_view instr,
                                               dateDefault def) {
    if (!fieldDateLayoutSwitch(instr).empty()) return std::nullopt;
    using namespace std::chrono;
    const auto local = t.Utc + minutes{t.OffsetMinutes};
    const auto day = floor<days>(local);
    if (def == dateDefault::hourMinute) {
        const hh_mm_ss clock{local - day};
        return fmt::format("{:02}:{:02}", clock.hours().count(), clock.minutes().count());
    }
    const year_month_day ymd{day};
    return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(ymd.year()),
                       static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
}

}  // namespace tessaro::render
