// What a reader of a part that did not parse whole needs to know about the tree pugixml kept.
#pragma once

#include <pugixml.hpp>

#include "platform/xml/xml.h"

namespace tessaro::docx {

// True when `part` did not parse whole and `el` lies on the chain of last children from the
// document node down: the elements still open where parsing stopped (or, when the fault came
// right after an end tag, the element just closed, which cannot be told apart). A reader that
// stores a record per element uses it to treat the record cut short.
inline bool cutShort(const xml::Part& part, pugi::xml_node el) {
    if (part.ok()) return false;
    for (pugi::xml_node n = el; n; n = n.parent()) {
        pugi::xml_node parent = n.parent();
        if (!parent) return true;  // reached the document node along last children
        if (parent.last_child() != n) return false;
    }
    return false;
}

}  // namespace tessaro::docx
