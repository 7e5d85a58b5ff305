// Helpers of the reader tests: parse a package built in memory, parse an XML fragment for a
// decoder, and describe runs compactly so expectations fit on one line.
#pragma once

#include <memory>
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "docx/docx.h"
#include "docx/types.h"
#include "platform/source.h"
#include "platform/xml.h"
#include "support/docx_builder.h"

namespace tessaro::docx::readertest {

inline std::unique_ptr<Document> parseDocx(const test::DocxBuilder& b) {
    std::string bytes = b.bytes();
    MemorySource src(bytes.data(), bytes.size());
    return ParseWithPassword(src, static_cast<std::int64_t>(bytes.size()), "");
}

inline std::unique_ptr<Document> parseBody(const std::string& bodyXml) {
    return parseDocx(test::DocxBuilder::withBody(bodyXml));
}

// The body paragraph at `i`; fails the test when the block is missing or a table.
inline const Paragraph& paragraphAt(const Document& doc, std::size_t i) {
    static const Paragraph none;
    if (i >= doc.Body.size()) {
        ADD_FAILURE() << "no block " << i;
        return none;
    }
    const auto* p = std::get_if<Paragraph>(doc.Body[i].get());
    if (!p) {
        ADD_FAILURE() << "block " << i << " is no paragraph";
        return none;
    }
    return *p;
}

// An XML fragment with the document namespaces declared on its root element, e.g.
// fragment("<w:r><w:t>a</w:t></w:r>")->root().
inline std::unique_ptr<xml::Part> fragment(const std::string& xmlText) {
    std::string text = xmlText;
    auto end = text.find_first_of(" />", 1);
    text.insert(end, std::string(" ") + test::DocxBuilder::kNamespaces);
    auto part = std::make_unique<xml::Part>(text);
    EXPECT_TRUE(part->ok()) << part->error();
    return part;
}

// One token per run: "{" field begin (with ":kind" for a synthetic field), "|" separator,
// "}" end, "i:..." instruction, "PAGE" page break, "BR" line break, "fn:ID" / "en:ID" note
// reference ("*" for a custom mark), "bm:NAME" bookmark, otherwise the text in quotes.
inline std::string describe(const std::vector<Run>& runs) {
    std::string out;
    for (const Run& r : runs) {
        if (!out.empty()) out += ' ';
        if (r.FieldBegin) out += r.InlineDateKind.empty() ? "{" : "{:" + r.InlineDateKind;
        else if (r.FieldSep) out += "|";
        else if (r.FieldEnd) out += "}";
        else if (!r.InstrText.empty()) out += "i:" + r.InstrText;
        else if (r.IsBreak) out += r.Text == "\f" ? "PAGE" : "BR";
        else if (!r.FootnoteID.empty())
            out += (r.IsEndnote ? "en:" : "fn:") + r.FootnoteID + (r.CustomRefMark.empty() ? "" : "*");
        else if (!r.Bookmark.empty()) out += "bm:" + r.Bookmark;
        else out += "'" + r.Text + "'";
    }
    return out;
}

}  // namespace tessaro::docx::readertest
