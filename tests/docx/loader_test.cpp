/*
 * Feeds whole .docx packages to the loader and compares the resulting Document, or the message of
 * the Error it throws, with what each package should give. The packages are built in memory by
 * DocxBuilder or, where a damaged, oversized or non-zip input is needed, by the zip and compound
 * file helpers. Most tests go through parse(), which turns a thrown Error into a string so that
 * success and failure can be tabulated alike. Tests that need small read limits, the list of
 * dropped content or a file on disk call the loader's entry points directly. The tests share only
 * constants and small builders, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>

#include "docx/docx.h"
#include "docx/loader.h"
#include "docx/parse_state.h"
#include "platform/base/error.h"
#include "platform/base/limits.h"
#include "platform/image/image.h"
#include "support/cfb_writer.h"
#include "support/docx_builder.h"
#include "support/time_budget.h"
#include "support/zip_fixtures.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

using test::DocxBuilder;
using test::relType;

// After parse() one side tells the result: a document with an empty error, or a null document with
// the message. Tests assert on doc before they dereference it and print error to show why it is
// null.
struct Outcome {
    std::unique_ptr<Document> doc;
    std::string error;
};

// Catches only Error, the type the loader reports failures with. Another exception passes through
// and fails the running test, so a stray standard library exception is not mistaken for an
// expected refusal.
Outcome parse(const std::string& bytes, const std::string& password = "") {
    MemorySource src(bytes.data(), bytes.size());
    Outcome out;
    try {
        out.doc = ParseWithPassword(src, static_cast<std::int64_t>(bytes.size()), password);
    } catch (const Error& e) {
        out.error = e.what();
    }
    return out;
}

// Eight bytes, used at three lengths: cut to seven it falls through to the zip reader, alone it is
// reported as password-protected, and padded with 504 zeros to 512 bytes it is reported as an
// older Office format. With a password given, the padded one fails in the decrypt step instead.
const std::string kCompoundSignature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
const std::string kPasswordMessage =
    "docx is password-protected (MS-OFFCRYPTO container); it opens only with its password";
// Well-formed up to the end tag, which closes x:a while x:b is still open. The prefix is declared,
// so the mismatched tag is the only reason the XML reader has to refuse it.
const std::string kBroken = "<x:a xmlns:x='x'><x:b></x:a>";

// Takes the Relationship elements as ready markup and does not escape them, so ids and targets
// must already be valid inside XML attributes.
std::string relsPart(const std::string& body) {
    return "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
           "relationships\">" + body + "</Relationships>";
}

// The prefix of a message names the step or part that failed, and these strings are compared
// literally, so rewording one in the loader needs the same change here. The case with broken
// comments and no main part also fixes an order: comments are read before the absence of
// word/document.xml is reported.
TEST(ParseWithPassword, FailsWithTheMessageOfTheFailingStep) {
    auto docx = [] { return DocxBuilder::withBody("<w:p/>"); };
    // The same malformed text goes into one part at a time of an otherwise plain package, so the
    // part name in the message can come only from the part that was replaced.
    auto broken = [&](const char* part) { return docx().part(part, kBroken).bytes(); };
    std::string crcDamaged = test::storedZip({{"word/document.xml", DocxBuilder::documentXml("")}});
    // A zip local header has 30 bytes and the name word/document.xml has 17, so offset 57 is the
    // eleventh byte of the part's data. The entry is stored, not deflated, so flipping one bit
    // there changes the content without upsetting a decompressor, and the recorded CRC no longer
    // matches.
    crcDamaged[30 + 17 + 10] ^= 0x01;

    struct Case {
        const char* what;
        std::string bytes;
        std::string password;
        std::string want;  // exact message, or a prefix when it ends in ": "
    } cases[] = {
        {"not a zip", "this is plain text, not an archive", "", "open zip: "},
        {"empty", "", "", "open zip: "},
        {"seven bytes of the signature", kCompoundSignature.substr(0, 7), "", "open zip: "},
        // A compound file is a protected .docx only when it holds an encrypted package; the
        // others are older binary formats under a .docx name.
        {"encrypted package", test::writeCfb({{"EncryptionInfo", "i"}, {"EncryptedPackage", "p"}}),
         "", kPasswordMessage},
        {"a .doc", test::writeCfb({{"WordDocument", "w"}, {"1Table", "t"}}), "",
         "not a docx: a Word 97-2003 document (.doc), which is not read"},
        {"another compound file", test::writeCfb({{"Workbook", "w"}}), "",
         "not a docx: a compound file of an older Office format, which is not read"},
        {"compound file, empty", kCompoundSignature + std::string(504, '\0'), "",
         "not a docx: a compound file of an older Office format, which is not read"},
        {"compound file, eight bytes", kCompoundSignature, "", kPasswordMessage},
        {"compound file with a password", kCompoundSignature + std::string(504, '\0'), "pw",
         "decrypt docx: "},
        {"no main part", docx().remove("word/document.xml").bytes(), "",
         "not a docx: missing word/document.xml"},
        {"main part malformed", broken("word/document.xml"), "", "document.xml: xml: "},
        {"main part fails its CRC", crcDamaged, "", "document.xml: "},
        {"relationships", broken("word/_rels/document.xml.rels"), "", "rels: xml: "},
        {"relationships root", docx().part("word/_rels/document.xml.rels", "<Types/>").bytes(),
         "", "rels: "},
        {"styles", broken("word/styles.xml"), "", "styles.xml: xml: "},
        {"numbering", broken("word/numbering.xml"), "", "numbering.xml: xml: "},
        {"footnotes", broken("word/footnotes.xml"), "", "footnotes.xml: xml: "},
        {"endnotes", broken("word/endnotes.xml"), "", "endnotes.xml: xml: "},
        {"comments", broken("word/comments.xml"), "", "comments.xml: xml: "},
        {"comments before the missing main part",
         docx().part("word/comments.xml", kBroken).remove("word/document.xml").bytes(), "",
         "comments.xml: xml: "},
        {"header", docx().rel("rId5", relType("header"), "header1.xml")
                       .part("word/header1.xml", kBroken).bytes(),
         "", "word/header1.xml: xml: "},
    };
    for (const auto& c : cases) {
        Outcome o = parse(c.bytes, c.password);
        EXPECT_EQ(o.doc, nullptr) << c.what;
        // A want such as "open zip: " is followed in the real message by detail from a lower
        // layer, which is left open here. Searching backwards from position 0 can match only at
        // index 0, so the result is 0 for a message with that prefix and npos for others.
        if (c.want.ends_with(": "))
            EXPECT_EQ(o.error.rfind(c.want, 0), 0u) << c.what << ": " << o.error;
        else
            EXPECT_EQ(o.error, c.want) << c.what;
    }
}

// Counterpart of the failing cases above: malformed XML in these parts costs only what they would
// have added. A header relationship whose part is absent is tolerated too, whereas a header that
// is present but malformed makes the parse fail.
TEST(ParseWithPassword, SidePartsThatFailAreDropped) {
    const char* parts[] = {
        "word/theme/theme1.xml", "word/theme/themeOverride1.xml", "docProps/core.xml",
        "docProps/app.xml", "word/glossary/document.xml", "word/fontTable.xml",
        "word/_rels/fontTable.xml.rels", "word/styleWithEffects.xml", "word/settings.xml",
        "docProps/custom.xml", "word/commentsExtended.xml", "word/commentsIds.xml",
        "word/threadedComments.xml", "word/commentsExtensible.xml", "word/people.xml",
    };
    auto b = DocxBuilder::withBody("<w:p/>")
                 .rel("rId1", relType("header"), "missing-header.xml")
                 .rel("rId2", relType("chart"), "charts/chart1.xml")
                 .rel("rId3", relType("diagramData"), "diagrams/data1.xml")
                 .part("word/charts/chart1.xml", kBroken)
                 .part("word/diagrams/data1.xml", kBroken)
                 .part("_xmlsignatures/sig1.xml", "<Signature/>");
    // All the broken parts go into one package, so one successful parse covers the whole list.
    // When it fails, the message printed by the assertion below is the way to learn which part was
    // at fault.
    for (const char* p : parts) b.part(p, kBroken);
    Outcome o = parse(b.bytes());
    ASSERT_NE(o.doc, nullptr) << o.error;
    // The glossary part is malformed here, so the flag must follow from the part's presence and
    // not from reading it.
    EXPECT_TRUE(o.doc->HasGlossary);
    EXPECT_TRUE(o.doc->HasDigitalSignature);
    EXPECT_EQ(o.doc->DigitalSignatureRels, std::vector<std::string>{"_xmlsignatures/sig1.xml"});
    // A chart or diagram that cannot be read leaves no entry at all, not an entry with empty text.
    EXPECT_TRUE(o.doc->Charts.empty());
    EXPECT_TRUE(o.doc->Diagrams.empty());
}

// An empty body still yields one section, and that section carries the same page size and margins
// as the document-level fields.
TEST(ParseWithPassword, EmptyBodyGivesOneDefaultSection) {
    std::string bytes = DocxBuilder::withBody("").bytes();
    Outcome o = parse(bytes);
    ASSERT_NE(o.doc, nullptr) << o.error;
    const Document& d = *o.doc;
    EXPECT_EQ(d.Body.size(), 0u);
    EXPECT_EQ(d.Images.size(), 0u);
    // A twip is 1/1440 inch, so 11906 by 16838 twips is 210 by 297 mm, A4, and a margin of 1440 is
    // one inch.
    EXPECT_EQ(d.PageSize.WidthTwips, 11906);
    EXPECT_EQ(d.PageSize.HeightTwips, 16838);
    EXPECT_EQ(d.Margins.Top, 1440);
    EXPECT_EQ(d.Margins.Right, 1440);
    ASSERT_EQ(d.Sections.size(), 1u);
    EXPECT_EQ(d.Sections[0].PageSize.WidthTwips, d.PageSize.WidthTwips);
    EXPECT_EQ(d.Sections[0].Margins.Left, d.Margins.Left);
    // Counts the bytes of the package as handed in, not the decompressed size of its parts.
    EXPECT_EQ(d.RawByteSize, static_cast<std::int64_t>(bytes.size()));
    EXPECT_FALSE(d.HasGlossary);
    EXPECT_FALSE(d.HasDigitalSignature);
}

// Both orders are tried because one alone would prove little: if the reader took the first entry,
// or whichever one parses, one of the two expectations would fail.
TEST(ParseWithPassword, LaterOfTwoEqualEntryNamesWins) {
    const std::string good = DocxBuilder::documentXml("<w:p/>");
    EXPECT_NE(parse(test::storedZip({{"word/document.xml", kBroken},
                                     {"word/document.xml", good}})).doc,
              nullptr);
    EXPECT_EQ(parse(test::storedZip({{"word/document.xml", good},
                                     {"word/document.xml", kBroken}})).error.rfind("document.xml: ", 0),
              0u);
}

// A PNG whose header declares `w` x `h` pixels; the pixel data is a token.
std::string pngHeaderOnly(std::uint32_t w, std::uint32_t h) {
    // PNG stores its numbers with the high byte first. The casts keep the low eight bits of each
    // shifted value: 100000 is 0x000186A0 and becomes the bytes 00 01 86 A0.
    auto be32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 8), static_cast<char>(v)};
    };
    // A chunk is length, type, data and CRC. The length counts the data alone while the CRC covers
    // type and data, so the header passes an integrity check and the declared size is what the
    // loader has to judge.
    auto chunk = [&](const std::string& type, const std::string& data) {
        return be32(static_cast<std::uint32_t>(data.size())) + type + data +
               be32(test::crc32(type + data));
    };
    // The length 5 must be given because the literal contains zero bytes: built from a plain C
    // string it would stop after two characters. With the two four-byte sizes this makes the 13
    // bytes an IHDR chunk must have.
    std::string ihdr = be32(w) + be32(h) + std::string("\x08\x06\x00\x00\x00", 5);
    // The length 9 is explicit for the same reason, as the token data has zero bytes in the
    // middle. IEND has no data, so its length field is 0 and its CRC covers the type only.
    return "\x89PNG\r\n\x1a\n" + chunk("IHDR", ihdr) +
           chunk("IDAT", std::string("\x78\x9c\x63\x00\x00\x00\x01\x00\x01", 9)) +
           chunk("IEND", "");
}

// Covers what is recorded for relationships whose target is no decodable picture: the link, the
// target strings as written, and a label for known formats that are not drawn.
TEST(ParseWithPassword, FirstWalkRecordsTargetsAndLabelsMedia) {
    std::string emf(88, '\0');
    emf[0] = 1;
    // The EMF header holds its bounds as little-endian numbers, the right edge at offset 16 and
    // the bottom at 20. 800 is 0x0320 and goes in as 0x20, 0x03; 600 is 0x0258 and goes in as
    // 0x58, 0x02. Left and top stay zero, so the label reads 800×600.
    emf[16] = static_cast<char>(800 & 0xFF);
    emf[17] = static_cast<char>(800 >> 8);
    emf[20] = static_cast<char>(600 & 0xFF);
    emf[21] = static_cast<char>(600 >> 8);
    std::string bytes =
        DocxBuilder::withBody("<w:p/>")
            .rel("rIdLink", relType("hyperlink"), "https://example.com/a?b", true)
            .rel("rIdEmf", relType("image"), "media/pic.emf")
            .rel("rIdWmf", relType("image"), "media/pic.WMF")
            .rel("rIdSvg", relType("image"), "media/pic.SVG")
            .rel("rIdEps", relType("image"), "media/pic.eps")
            .rel("rIdJunk", relType("image"), "media/junk.png")
            .rel("rIdMissing", relType("image"), "media/missing.png")
            .rel("rIdHuge", relType("image"), "media/huge.png")
            .part("word/media/huge.png", pngHeaderOnly(100000, 100000))
            .part("word/media/pic.emf", emf)
            .part("word/media/pic.WMF", std::string(40, '\0'))
            .part("word/media/pic.SVG", "<svg")
            .part("word/media/pic.eps", "%!PS-Adobe-3.0 EPSF-3.0")
            .part("word/media/junk.png", "not a picture")
            .bytes();
    auto start = std::chrono::steady_clock::now();
    Outcome o = parse(bytes);
    // Bounds the cost of the huge picture: 100000 x 100000 pixels at four bytes each would be 40
    // GB, so a loader that filled a buffer of the declared size before refusing it could not stay
    // within the budget.
    EXPECT_LT(std::chrono::steady_clock::now() - start, tessaro::test::timeBudget(2));
    ASSERT_NE(o.doc, nullptr) << o.error;
    const Document& d = *o.doc;
    EXPECT_EQ(d.Hyperlink, (std::map<std::string, std::string>{
                               {"rIdLink", "https://example.com/a?b"}}));
    // Seven image relationships; the external hyperlink is the eighth and is found in Hyperlink
    // alone. Junk, missing and oversized pictures keep their target here even though no picture
    // comes of them.
    EXPECT_EQ(d.RelTargets.size(), 7u);
    EXPECT_EQ(d.RelTargets.at("rIdMissing"), "media/missing.png");
    // The WMF part is 40 zero bytes, so its label must come from the name, whose extension is in
    // capitals here while that of the EMF is in small letters. Only the EMF label carries a size.
    EXPECT_EQ(d.UnsupportedMedia, (std::map<std::string, std::string>{{"rIdEmf", "EMF 800×600"},
                                                                      {"rIdEps", "EPS"},
                                                                      {"rIdSvg", "SVG"},
                                                                      {"rIdWmf", "WMF"}}));
    // Junk and a picture over the pixel limit (10^10 pixels) leave no entry anywhere.
    EXPECT_TRUE(d.Images.empty());
}

TEST(ParseWithPassword, SecondWalkReadsChartAndDiagramText) {
    // The prefixes are bound to made-up namespace names such as 'c' and 'd', and the text is still
    // expected, so reading these parts must not depend on the official namespace URIs.
    std::string bytes =
        DocxBuilder::withBody("<w:p/>")
            .rel("rIdChart", relType("chart"), "charts/chart1.xml")
            .rel("rIdData", relType("diagramData"), "diagrams/data1.xml")
            .rel("rIdHeader", relType("header"), "header1.xml")
            .part("word/charts/chart1.xml",
                  "<c:chartSpace xmlns:c='c'><c:t>Sales</c:t><c:v>12</c:v></c:chartSpace>")
            .part("word/diagrams/data1.xml",
                  "<d:dataModel xmlns:d='d'><d:pt><d:t>One</d:t></d:pt>"
                  "<d:pt type='sibTrans'><d:t>x</d:t></d:pt><d:pt><d:t>Two</d:t></d:pt>"
                  "</d:dataModel>")
            .part("word/header1.xml", "<w:hdr xmlns:w='w'/>")
            .bytes();
    Outcome o = parse(bytes);
    ASSERT_NE(o.doc, nullptr) << o.error;
    // The texts of c:t and c:v are joined with a space in document order.
    EXPECT_EQ(o.doc->Charts, (std::map<std::string, std::string>{{"rIdChart", "Sales 12"}}));
    // Points are joined with an arrow, and the one of type sibTrans is left out. Its text "x" is
    // there so that a reader which kept it would give "One → x → Two".
    EXPECT_EQ(o.doc->Diagrams, (std::map<std::string, std::string>{{"rIdData", "One → Two"}}));
    // The chart has loose text but no plot or series, so it gives its text without an entry of
    // structured data.
    EXPECT_TRUE(o.doc->ChartsData.empty());
}

// A 2 x 2 grey PNG.
std::string greyPng() {
    image::Picture grey;
    grey.Width = grey.Height = 2;
    // Four pixels of four bytes make 16. The tests look only at the size, and the width of 2 is
    // what tells this picture from the one-pixel one used further down.
    grey.Rgba.assign(16, 0x80);
    return image::encodePng(grey);
}

TEST(ParseWithPassword, PicturesDecodeByContentUnderTheLowerCaseMediaFolder) {
    const std::string png =
        greyPng();
    // Two ids share one part, and the part named .gif holds PNG data, so it decodes only if the
    // format is taken from the content. word/Media/b.png really exists, so the absence of rId3
    // from Images is due to the folder's capital letter and not to a missing part.
    std::string bytes = DocxBuilder::withBody("<w:p/>")
                            .rel("rId1", relType("image"), "media/a.PNG")
                            .rel("rId2", relType("image"), "media/a.PNG")
                            .rel("rId3", relType("image"), "Media/b.png")
                            .rel("rId4", relType("image"), "media/named.gif")
                            .part("word/media/a.PNG", png)
                            .part("word/Media/b.png", png)
                            .part("word/media/named.gif", png)
                            .bytes();
    Outcome o = parse(bytes);
    ASSERT_NE(o.doc, nullptr) << o.error;
    const auto& images = o.doc->Images;
    ASSERT_EQ(images.size(), 3u);  // rId3, under Media/ with a capital, is not looked at
    EXPECT_EQ(images.at("rId1")->Width, 2);
    EXPECT_EQ(images.at("rId1"), images.at("rId2"));  // one part is decoded once
    EXPECT_EQ(images.at("rId4")->Height, 2);
    // The target is still recorded, so an id absent from Images can be traced to the name it had.
    EXPECT_EQ(o.doc->RelTargets.at("rId3"), "Media/b.png");
}

// Producers built on System.IO.Packaging write targets from the package root.
TEST(ParseWithPassword, AbsoluteTargetsUnderWordNameTheSameParts) {
    const std::string png =
        greyPng();
    // Both pictures exist in the package, one in word/media and one in media at the root, so
    // rIdRoot can be absent from Images only because of where its part lies.
    std::string bytes =
        DocxBuilder::withBody("<w:p/><w:sectPr><w:footerReference w:type='default' r:id='rIdF'/>"
                              "</w:sectPr>")
            .rel("rIdF", relType("footer"), "/word/footer.xml")
            .rel("rIdPic", relType("image"), "/word/media/a.png")
            .rel("rIdRoot", relType("image"), "/media/b.png")
            .part("word/footer.xml",
                  "<w:ftr xmlns:w='http://schemas.openxmlformats.org/wordprocessingml/2006/main'>"
                  "<w:p><w:r><w:t>Page</w:t></w:r></w:p></w:ftr>")
            .part("word/media/a.png", png)
            .part("media/b.png", png)
            .bytes();
    Outcome o = parse(bytes);
    ASSERT_NE(o.doc, nullptr) << o.error;
    // The footer is reached only if the leading "/word/" of its target is resolved to the same
    // part as plain "footer.xml" would be.
    ASSERT_EQ(o.doc->FooterBlocks.size(), 1u);
    EXPECT_EQ(std::get<Paragraph>(*o.doc->FooterBlocks[0]).Runs.at(0).Text, "Page");
    EXPECT_TRUE(o.doc->Images.contains("rIdPic"));
    EXPECT_FALSE(o.doc->Images.contains("rIdRoot"));  // outside word/: not a picture of the body
    EXPECT_EQ(o.doc->RelTargets.at("rIdPic"), "/word/media/a.png");  // kept as written
}

// Pictures, links and charts of headers, footers, notes, comments and picture bullets are
// named through each part's own relationships; ids the main part also uses never find the
// main part's targets.
TEST(ParseWithPassword, StoryPartsUseTheirOwnRelationships) {
    // One pixel wide, against two for the main part's picture: the decoded width shows which
    // relationships part an id was resolved through.
    image::Picture one;
    one.Width = one.Height = 1;
    one.Rgba.assign(4, 0xFF);
    const std::string onePx = image::encodePng(one);
    const std::string w = "xmlns:w='http://schemas.openxmlformats.org/wordprocessingml/2006/main'"
                          " xmlns:r='http://schemas.openxmlformats.org/officeDocument/2006/"
                          "relationships' xmlns:v='urn:schemas-microsoft-com:vml'";
    // One paragraph that gives two runs, the link text and then the picture, using ids rId2 and
    // rId1. The main part defines the same two ids with other targets, so a lookup in the wrong
    // place gives a wrong answer and not merely a missing one.
    const std::string picture =
        "<w:p><w:hyperlink r:id='rId2'><w:r><w:t>site</w:t></w:r></w:hyperlink><w:r><w:pict>"
        "<v:shape style='width:1pt;height:1pt'><v:imagedata r:id='rId1'/></v:shape></w:pict>"
        "</w:r></w:p>";
    const std::string ownRels = relsPart(
        "<Relationship Id='rId1' Type='" + relType("image") + "' Target='media/own.png'/>"
        "<Relationship Id='rId2' Type='" + relType("hyperlink") +
        "' Target='https://own.example/' TargetMode='External'/>");
    // The header, the footnotes and the numbering get a relationships part of their own; the
    // footer deliberately gets none, to cover the fallback to the main part's.
    std::string bytes =
        DocxBuilder::withBody("<w:p><w:r><w:footnoteReference w:id='1'/></w:r></w:p>"
                              "<w:sectPr><w:headerReference w:type='default' r:id='rH'/>"
                              "<w:footerReference w:type='default' r:id='rF'/></w:sectPr>")
            .rel("rH", relType("header"), "header1.xml")
            .rel("rF", relType("footer"), "footer1.xml")
            .rel("rId1", relType("image"), "media/main.png")
            .rel("rId2", relType("hyperlink"), "https://main.example/", true)
            .part("word/header1.xml", "<w:hdr " + w + ">" + picture + "</w:hdr>")
            .part("word/_rels/header1.xml.rels", ownRels)
            .part("word/footer1.xml", "<w:ftr " + w + ">" + picture + "</w:ftr>")
            .part("word/footnotes.xml", "<w:footnotes " + w + "><w:footnote w:id='1'>" +
                                            picture + "</w:footnote></w:footnotes>")
            .part("word/_rels/footnotes.xml.rels", ownRels)
            .part("word/numbering.xml",
                  "<w:numbering " + w + "><w:numPicBullet w:numPicBulletId='0'><w:pict>"
                  "<v:shape><v:imagedata r:id='rId1'/></v:shape></w:pict></w:numPicBullet>"
                  "</w:numbering>")
            .part("word/_rels/numbering.xml.rels", ownRels)
            .part("word/media/own.png", onePx)
            .part("word/media/main.png", greyPng())
            .bytes();
    Outcome o = parse(bytes);
    ASSERT_NE(o.doc, nullptr) << o.error;
    const Document& d = *o.doc;
    // Returns the runs by value, so each Case owns its copy. An empty story makes at() throw, and
    // a first block that is no paragraph makes std::get throw; either one fails the test.
    auto runsOf = [](const Blocks& blocks) { return std::get<Paragraph>(*blocks.at(0)).Runs; };
    struct Case {
        const char* story;
        std::vector<model::Run> runs;
        const char* picture;
        int width;  // the picture's width in pixels: 1 for the part's own, 2 the main part's
        const char* link;
    } cases[] = {
        {"header", runsOf(d.HeaderBlocks), "word/header1.xml#rId1", 1, "https://own.example/"},
        {"footnote", runsOf(d.Footnotes.at("1")), "word/footnotes.xml#rId1", 1,
         "https://own.example/"},
        // A part without relationships of its own is read against the main part's.
        {"footer", runsOf(d.FooterBlocks), "rId1", 2, "https://main.example/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.story);
        // Leaves the whole test when it fails, which keeps the indexing of runs 0 and 1 below
        // within bounds.
        ASSERT_EQ(c.runs.size(), 2u);
        // LinkURL holds a key into Hyperlink and not the address itself, so the link is looked up
        // in two steps.
        EXPECT_EQ(d.Hyperlink.at(c.runs[0].extra().LinkURL), c.link);
        // The key of a picture from a part with its own relationships is the part's path, "#" and
        // the id, as in word/header1.xml#rId1. One found through the main part's relationships
        // keeps the bare id, which is how equal ids stay apart in a single map.
        EXPECT_EQ(c.runs[1].extra().ImageID, c.picture);
        ASSERT_TRUE(d.Images.contains(c.picture));
        EXPECT_EQ(d.Images.at(c.picture)->Width, c.width);
    }
    // Keyed by w:numPicBulletId, here 0. The value is a key into Images in the same form as for
    // runs, so numbering.xml must have its relationships read too.
    EXPECT_EQ(d.Numbering.PicBullets.at(0), "word/numbering.xml#rId1");
    EXPECT_EQ(d.Images.at("word/numbering.xml#rId1")->Width, 1);
}

// Word for the web saves the main part as word/document2.xml and names it only in the
// package relationships; its own relationships part sits beside it.
TEST(ParseWithPassword, MainPartFoundThroughThePackageRelationships) {
    auto officeDocument = [](const std::string& target) {
        return relsPart("<Relationship Id='rId1' Type='" + relType("officeDocument") +
                        "' Target='" + target + "'/>");
    };
    // The target is what the package relationships claim and the name is where the main part is
    // stored, so the two can disagree. word/document.xml is removed so that the usual name cannot
    // serve as a fallback, and the link's relationship is put beside document2.xml only.
    auto renamed = [&](const std::string& target, const std::string& name) {
        return DocxBuilder::withBody("")
            .remove("word/document.xml")
            .part("_rels/.rels", officeDocument(target))
            .part(name, DocxBuilder::documentXml("<w:p><w:hyperlink r:id='rIdL'><w:r><w:t>Hi"
                                                 "</w:t></w:r></w:hyperlink></w:p>"))
            .part("word/_rels/document2.xml.rels",
                  relsPart("<Relationship Id='rIdL' Type='" + relType("hyperlink") +
                           "' Target='https://example.com' TargetMode='External'/>"))
            .bytes();
    };
    // Package relationships are resolved from the root, so the forms with and without a leading
    // slash name the same part.
    for (const std::string target : {"/word/document2.xml", "word/document2.xml"}) {
        Outcome o = parse(renamed(target, "word/document2.xml"));
        ASSERT_NE(o.doc, nullptr) << target << ": " << o.error;
        EXPECT_EQ(o.doc->Body.size(), 1u) << target;
        // The id is defined only in word/_rels/document2.xml.rels, so finding it shows that the
        // relationships part is named after the main part actually used.
        EXPECT_EQ(o.doc->Hyperlink.at("rIdL"), "https://example.com") << target;
    }
    // Only a main part directly in word/ is taken: everything else is looked up there.
    for (const auto& [target, name] : std::vector<std::pair<std::string, std::string>>{
             {"/other/document.xml", "other/document.xml"},
             {"/word/sub/document.xml", "word/sub/document.xml"},
             {"/word/absent.xml", "word/document2.xml"}}) {
        // The message names the usual path and not the target that was tried. In the last case a
        // usable word/document2.xml is present but the relationship points elsewhere, so the
        // loader must not go looking for a likely main part.
        EXPECT_EQ(parse(renamed(target, name)).error, "not a docx: missing word/document.xml")
            << target;
    }
}

TEST(ParseWithPassword, InflationStopsAtThePartCap) {
    // The program's own cap on a part read as XML, on the main part: the parse fails.
    std::string bomb = test::zeroBombZip("word/document.xml", 200ull << 20);
    // Checks the fixture itself: 200 MiB of zeros must be small as an archive, so that the refusal
    // below comes from the decompressed size and not from the size of the file.
    EXPECT_LT(bomb.size(), 8u << 20);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(parse(bomb).error, "document.xml: part larger than 128 MiB decompressed");
    // Inflating to the cap touches 128 MiB once; a loaded machine needs a few seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - start, tessaro::test::timeBudget(60));

    // Side parts over a (small) cap are dropped and the parse goes on.
    const std::string main = DocxBuilder::documentXml("");
    const std::string rels = relsPart(
        "<Relationship Id='r1' Type='t/image' Target='media/a.png'/>");
    // Run with 4 MiB for a part and 8 MiB for the package. In the package case each part stays
    // under 4 MiB when it is a side part of 3 MiB or the main part of slightly more than 3.
    // Settings and theme use 6 MiB together, so the total passes 8 while the main part is read,
    // and the error bears its name.
    struct Case {
        const char* what;
        std::string bytes;
        std::string wantError;  // empty: the parse succeeds
    } cases[] = {
        {"settings", test::zeroBombZip("word/settings.xml", 8 << 20, {{"word/document.xml", main}}),
         ""},
        {"picture", test::zeroBombZip("word/media/a.png", 8 << 20,
                                      {{"word/document.xml", main},
                                       {"word/_rels/document.xml.rels", rels}}),
         ""},
        {"styles", test::zeroBombZip("word/styles.xml", 8 << 20, {{"word/document.xml", main}}),
         "styles.xml: part larger than 4 MiB decompressed"},
        // Every decompressed byte counts, those of dropped parts too.
        {"package", test::zeroBombZip("word/settings.xml", 3 << 20,
                                      {{"word/theme/theme1.xml", std::string(3 << 20, ' ')},
                                       {"word/document.xml", main + std::string(3 << 20, ' ')}}),
         "document.xml: package holds more than 8 MiB of decompressed data"},
    };
    // Calls parsePackage directly because it accepts the limits; through parse() the normal cap of
    // 128 MiB would apply and each case would have to inflate far more data.
    for (const auto& c : cases) {
        MemorySource src(c.bytes.data(), c.bytes.size());
        std::string error;
        try {
            auto doc = parsePackage(src, static_cast<std::int64_t>(c.bytes.size()), "",
                                    zip::ReadLimits{4 << 20, 8 << 20});
            // Matters for the picture case, where the relationship exists but its part is over the
            // cap. The other cases define no picture.
            EXPECT_TRUE(doc->Images.empty()) << c.what;
        } catch (const Error& e) {
            error = e.what();
        }
        EXPECT_EQ(error, c.wantError) << c.what;
    }
}

// A main story with as many page breaks as the layout may make pages needs one page more
// than it may: it is refused while it is read, with the layout's message, rather than held
// and laid out up to the limit. Breaks that make no page of the body are not counted.
TEST(ParseWithPassword, PageBreaksPastThePageLimitAreRefusedWhileReading) {
    const auto repeat = [](const std::string& xml, int n) {
        std::string out;
        out.reserve(xml.size() * static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) out += xml;
        return out;
    };
    const int limit = limits::kMaxPages;
    const std::string pageBreak = "<w:br w:type='page'/>";
    // A body with n breaks needs n + 1 pages, so limit - 1 breaks fill exactly the allowed number
    // and limit breaks are one too many.
    const auto oneRun = [&](int breaks) {
        return "<w:p><w:r>" + repeat(pageBreak, breaks) + "</w:r></w:p>";
    };
    const std::string tooMany = "document.xml: " + limits::tooManyPagesMessage();
    // Spells the number out so that a change of kMaxPages is noticed here. The cases below are
    // computed from the constant and would follow it silently.
    EXPECT_EQ(tooMany, "document.xml: too many pages (more than 50000)");
    const std::string half = oneRun(limit / 2);
    // With a limit of 50000, half is 25000 breaks. The spread-out case adds 100 in the table and
    // 24900 in paragraphs, which makes 50000 and is refused. The section case adds 12501 + 12500
    // sections, of which the first does not count, so it reaches 50000 as well. The 25001
    // continuous sections add nothing, and that case passes with 25000.
    struct Case {
        const char* what;
        DocxBuilder package;
        std::string wantError;  // empty: the parse succeeds
        // Equal to the number of breaks in the header case, because each break becomes a run of
        // its own even when all stand in one w:r. It shows that the header was read in full and
        // not cut short.
        std::size_t headerRuns = 0;  // runs of the first section's header, when it has one
    } cases[] = {
        {"a page break for every page but the first", DocxBuilder::withBody(oneRun(limit - 1)), ""},
        {"one break more, in one run", DocxBuilder::withBody(oneRun(limit)), tooMany},
        {"the breaks in runs of many paragraphs and a table cell",
         DocxBuilder::withBody(half + "<w:tbl><w:tr><w:tc><w:p><w:r>" + repeat(pageBreak, 100) +
                               "</w:r></w:p></w:tc></w:tr></w:tbl>" +
                               repeat("<w:p><w:r>" + pageBreak + "</w:r></w:p>", limit / 2 - 100)),
         tooMany},
        // The first section starts the first page: only those after it break a page.
        {"sections that start a page with page breaks",
         DocxBuilder::withBody(half +
                               repeat("<w:p><w:pPr><w:sectPr/></w:pPr></w:p>", limit / 4 + 1) +
                               repeat("<w:p><w:pPr><w:sectPr><w:type w:val='oddPage'/></w:sectPr>"
                                      "</w:pPr></w:p>", limit / 4)),
         tooMany},
        {"continuous sections start no page",
         DocxBuilder::withBody(half + repeat("<w:p><w:pPr><w:sectPr><w:type w:val='continuous'/>"
                                             "</w:sectPr></w:pPr></w:p>", limit / 2 + 1)),
         ""},
        {"page breaks of a header",
         DocxBuilder::withBody("<w:p/><w:sectPr><w:headerReference w:type='default' r:id='rH'/>"
                               "</w:sectPr>")
             .rel("rH", relType("header"), "header1.xml")
             .part("word/header1.xml",
                   std::string("<w:hdr ") + DocxBuilder::kNamespaces + ">" + oneRun(limit) +
                       "</w:hdr>"),
         "", limit},
    };
    for (const Case& c : cases) {
        const Outcome out = parse(c.package.bytes());
        EXPECT_EQ(out.error, c.wantError) << c.what;
        // A parse that failed unexpectedly has already been reported by the error comparison;
        // going on would dereference a null document.
        if (c.headerRuns == 0 || !out.doc) continue;
        const Blocks& header = out.doc->Sections.at(0).HeaderBlocks;
        ASSERT_EQ(header.size(), 1u) << c.what;
        EXPECT_EQ(std::get<Paragraph>(*header[0]).Runs.size(), c.headerRuns) << c.what;
    }
}

TEST(OpenWithPassword, ReadsAFileAndReportsOneThatCannotBeOpened) {
    std::string path = ::testing::TempDir() + "package_test.docx";
    DocxBuilder::withBody("<w:p/>").save(path);
    EXPECT_EQ(OpenWithPassword(path, "")->Sections.size(), 1u);
    // Removing the file cleans up and also sets up the second half, where the same path no longer
    // exists.
    std::remove(path.c_str());
    try {
        OpenWithPassword(path, "");
        // Reached only when nothing was thrown. It records a failure without throwing, so the
        // handler below cannot hide it.
        ADD_FAILURE() << "opened a missing file";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("open: ", 0), 0u) << e.what();
    }
}

// Content nested past the XML depth limit inside a drawing costs that drawing, and inside an
// equation that equation's deep structure: the document converts, with the text around them,
// and each cut is one drop.
TEST(ParseWithPassword, DeepContentCostsItsDrawingOrEquation) {
    const auto repeat = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    const auto para = [](const std::string& text) {
        return "<w:p><w:r><w:t>" + text + "</w:t></w:r></w:p>";
    };
    // The graphic is inserted as raw markup and must be well-formed by itself. The drawing comes
    // back as a run, so the caller has to put it inside a paragraph.
    const auto drawing = [](const std::string& uri, const std::string& graphic) {
        return "<w:r><w:drawing><wp:inline><wp:extent cx=\"914400\" cy=\"914400\"/>"
               "<wp:docPr id=\"1\" name=\"d\"/><a:graphic><a:graphicData uri=\"" + uri + "\">" +
               graphic + "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r>";
    };
    const std::string shapeUri =
        "http://schemas.microsoft.com/office/word/2010/wordprocessingShape";
    // Built from the inside out: each round wraps the markup so far in a text box within a new
    // paragraph. One round adds nine levels, from w:p down to w:txbxContent, so 40 rounds nest 360
    // deep and pass the limit of 256 although each box alone is ordinary content.
    std::string boxes = para("innermost");
    for (int i = 0; i < 40; ++i)
        boxes = "<w:p><w:r><w:t>box</w:t></w:r>" +
                drawing(shapeUri, "<wps:wsp><wps:spPr><a:prstGeom prst=\"rect\"/></wps:spPr>"
                                  "<wps:txbx><w:txbxContent>" + boxes +
                                  "</w:txbxContent></wps:txbx><wps:bodyPr/></wps:wsp>") +
                "</w:p>";
    const std::string shape =
        "<wps:wsp><wps:spPr><a:prstGeom prst=\"rect\"/></wps:spPr><wps:bodyPr/></wps:wsp>";
    const std::string groups =
        "<w:p>" +
        drawing("http://schemas.microsoft.com/office/word/2010/wordprocessingGroup",
                "<wpg:wgp>" + repeat("<wpg:grpSp>", 3000) + shape +
                    repeat("</wpg:grpSp>", 3000) + "</wpg:wgp>") +
        "</w:p>";
    const std::string vml = "<w:p><w:r><w:pict>" + repeat("<v:group>", 300) +
                            "<v:rect/>" + repeat("</v:group>", 300) + "</w:pict></w:r></w:p>";
    // Each fraction sits in the numerator of the one before and adds two levels, m:f and m:num, so
    // 300 of them nest 600 deep. The denominators are closed on the way out, which leaves text at
    // many depths as well as at the bottom.
    const std::string fraction =
        "<w:p><m:oMathPara><m:oMath>" + repeat("<m:f><m:num>", 300) + "<m:r><m:t>x</m:t></m:r>" +
        repeat("</m:num><m:den><m:r><m:t>y</m:t></m:r></m:den></m:f>", 300) +
        "</m:oMath></m:oMathPara></w:p>";
    struct Case {
        const char* what;
        std::string body;
        const char* drop;
    } cases[] = {
        {"40 text boxes, each in the one before", boxes,
         "dropped drawing in word/document.xml: nested deeper than 256 levels"},
        {"3,000 nested groups", groups,
         "dropped drawing in word/document.xml: nested deeper than 256 levels"},
        {"300 nested VML groups", vml,
         "dropped drawing in word/document.xml: nested deeper than 256 levels"},
        {"300 nested fractions", fraction,
         "dropped equation structure in word/document.xml: nested deeper than 256 levels, "
         "kept as its text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes =
            DocxBuilder::withBody(para("before") + c.body + para("after")).bytes();
        MemorySource src(bytes.data(), bytes.size());
        correctionNotes notes;
        // Declared outside because ASSERT_NO_THROW runs its statement in a block of its own; a
        // document declared there would be gone before the checks below.
        std::unique_ptr<Document> doc;
        ASSERT_NO_THROW(doc = ParseWithPassword(src, static_cast<std::int64_t>(bytes.size()), "",
                                                &notes));
        // Gathers only paragraphs directly in the body and puts a space after each run, which is
        // why the expected ends are "before " and "after " with the space.
        std::string text;
        for (const auto& block : doc->Body)
            if (const auto* p = std::get_if<Paragraph>(&*block))
                for (const model::Run& r : p->Runs) text += r.Text + " ";
        // Only the two ends are compared, since what lies between differs by case: the boxes leave
        // the text of a surrounding paragraph, and the equation is kept as its text.
        EXPECT_EQ(text.rfind("before ", 0), 0u) << text;
        EXPECT_TRUE(text.ends_with("after ")) << text;
        // Exactly one note per case, however many levels lie below the cut: 40 nested drawings or
        // 300 nested fractions must not give a line each.
        EXPECT_EQ(notes.dropCount(), 1);
        EXPECT_EQ(notes.dropLines(), std::vector<std::string>{c.drop});
    }
}

}  // namespace
}  // namespace tessaro::docx
