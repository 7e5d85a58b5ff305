// Internal to the XPath subset (xpath.h): resolution shared by the public entry points and the
// function evaluator, which call each other for function arguments.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "docx/binding/xpath.h"

namespace tessaro::docx::xpath {

// The parts a query searches, and the prefix map of its walk (null: names only).
struct Query {
    std::span<const XPathPart> Parts;
    const XPathPrefixMap* Prefixes = nullptr;
};

// Trims `expr`, evaluates it as a function call when it is one, else resolves it as a path.
XPathResult resolveExpr(const Query& q, std::string_view expr, int depth);

// Resolves a trimmed `expr` as a location path over the query's parts, in order.
XPathResult resolvePath(const Query& q, std::string_view expr);

// Counts the elements `expr` selects over all parts (no function evaluation).
std::int64_t countPath(std::span<const XPathPart> parts, std::string_view expr);

struct FunctionResult {
    XPathResult Result;
    bool Handled = false;
};

// Whether a trimmed `expr` has the form of a function call: it ends with ")" and has a "("
// after its first character.
bool looksLikeCall(std::string_view expr);

// sum(P) for the argument text P, as a formatted number.
std::string sumPath(const Query& q, std::string_view pathText, int depth);

// Evaluates `expr` when it is a call of one of the understood functions; Handled is false for
// anything else, which the caller then resolves as a path. `depth` is the call nesting so far.
FunctionResult evalXPathFunction(const Query& q, std::string_view expr, int depth);

}  // namespace tessaro::docx::xpath
