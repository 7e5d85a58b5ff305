// Imported chunks in a package: which relationships count, how their parts are found, and
// where their blocks land in the body.
#include "docx/import/altchunk.h"

#include <gtest/gtest.h>

#include "docx/import/import_fixture.h"
#include "docx/reader_fixture.h"
#include "platform/base/limits.h"
#include "support/zip_fixtures.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

using importtest::show;
using readertest::parseDocx;

using test::relType;

const std::string kAltChunk = relType("aFChunk");

TEST(AltChunks, RelationshipsAndPartsThatCount) {
    auto doc = parseDocx(
        test::DocxBuilder::withBody("")
            .part("word/a.htm", "<p>a</p>")
            .part("word/chunk.htm", "<p>absolute</p>")
            .part("hw.html", "<p>climbs</p>")
            .part("word/plain.txt", "plain")
            .part("word/empty.txt", " \r\n ")
            .part("word/other.htm", "<p>other</p>")
            .rel("rA", relType("aFChunk"), "a.htm")
            .rel("rAbs", "http://x/altChunk", "/word/chunk.htm")
            .rel("rUp", "http://x/afChunk", "../hw.html")
            .rel("rTxt", relType("aFChunk"), "plain.txt")
            .rel("rEmpty", relType("aFChunk"), "empty.txt")
            .rel("rMissing", relType("aFChunk"), "missing.htm")
            .rel("rCase", "http://x/AFCHUNK", "other.htm")  // the suffix is case-sensitive
            .rel("rOther", relType("image"), "other.htm"));
    std::map<std::string, std::string> got;
    for (const auto& [id, blocks] : doc->AltChunks) got[id] = show(blocks);
    EXPECT_EQ(got, (std::map<std::string, std::string>{{"rA", "{'a'}"},
                                                       {"rAbs", "{'absolute'}"},
                                                       {"rUp", "{'climbs'}"},
                                                       {"rTxt", "{'plain'}"}}));
}

// The blocks replace each w:altChunk of the body, in order, and start from the document
// defaults of the styles part.
TEST(AltChunks, BlocksStandWhereTheChunkStandsInTheDefaults) {
    const std::string styles = readertest::partXml(
        "w:styles", R"(<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val="24"/>)"
                    R"(</w:rPr></w:rPrDefault></w:docDefaults>)");
    auto doc = parseDocx(
        test::DocxBuilder::withBody(readertest::para("before") +
                                    R"(<w:altChunk r:id="rH"/>)" + readertest::para("middle") +
                                    R"(<w:altChunk r:id="rR"/><w:altChunk r:id="rH"/>)")
            .part("word/styles.xml", styles)
            .part("word/c.htm", "<h1>Title</h1><table><tr><td>x</td></tr></table>")
            .part("word/c.rtf", R"({\rtf1 R1\par R2})")
            .rel("rH", kAltChunk, "c.htm")
            .rel("rR", kAltChunk, "c.rtf"));
    RunProps defaults = doc->Defaults;
    EXPECT_EQ(defaults.FontSize, 12);
    EXPECT_EQ(show(doc->Body, defaults),
              "{'before'}{Heading1 'Title'+b@24}[({'x'})]{'middle'}{'R1'}{'R2'}"
              "{Heading1 'Title'+b@24}[({'x'})]");
    ASSERT_EQ(doc->Sections.size(), 1u);
    EXPECT_EQ(doc->Sections[0].Blocks, doc->Body);
}

// A chunk that is a word-processing package shows its document's text, one paragraph a line
// in the document defaults, however deep its own chunks go (within the nesting bound); any
// other package or binary content is left out, never read as text.
TEST(AltChunks, PackagesShowTheirTextAndOtherBinaryIsLeftOut) {
    const std::string inner =
        test::DocxBuilder::withBody(readertest::para("Inner one") +
                                    "<w:tbl><w:tr><w:tc>" + readertest::para("cell") +
                                    "</w:tc></w:tr></w:tbl>" + R"(<w:altChunk r:id="rIn"/>)")
            .part("word/in.htm", "<p>Inner chunk</p>")
            .rel("rIn", kAltChunk, "in.htm")
            .bytes();
    // A compound file: its signature, then a sector of zeros.
    const std::string compound =
        std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0');
    const std::string workbook = test::storedZip({{"xl/workbook.xml", "<workbook/>"}});
    // A document nested in chunks one level deeper than embedded documents are read.
    std::string nested = test::DocxBuilder::withBody(readertest::para("Too deep")).bytes();
    for (int depth = 0; depth < limits::kMaxEmbedNesting; ++depth)
        nested = test::DocxBuilder::withBody(R"(<w:altChunk r:id="rN"/>)")
                     .part("word/n.docx", nested)
                     .rel("rN", kAltChunk, "n.docx")
                     .bytes();
    auto doc = parseDocx(test::DocxBuilder::withBody("")
                             .part("word/a.docx", inner)
                             .part("word/b.bin", compound)
                             .part("word/c.zip", workbook)
                             .part("word/d.bin", std::string("GIF89a\x01\x00\x01\x00", 10))
                             .part("word/e.docx", nested)
                             .rel("rDocx", kAltChunk, "a.docx")
                             .rel("rCompound", kAltChunk, "b.bin")
                             .rel("rZip", kAltChunk, "c.zip")
                             .rel("rBinary", kAltChunk, "d.bin")
                             .rel("rNested", kAltChunk, "e.docx"));
    std::map<std::string, std::string> got;
    for (const auto& [id, blocks] : doc->AltChunks) got[id] = show(blocks);
    EXPECT_EQ(got, (std::map<std::string, std::string>{
                       {"rDocx", "{'Inner one'}{'cell'}{'Inner chunk'}"}}));
}

}  // namespace
}  // namespace tessaro::docx
