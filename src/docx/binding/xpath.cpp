/*
 * Answers value and count queries over custom XML parts and reads the prefix maps they use. A
 * value query tries the expression as a function call first and as a path second, taking the first
 * part that yields a value; a count goes straight to the path and adds up all parts. Walks are
 * charged to the shared budget beforehand, and the public functions discard the answer if it ran
 * out.
 */
#include "docx/binding/xpath.h"

#include "docx/binding/xpath_eval.h"
#include "docx/binding/xpath_syntax.h"
#include "docx/binding/xpath_walk.h"
#include "platform/base/strings.h"

namespace tessaro::docx {

namespace xpath {

XPathResult resolveExpr(const Query& q, std::string_view expr, int depth) {
    const std::string_view t = trimSpace(expr);
    if (t.empty()) return {};
    // A handled call is final even when nothing was found: number() of a missing node must stay
    // "NaN" and not be retried as a path.
    if (FunctionResult fn = evalXPathFunction(q, t, depth); fn.Handled) return fn.Result;
    return resolvePath(q, t);
}

XPathResult resolvePath(const Query& q, std::string_view expr) {
    const Path path = prepareXPath(expr);
    if (path.Steps.empty() && path.AttrName.empty()) return {};
    for (const XPathPart& part : q.Parts) {
        // Charged before walking; a refusal ends the whole query, as going on to later parts could
        // give a value from the wrong part.
        if (!chargeWalk(part, path.Steps)) return {};
        if (auto value = walkXMLForPath(part.Root, path, q.Prefixes)) {
            return {std::move(*value), true};
        }
    }
    return {};
}

std::int64_t countPath(std::span<const XPathPart> parts, std::string_view expr) {
    const std::string_view t = trimSpace(expr);
    if (t.empty()) return 0;
    const Path path = prepareXPath(t);
    std::int64_t total = 0;
    for (const XPathPart& part : parts) {
        // A refused walk gives 0 instead of the total so far, so a partial count never passes for
        // a full one. A path with only an attribute step also counts 0, though resolvePath accepts
        // it.
        if (path.Steps.empty() || !chargeWalk(part, path.Steps)) return 0;
        total += countMatchesInPart(part.Root, path);
    }
    return total;
}

}  // namespace xpath

namespace {

// Braces around a store item id are decoration: {ABC} and abc name the same item.
std::string_view stripBraces(std::string_view id) {
    while (!id.empty() && (id.front() == '{' || id.front() == '}')) id.remove_prefix(1);
    while (!id.empty() && (id.back() == '{' || id.back() == '}')) id.remove_suffix(1);
    return id;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && text::asciiLower(a) == text::asciiLower(b);
}

// Whether the budget of `parts` ran out (they share one).
bool exhausted(std::span<const XPathPart> parts) {
    return !parts.empty() && parts.front().Budget != nullptr && parts.front().Budget->Exhausted;
}

// Needed because functions hide a refused walk: when the budget runs out on the second argument of
// concat(), the call still reports the first one's text as found.
XPathResult unlessExhausted(std::span<const XPathPart> parts, XPathResult r) {
    return exhausted(parts) ? XPathResult{} : r;
}

}  // namespace

XPathResult resolveXPath(std::span<const XPathPart> parts, std::string_view expr) {
    return unlessExhausted(parts, xpath::resolveExpr({parts, nullptr}, expr, 0));
}

XPathResult resolveXPathWithPrefixes(std::span<const XPathPart> parts, std::string_view expr,
                                     const XPathPrefixMap& prefixes) {
    return unlessExhausted(parts, xpath::resolveExpr({parts, &prefixes}, expr, 0));
}

XPathResult resolveXPathInStoreWithPrefixes(std::span<const XPathPart> parts,
                                            std::string_view storeItemId, std::string_view expr,
                                            const XPathPrefixMap& prefixes) {
    auto resolveIn = [&](std::span<const XPathPart> searched) {
        return prefixes.empty() ? resolveXPath(searched, expr)
                                : resolveXPathWithPrefixes(searched, expr, prefixes);
    };
    if (!storeItemId.empty()) {
        const std::string_view wanted = stripBraces(storeItemId);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            // The part the binding names answers alone, found or not.
            if (equalsNoCase(stripBraces(parts[i].StoreItemID), wanted)) {
                return resolveIn(parts.subspan(i, 1));
            }
        }
    }
    // Reached with no store item id, or with one that names none of the parts.
    return resolveIn(parts);
}

std::int64_t countXPathMatches(std::span<const XPathPart> parts, std::string_view expr) {
    // The count has to finish before the budget is checked, since counting is what may exhaust it.
    const std::int64_t n = xpath::countPath(parts, expr);
    return exhausted(parts) ? 0 : n;
}

XPathPrefixMap parsePrefixMappings(std::string_view text) {
    XPathPrefixMap map;
    std::string_view rest = xpath::trimSpace(text);
    constexpr std::string_view kDecl = "xmlns:";
    while (true) {
        const auto decl = rest.find(kDecl);
        if (decl == std::string_view::npos) break;
        const auto eq = rest.find('=', decl + kDecl.size());
        if (eq == std::string_view::npos) break;
        const std::string_view prefix =
            xpath::trimSpace(rest.substr(decl + kDecl.size(), eq - decl - kDecl.size()));
        std::string_view uri;
        // Nothing after "=" reads as an unquoted, empty URI.
        const char quote = eq + 1 < rest.size() ? rest[eq + 1] : '\0';
        if (quote == '\'' || quote == '"') {
            const auto close = rest.find(quote, eq + 2);
            if (close == std::string_view::npos) break;  // unterminated: the entry is dropped
            // For xmlns:a='u', eq is 7 and close is 10, so the URI is the 1 character at 9.
            // Cutting past the closing quote keeps an "xmlns:" inside a URI from being read as a
            // declaration.
            uri = rest.substr(eq + 2, close - eq - 2);
            rest.remove_prefix(close + 1);
        } else {
            auto end = rest.find_first_of(" \t", eq + 1);
            if (end == std::string_view::npos) end = rest.size();
            uri = rest.substr(eq + 1, end - eq - 1);
            rest.remove_prefix(end);
        }
        if (!prefix.empty()) map.insert_or_assign(std::string(prefix), std::string(uri));
    }
    return map;
}

}  // namespace tessaro::docx
