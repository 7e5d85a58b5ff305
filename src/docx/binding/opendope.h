// OpenDoPE bindings: content controls whose w:tag carries "od:xpath", "od:repeat" or
// "od:condition" ids, resolved through the XPaths of an OpenDoPE xpaths custom XML part
// (Document::OpenDoPEXPaths) against all custom XML parts. Nothing here fails or logs: a
// missing map or id, or an XPath that selects nothing, gives an unresolved value, a count of 0
// or false.
#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>

#include "docx/binding/xpath.h"
#include "docx/parse_state.h"

namespace tessaro::docx {

struct openDopeIDs {
    std::string conditionID;
    std::string repeatID;
    std::string xpathID;
};

// Lays the OpenDoPE keys of a w:tag value ("od:repeat=r1&od:xpath=x1") over `ids`: pieces
// split at "&", keys and values trimmed, keys compared exactly; other pieces are ignored.
void parseOpenDoPETag(std::string_view tag, openDopeIDs& ids);

// Id -> XPath of every xpath element inside an xpaths element of the part (the last "id"
// attribute; the xpath of the last dataBinding inside). Empty when there is none; malformed
// XML keeps the entries complete before the fault.
std::map<std::string, std::string> parseOpenDoPEXPaths(std::string_view bytes);

// Rewrites `xpath` so that each repeat frame's prefix addresses the frame's copy:
// with the frame (/inv/items/item, 2), /inv/items/item/qty becomes /inv/items/item[2]/qty.
std::string applyRepeatContext(std::string_view xpath,
                               std::span<const openDopeRepeatFrame> frames);

// The value the XPath mapped to `id` selects over all custom XML parts (after rewriting the
// XPath with `frames`).
XPathResult resolveOpenDoPEXPathInContext(const model::Document& doc, customXMLStore& store,
                                          std::string_view id,
                                          std::span<const openDopeRepeatFrame> frames);
inline XPathResult resolveOpenDoPEXPath(const model::Document& doc, customXMLStore& store,
                                        std::string_view id) {
    return resolveOpenDoPEXPathInContext(doc, store, id, {});
}

// How often the repeat `id` shows its content: the number of nodes its XPath selects, else 1
// when the XPath still yields a value, else 0 (also for an unknown id).
std::int64_t resolveOpenDoPERepeatCountInContext(const model::Document& doc, customXMLStore& store,
                                                 std::string_view id,
                                                 std::span<const openDopeRepeatFrame> frames);

// Whether the condition `id` shows its content: false for an unknown id or an unresolved
// XPath, and for a value (trimmed, case ignored) that is empty, "0", "n", "no" or "false".
bool resolveOpenDoPECondition(const model::Document& doc, customXMLStore& store, std::string_view id);

}  // namespace tessaro::docx
