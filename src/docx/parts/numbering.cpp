// List definitions (word/numbering.xml): abstract numberings with their levels, numbering
// instances with level overrides, picture bullets; then the links that complete them.
//
// The part is walked as a whole: w:abstractNum, w:numPicBullet and w:num are handled at any
// depth (each consumed whole), everything else is passed through. Ids that do not parse
// skip their element; numbers inside levels that do not parse keep the field's value.
#include "docx/parts/readers.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "docx/package/prop_values.h"
#include "platform/base/error.h"
#include "platform/base/limits.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

// The marker formatting of a level: bold, italic, strike, underline, size, colour and the
// marker font. Nothing else of the level's w:rPr is read.
void decodeLevelRPr(pugi::xml_node rPr, NumLevel& lvl) {
    for (pugi::xml_node c = rPr.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        const std::string_view name = xml::localName(c);
        const std::string_view val = xml::attrValue(c, "val");
        const bool on = val.empty() || val == "1" || val == "true";
        if (name == "b") {
            if (on) lvl.MarkerProps.Bold = true;
        } else if (name == "i") {
            if (on) lvl.MarkerProps.Italic = true;
        } else if (name == "strike") {
            if (on) lvl.MarkerProps.Strike = true;
        } else if (name == "u") {
            if (!val.empty() && val != "none") lvl.MarkerProps.Underline = true;
        } else if (name == "sz") {
            if (auto v = intVal(c); v && *v > 0) lvl.MarkerProps.FontSize = *v / 2.0;
        } else if (name == "color") {
            if (!val.empty() && val != "auto") {
                lvl.MarkerProps.Color = hexColorText(val);
            }
        } else if (name == "rFonts") {
            // The first of ascii, hAnsi or cs, in the order written, that names a font.
            for (pugi::xml_attribute a = c.first_attribute(); a; a = a.next_attribute()) {
                std::string_view an = xml::localName(a);
                if ((an == "ascii" || an == "hAnsi" || an == "cs") && *a.value() != '\0') {
                    lvl.MarkerFontFamily = a.value();
                    break;
                }
            }
        }
    }
}

// The level's indentation: "left", and "hanging" or else "firstLine" (as a negative hanging
// indent), of w:ind.
void decodeLevelPPr(pugi::xml_node pPr, NumLevel& lvl) {
    for (pugi::xml_node ind : xml::children(pPr, "ind")) {
        if (auto v = int32Attr(ind, "left")) {
            lvl.LeftTwips = *v;
            lvl.LeftGiven = true;
        }
        std::optional<int> hanging = int32Attr(ind, "hanging");
        if (!hanging) {
            // A first-line indent is a hanging indent the other way (held off INT_MIN).
            if (auto first = int32Attr(ind, "firstLine"))
                hanging = -std::max(*first, -std::numeric_limits<int>::max());
        }
        if (hanging) {
            lvl.HangingTwips = *hanging;
            lvl.HangingGiven = true;
        }
    }
}

// One w:lvl, from the level template (Start 1, LvlRestart -1). The element's own "ilvl" is
// the caller's business.
NumLevel decodeLevel(pugi::xml_node lvlEl) {
    NumLevel lvl;
    for (pugi::xml_node c = lvlEl.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        const std::string_view name = xml::localName(c);
        if (name == "pPr") {
            decodeLevelPPr(c, lvl);
        } else if (name == "rPr") {
            decodeLevelRPr(c, lvl);
        } else if (name == "start") {
            if (auto v = intVal(c)) lvl.Start = *v;
        } else if (name == "lvlRestart") {
            if (auto v = intVal(c)) lvl.LvlRestart = *v;
        } else if (name == "lvlPicBulletId") {
            if (auto v = intVal(c)) lvl.PicBulletID = *v;
        } else if (name == "numFmt") {
            lvl.Format = xml::attrValue(c, "val");
            if (lvl.Format == "custom") lvl.CustomFmt = xml::attrValue(c, "format");
        } else if (name == "lvlText") {
            lvl.Text = xml::attrValue(c, "val");
        } else if (name == "lvlJc") {
            lvl.MarkerJc = alignmentFromJc(xml::attrValue(c, "val"));
        } else if (name == "suff") {
            lvl.Suff = fromXml(xml::attrValue(c, "val"), ListSuffix::Tab);
        } else if (name == "pStyle") {
            lvl.PStyleLink = xml::attrValue(c, "val");
        } else if (name == "isLgl") {
            lvl.IsLgl = true;
        } else if (name == "hideParent") {
            lvl.HideParent = true;
        } else if (name == "legacy") {
            if (auto v = int32Attr(c, "legacyIndent")) lvl.LegacyIndent = *v;
            // A legacy level without a usable indent is marked apart from "no legacy".
            if (lvl.LegacyIndent == 0) lvl.LegacyIndent = -1;
        }
        // Anything else, an mc:AlternateContent wrapper included, is skipped whole.
    }
    return lvl;
}

AbstractNum decodeAbstractNum(pugi::xml_node el) {
    AbstractNum an;
    for (pugi::xml_node c = el.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        const std::string_view name = xml::localName(c);
        if (name == "lvl") {
            int level = int32Attr(c, "ilvl").value_or(0);
            an.Levels.insert_or_assign(level, decodeLevel(c));
        } else if (name == "name") {
            an.Name = xml::attrValue(c, "val");
        } else if (name == "nsid") {
            an.Nsid = xml::attrValue(c, "val");
        } else if (name == "tmpl") {
            an.Tmpl = xml::attrValue(c, "val");
        } else if (name == "styleLink") {
            an.StyleLink = xml::attrValue(c, "val");
        } else if (name == "numStyleLink") {
            an.NumStyleLink = xml::attrValue(c, "val");
        } else if (name == "multiLevelType") {
            an.MultiLevelType = xml::attrValue(c, "val");
        }
    }
    return an;
}

NumOverride decodeLvlOverride(pugi::xml_node el) {
    NumOverride o;
    for (pugi::xml_node c = el.first_child(); c; c = c.next_sibling()) {
        if (xml::is(c, "startOverride")) {
            if (auto v = intVal(c)) o.StartOverride = *v;
        } else if (xml::is(c, "lvl")) {
            o.LvlReplace = decodeLevel(c);
        }
    }
    return o;
}

struct NumInstance {
    int abstractID = -1;  // -1 = no usable w:abstractNumId
    std::map<int, NumOverride> overrides;
};

NumInstance decodeNum(pugi::xml_node el) {
    NumInstance n;
    for (pugi::xml_node c = el.first_child(); c; c = c.next_sibling()) {
        if (xml::is(c, "abstractNumId")) {
            if (auto v = intVal(c)) n.abstractID = *v;
        } else if (xml::is(c, "lvlOverride")) {
            int level = int32Attr(c, "ilvl").value_or(-1);
            NumOverride o = decodeLvlOverride(c);
            if (level >= 0) n.overrides.insert_or_assign(level, std::move(o));
        }
    }
    return n;
}

// The relationship id of a picture bullet's image: the first "embed" or "id" attribute
// below the element whose value begins "rId" or "rid" (a DrawingML blip's r:embed or a VML
// imagedata's r:id; a VML shape's own id does not begin that way).
std::string findRidInSubtree(pugi::xml_node el) {
    struct Finder {
        std::string found;
        void start(pugi::xml_node n) {
            if (!found.empty()) return;
            for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
                std::string_view an = xml::localName(a);
                std::string_view v = a.value();
                bool named = an == "embed" || an == "id";
                if (named && (v.starts_with("rId") || v.starts_with("rid"))) {
                    found = v;
                    return;
                }
            }
        }
        void end(pugi::xml_node) {}
        void text(std::string_view) {}
    } finder;
    xml::walk(el, finder);
    return finder.found;
}

void handleAbstractNum(pugi::xml_node el, Numbering& numbering) {
    auto id = int32Attr(el, "abstractNumId");
    if (!id) return;
    numbering.Abstract.insert_or_assign(*id, decodeAbstractNum(el));
}

void handlePicBullet(pugi::xml_node el, Numbering& numbering) {
    auto id = int32Attr(el, "numPicBulletId");
    if (!id) return;
    if (std::string rid = findRidInSubtree(el); !rid.empty())
        numbering.PicBullets.insert_or_assign(*id, std::move(rid));
}

void handleNum(pugi::xml_node el, Numbering& numbering) {
    auto id = int32Attr(el, "numId");
    if (!id) return;
    NumInstance n = decodeNum(el);
    if (n.abstractID >= 0) numbering.NumToAbs.insert_or_assign(*id, n.abstractID);
    if (!n.overrides.empty()) numbering.Overrides.insert_or_assign(*id, std::move(n.overrides));
}

}  // namespace

void parseNumbering(const zip::Entry& part, Numbering& numbering) {
    xml::Part xmlPart(part);
    // Definitions are taken wherever they stand; an element handled is consumed whole, any
    // other is descended into. The walk is iterative: a pre-order over the parsed tree.
    std::vector<pugi::xml_node> stack;
    for (pugi::xml_node c = xmlPart.document().last_child(); c; c = c.previous_sibling())
        stack.push_back(c);
    while (!stack.empty()) {
        pugi::xml_node n = stack.back();
        stack.pop_back();
        if (n.type() != pugi::node_element) continue;
        const std::string_view name = xml::localName(n);
        if (name == "abstractNum") {
            handleAbstractNum(n, numbering);
        } else if (name == "numPicBullet") {
            handlePicBullet(n, numbering);
        } else if (name == "num") {
            handleNum(n, numbering);
        } else {
            for (pugi::xml_node c = n.last_child(); c; c = c.previous_sibling())
                stack.push_back(c);
        }
    }
    // Malformed XML ends the read after what parsed was stored.
    xmlPart.throwIfError();
}

void resolveNumStyleLinks(Numbering& numbering) {
    if (numbering.Abstract.empty()) return;

    // Numbering-style id -> the definition behind it; of several, the lowest id.
    std::map<std::string, int> byStyle;
    for (const auto& [id, an] : numbering.Abstract)
        if (!an.StyleLink.empty()) byStyle.emplace(an.StyleLink, id);

    // A definition that names a numbering style and has no levels borrows copies of the
    // levels of that style's definition, one hop, in ascending id order.
    std::size_t borrowed = 0;
    for (auto& [id, an] : numbering.Abstract) {
        if (an.NumStyleLink.empty() || !an.Levels.empty()) continue;
        auto target = byStyle.find(an.NumStyleLink);
        if (target == byStyle.end() || target->second == id) continue;
        const auto& levels = numbering.Abstract.at(target->second).Levels;
        borrowed += levels.size();
        if (borrowed > limits::kMaxBorrowedListLevels)
            throw Error(fmt::format("more than {} list levels borrowed through numbering styles",
                                    limits::kMaxBorrowedListLevels));
        an.Levels = levels;
    }

    // Paragraph style -> the lowest level that names it; between instances at the same
    // level, the lowest instance id.
    for (const auto& [numID, absID] : numbering.NumToAbs) {
        auto an = numbering.Abstract.find(absID);
        if (an == numbering.Abstract.end()) continue;
        for (const auto& [level, lvl] : an->second.Levels) {
            if (lvl.PStyleLink.empty()) continue;
            const StyleNumRef ref{numID, level};
            auto [it, added] = numbering.StyleLink.try_emplace(lvl.PStyleLink, ref);
            if (!added && it->second.Level > level) it->second = ref;
        }
    }
}

}  // namespace tessaro::docx
