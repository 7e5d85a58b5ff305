/*
 * Checks how the glossary part of a docx package turns into a map from building block name to
 * plain text. Two string helpers assemble the part's XML, the tests put it into a package at
 * word/glossary/document.xml, and a full document parse fills HasGlossary and Glossary. The cases
 * cover text extraction, blocks without a usable name, repeated names, XML that breaks off and a
 * package without the part.
 */
#include <string>

#include <gtest/gtest.h>

#include "docx/reader_fixture.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

using readertest::parseDocx;

// The blocks go in as raw markup with no escaping, so a caller can pass broken XML on purpose.
std::string glossaryPart(const std::string& docParts) {
    return std::string(R"(<w:glossaryDocument xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
                       "<w:docParts>") +
           docParts + "</w:docParts></w:glossaryDocument>";
}

// The category holds a w:name of its own, "General", after the block's name. Lookups by the given
// name therefore also show that the nested one does not replace it.
std::string docPart(const std::string& name, const std::string& body) {
    return R"(<w:docPart><w:docPartPr><w:name w:val=")" + name +
           R"("/><w:category><w:name w:val="General"/></w:category></w:docPartPr><w:docPartBody>)" + body +
           "</w:docPartBody></w:docPart>";
}

TEST(Glossary, BuildingBlocksBecomePlainText) {
    struct Case {
        const char* name;
        std::string body;
        const char* text;
    };
    // Paragraphs are joined with a newline, so an empty one between "a" and "b" leaves two in a
    // row. Empty paragraphs at the start add nothing, and text of white space alone ends as an
    // empty string.
    const Case cases[] = {
        {"two paragraphs", "<w:p><w:r><w:t>a</w:t></w:r></w:p><w:p><w:r><w:t>b</w:t></w:r></w:p>", "a\nb"},
        {"empty paragraph between", "<w:p><w:r><w:t>a</w:t></w:r></w:p><w:p/><w:p><w:r><w:t>b</w:t></w:r></w:p>",
         "a\n\nb"},
        {"empty paragraphs first", "<w:p/><w:p/><w:p><w:r><w:t>a</w:t></w:r></w:p>", "a"},
        {"break and tab", "<w:p><w:r><w:t>a</w:t><w:br/><w:t>b</w:t><w:tab/><w:t>c</w:t></w:r></w:p>", "a\nb\tc"},
        {"only white space", "<w:p><w:r><w:t xml:space=\"preserve\">   </w:t></w:r></w:p>", ""},
        {"deleted text and field code left out, field result kept",
         "<w:p><w:del><w:r><w:delText>gone</w:delText></w:r></w:del><w:r><w:instrText>PAGE</w:instrText>"
         "</w:r><w:r><w:t>1</w:t></w:r></w:p>",
         "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = parseDocx(test::DocxBuilder::withBody("<w:p/>").part("word/glossary/document.xml",
                                                                        glossaryPart(docPart("B", c.body))));
        EXPECT_TRUE(doc->HasGlossary);
        // Stops here if the block was not stored, because at() below would throw.
        ASSERT_EQ(doc->Glossary.count("B"), 1u);
        EXPECT_EQ(doc->Glossary.at("B"), c.text);
    }
}

TEST(Glossary, NamesAndFaults) {
    const std::string body = "<w:p><w:r><w:t>x</w:t></w:r></w:p>";
    struct Case {
        const char* name;
        std::string part;
        std::map<std::string, std::string> glossary;
    };
    // In the last case block A is complete, the closing tags after it are cut away, and block B
    // ends just before its </w:t>. B's name has been read by then, so B stays as a key, but its
    // unfinished "x" is not kept.
    const Case cases[] = {
        {"no name", glossaryPart("<w:docPart><w:docPartBody>" + body + "</w:docPartBody></w:docPart>"), {}},
        {"name without val", glossaryPart(R"(<w:docPart><w:docPartPr><w:name/></w:docPartPr></w:docPart>)"), {}},
        {"later block replaces", glossaryPart(docPart("B", body) + docPart("B", "<w:p/>")), {{"B", ""}}},
        {"cut short keeps earlier blocks, the open one without text",
         glossaryPart(docPart("A", body)).substr(0, glossaryPart(docPart("A", body)).find("</w:docParts>")) +
             docPart("B", body).substr(0, docPart("B", body).find("</w:t>")),
         {{"A", "x"}, {"B", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = parseDocx(test::DocxBuilder::withBody("<w:p/>").part("word/glossary/document.xml", c.part));
        EXPECT_EQ(doc->Glossary, c.glossary);
    }
}

TEST(Glossary, AbsentPart) {
    auto doc = parseDocx(test::DocxBuilder::withBody("<w:p/>"));
    EXPECT_FALSE(doc->HasGlossary);
    EXPECT_TRUE(doc->Glossary.empty());
}

}  // namespace
}  // namespace tessaro::docx
