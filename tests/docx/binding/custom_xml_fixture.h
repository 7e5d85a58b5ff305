// Packages with custom XML data parts, for the content-control and OpenDoPE tests.
#pragma once

#include <string>

#include <variant>

#include "docx/parse_state.h"
#include "support/docx_builder.h"

namespace tessaro::docx::readertest {

// Adds customXml/item<n>.xml holding `xml`, its properties companion naming `storeItemId`
// (none when empty), and the main part's relationship to it.
inline test::DocxBuilder& addCustomXml(test::DocxBuilder& b, int n, const std::string& xml,
                                       const std::string& storeItemId = {}) {
    std::string num = std::to_string(n);
    b.part("customXml/item" + num + ".xml", xml);
    if (!storeItemId.empty())
        b.part("customXml/itemProps" + num + ".xml",
               "<ds:datastoreItem ds:itemID=\"" + storeItemId +
                   "\" xmlns:ds=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                   "customXml\"/>");
    b.rel("rIdXml" + num, test::relType("customXml"), "../customXml/item" + num + ".xml");
    return b;
}

// An OpenDoPE xpaths part mapping each id to its XPath.
inline std::string openDopeXPaths(
    std::initializer_list<std::pair<const char*, const char*>> entries) {
    std::string out = "<xpaths xmlns=\"http://opendope.org/xpaths\">";
    for (const auto& [id, xpath] : entries)
        out += std::string("<xpath id=\"") + id + "\"><dataBinding xpath=\"" + xpath +
               "\" storeItemID=\"{X}\"/></xpath>";
    return out + "</xpaths>";
}

// The body's blocks, one per entry joined by "|": a paragraph's run texts (a picture run as
// "[img:ID]"), a table as "[table]".
inline std::string bodyTexts(const model::Blocks& blocks) {
    std::string out;
    for (const auto& b : blocks) {
        if (!out.empty()) out += '|';
        if (const auto* p = std::get_if<model::Paragraph>(b.get())) {
            for (const model::Run& r : p->Runs)
                out += r.extra().ImageID.empty() ? r.Text : "[img:" + r.extra().ImageID + "]";
        } else {
            out += "[table]";
        }
    }
    return out;
}

}  // namespace tessaro::docx::readertest
