/*
 * Turns an equation tree into one line of Unicode text by recursive descent. renderAt picks a rule
 * by the node's Kind, gets the strings of the members through renderAt again, and joins them with
 * brackets, separators or script characters. Depth is passed down as an argument, and past the
 * limit the recursion hands over to plainText, which walks with a stack of its own. Script strings
 * are looked up in two constant tables, all or nothing. Nothing is kept between calls.
 */
#include "model/math_text.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "platform/base/limits.h"
#include "platform/base/utf8.h"

namespace tessaro::model {
namespace {

using CharMap = std::pair<char32_t, char32_t>;

// Characters with a superscript form: digits, + - = ( ) and the small letters but q. Sorted.
constexpr std::array<CharMap, 40> kSuperscripts = {{
    {U'(', U'\u207D'}, {U')', U'\u207E'}, {U'+', U'\u207A'}, {U'-', U'\u207B'},
    {U'0', U'\u2070'}, {U'1', U'\u00B9'}, {U'2', U'\u00B2'}, {U'3', U'\u00B3'},
    {U'4', U'\u2074'}, {U'5', U'\u2075'}, {U'6', U'\u2076'}, {U'7', U'\u2077'},
    {U'8', U'\u2078'}, {U'9', U'\u2079'}, {U'=', U'\u207C'}, {U'a', U'\U00001D43'},
    {U'b', U'\U00001D47'}, {U'c', U'\U00001D9C'}, {U'd', U'\U00001D48'}, {U'e', U'\U00001D49'},
    {U'f', U'\U00001DA0'}, {U'g', U'\U00001D4D'}, {U'h', U'\u02B0'}, {U'i', U'\u2071'},
    {U'j', U'\u02B2'}, {U'k', U'\U00001D4F'}, {U'l', U'\u02E1'}, {U'm', U'\U00001D50'},
    {U'n', U'\u207F'}, {U'o', U'\U00001D52'}, {U'p', U'\U00001D56'}, {U'r', U'\u02B3'},
    {U's', U'\u02E2'}, {U't', U'\U00001D57'}, {U'u', U'\U00001D58'}, {U'v', U'\U00001D5B'},
    {U'w', U'\u02B7'}, {U'x', U'\u02E3'}, {U'y', U'\u02B8'}, {U'z', U'\U00001DBB'},
}};

// Characters with a subscript form: digits, + - = ( ) and the letters Unicode has. Sorted.
constexpr std::array<CharMap, 32> kSubscripts = {{
    {U'(', U'\u208D'}, {U')', U'\u208E'}, {U'+', U'\u208A'}, {U'-', U'\u208B'},
    {U'0', U'\u2080'}, {U'1', U'\u2081'}, {U'2', U'\u2082'}, {U'3', U'\u2083'},
    {U'4', U'\u2084'}, {U'5', U'\u2085'}, {U'6', U'\u2086'}, {U'7', U'\u2087'},
    {U'8', U'\u2088'}, {U'9', U'\u2089'}, {U'=', U'\u208C'}, {U'a', U'\u2090'},
    {U'e', U'\u2091'}, {U'h', U'\u2095'}, {U'i', U'\U00001D62'}, {U'j', U'\u2C7C'},
    {U'k', U'\u2096'}, {U'l', U'\u2097'}, {U'm', U'\u2098'}, {U'n', U'\u2099'},
    {U'o', U'\u2092'}, {U'p', U'\u209A'}, {U'r', U'\U00001D63'}, {U's', U'\u209B'},
    {U't', U'\u209C'}, {U'u', U'\U00001D64'}, {U'v', U'\U00001D65'}, {U'x', U'\u2093'},
}};

// The strict comparison rejects equal neighbours as well, so a passing table has each key once.
template <std::size_t N>
constexpr bool sortedByKey(const std::array<CharMap, N>& map) {
    for (std::size_t i = 1; i < N; ++i)
        if (!(map[i - 1].first < map[i].first)) return false;
    return true;
}
// scriptForm searches the tables by bisection, so a misplaced entry would make lookups miss; here
// it stops the build instead.
static_assert(sortedByKey(kSuperscripts) && sortedByKey(kSubscripts));

// The text with every code point mapped, or "open" text ")" when one has no entry.
template <std::size_t N>
std::string scriptForm(std::string_view text, const std::array<CharMap, N>& map,
                       std::string_view open) {
    if (text.empty()) return {};
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        // The loop header has no increment: i moves by the byte length of the code point just
        // decoded.
        const auto [c, len] = text::decodeUtf8At(text, i);
        // lower_bound gives the first key not below c, which need not be c: for superscripts 'q'
        // lands on 'r'. Hence the equality test after it.
        const auto it = std::lower_bound(map.begin(), map.end(), c,
                                         [](const CharMap& m, char32_t k) { return m.first < k; });
        // A malformed byte decodes to U+FFFD, which has no entry either.
        if (it == map.end() || it->first != c) return std::string(open) + std::string(text) + ")";
        text::appendUtf8(out, it->second);
        i += len;
    }
    return out;
}

// A fraction side that holds an ASCII operator or a space is put between parentheses.
std::string fractionSide(std::string side) {
    // A nested fraction counts too, through its "/": 1/2 over 3 gives "(1/2)/3", while "x²" stays
    // bare.
    if (side.find_first_of(" *+-/=") != std::string::npos) return "(" + side + ")";
    return side;
}

// Declared ahead because member and joinChildrenAt call it and it calls them.
std::string renderAt(const MathNode* n, int depth);

// A missing member renders as "", and the script forms keep "" as it is, so an absent script
// leaves no trace in the result.
std::string member(const MathNodeRef& m, int depth) { return renderAt(m.get(), depth); }

// The children are rendered at `childDepth`.
std::string joinChildrenAt(const MathNode* n, int childDepth) {
    if (!n) return {};
    std::string out = n->Text;
    for (const MathNodeRef& c : n->Children) out += renderAt(c.get(), childDepth);
    return out;
}

std::string renderAt(const MathNode* n, int depth) {
    if (!n) return {};
    // This bounds the call stack. A node exactly at the limit is still rendered by its Kind; its
    // children are one deeper and come out as bare text, without brackets or script forms.
    if (depth > limits::kMaxEquationNesting) return plainText(n);
    const int d = depth + 1;
    const std::string& k = n->Kind;
    if (k == "t") return n->Text;
    if (k == "d") {
        std::vector<std::string> items;
        for (const MathNodeRef& c : n->Children)
            if (c && c->Kind == "e") items.push_back(renderAt(c.get(), d));
        // With no "e" child, the node's own Text and all its children become the single item
        // between the brackets.
        if (items.empty()) items.push_back(joinChildrenAt(n, d));
        const std::string sep = n->SepChar.empty() ? ", " : n->SepChar;
        // The None flag wins and drops the bracket, whereas an empty BegChar means the default.
        // Items a and b with nothing set give "(a, b)".
        std::string out = n->BegCharNone ? "" : n->BegChar.empty() ? "(" : n->BegChar;
        for (std::size_t i = 0; i < items.size(); ++i) out += (i ? sep : "") + items[i];
        return out + (n->EndCharNone ? "" : n->EndChar.empty() ? ")" : n->EndChar);
    }
    if (k == "f") return fractionSide(member(n->Num, d)) + "/" + fractionSide(member(n->Den, d));
    // The default is a combining circumflex, which attaches to the character before it, so it must
    // follow the base.
    if (k == "acc") return member(n->Base, d) + (n->AccChar.empty() ? "\u0302" : n->AccChar);
    if (k == "bar") {
        // The low line is a combining character and goes after the base; the overline below is a
        // spacing one and goes in front.
        if (n->AccUnder) return member(n->Base, d) + "\u0332";
        return "\u203E" + member(n->Base, d);
    }
    if (k == "box") return member(n->Base, d);
    if (k == "rad") {
        // Degree 3 over x gives "³√(x)"; without a degree it is "√(x)".
        return superscriptForm(member(n->Deg, d)) + "\u221A(" + member(n->Base, d) + ")";
    }
    if (k == "sSub") return member(n->Base, d) + subscriptForm(member(n->Sub, d));
    if (k == "sSup") return member(n->Base, d) + superscriptForm(member(n->Sup, d));
    if (k == "sSubSup") {
        return member(n->Base, d) + subscriptForm(member(n->Sub, d)) +
               superscriptForm(member(n->Sup, d));
    }
    if (k == "sPre") {
        return subscriptForm(member(n->Sub, d)) + superscriptForm(member(n->Sup, d)) +
               member(n->Base, d);
    }
    // Arg is written in front and Base inside the parentheses: Arg "sin" and Base "x" give
    // "sin(x)".
    if (k == "func") return member(n->Arg, d) + "(" + member(n->Base, d) + ")";
    if (k == "nary") {
        std::string out = n->NaryChar.empty() ? "\u2211" : n->NaryChar;
        std::string lower = member(n->LimLo, d);
        // The test is on the rendered text, so a LimLo that is present but renders empty also
        // falls back to Sub. The upper limit works likewise with Sup.
        if (lower.empty()) lower = member(n->Sub, d);
        std::string upper = member(n->LimUp, d);
        if (upper.empty()) upper = member(n->Sup, d);
        out += subscriptForm(lower) + superscriptForm(upper);
        if (std::string base = member(n->Base, d); !base.empty()) out += " " + base;
        return out;
    }
    // A limit such as "x→0" has no subscript arrow, so all of it is bracketed: "lim_(x→0)".
    if (k == "limLow") return member(n->Base, d) + subscriptForm(member(n->LimLo, d));
    if (k == "limUpp") return member(n->Base, d) + superscriptForm(member(n->LimUp, d));
    if (k == "eqArr") {
        std::string out = "{";
        // A flag rather than the child index, since skipped children must not earn a separator.
        bool first = true;
        for (const MathNodeRef& c : n->Children) {
            if (!c || c->Kind != "e") continue;
            out += (first ? "" : "; ") + renderAt(c.get(), d);
            first = false;
        }
        return out + "}";
    }
    if (k == "m" || k == "matrix") {
        std::string out = "[";
        // An empty or null cell still gets its separating space, so a row's later cells are not
        // run together with earlier ones.
        for (std::size_t i = 0; i < n->Rows.size(); ++i) {
            if (i) out += "; ";
            for (std::size_t j = 0; j < n->Rows[i].size(); ++j)
                out += (j ? " " : "") + renderAt(n->Rows[i][j].get(), d);
        }
        return out + "]";
    }
    if (k == "groupChr") {
        if (n->AccUnder) return member(n->Base, d) + (n->AccChar.empty() ? "\u23DF" : n->AccChar);
        return (n->AccChar.empty() ? "\u23DE" : n->AccChar) + member(n->Base, d);
    }
    if (k == "borderBox") return "[" + member(n->Base, d) + "]";
    if (k == "phant") return {};
    // Any other Kind, "e" included, is a plain container, yet it still uses up one nesting level.
    return joinChildrenAt(n, d);
}

}  // namespace

std::string superscriptForm(std::string_view text) { return scriptForm(text, kSuperscripts, "^("); }

std::string subscriptForm(std::string_view text) { return scriptForm(text, kSubscripts, "_("); }

std::string render(const MathNode* node) { return renderAt(node, 0); }

// Starts at 1, the depth the children would have had if render had been given the node itself.
std::string joinChildren(const MathNode* node) { return joinChildrenAt(node, 1); }

std::string plainText(const MathNode* node) {
    std::string out;
    std::vector<const MathNode*> todo;
    if (node) todo.push_back(node);
    // Declared outside the loop so that its storage is reused for each node.
    std::vector<const MathNode*> next;
    while (!todo.empty()) {
        const MathNode* n = todo.back();
        todo.pop_back();
        out += n->Text;
        // The members in reading order, pushed in reverse so the first is taken first.
        next.clear();
        for (const MathNodeRef& c : n->Children) next.push_back(c.get());
        for (const MathNodeRef* m : {&n->Arg, &n->Num, &n->Den, &n->Deg, &n->Base, &n->LimLo,
                                     &n->LimUp, &n->Sub, &n->Sup})
            next.push_back(m->get());
        for (const auto& row : n->Rows)
            for (const MathNodeRef& c : row) next.push_back(c.get());
        // For a fraction a over b, b is pushed before a, so a is popped first and its whole
        // subtree is done before b. Null members are dropped here, so the pointer popped above is
        // never null.
        for (auto it = next.rbegin(); it != next.rend(); ++it)
            if (*it) todo.push_back(*it);
    }
    return out;
}

}  // namespace tessaro::model
