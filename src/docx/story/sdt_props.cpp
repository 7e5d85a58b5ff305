/*
 * Reduces the properties of a content control to one record, then derives from it the text, image
 * key or bound value that stands for the control. scanSdtProps walks the property tree once and
 * passes each element it visits to readSdtPrElement, and the later functions only read the
 * finished record. Text is resolved by sdtSyntheticTextWithGlossary, which falls back to
 * sdtSyntheticText, which calls formatSdtDate for dates. resolveSdtBoundValue uses the binding
 * fields and the custom XML store instead. In the record an empty string means "not given"; a
 * returned nullopt means there is nothing to put in place of the content.
 */
#include "docx/story/sdt_props.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "docx/binding/custom_xml.h"
#include "docx/binding/opendope.h"
#include "docx/binding/xpath.h"
#include "platform/base/limits.h"
#include "platform/base/strings.h"
#include "platform/base/utf8.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

// A w14:checkedState/uncheckedState value: a hexadecimal number (optional sign, no prefix,
// within the 32-bit signed range) as the UTF-8 text of that code point, U+FFFD for a number
// that is no valid code point; nothing when the value does not read.
std::optional<std::string> checkboxChar(std::string_view v) {
    bool negative = false;
    if (!v.empty() && (v.front() == '+' || v.front() == '-')) {
        negative = v.front() == '-';
        v.remove_prefix(1);
    }
    // A sign with no digits after it does not read as a number.
    if (v.empty()) return std::nullopt;
    std::int64_t n = 0;
    for (char ch : v) {
        int d = ch >= '0' && ch <= '9'   ? ch - '0'
                : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                         : -1;
        if (d < 0) return std::nullopt;
        n = n * 16 + d;
        // Testing after every digit keeps n at or below 2^31 before the next multiplication, so a
        // long input cannot overflow. 2^31 itself must pass here because "-80000000" is in range;
        // the positive "80000000" is turned away after the sign is applied.
        if (n > (std::int64_t{1} << 31)) return std::nullopt;  // past the 32-bit range
    }
    if (negative) n = -n;
    if (n > INT32_MAX) return std::nullopt;
    std::string out;
    // Negative numbers, surrogates and values above 10FFFF read as numbers but name no character:
    // "2612" gives U+2612, while "D800" and "-1" both give U+FFFD.
    bool valid = n >= 0 && n <= 0x10FFFF && !(n >= 0xD800 && n <= 0xDFFF);
    text::appendUtf8(out, valid ? static_cast<char32_t>(n) : U'\uFFFD');
    return out;
}

// A later value replaces an earlier one, but an empty or missing attribute does not erase what is
// already there.
void setLastNonEmpty(std::string& field, std::string_view v) {
    if (!v.empty()) field = std::string(v);
}
// Once the field holds text, later values are ignored.
void setFirstNonEmpty(std::string& field, std::string_view v) {
    if (field.empty() && !v.empty()) field = std::string(v);
}

// Maps the local name of a property element to the control type, or to an empty view when the
// element sets no type. sdtSyntheticText compares against some of these results ("combo",
// "dropdown"), so a renamed type has to change in both places.
std::string_view controlTypeFor(std::string_view element) {
    if (element == "date") return "date";
    if (element == "picture") return "picture";
    if (element == "checkbox") return "checkbox";
    if (element == "comboBox") return "combo";
    if (element == "dropDownList") return "dropdown";
    if (element == "text") return "plainText";
    if (element == "richText") return "richText";
    if (element == "docPartObj") return "docPartObj";
    if (element == "docPartList") return "docPartList";
    if (element == "group") return "group";
    if (element == "equation") return "equation";
    if (element == "citation") return "citation";
    if (element == "bibliography") return "bibliography";
    return {};
}

// The first w:docPart "val" inside a w:placeholder (`nonEmpty` false) or the first non-empty
// one inside a w:docPartObj or w:docPartList (`nonEmpty` true).
std::string scanDocPart(pugi::xml_node el, bool nonEmpty) {
    std::string found;
    bool done = false;
    struct Visitor {
        std::string& found;
        bool& done;
        bool nonEmpty;
        void start(pugi::xml_node n) {
            if (done || xml::localName(n) != "docPart") return;
            pugi::xml_attribute a = xml::attr(n, "val");
            // With `nonEmpty` false an empty "val" still ends the search, so the values "" then
            // "A" give an empty name; with `nonEmpty` true the same pair gives "A". A docPart
            // without the attribute is passed over in both modes.
            if (!a || (nonEmpty && *a.value() == '\0')) return;
            found = a.value();
            done = true;
        }
        void end(pugi::xml_node) {}
        void text(std::string_view) {}
    };
    xml::walk(el, Visitor{found, done, nonEmpty});
    return found;
}

// Fills `p` from one element of w:sdtPr.
void readSdtPrElement(pugi::xml_node el, sdtProps& p) {
    std::string_view name = xml::localName(el);
    // The first type element in document order decides the control type: w:date followed by w:text
    // stays "date". The element then goes on to the branches below, so a w:date sets both the type
    // and fullDate.
    if (std::string_view type = controlTypeFor(name); !type.empty() && p.controlType.empty())
        p.controlType = std::string(type);
    if (name == "dataBinding") {
        setFirstNonEmpty(p.bindingXPath, xml::attrValue(el, "xpath"));
        setFirstNonEmpty(p.prefixMappings, xml::attrValue(el, "prefixMappings"));
        std::string_view id = xml::attrValue(el, "storeItemID");
        while (!id.empty() && (id.front() == '{' || id.front() == '}')) id.remove_prefix(1);
        while (!id.empty() && (id.back() == '{' || id.back() == '}')) id.remove_suffix(1);
        // With the braces cut from both ends "{AB}" is stored as "AB". A value made of braces
        // alone becomes empty and leaves the field free for a later element.
        setFirstNonEmpty(p.storeItemID, id);
    } else if (name == "tag") {
        // The parser starts from the keys already in the record, so a key it leaves alone keeps
        // its value when everything is moved back.
        openDopeIDs ids{p.conditionID, p.repeatID, p.xpathID};
        parseOpenDoPETag(xml::attrValue(el, "val"), ids);
        p.conditionID = std::move(ids.conditionID);
        p.repeatID = std::move(ids.repeatID);
        p.xpathID = std::move(ids.xpathID);
    } else if (name == "dateFormat") {
        setLastNonEmpty(p.dateFormat, xml::attrValue(el, "val"));
    } else if (name == "date") {
        setLastNonEmpty(p.fullDate, xml::attrValue(el, "fullDate"));
    } else if (name == "checked") {
        pugi::xml_attribute a = xml::attr(el, "val");
        std::string_view v = a.value();
        // An element without "val", or with an empty one, counts as ticked. Other values such as
        // "0" do not clear a tick set earlier.
        if (!a || v.empty() || v == "1" || v == "on" || v == "true") p.ticked = true;
    } else if (name == "checkedState" || name == "uncheckedState") {
        // A value that does not read leaves the character as it was, so the default glyph of
        // sdtSyntheticText can still apply.
        if (auto c = checkboxChar(xml::attrValue(el, "val")))
            (name == "checkedState" ? p.tickedChar : p.untickedChar) = std::move(*c);
    } else if (name == "listItem") {
        std::string_view display = xml::attrValue(el, "displayText");
        std::string_view value = xml::attrValue(el, "value");
        // Both lists grow together, so the same index names the same item in each, which the
        // lookup of the last value relies on. A missing half is filled from the other: value "3"
        // without display text is stored as "3" in both. An item with neither is dropped.
        if (!display.empty() || !value.empty()) {
            p.listDisplayTexts.emplace_back(display.empty() ? value : display);
            p.listValues.emplace_back(value.empty() ? display : value);
        }
    } else if (name == "comboBox" || name == "dropDownList") {
        setLastNonEmpty(p.lastValue, xml::attrValue(el, "lastValue"));
    } else if (name == "text" || name == "richText") {
        setLastNonEmpty(p.defaultText, xml::attrValue(el, "default"));
    } else if (name == "showingPlcHdr") {
        p.showingPlaceholder = true;
    } else if (name == "repeatingSection" || name == "repeatingSectionItem") {
        p.repeatingSection = true;
    }
}

std::optional<std::int64_t> decimal(std::string_view s) { return xml::parseInt(s); }

}  // namespace

sdtProps scanSdtProps(pugi::xml_node sdtPr) {
    sdtProps p;
    // Every element below w:sdtPr in document order, except the insides of the placeholder and
    // docPart elements, which their own scans read.
    pugi::xml_node cur = sdtPr.first_child();
    while (cur) {
        // Stays false for text and comments, and for the elements whose insides scanDocPart reads,
        // so the walk steps over their children.
        bool enter = false;
        if (cur.type() == pugi::node_element) {
            readSdtPrElement(cur, p);
            std::string_view name = xml::localName(cur);
            if (name == "placeholder") {
                if (std::string part = scanDocPart(cur, false); !part.empty())
                    p.docPartName = std::move(part);
            } else if (name == "docPartObj" || name == "docPartList") {
                // A placeholder overwrites the name while this branch only fills an empty one, so
                // a named placeholder wins in either order: docPartObj "A" and placeholder "B"
                // give "B".
                if (std::string part = scanDocPart(cur, true); !part.empty() && p.docPartName.empty())
                    p.docPartName = std::move(part);
            } else {
                enter = true;
            }
        }
        if (enter && cur.first_child()) {
            cur = cur.first_child();
            continue;
        }
        while (cur != sdtPr && !cur.next_sibling()) cur = cur.parent();
        // The climb stops at sdtPr itself, before looking at its siblings; otherwise the walk
        // would run on into the content that follows the properties.
        if (cur == sdtPr) break;
        cur = cur.next_sibling();
    }
    return p;
}

std::string formatSdtDate(std::string_view fullDate, std::string_view dateFormat) {
    if (fullDate.empty()) return {};
    std::string_view date = fullDate;
    // Cuts the time off: "2024-03-05T00:00:00Z" becomes "2024-03-05". Searching from index 1 means
    // a leading T is not taken as the separator.
    if (std::size_t t = fullDate.find('T', 1); t != std::string_view::npos)
        date = fullDate.substr(0, t);
    std::size_t d1 = date.find('-');
    std::size_t d2 = d1 == std::string_view::npos ? d1 : date.find('-', d1 + 1);
    // Exactly two hyphens are required. "2024-03" has too few and "-2024-03-05" too many, and both
    // come back whole, time part included.
    if (d2 == std::string_view::npos || date.find('-', d2 + 1) != std::string_view::npos)
        return std::string(fullDate);
    std::string_view year = date.substr(0, d1);
    std::string_view month = date.substr(d1 + 1, d2 - d1 - 1);
    std::string_view day = date.substr(d2 + 1);
    // Bounds what each token of the format can add to the output.
    if (std::max({year.size(), month.size(), day.size()}) > limits::kMaxDateFieldChars)
        return std::string(fullDate);
    if (dateFormat.empty())
        return std::string(year) + "-" + std::string(month) + "-" + std::string(day);
    // One pass over the format, longest token first, so that what a token becomes is never
    // read as tokens again.
    const std::string monthNumber = decimal(month) ? std::to_string(*decimal(month)) : "M";
    // Drops leading zeros, so "05" gives "5". A part that is no number puts the token letter
    // itself in the output.
    const std::string dayNumber = decimal(day) ? std::to_string(*decimal(day)) : "d";
    // The first match wins, so the longer token must precede its shorter form; with "M" ahead,
    // "MM" for March would give "33" instead of "03". For 2024-03-05 the format "d/M/yyyy" gives
    // "5/3/2024".
    const std::pair<std::string_view, std::string_view> tokens[] = {
        {"yyyy", year},
        {"yy", year.size() >= 2 ? year.substr(year.size() - 2) : std::string_view("yy")},
        {"MM", month},
        {"M", monthNumber},
        {"dd", day},
        {"d", dayNumber},
    };
    std::string out;
    for (std::size_t i = 0; i < dateFormat.size();) {
        bool matched = false;
        for (const auto& [token, value] : tokens) {
            if (dateFormat.substr(i).starts_with(token)) {
                out += value;
                i += token.size();
                matched = true;
                break;
            }
        }
        // Whatever starts no token is copied byte by byte. The tokens are ASCII, so multi-byte
        // UTF-8 characters pass through intact.
        if (!matched) out += dateFormat[i++];
    }
    return out;
}

bool sdtContentHasText(pugi::xml_node content) {
    return content.find_node([](pugi::xml_node n) {
        // A w:t without characters does not count, so a list control holding only empty runs still
        // gets its text from the list.
        return n.type() == pugi::node_element && xml::localName(n) == "t" && *n.child_value();
    });
}

std::optional<std::string> sdtSyntheticText(const sdtProps& p, pugi::xml_node content) {
    const std::string& type = p.controlType;
    if (type == "date") {
        if (p.fullDate.empty()) return std::nullopt;
        return formatSdtDate(p.fullDate, p.dateFormat);
    }
    if (type == "checkbox") {
        // A checkbox gives text whatever its content holds; these two glyphs apply when the
        // properties name no character for the state.
        if (p.ticked) return p.tickedChar.empty() ? std::string("\u2612") : p.tickedChar;
        return p.untickedChar.empty() ? std::string("\u2610") : p.untickedChar;
    }
    if (type == "dropdown" || type == "combo") {
        // The content holds the item the author chose, as Word shows it; the list only stands
        // in for an empty content.
        if (sdtContentHasText(content)) return std::nullopt;
        if (!p.lastValue.empty()) {
            // Translates the stored value to its display text. With values "1", "2" shown as
            // "Low", "High", a last value of "2" gives "High", and "9", which is not listed, is
            // shown as "9". Of duplicate values the first is used.
            for (std::size_t i = 0; i < p.listValues.size() && i < p.listDisplayTexts.size(); ++i)
                if (p.listValues[i] == p.lastValue) return p.listDisplayTexts[i];
            return p.lastValue;
        }
        if (p.listDisplayTexts.empty()) return std::nullopt;
        return p.listDisplayTexts.front();
    }
    // defaultText comes only from text or richText elements, and the first type element wins, so a
    // picture control has it only when such an element follows w:picture.
    if (type == "picture" && !p.defaultText.empty()) return p.defaultText;
    return std::nullopt;
}

std::optional<std::string> sdtSyntheticTextWithGlossary(
    const std::map<std::string, std::string>& glossary, const sdtProps& p,
    pugi::xml_node content) {
    // A missing or empty glossary entry falls through to the ordinary synthetic text.
    if (p.showingPlaceholder && !p.docPartName.empty())
        if (auto it = glossary.find(p.docPartName); it != glossary.end() && !it->second.empty())
            return it->second;
    return sdtSyntheticText(p, content);
}

std::string lookupImageByRefOrName(const Document& doc, std::string_view ref) {
    if (ref.empty()) return {};
    std::string key(ref);
    // A direct key wins over any relationship whose target happens to match.
    if (doc.Images.contains(key)) return key;
    for (const auto& [id, target] : doc.RelTargets) {
        std::string_view t = target;
        std::size_t slash = t.rfind('/');
        std::string_view file = slash == std::string_view::npos ? t : t.substr(slash + 1);
        // A matching target whose picture is not loaded does not end the search. "image1.png"
        // matches the target "media/image1.png" by its file name.
        if ((t == ref || file == ref) && doc.Images.contains(id)) return id;
    }
    return {};
}

std::optional<std::string> resolveSdtBoundValue(const Document& doc, customXMLStore& store,
                                                const sdtProps& p,
                                                std::span<const openDopeRepeatFrame> frames) {
    XPathResult r;
    // The OpenDoPE id is consulted only when there is no binding XPath; a binding that finds
    // nothing does not fall back to it.
    if (!p.bindingXPath.empty()) {
        r = resolveXPathInStoreWithPrefixes(store.queryParts(), p.storeItemID,
                                            applyRepeatContext(p.bindingXPath, frames),
                                            parsePrefixMappings(p.prefixMappings));
    } else if (!p.xpathID.empty()) {
        r = resolveOpenDoPEXPathInContext(doc, store, p.xpathID, frames);
    }
    if (!r.Found) return std::nullopt;
    return std::move(r.Value);
}

}  // namespace tessaro::docx
