// Walks and small value readers shared by the readers of whole side parts (settings,
// properties, comments and their companions, people, the font table).
//
// Such a reader acts on the element names it knows wherever they stand in its part: a known
// element is handled whole, an unknown one is looked into.
#pragma once

#include <climits>
#include <cstdint>
#include <optional>
#include <string_view>

#include <pugixml.hpp>

#include "platform/xml/xml.h"

namespace tessaro::docx {

// Calls `fn(element)` for the elements below `n` in document order (`n` itself excluded; pass
// a document node to include the root element). When `fn` returns true the element is taken
// as consumed and nothing inside it is visited; when it returns false its children are visited
// in turn. Iterative, so the depth of the part costs no stack.
template <class Fn>
void scanElements(pugi::xml_node n, Fn&& fn) {
    pugi::xml_node cur = n.first_child();
    while (cur) {
        if (cur.type() == pugi::node_element && !fn(cur) && cur.first_child()) {
            cur = cur.first_child();
            continue;
        }
        while (cur != n && !cur.next_sibling()) cur = cur.parent();
        if (cur == n) return;
        cur = cur.next_sibling();
    }
}

// A whole-string signed decimal integer that fits in an int; nothing otherwise, so the
// caller keeps its value.
inline std::optional<int> parseInt32(std::string_view s) {
    std::optional<std::int64_t> v = xml::parseInt(s);
    if (!v || *v < INT_MIN || *v > INT_MAX) return std::nullopt;
    return static_cast<int>(*v);
}

// The element's "val" attribute as an int (see parseInt32).
inline std::optional<int> intVal(pugi::xml_node el) {
    return parseInt32(xml::attrValue(el, "val"));
}

}  // namespace tessaro::docx
