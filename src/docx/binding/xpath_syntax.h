// Internal to the XPath subset (xpath.h): the parsed form of a location path and the text
// helpers shared by the parser, the walk and the functions. Parsing never fails; text it does
// not understand becomes names or conditions that match nothing or restrict nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessaro::docx::xpath {

enum class CondKind { Attr, Child, Contains, StartsWith, PositionEq, Last };

// One recognised condition of a step's predicate.
struct Cond {
    CondKind Kind = CondKind::Attr;
    std::string Name;  // attribute local name (Attr, Contains, StartsWith), child's (Child)
    std::string Val;   // the text compared with
    std::int64_t PosN = 0;  // PositionEq
    bool Negated = false;   // written inside an odd number of not( ... ) wrappers

    bool operator==(const Cond&) const = default;
};

// One element step. Position 0 means no positional predicate.
struct Step {
    std::string Name;    // element local name, compared exactly
    std::string Prefix;  // namespace prefix as written, empty when none
    std::int64_t Position = 0;
    std::vector<Cond> Conds;

    bool operator==(const Step&) const = default;
};

// A prepared location path: its element steps (outermost first) and the local name of a
// trailing attribute step (empty when the path selects element text).
struct Path {
    std::vector<Step> Steps;
    std::string AttrName;

    bool operator==(const Path&) const = default;
};

// Parses one "/"-separated piece of a path (not trimmed) into a step; the name may come out
// empty, in which case the caller drops the step.
Step parseXPathStep(std::string_view piece);

// Parses one condition of a predicate; nullopt when it is not one of the understood forms.
std::optional<Cond> parseXPathCond(std::string_view text);

// Cuts a predicate at every " and " (any letter case) outside quotes; parts are untrimmed.
std::vector<std::string_view> splitPredicateAnd(std::string_view text);

// Cuts at the first comma outside quotes and parentheses: (first trimmed, second trimmed and
// stripped of quote characters), or nullopt without such a comma.
std::optional<std::pair<std::string_view, std::string_view>> splitFnArgs(std::string_view text);

// Cuts a function's argument text at every comma outside quotes and parentheses; each argument
// trimmed. Empty text gives no arguments.
std::vector<std::string_view> splitXPathArgs(std::string_view text);

// Splits an expression into its steps and trailing attribute name.
Path prepareXPath(std::string_view expr);

// Inserts "[k]" into the last element step of `path` (before a trailing attribute step).
std::string injectPositionalPredicate(std::string_view path, std::int64_t k);

// A number as the functions read it: optional sign, decimal digits with optional fraction and
// exponent, or inf / infinity / nan in any letter case; the whole text must be used. Values
// outside the range of a double do not read.
std::optional<double> parseXPathNumber(std::string_view text);

// A whole decimal integer with an optional sign that fits 64 bits.
std::optional<std::int64_t> parseWholeInteger(std::string_view text);

// Text helpers. White space is ASCII space, tab, line feed, carriage return, vertical tab and
// form feed.
bool isXPathSpace(char c);
std::string_view trimSpace(std::string_view s);
// Strips every leading and trailing single and double quote character.
std::string_view stripQuotes(std::string_view s);
// The text after the first ":" (the whole text when there is none).
std::string_view localPart(std::string_view qname);

}  // namespace tessaro::docx::xpath
