/*
 * Turns the ids in a content control's tag into a value, a repeat count or a yes/no answer. The
 * resolvers look an id up in the document's XPath map, index the path for the enclosing repeats
 * and run it over the parts the store hands out. Conditions take no frames, so their XPath runs as
 * mapped. Each query asks the store for parts anew, because it hands out none once its budget is
 * spent.
 */
#include "docx/binding/opendope.h"

#include <optional>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "docx/binding/custom_xml.h"
#include "docx/package/partial_xml.h"
#include "platform/base/strings.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

// When `x` starts with `prefix` as whole steps (equal, or followed by "/" or "@"), the prefix
// with "[index]" added after it; otherwise nothing.
std::optional<std::string> indexPrefix(std::string_view x, std::string_view prefix, int index) {
    if (!x.starts_with(prefix)) return std::nullopt;
    std::string_view rest = x.substr(prefix.size());
    // The prefix must end at a step boundary: /inv/item is refused for /inv/items/qty, where
    // "s/qty" is left over, and for /inv/item[1]/qty, so a predicate already written after the
    // prefix is left alone.
    if (!rest.empty() && rest.front() != '/' && rest.front() != '@') return std::nullopt;
    return fmt::format("{}[{}]{}", prefix, index, rest);
}

// The result points into the document's own map, so it holds only while that entry stays; null
// stands for an empty or unknown id.
const std::string* mappedXPath(const Document& doc, std::string_view id) {
    if (id.empty()) return nullptr;
    auto it = doc.OpenDoPEXPaths.find(std::string(id));
    return it == doc.OpenDoPEXPaths.end() ? nullptr : &it->second;
}

}  // namespace

// A key absent from the tag leaves its field as it was; a key given twice keeps the later value.
void parseOpenDoPETag(std::string_view tag, openDopeIDs& ids) {
    while (true) {
        std::size_t amp = tag.find('&');
        std::string_view piece = tag.substr(0, amp);
        if (std::size_t eq = piece.find('='); eq != std::string_view::npos) {
            std::string_view key = text::trimSpace(piece.substr(0, eq));
            std::string value(text::trimSpace(piece.substr(eq + 1)));
            if (key == "od:xpath")
                ids.xpathID = std::move(value);
            else if (key == "od:repeat")
                ids.repeatID = std::move(value);
            else if (key == "od:condition")
                ids.conditionID = std::move(value);
        }
        if (amp == std::string_view::npos) break;
        tag.remove_prefix(amp + 1);
    }
}

std::map<std::string, std::string> parseOpenDoPEXPaths(std::string_view bytes) {
    xml::Part part{std::string(bytes)};
    std::map<std::string, std::string> out;
    // Inside-xpaths state as a flag, the way a token reader sees it: set by an xpaths start,
    // cleared by any xpaths end. Each xpath element met inside is read whole.
    struct Visitor {
        const xml::Part& part;
        std::map<std::string, std::string>& out;
        bool inside = false;
        int skipDepth = 0;  // > 0 while inside an xpath element already read
        void start(pugi::xml_node el) {
            // Counting nested starts finds the end of the xpath element itself: its start sets 1,
            // a child goes to 2 and back to 1, and its own end gives 0.
            if (skipDepth > 0) {
                ++skipDepth;
                return;
            }
            std::string_view name = xml::localName(el);
            if (name == "xpaths") {
                inside = true;
            } else if (name == "xpath" && inside) {
                if (!cutShort(part, el)) readEntry(el);
                skipDepth = 1;
            }
        }
        void end(pugi::xml_node el) {
            if (skipDepth > 0) {
                --skipDepth;
                return;
            }
            if (xml::localName(el) == "xpaths") inside = false;
        }
        void text(std::string_view) {}

        void readEntry(pugi::xml_node el) {
            std::string id;
            for (pugi::xml_attribute a : el.attributes())
                if (xml::localName(a) == "id") id = a.value();
            std::string xpath;
            struct Bindings {
                std::string& xpath;
                void start(pugi::xml_node n) {
                    if (xml::localName(n) != "dataBinding") return;
                    // A later dataBinding overwrites the path, but one without an xpath attribute
                    // leaves the earlier path standing.
                    for (pugi::xml_attribute a : n.attributes())
                        if (xml::localName(a) == "xpath") xpath = a.value();
                }
                void end(pugi::xml_node) {}
                void text(std::string_view) {}
            };
            xml::walk(el, Bindings{xpath});
            if (!id.empty() && !xpath.empty()) out[id] = std::move(xpath);
        }
    };
    xml::walk(part.document(), Visitor{part, out});
    return out;
}

// Frames must run from the outermost inwards. With (/a/b, 2) and (/a/b/c, 3), /a/b/c/d first
// becomes /a/b[2]/c/d. The second prefix is then itself rewritten to /a/b[2]/c, without which it
// would no longer match, and the result is /a/b[2]/c[3]/d.
std::string applyRepeatContext(std::string_view xpath,
                               std::span<const openDopeRepeatFrame> frames) {
    std::string x(xpath);
    if (x.empty() || frames.empty()) return x;
    auto usable = [](const openDopeRepeatFrame& f) {
        return !f.xpathPrefix.empty() && f.index >= 1;
    };
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const openDopeRepeatFrame& f = frames[i];
        if (!usable(f)) continue;
        // The frame's prefix in the context of the frames outside it.
        std::string p = f.xpathPrefix;
        for (std::size_t j = 0; j < i; ++j) {
            const openDopeRepeatFrame& g = frames[j];
            if (!usable(g)) continue;
            if (auto q = indexPrefix(p, g.xpathPrefix, g.index)) p = std::move(*q);
        }
        if (auto y = indexPrefix(x, p, f.index)) x = std::move(*y);
    }
    return x;
}

XPathResult resolveOpenDoPEXPathInContext(const Document& doc, customXMLStore& store,
                                          std::string_view id,
                                          std::span<const openDopeRepeatFrame> frames) {
    const std::string* xpath = mappedXPath(doc, id);
    if (!xpath) return {};
    return resolveXPath(store.queryParts(), applyRepeatContext(*xpath, frames));
}

std::int64_t resolveOpenDoPERepeatCountInContext(const Document& doc, customXMLStore& store,
                                                 std::string_view id,
                                                 std::span<const openDopeRepeatFrame> frames) {
    const std::string* xpath = mappedXPath(doc, id);
    if (!xpath) return 0;
    std::string x = applyRepeatContext(*xpath, frames);
    // Counting evaluates no functions, so an XPath that counts 0 is tried again as a value. If the
    // count used up the budget, the second query gets no parts and the answer stays 0.
    if (std::int64_t n = countXPathMatches(store.queryParts(), x); n > 0) return n;
    return resolveXPath(store.queryParts(), x).Found ? 1 : 0;
}

bool resolveOpenDoPECondition(const Document& doc, customXMLStore& store, std::string_view id) {
    XPathResult r = resolveOpenDoPEXPath(doc, store, id);
    if (!r.Found) return false;
    std::string v = text::asciiLower(text::trimSpace(r.Value));
    // Being found is not enough, since boolean() reports "false" as a found value. Any other text
    // shows the content, even "off" or "0.0".
    return !(v.empty() || v == "0" || v == "n" || v == "no" || v == "false");
}

}  // namespace tessaro::docx
