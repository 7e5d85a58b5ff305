// Custom XML data parts and bibliography sources.
#pragma once

#include <string>
#include <vector>

namespace tessaro::model {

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

}  // namespace tessaro::model
