// The theme part and its overrides: scheme colours by slot name, custom colours and the major
// and minor fonts. Colours are kept exactly as written (letter case included); only srgbClr
// and the lastClr of sysClr give a value, other colour forms leave a slot as it was.
#include "docx/parts/readers.h"

#include <map>
#include <string>
#include <string_view>

#include "platform/xml/xml.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

// Applies every srgbClr and sysClr below `el` in document order to `value`: a later colour
// element replaces an earlier one. Returns whether any of them set the value.
bool scanSlotColor(pugi::xml_node el, std::string& value) {
    bool set = false;
    for (pugi::xml_node c : el.children()) {
        if (c.type() != pugi::node_element) continue;
        const std::string_view name = xml::localName(c);
        if (name == "sysClr") {
            std::string_view last = xml::attrValue(c, "lastClr");
            if (!last.empty()) {
                value = std::string(last);
                set = true;
            }
        } else if (name == "srgbClr") {
            value = std::string(xml::attrValue(c, "val"));
            set = true;
        }
        set = scanSlotColor(c, value) || set;
    }
    return set;
}

// a:clrScheme: each child is one slot keyed by its local name.
void decodeClrScheme(pugi::xml_node scheme, Theme& theme) {
    for (pugi::xml_node slot : scheme.children()) {
        if (slot.type() != pugi::node_element) continue;
        std::string value;
        if (scanSlotColor(slot, value)) theme.Colors[std::string(xml::localName(slot))] = value;
    }
}

// a:custClrLst: named colours stored as "custom:" + name when both are non-empty.
void decodeCustomClrList(pugi::xml_node list, Theme& theme) {
    for (pugi::xml_node c : list.children()) {
        if (c.type() != pugi::node_element || !xml::is(c, "custClr")) continue;
        std::string name(xml::attrValue(c, "name"));
        std::string value;
        scanSlotColor(c, value);
        if (!name.empty() && !value.empty()) theme.Colors["custom:" + name] = value;
    }
}

// fonts[key] = value, where an existing entry's text is overwritten in place.
void setFont(std::map<std::string, std::string>& fonts, const std::string& key,
             std::string_view value) {
    auto it = fonts.lower_bound(key);
    if (it != fonts.end() && it->first == key) it->second.assign(value);
    else fonts.emplace_hint(it, key, value);
}

// The children of a:fontScheme, a:majorFont or a:minorFont. The role prefix set by a
// majorFont or minorFont stays after that element ends. A font scheme names a typeface for
// some thirty scripts per role: each key is built in `key`, a buffer reused for all of them.
void decodeFontChildren(pugi::xml_node parent, std::string& prefix, std::string& key,
                        Theme& theme) {
    for (pugi::xml_node c : parent.children()) {
        if (c.type() != pugi::node_element) continue;
        std::string_view name = xml::localName(c);
        if (name == "majorFont" || name == "minorFont") {
            prefix = name == "majorFont" ? "major" : "minor";
            decodeFontChildren(c, prefix, key, theme);
            continue;
        }
        if (prefix.empty()) continue;
        auto role = [&](std::string_view suffix) -> std::string& {
            key.assign(prefix).append(suffix);
            return key;
        };
        if (name == "latin") {
            const std::string_view typeface = xml::attrValue(c, "typeface");
            setFont(theme.Fonts, role("Ascii"), typeface);
            setFont(theme.Fonts, role("HAnsi"), typeface);
        } else if (name == "ea") {
            setFont(theme.Fonts, role("EastAsia"), xml::attrValue(c, "typeface"));
        } else if (name == "cs") {
            const std::string_view typeface = xml::attrValue(c, "typeface");
            setFont(theme.Fonts, role("Bidi"), typeface);
            setFont(theme.Fonts, role("CS"), typeface);
        } else if (name == "font") {
            auto [typeface, script] = xml::attrs(c, "typeface", "script");
            const std::string_view face = typeface.value();
            const std::string_view tag = script.value();
            if (!tag.empty() && !face.empty()) {
                role("Script:").append(tag);
                setFont(theme.Fonts, key, face);
            }
        }
    }
}

// Every colour scheme, custom colour list and font scheme at any depth, in document order.
void decodeThemeTree(pugi::xml_node el, Theme& theme) {
    for (pugi::xml_node c : el.children()) {
        if (c.type() != pugi::node_element) continue;
        // Most of a theme is formatting schemes: each element's name is read once.
        const std::string_view name = xml::localName(c);
        if (name == "clrScheme") {
            decodeClrScheme(c, theme);
        } else if (name == "custClrLst") {
            decodeCustomClrList(c, theme);
        } else if (name == "fontScheme") {
            std::string prefix;
            std::string key;
            decodeFontChildren(c, prefix, key, theme);
        } else {
            decodeThemeTree(c, theme);
        }
    }
}

}  // namespace

void parseTheme(const zip::Entry& part, Theme& theme) {
    xml::Part xmlPart(part);
    // What parsed before an error is kept, like a reader that stops at the broken token.
    decodeThemeTree(xmlPart.document(), theme);
    xmlPart.throwIfError();
}

}  // namespace tessaro::docx
