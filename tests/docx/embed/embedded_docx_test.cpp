#include "docx/embed/embedded_docx.h"

#include <chrono>

#include <gtest/gtest.h>

#include "docx/embed/embed_fixture.h"
#include "docx/loader.h"
#include "docx/reader_fixture.h"
#include "platform/base/limits.h"
#include "support/time_budget.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

using embedtest::embedding;
using embedtest::objectPara;
using readertest::para;
using readertest::parseDocx;

std::string docxBytes(const std::string& body) { return test::DocxBuilder::withBody(body).bytes(); }

// The text of the body run that shows the object, as the run decoder writes it.
std::string objectText(const Document& doc) {
    for (const auto& b : doc.Body)
        if (const auto* p = std::get_if<Paragraph>(b.get()))
            for (const model::Run& r : p->Runs)
                if (!r.Text.empty()) return r.Text;
    return "";
}

// An embedded document whose body is `body`, with the HTML table of cells "x" and "y" as the
// imported chunk "rT".
std::string withTable(const std::string& body) {
    return test::DocxBuilder::withBody(body)
        .part("word/t.htm", "<html><table><tr><td>x</td><td>y</td></tr></table></html>")
        .rel("rT", test::relType("aFChunk"), "t.htm")
        .bytes();
}

TEST(EmbeddedDocx, ShowsAsTheTextOfItsBlocks) {
    const std::string table = R"(<w:altChunk r:id="rT"/>)";
    struct Case {
        std::string what, inner, want;
    } cases[] = {
        {"two paragraphs", docxBytes(para("A") + para("B")), "A\nB"},
        {"a paragraph and a table", withTable(para("A") + table), "A\nx\ty"},
        {"a table first", withTable(table), "x\ty"},
        {"two sections",
         docxBytes(para("A") + R"(<w:p><w:pPr><w:sectPr/></w:pPr></w:p>)" + para("B")),
         "A\n\nB"},
    };
    for (const auto& c : cases) {
        auto doc = parseDocx(embedding(objectPara("rE"), "rE", "d.docx", c.inner));
        EXPECT_EQ(objectText(*doc), c.want) << c.what;
        EXPECT_EQ(doc->EmbeddedDocs.count("rE"), 1u) << c.what;
    }
}

// What does not parse leaves no entry, and the object shows its placeholder; so does an
// embedded document without text.
TEST(EmbeddedDocx, ObjectsThatShowNoDocument) {
    // A compound file, as an encrypted package is: it never opens without its password.
    const std::string compound = std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + "rest";
    struct Case {
        std::string what, name, bytes;
        bool entry;
    } cases[] = {
        {"not a package", "d.docx", "plain bytes", false},
        {"encrypted", "d.docx", compound, false},
        {"no main part", "d.docx", test::DocxBuilder::withBody("").remove("word/document.xml").bytes(),
         false},
        {"no text", "d.docx", docxBytes("<w:p/>"), true},
        {"another extension", "d.bin", docxBytes(para("x")), false},
    };
    for (const auto& c : cases) {
        auto doc = parseDocx(embedding(objectPara("rE"), "rE", c.name, c.bytes));
        EXPECT_EQ(doc->EmbeddedDocs.count("rE"), c.entry ? 1u : 0u) << c.what;
        EXPECT_EQ(objectText(*doc), "[Embedded Word document]") << c.what;
    }
}

// Level n holds "level n" and an object showing level n + 1. Three levels below the converted
// package are parsed; the fourth shows as an object that did not parse.
TEST(EmbeddedDocx, NestingIsCappedAndFast) {
    std::string bytes = docxBytes(para("level 10"));
    for (int level = 9; level >= 1; --level)
        bytes = embedding(para("level " + std::to_string(level)) + objectPara("rE"), "rE",
                          "d.docx", bytes)
                    .bytes();
    auto start = std::chrono::steady_clock::now();
    auto doc = parseDocx(embedding(objectPara("rE"), "rE", "d.docx", bytes));
    EXPECT_LT(std::chrono::steady_clock::now() - start, tessaro::test::timeBudget(2));
    EXPECT_EQ(objectText(*doc), "level 1\nlevel 2\nlevel 3\n[Embedded Word document]");
}

// One embedded document named by a thousand relationships, and by a thousand entry names, is
// parsed once per content: every object shows it, quickly.
TEST(EmbeddedDocx, ManyReferencesParseOnce) {
    // Each level embeds the next under many relationships and many entry names.
    std::string inner = docxBytes(para("leaf"));
    for (int level = 0; level < 2; ++level) {
        std::string body;
        auto b = test::DocxBuilder::withBody("");
        for (int i = 0; i < 30; ++i) {
            std::string rid = "rE" + std::to_string(i);
            body += objectPara(rid);
            b.part("word/embeddings/d" + std::to_string(i) + ".docx", inner)
                .rel(rid, test::relType("package"), "embeddings/d" + std::to_string(i) + ".docx");
        }
        b.part("word/document.xml", test::DocxBuilder::documentXml(body));
        inner = b.bytes();
    }
    auto outer = test::DocxBuilder::withBody("").part("word/embeddings/d.docx", inner);
    std::string body;
    for (int i = 0; i < 1000; ++i) {
        std::string rid = "rE" + std::to_string(i);
        body += objectPara(rid);
        outer.rel(rid, test::relType("package"), "embeddings/d.docx");
    }
    outer.part("word/document.xml", test::DocxBuilder::documentXml(body));

    auto start = std::chrono::steady_clock::now();
    auto doc = parseDocx(outer);
    EXPECT_LT(std::chrono::steady_clock::now() - start, tessaro::test::timeBudget(5));
    ASSERT_EQ(doc->EmbeddedDocs.size(), 1000u);
    EXPECT_EQ(doc->EmbeddedDocs.at("rE0"), doc->EmbeddedDocs.at("rE999"));  // shared blocks
    // Each object shows 30 x 30 "leaf" lines.
    std::string want;
    for (int i = 0; i < 30 * 30; ++i) want += (i ? "\n" : "") + std::string("leaf");
    ASSERT_EQ(doc->Body.size(), 1000u);
    for (const auto& b : doc->Body) {
        const auto& p = std::get<Paragraph>(*b);
        ASSERT_EQ(p.Runs.size(), 1u);
        ASSERT_EQ(p.Runs[0].Text, want);
    }
}

// The texts that objects show count against the conversion's budget of embedded content:
// past it, objects show their placeholder.
TEST(EmbeddedDocx, ShownTextIsCapped) {
    const std::string big(1 << 20, 'x');
    std::string body;
    for (int i = 0; i < 20; ++i) body += objectPara("rE");
    auto doc = parseDocx(embedding(body, "rE", "d.docx", docxBytes(para(big))));
    int shown = 0;
    for (const auto& b : doc->Body) {
        const std::string& text = std::get<Paragraph>(*b).Runs.at(0).Text;
        if (text == big) ++shown;
        else EXPECT_EQ(text, "[Embedded Word document]");
    }
    EXPECT_EQ(shown, static_cast<int>(limits::kMaxEmbeddedContentBytes >> 20) - 1);
}

// The inflated bytes of embedded packages count against the conversion's budget: two inner
// packages of 3 MiB each fit a budget of 8 MiB, three do not.
TEST(EmbeddedDocx, InflatedBytesCountAgainstTheConversionBudget) {
    auto build = [&](int embeds) {
        std::string body;
        auto b = test::DocxBuilder::withBody("");
        for (int i = 0; i < embeds; ++i) {
            std::string rid = "rE" + std::to_string(i);
            body += objectPara(rid);
            // Distinct bytes, so that each is parsed.
            std::string inner = docxBytes(para("x" + std::to_string(i)) + std::string(3 << 20, ' '));
            b.part("word/embeddings/d" + std::to_string(i) + ".docx", inner)
                .rel(rid, test::relType("package"), "embeddings/d" + std::to_string(i) + ".docx");
        }
        b.part("word/document.xml", test::DocxBuilder::documentXml(body));
        return b.bytes();
    };
    for (int embeds : {2, 3}) {
        std::string bytes = build(embeds);
        MemorySource src(bytes.data(), bytes.size());
        std::string error;
        try {
            auto doc = parsePackage(src, static_cast<std::int64_t>(bytes.size()), "",
                                    zip::ReadLimits{4 << 20, 8 << 20});
            EXPECT_EQ(doc->EmbeddedDocs.size(), 2u);
        } catch (const Error& e) {
            error = e.what();
        }
        if (embeds == 2)
            EXPECT_EQ(error, "");
        else
            EXPECT_NE(error.find("package holds more than 8 MiB of decompressed data"),
                      std::string::npos)
                << error;
    }
}

}  // namespace
}  // namespace tessaro::docx
