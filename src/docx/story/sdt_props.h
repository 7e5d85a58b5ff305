// What every content control (w:sdt) needs wherever it stands: its properties, its bound value,
// the synthetic text that stands for a date, checkbox, list or picture control, and the
// picture a bound picture control names.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "docx/parse_state.h"

namespace tessaro::docx {

// The properties of one content control (w:sdtPr); all empty or false when a scan starts.
struct sdtProps {
    std::string bindingXPath;    // w:dataBinding "xpath", the first non-empty one
    std::string prefixMappings;  // w:dataBinding "prefixMappings", the first non-empty one
    std::string storeItemID;     // w:dataBinding "storeItemID" without surrounding braces
    std::string conditionID;     // OpenDoPE keys of w:tag
    std::string repeatID;
    std::string xpathID;
    std::string controlType;  // "date", "picture", "checkbox", "combo", "dropdown", "plainText", ...
    std::string dateFormat;
    std::string fullDate;
    bool ticked = false;
    std::string tickedChar;    // UTF-8 text of w14:checkedState "val"
    std::string untickedChar;  // UTF-8 text of w14:uncheckedState "val"
    std::vector<std::string> listDisplayTexts;
    std::vector<std::string> listValues;
    std::string lastValue;
    std::string defaultText;
    std::string docPartName;
    bool showingPlaceholder = false;
    bool repeatingSection = false;
};


// Reads a w:sdtPr (every element inside, at any depth) into a fresh record. Never fails.
sdtProps scanSdtProps(pugi::xml_node sdtPr);

// True when a w:sdtContent holds text (a w:t with characters, at any depth).
bool sdtContentHasText(pugi::xml_node content);

// The text a date, checkbox, drop-down, combo box or picture control with the w:sdtContent
// `content` shows instead of that content; nothing for every other control, or when the
// control gives no text. A drop-down or combo box whose content holds text shows that content
// (the item chosen); only an empty one shows the item of its last value, else its first item.
std::optional<std::string> sdtSyntheticText(const sdtProps& p, pugi::xml_node content);

// As sdtSyntheticText, but a control showing its placeholder shows the glossary text of the
// placeholder's building block first (block-level controls).
std::optional<std::string> sdtSyntheticTextWithGlossary(
    const std::map<std::string, std::string>& glossary, const sdtProps& p,
    pugi::xml_node content);

// A w:date fullDate shown in the control's w:dateFormat: yyyy, yy, MM, M, dd and d are
// replaced in one pass; a date that does not split into year, month and day, or whose parts
// are longer than dates have, is returned as written.
std::string formatSdtDate(std::string_view fullDate, std::string_view dateFormat);

// The key of doc.Images for a picture reference: the reference itself when it is a key, else
// the id of the first relationship (in id order) whose target, or the target's file name,
// equals it and whose picture is loaded; empty when none.
std::string lookupImageByRefOrName(const model::Document& doc, std::string_view ref);

// The control's bound value: its w:dataBinding XPath (rewritten for the repeat frames) in its
// store item, else its OpenDoPE xpath id; nothing when neither resolves.
std::optional<std::string> resolveSdtBoundValue(const model::Document& doc, customXMLStore& store,
                                                const sdtProps& p,
                                                std::span<const openDopeRepeatFrame> frames);

}  // namespace tessaro::docx
