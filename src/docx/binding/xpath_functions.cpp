// The functions of the XPath subset. Arguments are evaluated against the same parts as the
// enclosing query; values are strings throughout, numbers are read and written at the edges.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "docx/binding/xpath_eval.h"
#include "docx/binding/xpath_syntax.h"
#include "platform/base/limits.h"
#include "platform/base/strings.h"

namespace tessaro::docx::xpath {

namespace {

enum class Fn {
    Not,
    Boolean,
    Count,
    Sum,
    Number,
    Floor,
    Ceiling,
    Round,
    String,
    Concat,
    StringLength,
    NormalizeSpace,
    Substring,
    SubstringBefore,
    SubstringAfter,
    Translate,
    Name,
    LocalName,
};

struct FnName {
    std::string_view Name;
    Fn Id;
};

constexpr FnName kFunctions[] = {
    {"not", Fn::Not},
    {"boolean", Fn::Boolean},
    {"count", Fn::Count},
    {"sum", Fn::Sum},
    {"number", Fn::Number},
    {"floor", Fn::Floor},
    {"ceiling", Fn::Ceiling},
    {"round", Fn::Round},
    {"string", Fn::String},
    {"concat", Fn::Concat},
    {"string-length", Fn::StringLength},
    {"normalize-space", Fn::NormalizeSpace},
    {"substring", Fn::Substring},
    {"substring-before", Fn::SubstringBefore},
    {"substring-after", Fn::SubstringAfter},
    {"translate", Fn::Translate},
    {"name", Fn::Name},
    {"local-name", Fn::LocalName},
};

XPathResult found(std::string value) { return {std::move(value), true}; }

XPathResult notANumber() { return {"NaN", false}; }

bool truthy(std::string_view v) {
    return !v.empty() && v != "0" && text::asciiLower(v) != "false";
}

// Byte index of the code point after the one at `i`. A byte that does not start a well-formed
// UTF-8 sequence counts as one character, so any input splits into characters.
std::size_t nextChar(std::string_view s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    const std::size_t len = c < 0x80            ? 1
                            : (c & 0xE0) == 0xC0 ? 2
                            : (c & 0xF0) == 0xE0 ? 3
                            : (c & 0xF8) == 0xF0 ? 4
                                                 : 1;
    if (i + len > s.size()) return i + 1;
    for (std::size_t k = 1; k < len; ++k) {
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return i + 1;
    }
    return i + len;
}

std::vector<std::string_view> splitChars(std::string_view s) {
    std::vector<std::string_view> chars;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t next = nextChar(s, i);
        chars.push_back(s.substr(i, next - i));
        i = next;
    }
    return chars;
}

std::int64_t countChars(std::string_view s) {
    std::int64_t n = 0;
    for (std::size_t i = 0; i < s.size(); i = nextChar(s, i)) ++n;
    return n;
}

std::string normalizeSpace(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        if (isXPathSpace(s[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < s.size() && !isXPathSpace(s[end])) ++end;
        if (!out.empty()) out += ' ';
        out.append(s.substr(i, end - i));
        i = end;
    }
    return out;
}

// The start index of substring(): the argument's text read as a number (0 when it does not
// read), rounded half away from zero, at least 1. A value that is not a number or does not fit
// 64 bits counts as 1; it is checked before the conversion, which would otherwise be undefined.
std::int64_t substringStart(std::string_view text) {
    const double r = std::round(parseXPathNumber(trimSpace(text)).value_or(0.0));
    if (std::isnan(r) || r >= 0x1p63 || r < -0x1p63) return 1;
    return std::max<std::int64_t>(1, static_cast<std::int64_t>(r));
}

// The length argument of substring(), read and rounded like the start. NaN selects nothing
// and an enormous length is clamped, so start + length can never overflow: the start is at
// most the string's length when this is used.
std::int64_t substringLength(std::string_view text) {
    const double r = std::round(parseXPathNumber(trimSpace(text)).value_or(0.0));
    if (std::isnan(r)) return 0;
    constexpr double kBound = 0x1p62;
    return static_cast<std::int64_t>(std::clamp(r, -kBound, kBound));
}

// name() and local-name() read their argument as written: the last step of a path, without
// predicate or attribute step.
std::string lastStepName(std::string_view arg, bool local) {
    if (!arg.empty() && arg.back() == '/') arg.remove_suffix(1);
    if (auto slash = arg.rfind('/'); slash != std::string_view::npos) arg.remove_prefix(slash + 1);
    if (local) arg = localPart(arg);
    return std::string(arg.substr(0, arg.find_first_of("[@")));
}

// substring() over characters. `startText` and `lengthText` are the arguments as written;
// without a length the substring runs to the end.
std::string substringOf(std::string_view s, std::string_view startText,
                        std::optional<std::string_view> lengthText) {
    const std::vector<std::string_view> chars = splitChars(s);
    const auto len = static_cast<std::int64_t>(chars.size());
    const std::int64_t start = substringStart(startText);
    if (start - 1 >= len) return "";
    std::int64_t end = len;
    if (lengthText) {
        end = std::max(std::min(start + substringLength(*lengthText) - 1, len), start - 1);
    }
    std::string out;
    const auto first = static_cast<std::size_t>(start - 1);
    const auto last = static_cast<std::size_t>(end);  // end >= start - 1 >= 0
    for (std::size_t i = first; i < last; ++i) out += chars[i];
    return out;
}

// substring-before() and substring-after(): the text before or after the first `sep`.
std::string substringAround(const std::string& s, const std::string& sep, bool before) {
    if (sep.empty()) return before ? std::string() : s;
    const auto at = s.find(sep);
    if (at == std::string::npos) return "";
    return before ? s.substr(0, at) : s.substr(at + sep.size());
}

// translate(): each character of `from` in `s` replaced by the one at its place in `to`, or
// dropped when `to` is shorter.
std::string translateChars(std::string_view s, std::string_view from, std::string_view to) {
    const std::vector<std::string_view> fromChars = splitChars(from);
    const std::vector<std::string_view> toChars = splitChars(to);
    std::string out;
    for (std::string_view c : splitChars(s)) {
        auto j = std::find(fromChars.begin(), fromChars.end(), c);
        if (j == fromChars.end()) {
            out += c;
        } else if (auto idx = static_cast<std::size_t>(j - fromChars.begin());
                   idx < toChars.size()) {
            out += toChars[idx];
        }
    }
    return out;
}

XPathResult evalArg(const Query& q, std::string_view arg, int depth) {
    const std::string_view a = trimSpace(arg);
    if (a.empty()) return {};
    if (a.size() >= 2 && (a.front() == '\'' || a.front() == '"') && a.back() == a.front()) {
        return found(std::string(a.substr(1, a.size() - 2)));
    }
    if (parseXPathNumber(a)) return found(std::string(a));
    if (FunctionResult fn = evalXPathFunction(q, a, depth + 1); fn.Handled) return fn.Result;
    return resolvePath(q, a);
}


}  // namespace

bool looksLikeCall(std::string_view expr) {
    const std::string_view t = trimSpace(expr);
    return !t.empty() && t.back() == ')' && t.find('(', 1) != std::string_view::npos;
}

FunctionResult evalXPathFunction(const Query& q, std::string_view expr, int depth) {
    const std::string_view t = trimSpace(expr);
    if (!looksLikeCall(t)) return {};
    const auto open = t.find('(');
    const std::string name = text::asciiLower(trimSpace(t.substr(0, open)));
    const auto it = std::find_if(std::begin(kFunctions), std::end(kFunctions),
                                 [&](const FnName& f) { return f.Name == name; });
    if (it == std::end(kFunctions)) return {};
    if (depth >= limits::kMaxXPathNesting) return {{}, true};

    const std::string_view argText = trimSpace(t.substr(open + 1, t.size() - open - 2));
    const std::vector<std::string_view> args = splitXPathArgs(argText);
    auto arg = [&](std::size_t i) { return evalArg(q, args[i], depth); };
    auto done = [](XPathResult r) { return FunctionResult{std::move(r), true}; };

    switch (it->Id) {
        case Fn::Not:
            return done(found(!args.empty() && truthy(arg(0).Value) ? "false" : "true"));
        case Fn::Boolean:
            return done(found(!args.empty() && truthy(arg(0).Value) ? "true" : "false"));
        case Fn::Count:
            // The whole argument text is the path, commas included.
            return done(found(std::to_string(countPath(q.Parts, argText))));
        case Fn::Sum:
            return done(found(sumPath(q, argText, depth)));
        case Fn::Number: {
            if (args.empty()) return done(notANumber());
            const XPathResult r = arg(0);
            auto v = r.Found ? parseXPathNumber(trimSpace(r.Value)) : std::nullopt;
            return done(v ? found(formatXPathNumber(*v)) : notANumber());
        }
        case Fn::Floor:
        case Fn::Ceiling:
        case Fn::Round: {
            if (args.empty()) return done(notANumber());
            auto v = parseXPathNumber(trimSpace(arg(0).Value));
            if (!v) return done(notANumber());
            const double r = it->Id == Fn::Floor     ? std::floor(*v)
                             : it->Id == Fn::Ceiling ? std::ceil(*v)
                                                     : std::round(*v);  // halves away from zero
            return done(found(formatXPathNumber(r)));
        }
        case Fn::String:
            return done(found(args.empty() ? std::string() : arg(0).Value));
        case Fn::Concat: {
            std::string out;
            for (std::size_t i = 0; i < args.size(); ++i) out += arg(i).Value;
            return done(found(std::move(out)));
        }
        case Fn::StringLength:
            return done(found(std::to_string(args.empty() ? 0 : countChars(arg(0).Value))));
        case Fn::NormalizeSpace:
            return done(found(args.empty() ? std::string() : normalizeSpace(arg(0).Value)));
        case Fn::Substring: {
            if (args.size() < 2) return done({});
            const std::string s = arg(0).Value;
            return done(found(substringOf(
                s, args[1], args.size() >= 3 ? std::optional(args[2]) : std::nullopt)));
        }
        case Fn::SubstringBefore:
        case Fn::SubstringAfter: {
            if (args.size() != 2) return done({});
            const std::string s = arg(0).Value;
            const std::string sep = arg(1).Value;
            return done(found(substringAround(s, sep, it->Id == Fn::SubstringBefore)));
        }
        case Fn::Translate: {
            if (args.size() != 3) return done({});
            const std::string s = arg(0).Value;
            const std::string from = arg(1).Value;
            const std::string to = arg(2).Value;
            return done(found(translateChars(s, from, to)));
        }
        case Fn::Name:
        case Fn::LocalName:
            return done(found(args.empty() ? std::string()
                                           : lastStepName(args[0], it->Id == Fn::LocalName)));
    }
    return {};
}

}  // namespace tessaro::docx::xpath
