// Embedded objects: a package embedding a workbook of 100 x 50 cells and a document of 200
// paragraphs, each named by 50 objects, parsed whole (workbook grid, nested package parse,
// the objects' texts).
#include <string>

#include <benchmark/benchmark.h>

#include "docx/docx.h"
#include "model/document.h"
#include "platform/base/source.h"
#include "support/docx_builder.h"
#include "support/zip_fixtures.h"

namespace {

// Builds one package that holds two others, then times parsing it whole. The inner workbook and
// the inner document are finished to bytes first, because the outer package stores them as
// ordinary parts. The body is made of paragraphs whose objects carry only a relationship id, which
// leads the reader to one of those two parts.
std::string para(const std::string& text) {
    return "<w:p><w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>";
}

std::string object(const std::string& rid) {
    return "<w:p><w:r><w:object><o:OLEObject Type=\"Embed\" r:id=\"" + rid +
           "\"/></w:object></w:r></w:p>";
}

std::string package() {
    std::string sheet = "<worksheet><sheetData>";
    for (int r = 1; r <= 100; ++r) {
        sheet += "<row r=\"" + std::to_string(r) + "\">";
        // Even columns hold shared string indexes and odd columns numbers: in row 3, column 7 is
        // the number 21 and column 8 refers to string 4, "label 4".
        for (int c = 0; c < 50; ++c)
            sheet += c % 2 ? "<c><v>" + std::to_string(r * c) + "</v></c>"
                           : "<c t=\"s\"><v>" + std::to_string(c / 2) + "</v></c>";
        sheet += "</row>";
    }
    sheet += "</sheetData></worksheet>";
    std::string sst = "<sst>";
    // The highest index used in the sheet is 48 / 2 = 24, so the table needs 25 entries; a change
    // to the column count must be matched here.
    for (int i = 0; i < 25; ++i) sst += "<si><t>label " + std::to_string(i) + "</t></si>";
    sst += "</sst>";
    const std::string workbook =
        tessaro::test::storedZip({{"xl/worksheets/sheet1.xml", sheet}, {"xl/sharedStrings.xml", sst}});

    std::string innerBody;
    for (int i = 0; i < 200; ++i) innerBody += para("Paragraph " + std::to_string(i) + " of the embedded document.");
    const std::string document = tessaro::test::DocxBuilder::withBody(innerBody).bytes();

    std::string body;
    // The 100 objects alternate between just two relationships. A reader that opened the target
    // anew for every object would read the workbook and the document 50 times each.
    for (int i = 0; i < 50; ++i) body += object("rX") + object("rD");
    return tessaro::test::DocxBuilder::withBody(body)
        .part("word/embeddings/b.xlsx", workbook)
        .part("word/embeddings/d.docx", document)
        .rel("rX", tessaro::test::relType("package"), "embeddings/b.xlsx")
        .rel("rD", tessaro::test::relType("package"), "embeddings/d.docx")
        .bytes();
}

void BM_ParseEmbeddedObjects(benchmark::State& state) {
    const std::string bytes = package();
    tessaro::MemorySource source(bytes.data(), bytes.size());
    for (auto _ : state) {
        auto doc = tessaro::docx::ParseWithPassword(source, static_cast<std::int64_t>(bytes.size()), "");
        benchmark::DoNotOptimize(doc->Body.size());
    }
}
BENCHMARK(BM_ParseEmbeddedObjects)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
