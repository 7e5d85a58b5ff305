/*
 * Prints date-times through a picture and reads them back from loosely written text. For printing,
 * the UTC instant is shifted by its offset and split into clock fields once, then the picture is
 * scanned against an ordered token table whose entries turn those fields into text. For reading,
 * fixed forms are tried one after another, each with its own cursor over the whole trimmed text,
 * so a failed form leaves nothing behind for the next. Each form sends its year, month and day
 * through the same calendar check before a value is made.
 */
#include "render/fields/date_switch.h"

#include <array>
#include <chrono>

#include <fmt/format.h>

#include "platform/base/strings.h"
#include "render/fields/field_args.h"

namespace tessaro::render {
namespace {

using namespace std::chrono;

constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<std::string_view, 7> kWeekdayNames = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// The fields of a date-time on its own clock.
struct clockFields {
    int year = 1;
    unsigned month = 1;  // 1-12
    unsigned day = 1;    // 1-31
    unsigned weekday = 0;  // 0 Sunday
    int hour = 0;          // 0-23
    int minute = 0;
    int second = 0;
};

// The offset is added before the split, so date and weekday follow the local clock: 2024-03-05
// 23:30 UTC with OffsetMinutes 60 gives March 6, 00:30.
clockFields fieldsOf(const DateTime& t) {
    const auto local = t.Utc + minutes{t.OffsetMinutes};
    // Rounds towards the past, which keeps the time of day non-negative before 1970: one second
    // before the epoch is 1969-12-31 23:59:59.
    const auto day = floor<days>(local);
    const year_month_day ymd{day};
    const hh_mm_ss clock{local - day};
    clockFields f;
    f.year = static_cast<int>(ymd.year());
    f.month = static_cast<unsigned>(ymd.month());
    f.day = static_cast<unsigned>(ymd.day());
    // c_encoding counts from Sunday as 0, which is the order of kWeekdayNames; the two must stay
    // in step.
    f.weekday = weekday{day}.c_encoding();
    f.hour = static_cast<int>(clock.hours().count());
    f.minute = static_cast<int>(clock.minutes().count());
    f.second = static_cast<int>(clock.seconds().count());
    return f;
}

// Pads to two digits but never cuts, so callers reduce the value first. The "yy" row does this for
// negative years too: -5 becomes (-5 + 100) % 100 = 95.
std::string twoDigits(long v) { return fmt::format("{:02}", v); }

// An out-of-range month gives an empty view, on which the "MMM" row's substr(0, 3) is still valid.
std::string_view monthName(const clockFields& f) {
    return f.month >= 1 && f.month <= 12 ? kMonthNames[f.month - 1] : std::string_view();
}

// Hours 0 and 12 both give 12, and 13 gives 1.
int hour12(int h) { return h % 12 == 0 ? 12 : h % 12; }

// The tokens in the order they are tried, with what each prints.
struct dateToken {
    std::string_view token;
    std::string (*print)(const clockFields&);
};

// The first row that fits wins, so a token must stand before any shorter one it starts with: with
// "M" above "MM", the two-digit month could never print. The array size must equal the number of
// rows, since a spare slot would hold an empty token, which matches everywhere, and a null print
// pointer.
const std::array<dateToken, 24>& dateTokens() {
    static const std::array<dateToken, 24> kTokens = {{
        {"yyyy", [](const clockFields& f) { return std::to_string(f.year); }},
        {"yy", [](const clockFields& f) { return twoDigits((f.year % 100 + 100) % 100); }},
        {"MMMM", [](const clockFields& f) { return std::string(monthName(f)); }},
        {"MMM", [](const clockFields& f) { return std::string(monthName(f).substr(0, 3)); }},
        {"MM", [](const clockFields& f) { return twoDigits(f.month); }},
        {"M", [](const clockFields& f) { return std::to_string(f.month); }},
        {"dddd", [](const clockFields& f) { return std::string(kWeekdayNames[f.weekday % 7]); }},
        {"ddd",
         [](const clockFields& f) {
             return std::string(kWeekdayNames[f.weekday % 7].substr(0, 3));
         }},
        {"dd", [](const clockFields& f) { return twoDigits(f.day); }},
        {"d", [](const clockFields& f) { return std::to_string(f.day); }},
        {"HH", [](const clockFields& f) { return twoDigits(f.hour); }},
        {"H", [](const clockFields& f) { return std::to_string(f.hour); }},
        {"hh", [](const clockFields& f) { return twoDigits(hour12(f.hour)); }},
        {"h", [](const clockFields& f) { return std::to_string(hour12(f.hour)); }},
        {"mm", [](const clockFields& f) { return twoDigits(f.minute); }},
        {"ss", [](const clockFields& f) { return twoDigits(f.second); }},
        {"s", [](const clockFields& f) { return std::to_string(f.second); }},
        {"AM/PM", [](const clockFields& f) { return std::string(f.hour < 12 ? "AM" : "PM"); }},
        {"am/pm", [](const clockFields& f) { return std::string(f.hour < 12 ? "am" : "pm"); }},
        {"AMPM", [](const clockFields& f) { return std::string(f.hour < 12 ? "AM" : "PM"); }},
        {"ampm", [](const clockFields& f) { return std::string(f.hour < 12 ? "am" : "pm"); }},
        {"A/P", [](const clockFields& f) { return std::string(f.hour < 12 ? "A" : "P"); }},
        {"a/p", [](const clockFields& f) { return std::string(f.hour < 12 ? "a" : "p"); }},
        {"tt", [](const clockFields& f) { return std::string(f.hour < 12 ? "am" : "pm"); }},
    }};
    return kTokens;
}

// ---- Reading dates

// A cursor over the text being read; every reader consumes only on success.
class dateReader {
public:
    explicit dateReader(std::string_view text) : text_(text) {}

    bool atEnd() const { return pos_ == text_.size(); }

    // Exactly `count` ASCII digits.
    bool digits(std::size_t count, int& out) {
        // pos_ never passes the end of the text, so this subtraction cannot wrap. Callers ask for
        // at most four digits, which keeps v far from overflowing.
        if (text_.size() - pos_ < count) return false;
        int v = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const char c = text_[pos_ + i];
            if (c < '0' || c > '9') return false;
            v = v * 10 + (c - '0');
        }
        // The cursor and out change only after every digit has passed. oneOrTwoDigits relies on
        // this when it tries two digits, fails, and tries one from the same place.
        pos_ += count;
        out = v;
        return true;
    }

    // One or two ASCII digits (two when there are two).
    bool oneOrTwoDigits(int& out) { return digits(2, out) || digits(1, out); }

    bool literal(char c) {
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    // A three-letter English month abbreviation in any letter case; 1-12.
    bool monthAbbreviation(unsigned& out) {
        if (text_.size() - pos_ < 3) return false;
        const std::string word = text::asciiLower(text_.substr(pos_, 3));
        // The twelve names differ in their first three letters, so at most one month can match.
        for (unsigned m = 0; m < 12; ++m) {
            if (text::asciiLower(kMonthNames[m].substr(0, 3)) == word) {
                pos_ += 3;
                out = m + 1;
                return true;
            }
        }
        return false;
    }

    // One or more ASCII digits, their value dropped.
    bool skipDigits() {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
        return pos_ > start;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// The ok() test catches what the plain ranges cannot: 2023-02-29 gives nothing, while 2024-02-29
// passes.
std::optional<sys_days> calendarDay(int y, int m, int d) {
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(m)},
                             std::chrono::day{static_cast<unsigned>(d)}};
    if (m < 1 || m > 12 || d < 1 || d > 31 || !ymd.ok()) return std::nullopt;
    return sys_days{ymd};
}

// The offset is zero, so the day read is also the day printed.
std::optional<DateTime> midnight(int y, int m, int d) {
    const auto day = calendarDay(y, m, d);
    if (!day) return std::nullopt;
    return DateTime{sys_seconds{*day}, 0};
}

// Forms 1-4: date, "T" or a space, hour (one or two digits), minute, second, an optional
// fraction, then with "T" an optional "Z" or a signed offset of hours and minutes.
std::optional<DateTime> readDateAndTime(std::string_view text) {
    dateReader r(text);
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!r.digits(4, y) || !r.literal('-') || !r.digits(2, mo) || !r.literal('-') ||
        !r.digits(2, d)) {
        return std::nullopt;
    }
    // Remembered because only the "T" form may carry a zone. After a space, a trailing "Z" or
    // offset stays unread and fails the atEnd test below.
    const bool withT = r.literal('T');
    if (!withT && !r.literal(' ')) return std::nullopt;
    if (!r.oneOrTwoDigits(h) || !r.literal(':') || !r.digits(2, mi) || !r.literal(':') ||
        !r.digits(2, s)) {
        return std::nullopt;
    }
    // A dot must be followed by at least one digit, so "14:07:09." is refused. The fraction is
    // dropped, not rounded into the seconds.
    if (r.literal('.') && !r.skipDigits()) return std::nullopt;
    int offset = 0;
    if (withT && !r.atEnd() && !r.literal('Z')) {
        const bool plus = r.literal('+');
        if (!plus && !r.literal('-')) return std::nullopt;
        int oh = 0, om = 0;
        if (!r.digits(2, oh) || !r.literal(':') || !r.digits(2, om) || om > 59) return std::nullopt;
        // The sign covers both hours and minutes: "-05:30" gives -(5 * 60 + 30) = -330.
        offset = (plus ? 1 : -1) * (oh * 60 + om);
    }
    // The end test refuses any trailing text. The ranges also refuse hour 24 and second 60.
    if (!r.atEnd() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    const auto day = calendarDay(y, mo, d);
    if (!day) return std::nullopt;
    const sys_seconds local = sys_seconds{*day} + hours{h} + minutes{mi} + seconds{s};
    // The text holds local time, so the offset is subtracted to get UTC, and fieldsOf adds it
    // back. "14:07:09+01:00" is stored as 13:07:09 with offset 60 and prints as 14:07:09 again.
    return DateTime{local - minutes{offset}, offset};
}

// Forms 5-8: three numbers separated by `sep`, of the digit counts given, as year, month, day
// in the order `order` names ('y', 'm', 'd').
std::optional<DateTime> readNumericDate(std::string_view text, char sep,
                                        std::array<std::size_t, 3> widths,
                                        std::array<char, 3> order) {
    dateReader r(text);
    std::array<int, 3> v{};
    // Numbers are kept in text order until the whole text has matched; only then does order assign
    // them to year, month and day.
    for (std::size_t i = 0; i < 3; ++i) {
        if (i > 0 && !r.literal(sep)) return std::nullopt;
        if (!r.digits(widths[i], v[i])) return std::nullopt;
    }
    if (!r.atEnd()) return std::nullopt;
    int y = 0, m = 0, d = 0;
    // The conditional selects the variable itself, not a copy. With order m, d, y, "03/05/2024"
    // puts 3 in m, 5 in d and 2024 in y.
    for (std::size_t i = 0; i < 3; ++i) {
        (order[i] == 'y' ? y : order[i] == 'm' ? m : d) = v[i];
    }
    return midnight(y, m, d);
}

// Forms 9 and 10: "Mar 5 2024" and "Mar 05, 2024".
std::optional<DateTime> readNamedMonthDate(std::string_view text, bool withComma) {
    dateReader r(text);
    unsigned m = 0;
    int d = 0, y = 0;
    // Only three letters are consumed, so a full name such as "March" fails on the space that must
    // follow. "May" is its own abbreviation and reads.
    if (!r.monthAbbreviation(m) || !r.literal(' ')) return std::nullopt;
    if (!(withComma ? r.digits(2, d) : r.oneOrTwoDigits(d))) return std::nullopt;
    if (withComma && !r.literal(',')) return std::nullopt;
    if (!r.literal(' ') || !r.digits(4, y) || !r.atEnd()) return std::nullopt;
    return midnight(y, static_cast<int>(m), d);
}

}  // namespace

std::string fieldDateLayoutSwitch(std::string_view instr) {
    return readSwitchArgument(instr, "\\@", switchArgEnd::spaceBackslash);
}

// Makes one pass in which each step consumes a quoted literal, a token or a single byte, so the
// loop always advances. For March 5, "d 'de' MMMM" gives "5 de March".
std::string applyWordDateLayout(const DateTime& t, std::string_view picture) {
    const clockFields f = fieldsOf(t);
    std::string out;
    out.reserve(picture.size() * 2);
    std::size_t i = 0;
    while (i < picture.size()) {
        // Quotes are handled before tokens so that letters inside a literal are not replaced. A
        // literal left open runs to the end of the picture, and a doubled quote outside a literal
        // is an empty literal that prints nothing.
        if (picture[i] == '\'') {
            // A literal: up to the next lone single quote; a doubled quote inside prints one.
            ++i;
            while (i < picture.size()) {
                if (picture[i] != '\'') {
                    out += picture[i++];
                } else if (i + 1 < picture.size() && picture[i + 1] == '\'') {
                    out += '\'';
                    i += 2;
                } else {
                    ++i;
                    break;
                }
            }
            continue;
        }
        bool matched = false;
        for (const auto& tok : dateTokens()) {
            if (picture.substr(i).starts_with(tok.token)) {
                out += tok.print(f);
                i += tok.token.size();
                matched = true;
                break;
            }
        }
        // Tokens are plain ASCII, so multi-byte characters pass through intact, one byte at a
        // time. Unquoted words are not protected: in "th" the "t" is copied but the "h" prints the
        // hour.
        if (!matched) out += picture[i++];
    }
    return out;
}

std::string formatFieldDateTime(const DateTime& t, std::string_view instr, dateDefault def) {
    // An empty picture counts as no picture, so the default layout below also covers "\@" with an
    // empty argument.
    if (const std::string picture = fieldDateLayoutSwitch(instr); !picture.empty()) {
        return applyWordDateLayout(t, picture);
    }
    const clockFields f = fieldsOf(t);
    if (def == dateDefault::hourMinute) return fmt::format("{:02}:{:02}", f.hour, f.minute);
    return fmt::format("{:04}-{:02}-{:02}", f.year, f.month, f.day);
}

std::optional<DateTime> parseFlexibleDate(std::string_view text) {
    text = text::trimSpace(text);
    if (text.empty()) return std::nullopt;
    // A bare date fails here for lack of a "T" or space after the day, and goes on to the numeric
    // forms.
    if (auto t = readDateAndTime(text)) return t;
    if (auto t = readNumericDate(text, '-', {4, 2, 2}, {'y', 'm', 'd'})) return t;
    if (auto t = readNumericDate(text, '/', {4, 2, 2}, {'y', 'm', 'd'})) return t;
    // Month first must be tried before day first. "03/05/2024" fits both and is settled here as
    // March 5; "25/12/2024" fails the calendar check as month 25 and reaches the next form.
    if (auto t = readNumericDate(text, '/', {2, 2, 4}, {'m', 'd', 'y'})) return t;
    if (auto t = readNumericDate(text, '/', {2, 2, 4}, {'d', 'm', 'y'})) return t;
    if (auto t = readNamedMonthDate(text, false)) return t;
    return readNamedMonthDate(text, true);
}

}  // namespace tessaro::render
