// Content that cannot be read or drawn (a picture, a chart part, an imported block, a side
// part) is left out while the rest converts; every such drop has its own log line naming what
// was dropped and why, and the conversion's result counts them, so a caller can tell a
// degraded conversion from a clean one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <latch>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "convert/convert.h"
#include "platform/base/source.h"
#include "platform/image/image.h"
#include "support/docx_builder.h"
#include "support/pdf_reader.h"

namespace tessaro {
namespace {

const std::string kRest = "<w:p><w:r><w:t xml:space=\"preserve\">The rest converts</w:t></w:r></w:p>";

// An inline picture of 72 x 72 pt showing relationship rIdPic.
const std::string kPicture =
    "<w:p><w:r><w:drawing><wp:inline><wp:extent cx=\"914400\" cy=\"914400\"/>"
    "<wp:docPr id=\"1\" name=\"Picture 1\"/><a:graphic><a:graphicData><pic:pic><pic:blipFill>"
    "<a:blip r:embed=\"rIdPic\"/></pic:blipFill><pic:spPr/></pic:pic></a:graphicData>"
    "</a:graphic></wp:inline></w:drawing></w:r></w:p>";

// An inline chart of 144 x 72 pt showing relationship rIdChart.
const std::string kChart =
    "<w:p><w:r><w:drawing><wp:inline><wp:extent cx=\"1828800\" cy=\"914400\"/>"
    "<wp:docPr id=\"2\" name=\"Chart 1\"/><a:graphic><a:graphicData>"
    "<c:chart xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
    "r:id=\"rIdChart\"/></a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>";

// A page reference to the bookmark of kBookmark, further on: the document is laid out once
// more to learn its page, and what that pass drops must not count twice.
const std::string kPageRef =
    "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\">"
    " PAGEREF later </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>"
    "<w:r><w:t>1</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>";
const std::string kBookmark =
    "<w:p><w:bookmarkStart w:id=\"0\" w:name=\"later\"/><w:r><w:t>Later</w:t></w:r>"
    "<w:bookmarkEnd w:id=\"0\"/></w:p>";

const std::string kChunk = "<w:altChunk r:id=\"rIdChunk\"/>";

// A GIF of 8 x 8 pixels whose frame is read (so the package reader keeps the picture) but
// which has no colour table, so decoding it for drawing fails.
const std::string kUndecodableGif =
    std::string("GIF89a\x08\x00\x08\x00\x00\x00\x00"
                ",\x00\x00\x00\x00\x08\x00\x08\x00\x00"
                "\x02\x02\x44\x01\x00;",
                29);

// The package bytes with the stored data of entry `name` overwritten, so reading that entry
// fails its checksum (or its inflation) while every other entry reads.
std::string damageEntry(std::string zip, const std::string& name) {
    const auto u16 = [&](std::size_t at) {
        return std::size_t(std::uint8_t(zip[at])) | std::size_t(std::uint8_t(zip[at + 1])) << 8;
    };
    const std::string signature("PK\x03\x04", 4);
    for (std::size_t at = zip.find(signature); at != std::string::npos;
         at = zip.find(signature, at + 1)) {
        const std::size_t nameLen = u16(at + 26);
        if (zip.compare(at + 30, nameLen, name) != 0) continue;
        const std::size_t data = at + 30 + nameLen + u16(at + 28);
        const std::size_t size = u16(at + 18) | u16(at + 20) << 16;
        for (std::size_t i = 0; i < size; ++i) zip[data + i] = static_cast<char>(zip[data + i] ^ 0x5A);
        return zip;
    }
    ADD_FAILURE() << "no entry " << name;
    return zip;
}

struct converted {
    convert::Conversion result;
    std::vector<std::string> log;
    std::string text;
};

converted convertBytes(const std::string& bytes) {
    MemorySource source(bytes.data(), bytes.size());
    converted c;
    render::Options options;
    options.Logger = [&](const std::string& line) { c.log.push_back(line); };
    std::ostringstream out;
    c.result = convert::ConvertReader(source, static_cast<std::int64_t>(bytes.size()), out, options);
    test::PdfReader pdf(out.str());
    for (int page = 1; page <= pdf.pageCount(); ++page) c.text += pdf.text(page);
    return c;
}

std::string joined(const std::vector<std::string>& log) {
    std::string all;
    for (const auto& line : log) all += line + "\n";
    return all;
}

// How many log lines start with `prefix`.
long linesStartingWith(const std::vector<std::string>& log, const std::string& prefix) {
    return std::count_if(log.begin(), log.end(),
                         [&](const std::string& line) { return line.starts_with(prefix); });
}

TEST(DroppedContent, EachKindIsNamedInTheLogAndCounted) {
    struct dropCase {
        const char* name;
        std::string bytes;
        std::string line;  // the start of the one line naming the drop
    };
    const std::vector<dropCase> cases = {
        {"picture that does not decode",
         test::DocxBuilder::withBody(kPicture + kRest)
             .rel("rIdPic", test::relType("image"), "media/image1.gif")
             .part("word/media/image1.gif", kUndecodableGif)
             .bytes(),
         "picture not drawn: "},
        {"picture that does not decode, in a document laid out twice for a page reference",
         test::DocxBuilder::withBody(kPageRef + kPicture + kRest + kBookmark)
             .rel("rIdPic", test::relType("image"), "media/image1.gif")
             .part("word/media/image1.gif", kUndecodableGif)
             .bytes(),
         "picture not drawn: "},
        {"picture of no known format",
         test::DocxBuilder::withBody(kPicture + kRest)
             .rel("rIdPic", test::relType("image"), "media/image1.png")
             .part("word/media/image1.png", "not a picture at all")
             .bytes(),
         "parse docx: dropped picture word/media/image1.png: "},
        {"chart part that is not XML",
         test::DocxBuilder::withBody(kChart + kRest)
             .rel("rIdChart", test::relType("chart"), "charts/chart1.xml")
             .part("word/charts/chart1.xml", "<c:chartSpace <c:chart>")
             .bytes(),
         "parse docx: dropped chart word/charts/chart1.xml: "},
        {"imported block whose part does not read",
         damageEntry(test::DocxBuilder::withBody(kChunk + kRest)
                         .rel("rIdChunk", test::relType("aFChunk"), "chunk.txt")
                         .part("word/chunk.txt", "An imported paragraph of plain text")
                         .bytes(),
                     "word/chunk.txt"),
         "parse docx: dropped imported chunk word/chunk.txt: "},
        {"imported block that is a compound file, not a document",
         test::DocxBuilder::withBody(kChunk + kRest)
             .rel("rIdChunk", test::relType("aFChunk"), "chunk.bin")
             .part("word/chunk.bin", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) +
                                         std::string(1024, '\0'))
             .bytes(),
         "parse docx: dropped imported chunk word/chunk.bin: "},
        {"imported block of binary content of no kind a chunk can be",
         test::DocxBuilder::withBody(kChunk + kRest)
             .rel("rIdChunk", test::relType("aFChunk"), "chunk.bin")
             .part("word/chunk.bin", kUndecodableGif)
             .bytes(),
         "parse docx: dropped imported chunk word/chunk.bin: binary content of an unknown kind"},
        {"side part cut short",
         test::DocxBuilder::withBody(kRest)
             .part("word/theme/theme1.xml",
                   "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
                   "<a:themeElements><a:clrScheme name=\"x\">")
             .bytes(),
         "parse docx: dropped word/theme/theme1.xml: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const converted got = convertBytes(c.bytes);
        EXPECT_NE(got.text.find("The rest converts"), std::string::npos) << got.text;
        EXPECT_EQ(got.result.Drops, 1u);
        EXPECT_EQ(linesStartingWith(got.log, c.line), 1) << joined(got.log);
        EXPECT_EQ(std::count(got.log.begin(), got.log.end(), "converted with 1 drop"), 1)
            << joined(got.log);
    }
}

TEST(DroppedContent, ABrokenPictureChartAndBlockAreThreeDrops) {
    const std::string bytes = damageEntry(
        test::DocxBuilder::withBody(kPicture + kChart + kChunk + kRest)
            .rel("rIdPic", test::relType("image"), "media/image1.gif")
            .part("word/media/image1.gif", kUndecodableGif)
            .rel("rIdChart", test::relType("chart"), "charts/chart1.xml")
            .part("word/charts/chart1.xml", "<c:chartSpace <c:chart>")
            .rel("rIdChunk", test::relType("aFChunk"), "chunk.txt")
            .part("word/chunk.txt", "An imported paragraph of plain text")
            .bytes(),
        "word/chunk.txt");
    const converted got = convertBytes(bytes);
    EXPECT_NE(got.text.find("The rest converts"), std::string::npos) << got.text;
    EXPECT_EQ(got.result.Drops, 3u);
    for (const char* line : {"picture not drawn: ", "parse docx: dropped chart word/charts/chart1.xml: ",
                             "parse docx: dropped imported chunk word/chunk.txt: "})
        EXPECT_EQ(linesStartingWith(got.log, line), 1) << line << "\n" << joined(got.log);
    EXPECT_EQ(std::count(got.log.begin(), got.log.end(), "converted with 3 drops"), 1)
        << joined(got.log);
}

// A clean conversion, even of a picture kept with an HD Photo beside it (the source of its
// artistic effects, never drawn, in a format this program does not read).
TEST(DroppedContent, ACleanConversionReportsNone) {
    image::Picture blue;
    blue.Width = blue.Height = 4;
    for (int i = 0; i < 16; ++i) blue.Rgba.insert(blue.Rgba.end(), {0, 0, 255, 255});
    const converted got = convertBytes(
        test::DocxBuilder::withBody(kPicture + kRest)
            .rel("rIdPic", test::relType("image"), "media/blue.png")
            .part("word/media/blue.png", image::encodePng(blue))
            .rel("rIdHd", "http://schemas.microsoft.com/office/2007/relationships/hdphoto",
                 "media/hdphoto1.wdp")
            .part("word/media/hdphoto1.wdp", "II\xbc\x01 not read here")
            .bytes());
    EXPECT_EQ(got.result.Drops, 0u);
    for (const auto& line : got.log) {
        EXPECT_EQ(line.find("dropped"), std::string::npos) << line;
        EXPECT_EQ(line.find("not drawn"), std::string::npos) << line;
        EXPECT_EQ(line.find("converted with"), std::string::npos) << line;
    }
}

// Each conversion keeps its own lines and count of what the reader corrected and dropped,
// those of a document embedded in it included: two documents converted at once on two
// threads, again and again, each report exactly their own.
TEST(DroppedContent, ConversionsOnTwoThreadsEachReportTheirOwn) {
    struct reportCase {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;  // the start of each reader line, in order
        std::size_t drops;
    };
    const std::string hugeRun =
        "<w:p><w:r><w:rPr><w:sz w:val=\"2000000000\"/></w:rPr><w:t>A</w:t></w:r></w:p>";
    const std::string embedded =
        test::DocxBuilder::withBody(kRest + R"(<w:sectPr><w:pgSz w:w="-12240" w:h="15840"/>)"
                                            R"(</w:sectPr>)")
            .rel("rIdPic", test::relType("image"), "media/image1.png")
            .part("word/media/image1.png", "not a picture at all")
            .bytes();
    const std::vector<reportCase> cases = {
        {"a corrected font size, a side part cut short and a broken chart",
         test::DocxBuilder::withBody(hugeRun + kChart + kRest)
             .part("word/theme/theme1.xml",
                   "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">")
             .rel("rIdChart", test::relType("chart"), "charts/chart1.xml")
             .part("word/charts/chart1.xml", "<c:chartSpace <c:chart>")
             .bytes(),
         {"parse docx: font size above 1638 pt taken as that size",
          "parse docx: dropped word/theme/theme1.xml: ",
          "parse docx: dropped chart word/charts/chart1.xml: "},
         2},
        {"an embedded document with a corrected page side and a broken picture",
         test::DocxBuilder::withBody(R"(<w:p><w:r><w:object><o:OLEObject Type="Embed" )"
                                     R"(r:id="rIdDoc"/></w:object></w:r></w:p>)" +
                                     kRest)
             .rel("rIdDoc", test::relType("package"), "embeddings/inner.docx")
             .part("word/embeddings/inner.docx", embedded)
             .bytes(),
         {"parse docx: negative page side ignored",
          "parse docx: dropped picture word/media/image1.png: "},
         1},
    };
    struct report {
        std::size_t drops = 0;
        std::vector<std::string> lines;  // the reader's
    };
    const auto convertOnce = [](const std::string& bytes) {
        MemorySource source(bytes.data(), bytes.size());
        report r;
        render::Options options;
        options.Logger = [&](const std::string& line) {
            if (line.starts_with("parse docx:")) r.lines.push_back(line);
        };
        std::ostringstream out;
        r.drops = convert::ConvertReader(source, static_cast<std::int64_t>(bytes.size()), out,
                                         options)
                      .Drops;
        return r;
    };
    constexpr int kRounds = 8;
    std::vector<std::vector<report>> got(cases.size(), std::vector<report>(kRounds));
    std::latch start(static_cast<std::ptrdiff_t>(cases.size()));
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < cases.size(); ++i)
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            for (report& r : got[i]) r = convertOnce(cases[i].bytes);
        });
    for (std::thread& t : threads) t.join();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        for (const report& r : got[i]) {
            EXPECT_EQ(r.drops, cases[i].drops);
            ASSERT_EQ(r.lines.size(), cases[i].lines.size()) << joined(r.lines);
            for (std::size_t k = 0; k < r.lines.size(); ++k)
                EXPECT_TRUE(r.lines[k].starts_with(cases[i].lines[k])) << joined(r.lines);
        }
    }
}

}  // namespace
}  // namespace tessaro
