/*
 * Turns the text of a location path into the steps and conditions that the walk matches, and reads
 * and writes the numbers the functions work with. prepareXPath takes off a trailing attribute and
 * cuts the rest at slashes, parseXPathStep parts a name from its predicate, and splitPredicateAnd
 * hands the predicate's pieces to parseXPathCond. The trimming and splitting helpers return views
 * into the caller's text, which must outlive them, while Path, Step and Cond hold copies.
 * injectPositionalPredicate works on the text before parsing, so its bracket goes through the same
 * rules as one the user wrote.
 */
#include "docx/binding/xpath_syntax.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "docx/binding/xpath.h"
#include "platform/base/strings.h"

namespace tessaro::docx::xpath {

bool isXPathSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trimSpace(std::string_view s) {
    while (!s.empty() && isXPathSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isXPathSpace(s.back())) s.remove_suffix(1);
    return s;
}

namespace {

// `lowerWord` is already lower case.
bool startsWithNoCase(std::string_view s, std::string_view lowerWord) {
    // Keeps s[i] in range below, and makes empty text fail every non-empty word, which callers
    // rely on before they look at the last character.
    if (s.size() < lowerWord.size()) return false;
    for (std::size_t i = 0; i < lowerWord.size(); ++i) {
        if (text::asciiLower(s[i]) != lowerWord[i]) return false;
    }
    return true;
}

// The spaces belong to the separator, so an attribute named "brand" is not cut. Must stay lower
// case for startsWithNoCase.
constexpr std::string_view kAnd = " and ";

bool isQuote(char c) { return c == '\'' || c == '"'; }

}  // namespace

std::string_view stripQuotes(std::string_view s) {
    while (!s.empty() && isQuote(s.front())) s.remove_prefix(1);
    while (!s.empty() && isQuote(s.back())) s.remove_suffix(1);
    return s;
}

std::string_view localPart(std::string_view qname) {
    auto colon = qname.find(':');
    return colon == std::string_view::npos ? qname : qname.substr(colon + 1);
}

std::optional<std::int64_t> parseWholeInteger(std::string_view text) {
    const char* b = text.data();
    const char* e = b + text.size();
    // from_chars rejects a leading '+', so it is skipped by hand.
    if (b != e && *b == '+') ++b;
    // from_chars takes a '-' itself; after a '+' only a digit may follow.
    if (b == e || (b != text.data() && !(*b >= '0' && *b <= '9'))) return std::nullopt;
    std::int64_t v = 0;
    auto [p, ec] = std::from_chars(b, e, v, 10);
    // Catches overflow through ec and trailing text through p: "12]" stops at the bracket and
    // gives nullopt, not 12.
    if (ec != std::errc() || p != e) return std::nullopt;
    return v;
}

std::optional<double> parseXPathNumber(std::string_view text) {
    const char* b = text.data();
    const char* e = b + text.size();
    if (b != e && *b == '+') {
        ++b;
        // Without this test "+-1" would read as -1, because from_chars accepts the '-' left after
        // the '+'.
        if (b != e && (*b == '-' || *b == '+')) return std::nullopt;
    }
    if (b == e) return std::nullopt;
    double v = 0;
    auto [p, ec] = std::from_chars(b, e, v, std::chars_format::general);
    if (ec != std::errc() || p != e) return std::nullopt;
    return v;
}

std::optional<Cond> parseXPathCond(std::string_view text) {
    std::string_view t = trimSpace(text);
    bool negated = false;
    // not( ... ) wrappers are peeled in a loop, so deep nesting costs no stack.
    while (startsWithNoCase(t, "not(") && t.back() == ')') {
        // Drops the four characters of "not(" and the final ")". For "not(not(@a='1'))" two rounds
        // leave "@a='1'" with negated back at false.
        t = trimSpace(t.substr(4, t.size() - 5));
        negated = !negated;
    }

    Cond c;
    // The function forms are tested before the plain '=' forms, since "contains(@a,'x=1')" also
    // holds an '=' and would otherwise become a Child condition.
    const bool contains = startsWithNoCase(t, "contains(");
    if (contains || startsWithNoCase(t, "starts-with(")) {
        std::string_view rest = t.substr(contains ? 9 : 12);
        // The closing parenthesis goes only when it is the very last character. With an injected
        // "[1]", "contains(@a,'x')][1" keeps it and Val becomes "x')][1", the ending that planSum
        // looks for.
        if (!rest.empty() && rest.back() == ')') rest.remove_suffix(1);
        auto args = splitFnArgs(rest);
        if (!args || args->first.empty() || args->first.front() != '@') return std::nullopt;
        c.Kind = contains ? CondKind::Contains : CondKind::StartsWith;
        c.Name = localPart(args->first.substr(1));
        c.Val = args->second;
    } else if (startsWithNoCase(t, "position()")) {
        std::string_view rest = trimSpace(t.substr(10));
        if (rest.empty() || rest.front() != '=') return std::nullopt;
        auto n = parseWholeInteger(trimSpace(rest.substr(1)));
        if (!n) return std::nullopt;
        c.Kind = CondKind::PositionEq;
        c.PosN = *n;
    } else if (startsWithNoCase(t, "last()")) {
        c.Kind = CondKind::Last;
    } else if (!t.empty() && t.front() == '@') {
        auto eq = t.find('=');
        if (eq == std::string_view::npos) return std::nullopt;
        c.Kind = CondKind::Attr;
        c.Name = localPart(trimSpace(t.substr(1, eq - 1)));
        // Quotes come off the ends only: "'x'][1" gives "x'][1", so an injected position stays at
        // the end of Val.
        c.Val = stripQuotes(trimSpace(t.substr(eq + 1)));
    } else if (auto eq = t.find('='); eq != std::string_view::npos) {
        // A child comparison is accepted but never narrows a match.
        c.Kind = CondKind::Child;
        c.Name = localPart(trimSpace(t.substr(0, eq)));
        c.Val = stripQuotes(trimSpace(t.substr(eq + 1)));
    } else {
        return std::nullopt;
    }
    c.Negated = negated;
    return c;
}

std::vector<std::string_view> splitPredicateAnd(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (quote != 0) {
            // Only the same character closes a quote, so "it's" in double quotes stays whole. An
            // unclosed quote runs to the end and prevents further cuts.
            if (c == quote) quote = 0;
            ++i;
        } else if (isQuote(c)) {
            quote = c;
            ++i;
        } else if (startsWithNoCase(text.substr(i), kAnd)) {
            parts.push_back(text.substr(start, i - start));
            i += kAnd.size();
            start = i;
        } else {
            ++i;
        }
    }
    // Runs even when nothing was cut, so the result has at least one part. An empty part is
    // dropped later, as parseXPathCond returns nullopt for it.
    parts.push_back(text.substr(start));
    return parts;
}

namespace {

// Calls onComma(index) for every comma outside quotes and parentheses until it returns true.
template <class OnComma>
void scanTopLevelCommas(std::string_view text, OnComma onComma) {
    char quote = 0;
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (isQuote(c)) {
            quote = c;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            // An unmatched ')' leaves the depth at 0; going negative would hide later commas from
            // the depth == 0 test.
            if (depth > 0) --depth;
        } else if (c == ',' && depth == 0) {
            if (onComma(i)) return;
        }
    }
}

}  // namespace

std::optional<std::pair<std::string_view, std::string_view>> splitFnArgs(std::string_view text) {
    std::optional<std::pair<std::string_view, std::string_view>> out;
    scanTopLevelCommas(text, [&](std::size_t i) {
        out.emplace(trimSpace(text.substr(0, i)), stripQuotes(trimSpace(text.substr(i + 1))));
        // Stops at the first comma, so later ones stay in the second argument: "@a, x,y" gives
        // "@a" and "x,y".
        return true;
    });
    return out;
}

std::vector<std::string_view> splitXPathArgs(std::string_view text) {
    std::vector<std::string_view> args;
    if (text.empty()) return args;
    std::size_t start = 0;
    scanTopLevelCommas(text, [&](std::size_t i) {
        args.push_back(trimSpace(text.substr(start, i - start)));
        start = i + 1;
        return false;
    });
    // The text after the last comma is an argument even when empty: "a," gives "a" and "".
    args.push_back(trimSpace(text.substr(start)));
    return args;
}

Step parseXPathStep(std::string_view piece) {
    Step step;
    const auto bracket = piece.find('[');
    // Looking for the colon only before the bracket keeps one inside the predicate, as in
    // b[@w:t='x'], from being taken for the step's prefix. Without a bracket the npos length takes
    // the whole piece.
    const std::string_view qname = piece.substr(0, bracket);
    if (auto colon = qname.find(':'); colon != std::string_view::npos) {
        step.Prefix = qname.substr(0, colon);
        step.Name = qname.substr(colon + 1);
    } else {
        step.Name = qname;
    }
    if (bracket == std::string_view::npos) return step;

    // One predicate per step: for b[1][@t='x'] the predicate text is "1][@t='x'".
    std::string_view pred = piece.substr(bracket + 1);
    if (!pred.empty() && pred.back() == ']') pred.remove_suffix(1);
    // Only a lone integer from 1 up becomes Position, where 0 means none. "[0]" falls through to
    // the conditions, is not recognised there and restricts nothing.
    if (auto n = parseWholeInteger(trimSpace(pred)); n && *n >= 1) {
        step.Position = *n;
        return step;
    }
    for (std::string_view part : splitPredicateAnd(pred)) {
        if (auto cond = parseXPathCond(trimSpace(part))) step.Conds.push_back(std::move(*cond));
    }
    return step;
}

Path prepareXPath(std::string_view expr) {
    Path path;
    std::string_view steps = expr;
    // The last "/@" marks the attribute: "/w:a/w:b[2]/@w:val" gives steps a and b, the latter with
    // Position 2, and AttrName "val". A predicate or further slash after the attribute name is cut
    // off.
    if (auto at = expr.rfind("/@"); at != std::string_view::npos) {
        std::string_view attr = expr.substr(at + 2);
        attr = attr.substr(0, attr.find_first_of("[/"));
        path.AttrName = localPart(attr);
        steps = expr.substr(0, at);
    }
    if (!steps.empty() && steps.front() == '/') steps.remove_prefix(1);
    // Cut at every "/" regardless of brackets and quotes; empty names (a//b, a trailing
    // slash) contribute no step.
    while (true) {
        const auto slash = steps.find('/');
        Step step = parseXPathStep(steps.substr(0, slash));
        if (!step.Name.empty()) path.Steps.push_back(std::move(step));
        if (slash == std::string_view::npos) break;
        steps.remove_prefix(slash + 1);
    }
    return path;
}

std::string injectPositionalPredicate(std::string_view path, std::int64_t k) {
    // Trimming first puts the bracket right after the name. Step names are not trimmed and compare
    // exactly, so "b [1]" would look for "b ".
    const std::string_view t = trimSpace(path);
    const std::string bracket = "[" + std::to_string(k) + "]";
    const auto at = t.rfind("/@");
    // Uses the same last "/@" as prepareXPath, so both agree on the last element step: "/a/b/@v"
    // with k = 2 becomes "/a/b[2]/@v".
    if (at == std::string_view::npos) return std::string(t) + bracket;
    std::string out(t.substr(0, at));
    out += bracket;
    out += t.substr(at);
    return out;
}

}  // namespace tessaro::docx::xpath

namespace tessaro::docx {

std::string formatXPathNumber(double value) {
    // NaN and infinities are handled first because to_chars would spell them its own way, such as
    // "inf" instead of "+Inf".
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "+Inf" : "-Inf";
    // Shortest round-trip digits in fixed notation: at most 309 digits before the point, or at
    // most 17 significant digits ending no more than 324 places after it.
    char buf[512];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (ec != std::errc()) return "NaN";
    return std::string(buf, end);
}

}  // namespace tessaro::docx
