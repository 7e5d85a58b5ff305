// The XPath subset that data-bound content controls (w:dataBinding) and OpenDoPE tags use to
// read values out of the package's custom XML parts.
//
// What is understood: location paths of element names with an optional namespace prefix, one
// predicate per step (a position, attribute and child comparisons joined by " and ",
// contains(), starts-with(), position()=n, last(), each optionally inside not()), a trailing
// attribute step, and the functions not, boolean, count, sum, number, floor, ceiling, round,
// string, concat, string-length, normalize-space, substring, substring-before,
// substring-after, translate, name and local-name.
//
// A path is matched as a suffix of the chain of open elements, not from the root: /a/b and a/b
// both select every b whose parent is an a, at any depth. A query yields the first non-blank
// text directly inside a matching element (or the named attribute of the first matching
// element that has it), in document order. Element namespaces come from the xmlns declarations
// in scope (an undeclared prefix has the empty URI); namespace declarations are not attributes
// here. Function calls nest at most 32 deep; a deeper call gives the empty value, not found.
// Unsupported syntax is never rejected: it simply matches nothing or restricts nothing.
// Nothing here throws (apart from std::bad_alloc), logs or keeps state between calls; every
// query walks the parts it searches again.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace tessaro::docx {

// One custom XML part as the queries see it: the parsed tree (read only; an empty handle is a
// part with no content) and the store item id of its properties companion, as written (braces
// and letter case kept; empty when there is none). Both members refer to storage the caller
// keeps alive for the duration of the call. A tree that pugixml kept from a part that is not
// well-formed is searched as far as it goes.
//
// Every walk of a part is charged to `Budget` (when there is one): the part's `Nodes`, once
// more per condition of the path, as a condition is tested at every element, and its
// `Attributes` once per step with conditions on attributes, which read every attribute of the
// elements the step names. A query during which the budget runs out finds nothing (a count of
// 0), whatever it had found so far.
struct XPathBudget {
    std::uint64_t Left = 0;
    bool Exhausted = false;
};
struct XPathPart {
    pugi::xml_node Root;
    std::string_view StoreItemID;
    std::uint64_t Nodes = 0;
    XPathBudget* Budget = nullptr;
    std::uint64_t Attributes = 0;
};

// Namespace prefix -> namespace URI, from a data binding's w:prefixMappings. An empty map
// means the prefixes in paths are not checked against element namespaces.
using XPathPrefixMap = std::map<std::string, std::string, std::less<>>;

// The result of a query: the value, and whether anything was found. A result that is not
// found carries the empty value, except for number(), floor(), ceiling() and round(), which
// give "NaN".
struct XPathResult {
    std::string Value;
    bool Found = false;
};

// Resolves `expr` for a data binding. When `storeItemId` (braces and letter case ignored)
// names one of `parts`, the first such part is the only one searched, whether or not it holds
// the path; otherwise all parts are searched in order. Element namespaces are checked against
// `prefixes` when it has entries.
XPathResult resolveXPathInStoreWithPrefixes(std::span<const XPathPart> parts,
                                            std::string_view storeItemId, std::string_view expr,
                                            const XPathPrefixMap& prefixes);

// Resolves `expr` over all `parts` in order, by element local names only; the first part that
// yields a value answers.
XPathResult resolveXPath(std::span<const XPathPart> parts, std::string_view expr);

// As resolveXPath, but a step's prefix that `prefixes` maps must name the element's namespace.
XPathResult resolveXPathWithPrefixes(std::span<const XPathPart> parts, std::string_view expr,
                                     const XPathPrefixMap& prefixes);

// The number of elements over all parts that the path `expr` selects (by local names; when the
// path ends in an attribute step, only elements carrying that attribute count). Functions are
// not evaluated here; an expression without element steps counts 0.
std::int64_t countXPathMatches(std::span<const XPathPart> parts, std::string_view expr);

// Reads the xmlns:prefix='uri' declarations of a w:prefixMappings value. A default-namespace
// declaration is ignored; a later declaration of a prefix replaces an earlier one.
XPathPrefixMap parsePrefixMappings(std::string_view text);

// Writes a number the way the functions above give it: "NaN", "+Inf", "-Inf", or the shortest
// plain decimal (no exponent) that reads back as the same double; whole numbers carry no
// fraction, and negative zero is "-0".
std::string formatXPathNumber(double value);

}  // namespace tessaro::docx
