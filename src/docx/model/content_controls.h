// Content-control properties, OpenDoPE repeat frames, custom XML data parts and
// bibliography sources.
#pragma once

#include <string>
#include <vector>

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

// One level of an OpenDoPE repeat being decoded.
struct openDopeRepeatFrame {
    std::string xpathPrefix;  // the repeat's XPath as OpenDoPEXPaths maps its id
    int index = 0;            // the copy being decoded, from 1
};

// One custom XML data part.
struct CustomXMLPart {
    std::string PartName;     // package name, e.g. "customXml/item1.xml"
    std::string Data;         // the part's bytes as stored, not parsed
    std::string StoreItemID;  // companion datastoreItem "itemID", trimmed, braces kept
};

// One bibliography source; texts trimmed, empty when absent.
struct BibSource {
    std::string Tag;
    std::string SourceType;
    std::string Title;
    std::vector<std::string> Authors;  // one display name per person
    std::string Year;
    std::string Publisher;
    std::string City;
    std::string JournalName;
    std::string Pages;
    std::string URL;
};

}  // namespace tessaro::docx
