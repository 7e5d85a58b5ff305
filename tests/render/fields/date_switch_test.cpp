// Date pictures ("\@") and the reading of dates from field values.
#include "render/fields/date_switch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace tessaro::render {
namespace {

using namespace std::chrono;

DateTime at(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0, int offset = 0) {
    const sys_seconds local =
        sys_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi} + seconds{s};
    return DateTime{local - minutes{offset}, offset};
}

TEST(DateSwitch, Pictures) {
    const DateTime tuesday = at(2024, 3, 5, 14, 7, 9);
    struct Case {
        const char* picture;
        DateTime t;
        const char* want;
    };
    const Case cases[] = {
        {"dddd, MMMM d, yyyy", tuesday, "Tuesday, March 5, 2024"},
        {"ddd dd MMM yy", tuesday, "Tue 05 Mar 24"},
        {"M/d/yyyy", tuesday, "3/5/2024"},
        {"MM-dd", tuesday, "03-05"},
        {"HH:mm:ss", tuesday, "14:07:09"},
        {"H:mm s", at(2024, 3, 5, 4, 7, 9), "4:07 9"},
        {"h:mm am/pm", at(2024, 3, 5, 0, 7), "12:07 am"},
        {"hh:mm AM/PM", tuesday, "02:07 PM"},
        {"h AMPM ampm A/P a/p tt", tuesday, "2 PM pm P p pm"},
        {"h:m", tuesday, "2:m"},  // no one-letter minute token
        {"MMMMM", tuesday, "March3"},  // greedy: the name, then the number
        {"YYYY DD", tuesday, "YYYY DD"},  // upper-case D and Y are copied
        {"'Date: 'yyyy", tuesday, "Date: 2024"},
        {"'It''s' d", tuesday, "It's 5"},  // a doubled quote in a literal prints one
        {"''d", tuesday, "5"},            // an empty literal prints nothing
        {"'open MMMM", tuesday, "open MMMM"},  // an unclosed literal runs to the end
        {"yy", at(2005, 1, 1), "05"},
        // The date's own clock: 23:30 UTC written at +01:00 is the next day at 00:30.
        {"yyyy-MM-dd HH:mm", DateTime{sys_days{year{2024} / 12 / 31} + hours{23} + minutes{30}, 60},
         "2025-01-01 00:30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        EXPECT_EQ(applyWordDateLayout(c.t, c.picture), c.want);
    }
}

TEST(DateSwitch, SwitchAndDefaults) {
    const DateTime t = at(2024, 3, 5, 14, 7);
    struct Case {
        const char* instr;
        dateDefault def;
        const char* want;
    };
    const Case cases[] = {
        {"DATE", dateDefault::yearMonthDay, "2024-03-05"},
        {"TIME", dateDefault::hourMinute, "14:07"},
        {"DATE \\@ \"d MMMM yyyy\" \\* MERGEFORMAT", dateDefault::yearMonthDay, "5 March 2024"},
        // Unquoted, the picture ends before the next switch.
        {"DATE \\@ dd/MM/yyyy \\* MERGEFORMAT", dateDefault::yearMonthDay, "05/03/2024"},
        {"DATE \\@ \"\"", dateDefault::yearMonthDay, "2024-03-05"},  // empty: the default
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.instr);
        EXPECT_EQ(formatFieldDateTime(t, c.instr, c.def), c.want);
    }
}

TEST(DateSwitch, FlexibleDates) {
    struct Case {
        const char* text;
        std::optional<DateTime> want;
    };
    const Case cases[] = {
        {"2024-03-05T14:07:09Z", at(2024, 3, 5, 14, 7, 9)},
        {"2024-03-05T14:07:09.250+01:00", at(2024, 3, 5, 14, 7, 9, 60)},
        {"2024-03-05T14:07:09-05:30", at(2024, 3, 5, 14, 7, 9, -330)},
        {"2024-03-05T4:07:09", at(2024, 3, 5, 4, 7, 9)},
        {"2024-03-05 14:07:09", at(2024, 3, 5, 14, 7, 9)},
        {" 2024-03-05 ", at(2024, 3, 5)},
        {"2024/03/05", at(2024, 3, 5)},
        {"05/12/2024", at(2024, 5, 12)},   // month first
        {"25/12/2024", at(2024, 12, 25)},  // day first when month first fails
        {"mar 5 2024", at(2024, 3, 5)},
        {"Mar 05, 2024", at(2024, 3, 5)},
        {"2024-02-30", std::nullopt},  // checked against the calendar
        {"2023-02-29", std::nullopt},
        {"2024-03-05 14:07:09Z", std::nullopt},  // a zone only after "T"
        {"2024-03-05T25:00:00", std::nullopt},
        {"5 March 2024", std::nullopt},
        {"", std::nullopt},
        {"12", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto got = parseFlexibleDate(c.text);
        ASSERT_EQ(got.has_value(), c.want.has_value());
        if (got) {
            EXPECT_EQ(got->Utc, c.want->Utc);
            EXPECT_EQ(got->OffsetMinutes, c.want->OffsetMinutes);
        }
    }
    // The offset is kept: "HH" prints the hour as written.
    EXPECT_EQ(applyWordDateLayout(*parseFlexibleDate("2024-03-05T14:00:00+01:00"), "HH"), "14");
}

}  // namespace
}  // namespace tessaro::render
