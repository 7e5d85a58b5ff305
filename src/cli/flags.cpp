/*
 * Turns command-line arguments into values stored straight through pointers the caller bound
 * beforehand. The add methods record each flag's kind, target and default text; parse then walks
 * the arguments, looks names up with find and hands the text to set, which picks parseBool,
 * parseInt or parseFloat for the kinds that need converting. Those three leave their output
 * untouched on failure, but flags set before a failing one keep their new values. Flags must be
 * added before parse runs, and defaults renders the same records as the usage listing.
 */
#include "cli/flags.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "platform/base/strings.h"

namespace tessaro::cli {

namespace {

using text::asciiLower;

// Letters count from 10, so 'f' is 15, a digit in base 16 but not in base 10; 99 lies above the
// bases used here (2, 8, 10 and 16).
bool isDigitIn(char c, int base) {
    c = asciiLower(c);
    int v = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'z') ? c - 'a' + 10 : 99;
    return v < base;
}

// Underscores may only separate digits (a base prefix counts as a digit): "1_000" and "0x_ff"
// are fine, "_1", "1__0" and "1_" are not.
bool underscoresOk(std::string_view s) {
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) s.remove_prefix(1);
    char saw = '^';  // ^ start, 0 digit or prefix, _ underscore, ! anything else
    std::size_t i = 0;
    bool hex = false;
    if (s.size() >= 2 && s[0] == '0' &&
        (asciiLower(s[1]) == 'b' || asciiLower(s[1]) == 'o' || asciiLower(s[1]) == 'x')) {
        i = 2;
        saw = '0';
        // Only hexadecimal lets a to f count as digits, so in "1e_5" the 'e' sets '!' and the
        // underscore after it is refused.
        hex = asciiLower(s[1]) == 'x';
    }
    for (; i < s.size(); ++i) {
        char c = s[i];
        if ((c >= '0' && c <= '9') || (hex && asciiLower(c) >= 'a' && asciiLower(c) <= 'f')) {
            saw = '0';
        } else if (c == '_') {
            if (saw != '0') return false;
            saw = '_';
        } else {
            // In "1_.5" the point follows an underscore and fails here; in "1._5" the point sets
            // '!', which fails the underscore after it.
            if (saw == '_') return false;
            saw = '!';
        }
    }
    return saw != '_';
}

std::string withoutUnderscores(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (c != '_') out += c;
    return out;
}

// `word` must be in lower case, as only `s` is folded. The callers compare lengths first, which
// turns this prefix test into a whole-word match.
bool startsWithIgnoreCase(std::string_view s, std::string_view word) {
    if (s.size() < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (asciiLower(s[i]) != word[i]) return false;
    return true;
}

// The shortest text that reads back as `v`, as the listing shows a floating-point default.
std::string floatText(double v) { return fmt::format("{}", v); }

}  // namespace

bool parseBool(std::string_view text, bool& out) {
    static constexpr std::string_view kTrue[] = {"1", "t", "T", "TRUE", "true", "True"};
    static constexpr std::string_view kFalse[] = {"0", "f", "F", "FALSE", "false", "False"};
    if (std::find(std::begin(kTrue), std::end(kTrue), text) != std::end(kTrue)) {
        out = true;
        return true;
    }
    if (std::find(std::begin(kFalse), std::end(kFalse), text) != std::end(kFalse)) {
        out = false;
        return true;
    }
    return false;
}

// Takes off the sign and base prefix, gathers the digits as an unsigned magnitude and applies the
// sign last. "-0x1F" gives base 16, then 1, then 1 * 16 + 15 = 31, so -31.
bool parseInt(std::string_view text, std::int64_t& out, std::string& reason) {
    reason = "parse error";
    std::string_view s = text;
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return false;
    int base = 10;
    if (s[0] == '0') {
        // With three characters something must follow the prefix; a bare "0x" falls to the octal
        // branch, where 'x' is no digit.
        if (s.size() >= 3 && asciiLower(s[1]) == 'x') {
            base = 16;
            s.remove_prefix(2);
        } else if (s.size() >= 3 && asciiLower(s[1]) == 'o') {
            base = 8;
            s.remove_prefix(2);
        } else if (s.size() >= 3 && asciiLower(s[1]) == 'b') {
            base = 2;
            s.remove_prefix(2);
        } else {
            // "017" is read as "17" in base 8, which is 15; "08" is a parse error; a plain "0"
            // leaves no digits and stays 0.
            base = 8;
            s.remove_prefix(1);
        }
    }
    bool sawUnderscore = false;
    std::uint64_t value = 0;
    // The negative side reaches one further: the magnitude 2^63 is allowed after '-', otherwise
    // the largest is 2^63 - 1.
    const std::uint64_t limit = negative ? (std::uint64_t{1} << 63) : (std::uint64_t{1} << 63) - 1;
    bool overflow = false;
    for (char c : s) {
        if (c == '_') {
            sawUnderscore = true;
            continue;
        }
        if (!isDigitIn(c, base)) return false;
        std::uint64_t d = static_cast<std::uint64_t>(
            (c >= '0' && c <= '9') ? c - '0' : asciiLower(c) - 'a' + 10);
        // Tested before multiplying, so `value` cannot wrap. In base 10 with the limit
        // 9223372036854775807, a value of 922337203685477580 takes a further 7 but not an 8. The
        // loop runs on after an overflow, so a bad character later still gives "parse error".
        if (value > (limit - d) / static_cast<std::uint64_t>(base))
            overflow = true;
        else
            value = value * static_cast<std::uint64_t>(base) + d;
    }
    // Checked on the whole `text`, since underscoresOk has to see the prefix to let "0x_ff"
    // through.
    if (sawUnderscore && !underscoresOk(text)) return false;
    if (overflow) {
        reason = "value out of range";
        return false;
    }
    // Two's complement: the negation of 2^63 is the smallest int64.
    out = negative ? static_cast<std::int64_t>(~value + 1) : static_cast<std::int64_t>(value);
    return true;
}

// The scan only approves the literal's shape; strtod converts a copy without underscores. "0x1p-2"
// passes with mantissa 1 and exponent -2 and gives 0.25.
bool parseFloat(std::string_view text, double& out, std::string& reason) {
    reason = "parse error";
    std::string_view s = text;
    bool negative = false;
    bool signed_ = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        signed_ = true;
        s.remove_prefix(1);
    }
    // The special values: "inf" and "infinity" take a sign, "nan" does not.
    for (std::string_view word : {"infinity", "inf"}) {
        // Equal lengths are required, so "infi" matches neither word and fails the shape check
        // below.
        if (s.size() == word.size() && startsWithIgnoreCase(s, word)) {
            out = negative ? -HUGE_VAL : HUGE_VAL;
            return true;
        }
    }
    if (!signed_ && s.size() == 3 && startsWithIgnoreCase(s, "nan")) {
        out = std::nan("");
        return true;
    }
    // Check the literal's shape first, so that what strtod would also accept (leading blanks,
    // "nan(...)", a hexadecimal mantissa without its exponent) is refused.
    bool hex = s.size() >= 2 && s[0] == '0' && asciiLower(s[1]) == 'x';
    std::size_t i = hex ? 2 : 0;
    const int base = hex ? 16 : 10;
    bool digits = false, sawDot = false, sawUnderscore = false;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (c == '_') {
            sawUnderscore = true;
        } else if (c == '.') {
            if (sawDot) return false;
            sawDot = true;
        } else if (isDigitIn(c, base)) {
            digits = true;
        } else {
            break;
        }
    }
    // Refuses ".", "e5" and an empty text, which have no mantissa digit, while "5." and ".5" pass.
    if (!digits) return false;
    if (i < s.size()) {
        char e = asciiLower(s[i]);
        // In hexadecimal an 'e' was already consumed as a digit, so only 'p' can start the
        // exponent there.
        if (e != (hex ? 'p' : 'e')) return false;
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        bool expDigits = false;
        for (; i < s.size(); ++i) {
            if (s[i] == '_') {
                sawUnderscore = true;
            } else if (s[i] >= '0' && s[i] <= '9') {
                expDigits = true;
            } else {
                return false;
            }
        }
        if (!expDigits) return false;
    } else if (hex) {
        return false;  // a hexadecimal mantissa needs its 'p' exponent
    }
    if (sawUnderscore && !underscoresOk(text)) return false;
    std::string clean = withoutUnderscores(text);
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(clean.c_str(), &end);
    if (end != clean.c_str() + clean.size()) return false;
    // strtod may report ERANGE for an underflow too, so the infinity test singles out overflow:
    // "1e999" is refused.
    if (errno == ERANGE && std::isinf(v)) {
        reason = "value out of range";
        return false;
    }
    out = v;  // an underflow reads as the nearest representable value, possibly 0
    return true;
}

// The default text is made now, before parse can change the variable, so the listing keeps showing
// the starting value.
void FlagSet::addString(std::string name, std::string* target, std::string help) {
    flags_.push_back({std::move(name), Kind::String, target, std::move(help),
                      target->empty() ? "" : fmt::format("\"{}\"", *target)});
}

void FlagSet::addBool(std::string name, bool* target, std::string help) {
    flags_.push_back(
        {std::move(name), Kind::Bool, target, std::move(help), *target ? "true" : ""});
}

void FlagSet::addInt(std::string name, std::int64_t* target, std::string help) {
    flags_.push_back({std::move(name), Kind::Int, target, std::move(help),
                      *target == 0 ? "" : std::to_string(*target)});
}

void FlagSet::addFloat(std::string name, double* target, std::string help) {
    flags_.push_back({std::move(name), Kind::Float, target, std::move(help),
                      *target == 0 ? "" : floatText(*target)});
}

void FlagSet::addFloat(std::string name, double* target, std::string help, double above,
                       double atMost) {
    // The plain overload appends the record, and the range is then filled in on it. The default
    // itself is not checked against the range.
    addFloat(std::move(name), target, std::move(help));
    Flag& f = flags_.back();
    f.above = above;
    f.atMost = atMost;
    f.ranged = true;
}

// The pointer leads into `flags_`, so a later add call, which may move the elements, can
// invalidate it. If a name was added twice, the first record is found.
const FlagSet::Flag* FlagSet::find(std::string_view name) const {
    for (const Flag& f : flags_)
        if (f.name == name) return &f;
    return nullptr;
}

// `flag.kind` decides which type `target` is cast back to, so the two must agree, as the typed add
// methods ensure.
bool FlagSet::set(const Flag& flag, const std::string& value, std::string& reason) {
    switch (flag.kind) {
        case Kind::String:
            *static_cast<std::string*>(flag.target) = value;
            return true;
        case Kind::Bool:
            reason = "parse error";
            return parseBool(value, *static_cast<bool*>(flag.target));
        case Kind::Int: {
            std::int64_t v = 0;
            if (!parseInt(value, v, reason)) return false;
            *static_cast<std::int64_t*>(flag.target) = v;
            return true;
        }
        case Kind::Float: {
            // Goes through a local so that a value that parses but lies out of range never reaches
            // the target.
            double v = 0;
            if (!parseFloat(value, v, reason)) return false;
            // Written so that a NaN fails too.
            if (flag.ranged && !(v > flag.above && v <= flag.atMost)) {
                reason = fmt::format("out of range (above {} and at most {})",
                                     floatText(flag.above), floatText(flag.atMost));
                return false;
            }
            *static_cast<double*>(flag.target) = v;
            return true;
        }
    }
    return false;
}

FlagSet::Result FlagSet::parse(const std::vector<std::string>& args) {
    Result result;
    auto error = [&](std::string message) {
        result.outcome = Outcome::Error;
        result.message = std::move(message);
        return result;
    };
    std::size_t i = 0;
    while (i < args.size()) {
        const std::string& arg = args[i];
        // `i` is not advanced here, so the word that stops the loop becomes the first element of
        // `rest`.
        if (arg.size() < 2 || arg[0] != '-') break;
        std::size_t dashes = 1;
        if (arg[1] == '-') {
            if (arg.size() == 2) {  // "--" ends the flags
                ++i;
                break;
            }
            dashes = 2;
        }
        std::string name = arg.substr(dashes);
        // "---x" leaves "-x" and "-=5" leaves "=5"; neither is a usable name.
        if (name.empty() || name[0] == '-' || name[0] == '=')
            return error("bad flag syntax: " + arg);
        ++i;
        bool hasValue = false;
        std::string value;
        if (auto eq = name.find('='); eq != std::string::npos) {
            // Splits at the first '=', so "-name=a=b" gives "a=b". "-name=" counts as having a
            // value, the empty one, and does not take the next argument.
            value = name.substr(eq + 1);
            name.resize(eq);
            hasValue = true;
        }
        const Flag* flag = find(name);
        if (!flag) {
            if (name == "help" || name == "h") {
                result.outcome = Outcome::Help;
                return result;
            }
            return error("flag provided but not defined: -" + name);
        }
        std::string reason;
        if (flag->kind == Kind::Bool) {
            // A boolean flag takes its value only after "=": "-v false" is -v followed by the
            // first non-flag argument.
            if (!set(*flag, hasValue ? value : "true", reason))
                return error(fmt::format("invalid boolean value \"{}\" for -{}: {}", value, name,
                                         reason));
            continue;
        }
        if (!hasValue) {
            if (i == args.size()) return error("flag needs an argument: -" + name);
            // Taken whatever it looks like: in "-name -x" the value is "-x" and no flag x is read.
            // This also lets a lone "-" be a value.
            value = args[i++];
        }
        if (!set(*flag, value, reason))
            return error(
                fmt::format("invalid value \"{}\" for flag -{}: {}", value, name, reason));
    }
    result.rest.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
    return result;
}

std::string FlagSet::defaults() const {
    std::vector<const Flag*> sorted;
    for (const Flag& f : flags_) sorted.push_back(&f);
    std::sort(sorted.begin(), sorted.end(),
              [](const Flag* a, const Flag* b) { return a->name < b->name; });
    std::string out;
    for (const Flag* f : sorted) {
        std::string line = "  -" + f->name;
        switch (f->kind) {
            case Kind::String: line += " string"; break;
            case Kind::Int: line += " int"; break;
            case Kind::Float: line += " float"; break;
            case Kind::Bool: break;
        }
        // A one-letter boolean flag keeps its help on the same line; four blanks before the
        // tab align the help for both 4- and 8-column tab stops.
        line += line.size() <= 4 ? "\t" : "\n    \t";
        // Each line break in the help is followed by the same indent, so further lines align under
        // the first.
        for (char c : f->help) line += c == '\n' ? std::string("\n    \t") : std::string(1, c);
        if (!f->defaultText.empty()) line += " (default " + f->defaultText + ")";
        out += line + "\n";
    }
    return out;
}

}  // namespace tessaro::cli
