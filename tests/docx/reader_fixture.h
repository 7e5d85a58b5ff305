// The shared fixture of the reader tests: parse a package built in memory, build part texts and
// XML fragments with the document namespaces declared, open one part as the loader does, and
// describe runs and blocks compactly so expectations fit on one line.
//
// Every helper lives in tessaro::docx::readertest. The story tests reach the same helpers as
// tessaro::docx::storytest, and tessaro::test keeps parsePackage, partXml and elementXml, so
// tests written against reader_fixtures.h or story_fixture.h (which only include this header)
// keep compiling.
#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "archive_fixture.h"
#include "docx/docx.h"
#include "docx/parse_state.h"
#include "platform/base/error.h"
#include "platform/base/source.h"
#include "platform/xml/xml.h"
#include "platform/zip/zip.h"
#include "support/docx_builder.h"

namespace tessaro::docx::readertest {

// The package parsed with an empty password, its corrections and drops noted in `notes` when
// given; throws Error as the loader does.
inline std::unique_ptr<model::Document> parseDocx(const test::DocxBuilder& b,
                                           correctionNotes* notes = nullptr) {
    std::string bytes = b.bytes();
    MemorySource src(bytes.data(), bytes.size());
    return ParseWithPassword(src, static_cast<std::int64_t>(bytes.size()), "", notes);
}

inline std::unique_ptr<model::Document> parseBody(const std::string& bodyXml) {
    return parseDocx(test::DocxBuilder::withBody(bodyXml));
}

// The message of the Error that parsing the package throws ("" when it parses).
inline std::string parseError(const test::DocxBuilder& builder) {
    try {
        parseDocx(builder);
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

// One part of a package, opened as the loader opens it.
class PackagePart {
public:
    PackagePart(const test::DocxBuilder& builder, const std::string& name)
        : package_(builder.bytes()), entry_(package_.archive.find(name)) {}
    const zip::Entry& entry() const { return *entry_; }

private:
    test::OpenArchive package_;
    const zip::Entry* entry_;
};

// A whole part whose root element `root` (with its prefix, "w:styles") holds `inner`.
inline std::string partXml(const std::string& root, const std::string& inner) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<" + root + " " +
           test::DocxBuilder::kNamespaces + ">" + inner + "</" + root + ">";
}

// `inner` wrapped in the element `root` with the namespaces declared, parsed; the element
// is part.root(). Throws Error when the text is not well-formed.
inline std::unique_ptr<xml::Part> elementXml(const std::string& root, const std::string& inner) {
    auto part = std::make_unique<xml::Part>("<" + root + " " + test::DocxBuilder::kNamespaces +
                                            ">" + inner + "</" + root + ">");
    part->throwIfError();
    return part;
}

// An XML fragment with the document namespaces declared on its root element, e.g.
// fragment("<w:r><w:t>a</w:t></w:r>")->root(); a parse error fails the test.
inline std::unique_ptr<xml::Part> fragment(const std::string& xmlText) {
    std::string text = xmlText;
    auto end = text.find_first_of(" />", 1);
    text.insert(end, std::string(" ") + test::DocxBuilder::kNamespaces);
    auto part = std::make_unique<xml::Part>(text);
    EXPECT_TRUE(part->ok()) << part->error();
    return part;
}

// A paragraph of one text run.
inline std::string para(const std::string& text) {
    return "<w:p><w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>";
}

// The body paragraph at `i`; fails the test when the block is missing or a table.
inline const model::Paragraph& paragraphAt(const model::Document& doc, std::size_t i) {
    static const model::Paragraph none;
    if (i >= doc.Body.size()) {
        ADD_FAILURE() << "no block " << i;
        return none;
    }
    const auto* p = std::get_if<model::Paragraph>(doc.Body[i].get());
    if (!p) {
        ADD_FAILURE() << "block " << i << " is no paragraph";
        return none;
    }
    return *p;
}

// The text of a paragraph's runs.
inline std::string runText(const model::Paragraph& p) {
    std::string s;
    for (const model::Run& r : p.Runs) s += r.Text;
    return s;
}

// Each block's text, paragraphs separated by "|"; a table shows as "<table>".
inline std::string blocksText(const model::Blocks& blocks) {
    std::string s;
    for (const auto& b : blocks) {
        if (!s.empty()) s += "|";
        if (const auto* p = std::get_if<model::Paragraph>(b.get())) s += runText(*p);
        else s += "<table>";
    }
    return s;
}

// One token per run: "{" field begin (with ":kind" for a synthetic field), "|" separator,
// "}" end, "i:..." instruction, "di:..." deleted instruction, "d:..." deleted text, "PAGE" page
// break, "BR" line break, "fn:ID" / "en:ID" note reference ("*" for a custom mark), "bm:NAME"
// bookmark, otherwise the text in quotes.
inline std::string describe(const std::vector<model::Run>& runs) {
    std::string out;
    for (const model::Run& r : runs) {
        if (!out.empty()) out += ' ';
        if (r.FieldBegin)
            out += r.extra().InlineDateKind.empty() ? "{" : "{:" + r.extra().InlineDateKind;
        else if (r.FieldSep) out += "|";
        else if (r.FieldEnd) out += "}";
        else if (!r.extra().InstrText.empty()) out += "i:" + r.extra().InstrText;
        else if (!r.extra().DeletedInstrText.empty()) out += "di:" + r.extra().DeletedInstrText;
        else if (!r.extra().DeletedText.empty()) out += "d:" + r.extra().DeletedText;
        else if (r.IsBreak) out += r.Text == "\f" ? "PAGE" : "BR";
        else if (!r.extra().FootnoteID.empty())
            out += (r.extra().IsEndnote ? "en:" : "fn:") + r.extra().FootnoteID +
                   (r.extra().CustomRefMark.empty() ? "" : "*");
        else if (!r.extra().Bookmark.empty()) out += "bm:" + r.extra().Bookmark;
        else if (!r.extra().BookmarkEnd.empty()) out += "bm-end:" + r.extra().BookmarkEnd;
        else out += "'" + r.Text + "'";
    }
    return out;
}

}  // namespace tessaro::docx::readertest

// The names the story tests use (`using namespace storytest;`).
namespace tessaro::docx::storytest {
using readertest::blocksText;
using readertest::PackagePart;
using readertest::para;
using readertest::parseDocx;
using readertest::parseError;
using readertest::runText;
}  // namespace tessaro::docx::storytest

// The older names of the package and part helpers.
namespace tessaro::test {
using docx::readertest::elementXml;
using docx::readertest::partXml;
inline std::unique_ptr<docx::Document> parsePackage(const DocxBuilder& b) {
    return docx::readertest::parseDocx(b);
}
}  // namespace tessaro::test
