// XML helpers over pugixml for reading package parts.
//
// A part is parsed into a DOM once. Malformed XML does not throw at parse time: pugixml keeps
// the tree it built up to the error, so a reader can store what it read and then report the
// error (Part::throwIfError). Element nesting is capped at limits::kMaxXmlDepth: deeper
// elements are cut off and the part carries an error, so recursive decoders cannot overflow
// the stack; inside the elements a reader names, deeper elements become their text, or the
// named element is removed whole, instead (DeepContent). A
// part's text is at most limits::kMaxXmlPartBytes and its tree at most limits::kMaxXmlTreeBytes:
// past either the part carries an error, with the tree parsed so far. No DTD is read and no
// entity but the five predefined ones and character references is expanded.
//
// Elements and attributes are matched by local name (the namespace prefix is ignored).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "platform/base/limits.h"

namespace tessaro::zip {
class Entry;
}

namespace tessaro::xml {

// The elements, by local name, inside which content nested past the depth limit costs only
// that element rather than the part. The innermost open one of them around a deeper element
// decides.
struct DeepContent {
    // Each deeper element is replaced, where it stood, by its character data (in document
    // order, as one text node): the element loses its deep structure, not its text.
    std::span<const std::string_view> keepText;
    // The element is removed whole, with everything in it.
    std::span<const std::string_view> drop;
};

class Part {
public:
    // Parses `bytes` (any encoding pugixml detects; UTF-8 without a declaration). Never throws
    // for malformed input: see ok() and error(). Elements nested past the depth limit inside
    // the elements `deep` names are handled as it says and are no error; elsewhere they are
    // cut and the part carries an error. `maxTreeBytes` is the tree budget (tests give
    // smaller ones).
    explicit Part(std::string bytes, DeepContent deep = {},
                  std::uint64_t maxTreeBytes = limits::kMaxXmlTreeBytes);
    // Reads the package part and parses it as above; inflating stops past
    // limits::kMaxXmlPartBytes. Throws Error when the part cannot be read (zip::Entry::read).
    explicit Part(const zip::Entry& entry, DeepContent deep = {});
    Part(const Part&) = delete;
    Part& operator=(const Part&) = delete;

    // How many keepText elements of DeepContent lost deep structure to their text, and how
    // many drop elements were removed, so the reader can say what the part lost.
    std::size_t deepKeptAsText() const { return deepKeptAsText_; }
    std::size_t deepDropped() const { return deepDropped_; }

    // The document element (empty handle when none was parsed).
    pugi::xml_node root() const { return doc_.document_element(); }
    pugi::xml_node document() const { return doc_; }

    bool ok() const { return error_.empty(); }
    // Empty when the whole part parsed, else a message such as
    // "xml: start-end tags mismatch at offset 120".
    const std::string& error() const { return error_; }
    // Throws Error(error()) when the part did not parse whole.
    void throwIfError() const;

private:
    std::string text_;  // parsed in place: must outlive doc_
    pugi::xml_document doc_;
    std::string error_;
    std::size_t deepKeptAsText_ = 0;
    std::size_t deepDropped_ = 0;
};

// The name without its namespace prefix ("w:p" -> "p"): what follows the last colon.
std::string_view localName(std::string_view qualified);
// The same for a pugixml name, found in one pass over its characters.
std::string_view localName(const char* qualified);
inline std::string_view localName(pugi::xml_node n) { return localName(n.name()); }
inline std::string_view localName(pugi::xml_attribute a) { return localName(a.name()); }

// True when `local` is the local name of `qualified` (a local name holds no colon, so a
// `local` with one never matches), without building the local name first.
bool hasLocalName(const char* qualified, std::string_view local);

// True for an element whose local name is `local`.
bool is(pugi::xml_node n, std::string_view local);

// The first child element of `n` with this local name (empty handle if none).
pugi::xml_node child(pugi::xml_node n, std::string_view local);
// Several first children found in one pass over the children of `n`: element i is what
// child(n, locals[i]) gives. At most 64 names.
void childrenInto(pugi::xml_node n, const std::string_view* locals, pugi::xml_node* out,
                  std::size_t count);
template <class... Names>
std::array<pugi::xml_node, sizeof...(Names)> firstChildren(pugi::xml_node n,
                                                           const Names&... locals) {
    static_assert(sizeof...(Names) <= 64);
    const std::array<std::string_view, sizeof...(Names)> names{std::string_view(locals)...};
    std::array<pugi::xml_node, sizeof...(Names)> out{};
    childrenInto(n, names.data(), out.data(), names.size());
    return out;
}
// Every child element of `n` with this local name, in document order.
std::vector<pugi::xml_node> children(pugi::xml_node n, std::string_view local);

// The first attribute of `n` with this local name (empty handle if none).
pugi::xml_attribute attr(pugi::xml_node n, std::string_view local);
// Its value, or "" when absent.
std::string_view attrValue(pugi::xml_node n, std::string_view local);

// Several attributes found in one pass over the element's attributes: element i is what
// attr(n, locals[i]) gives. For elements read for many attributes at once, where one lookup
// per name would walk the attributes again each time. At most 64 names.
void attrsInto(pugi::xml_node n, const std::string_view* locals, pugi::xml_attribute* out,
               std::size_t count);
template <class... Names>
std::array<pugi::xml_attribute, sizeof...(Names)> attrs(pugi::xml_node n, const Names&... locals) {
    static_assert(sizeof...(Names) <= 64);
    const std::array<std::string_view, sizeof...(Names)> names{std::string_view(locals)...};
    std::array<pugi::xml_attribute, sizeof...(Names)> out{};
    attrsInto(n, names.data(), out.data(), names.size());
    return out;
}

// On/off values. onOff: absent or empty is on; "1", "on", "On", "true", "True" are on;
// anything else is off. onlyTrue: only "1" and "true" are on (absence is off). notFalse: only
// "0" and "false" are off (absence is on).
bool onOff(pugi::xml_attribute a);
bool onlyTrue(pugi::xml_attribute a);
bool notFalse(pugi::xml_attribute a);
// The on/off value of an element's `val` attribute (an element without one is on).
inline bool onOffVal(pugi::xml_node el) { return onOff(attr(el, "val")); }

// Whole-string numbers: an optional sign, then digits (integers) or a decimal number with an
// optional exponent (floats). Text that does not parse, overflows, or (for floats) is not
// finite gives nothing, so a reader keeps its default.
std::optional<std::int64_t> parseInt(std::string_view s);
std::optional<double> parseFloat(std::string_view s);
inline std::optional<std::int64_t> intAttr(pugi::xml_node n, std::string_view local) {
    return parseInt(attrValue(n, local));
}
inline std::optional<double> floatAttr(pugi::xml_node n, std::string_view local) {
    return parseFloat(attrValue(n, local));
}

// All character data and CDATA below `n`, in document order, gathered without recursion.
std::string subtreeText(pugi::xml_node n);

// Visits the subtree below `n` in document order, without recursion: v.start(element) before
// an element's content, v.text(characters) for character data and CDATA, v.end(element)
// after its content. `n` itself is not visited.
template <class Visitor>
void walk(pugi::xml_node n, Visitor&& v) {
    pugi::xml_node cur = n.first_child();
    while (cur) {
        if (cur.type() == pugi::node_element) {
            v.start(cur);
            if (cur.first_child()) {
                cur = cur.first_child();
                continue;
            }
            v.end(cur);
        } else if (cur.type() == pugi::node_pcdata || cur.type() == pugi::node_cdata) {
            v.text(std::string_view(cur.value()));
        }
        // Move to the next sibling, closing finished elements on the way up.
        while (cur && cur != n && !cur.next_sibling()) {
            cur = cur.parent();
            if (cur && cur != n) v.end(cur);
        }
        if (!cur || cur == n) return;
        cur = cur.next_sibling();
    }
}

}  // namespace tessaro::xml
