// Formulas in table cells, indexes, tables of authorities and bibliographies in rendered
// packages, read back from the PDF.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/package_fixture.h"
#include "support/pdf_reader.h"

namespace tessaro::render {
namespace {

using namespace fixture;

std::string run(const std::string& text) {
    return R"(<w:r><w:t xml:space="preserve">)" + text + "</w:t></w:r>";
}

// A complex field with the instruction `instr` and the stored result `cached`.
std::string field(const std::string& instr, const std::string& cached) {
    return R"(<w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText xml:space="preserve"> )" +
           instr + R"( </w:instrText></w:r><w:r><w:fldChar w:fldCharType="separate"/></w:r>)" +
           run(cached) + R"(<w:r><w:fldChar w:fldCharType="end"/></w:r>)";
}

std::string para(const std::string& content) { return "<w:p>" + content + "</w:p>"; }

std::string cell(const std::string& content) { return "<w:tc>" + para(content) + "</w:tc>"; }

std::string table(const std::string& rows) {
    return R"(<w:tbl><w:tblGrid><w:gridCol w:w="2000"/><w:gridCol w:w="2000"/></w:tblGrid>)" +
           rows + "</w:tbl>";
}

std::string text(const std::string& body) {
    const test::PdfReader pdf(renderPackage(test::DocxBuilder::withBody(body)));
    std::string all;
    for (int p = 1; p <= pdf.pageCount(); ++p) all += pdf.text(p);
    return all;
}

TEST(GeneratedFieldsInPdf, FormulasComputeOverTheirTable) {
    const std::string body =
        table("<w:tr>" + cell(run("10")) + cell(run("2")) + "</w:tr>" +  //
              "<w:tr>" + cell(run("20")) + cell(run("4")) + "</w:tr>" +  //
              "<w:tr>" + cell(field("=SUM(ABOVE)", "777")) +
              cell(field("=AVERAGE(A1:B2) \\# \"0.00\"", "888")) + "</w:tr>") +
        para(field("= 2 + 3 * 4", "999")) + para(field("=A1", "stored"));
    const test::PdfReader pdf(renderPackage(test::DocxBuilder::withBody(body)));
    std::vector<std::string> words;
    for (const auto& w : pdf.words(1)) words.push_back(w.Text);
    // 10 + 20 above; (10 + 2 + 20 + 4) / 4 without the picture; 2 + 3 * 4; no table for A1.
    EXPECT_EQ(words, (std::vector<std::string>{"10", "2", "20", "4", "30", "9", "14", "stored"}));
}

TEST(GeneratedFieldsInPdf, IndexEntriesSortedWithSubEntries) {
    const std::string body = para(run("Fruit") + field(R"(XE "banana")", "")) +
                             para(run("More") + field(R"(XE "apple:red")", "") +
                                  field(R"(XE "Apple")", "") + field(R"(XE "apple:green")", "")) +
                             para(field("INDEX \\c \"2\"", "old index"));
    const test::PdfReader pdf(renderPackage(test::DocxBuilder::withBody(body)));
    const auto words = pdf.words(1);
    std::vector<std::string> listed;
    double appleX = -1, greenX = -1, prevY = 0;
    for (const auto& w : words) {
        if (w.Text == "Fruit" || w.Text == "More") continue;
        EXPECT_GT(w.Box.Y, prevY) << w.Text;  // one line each, in order
        prevY = w.Box.Y;
        listed.push_back(w.Text);
        if (w.Text == "apple") appleX = w.Box.X;
        if (w.Text == "green") greenX = w.Box.X;
    }
    EXPECT_EQ(listed, (std::vector<std::string>{"Apple", "apple", "green", "red", "banana"}));
    EXPECT_GT(greenX, appleX + 3);  // sub-entries indented
}

TEST(GeneratedFieldsInPdf, TableOfAuthoritiesByCategory) {
    const std::string body =
        para(run("Cited") + field(R"(TA \l "Smith v. Jones" \s "Smith" \c 1)", "")) +
        para(field(R"(TA \l "Act of 1990" \c 2)", "") +
             field(R"(TA \l "Brown v. Board" \c 1)", "")) +
        para(field("TOA \\h \\c \"1\" \\p", "old table")) + para(field("TOA \\h", "old table"));
    const std::string t = text(body);
    EXPECT_EQ(t.find("old table"), std::string::npos) << t;
    const auto cases = t.find("Cases\nBrown v. Board\nSmith v. Jones\n");
    ASSERT_NE(cases, std::string::npos) << t;
    EXPECT_NE(t.find("Cases\nBrown v. Board\nSmith v. Jones\nStatutes\nAct of 1990", cases + 1),
              std::string::npos)
        << t;
    EXPECT_EQ(t.find("Statutes"), t.rfind("Statutes"));  // the first table holds category 1 only
}

TEST(GeneratedFieldsInPdf, BibliographyFromTheSourcesPart) {
    const std::string sources =
        R"(<?xml version="1.0" encoding="UTF-8"?>)"
        R"(<b:Sources xmlns:b="http://schemas.openxmlformats.org/officeDocument/2006/bibliography">)"
        R"(<b:Source><b:Tag>Smi01</b:Tag><b:SourceType>Book</b:SourceType>)"
        R"(<b:Author><b:Author><b:NameList><b:Person><b:Last>Smith</b:Last></b:Person>)"
        R"(<b:Person><b:Last>Jones</b:Last></b:Person></b:NameList></b:Author></b:Author>)"
        R"(<b:Title>On Things</b:Title><b:Year>2001</b:Year><b:Publisher>Acme</b:Publisher>)"
        R"(<b:City>Paris</b:City></b:Source></b:Sources>)";
    auto builder = test::DocxBuilder::withBody(para(field("BIBLIOGRAPHY", "old list")));
    builder.part("customXml/item1.xml", sources)
        .rel("rIdBib", test::relType("customXml"), "../customXml/item1.xml");
    const test::PdfReader pdf(renderPackage(builder));
    const std::string t = pdf.text(1);
    EXPECT_NE(t.find("Smith, Jones (2001). On Things. Acme, Paris."), std::string::npos) << t;
    EXPECT_EQ(t.find("old list"), std::string::npos) << t;
}

}  // namespace
}  // namespace tessaro::render
