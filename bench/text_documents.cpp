// Whole conversions (read, lay out, write to memory) of plain text documents: the GPL as a
// 16-page .docx, a 100-page document and the same with a two-line footnote on every page, all
// made here, in the built-in font; and the
// one-page sample document with the system's fonts, converted again and again in one process
// as batch mode does, which parses those fonts once for the process rather than per document.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "bench_support.h"
#include "convert/convert.h"
#include "platform/base/source.h"
#include "support/docx_builder.h"

namespace {

using namespace tessaro;

// A paragraph of 12-point text with Word's default spacing (lines of 1.15, 10 points after).
std::string paragraph(const std::string& text) {
    return "<w:p><w:pPr><w:spacing w:after=\"200\" w:line=\"276\" w:lineRule=\"auto\"/></w:pPr>"
           "<w:r><w:rPr><w:sz w:val=\"24\"/></w:rPr><w:t xml:space=\"preserve\">" +
           text + "</w:t></w:r></w:p>";
}

// Escapes the characters XML text cannot hold as they are.
std::string xmlText(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
    return out;
}

constexpr const char* kLetterPage =
    "<w:sectPr><w:pgSz w:w=\"12240\" w:h=\"15840\"/><w:pgMar w:top=\"1440\" w:right=\"1440\" "
    "w:bottom=\"1440\" w:left=\"1440\"/></w:sectPr>";

// The GPL's text as a .docx, one paragraph per block of lines (as scripts/text-docx.py makes
// it); empty when the text is not installed.
std::string gplDocx() {
    std::ifstream in("/usr/share/common-licenses/GPL-3");
    if (!in) return {};
    std::string body, block;
    for (std::string line; std::getline(in, line);) {
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos) {
            if (!block.empty()) body += paragraph(xmlText(block));
            block.clear();
            continue;
        }
        const auto last = line.find_last_not_of(" \t");
        if (!block.empty()) block += ' ';
        block += line.substr(first, last - first + 1);
    }
    if (!block.empty()) body += paragraph(xmlText(block));
    return test::DocxBuilder::withBody(body + kLetterPage).bytes();
}

// 100 pages of text: 700 paragraphs of varied words; with `footnotes`, every seventh paragraph
// (one a page) ends with a reference to a footnote of two lines.
std::string hundredPagesDocx(bool footnotes = false) {
    static const char* const kWords[] = {"the",    "document", "converts", "quickly", "and",
                                         "every",  "page",     "keeps",    "its",     "words",
                                         "layout", "measured", "against",  "a",       "line",
                                         "of",     "text",     "breaking", "where",   "fits"};
    std::string body, notes;
    unsigned seed = 7;
    for (int p = 0; p < 700; ++p) {
        std::string text;
        for (int w = 0; w < 60; ++w) {
            seed = seed * 1103515245u + 12345u;
            if (w > 0) text += ' ';
            text += kWords[(seed >> 16) % 20];
        }
        if (!footnotes || p % 7 != 3) {
            body += paragraph(text + ".");
            continue;
        }
        const std::string id = std::to_string(p / 7 + 1);
        body += "<w:p><w:r><w:t>" + text + ".</w:t></w:r><w:r><w:rPr><w:vertAlign "
                "w:val=\"superscript\"/></w:rPr><w:footnoteReference w:id=\"" + id +
                "\"/></w:r></w:p>";
        notes += "<w:footnote w:id=\"" + id + "\"><w:p><w:r><w:t>" + text.substr(0, 160) +
                 ".</w:t></w:r></w:p></w:footnote>";
    }
    auto docx = test::DocxBuilder::withBody(body + kLetterPage);
    if (footnotes) {
        docx.part("word/footnotes.xml", std::string("<w:footnotes ") +
                                            test::DocxBuilder::kNamespaces + ">" + notes +
                                            "</w:footnotes>");
    }
    return docx.bytes();
}

void convertBytes(benchmark::State& state, const std::string& docx, render::Options opts) {
    if (docx.empty()) {
        state.SkipWithError("document not available");
        return;
    }
    MemorySource source(docx.data(), docx.size());
    std::string pdf;
    for (auto _ : state) {
        std::ostringstream out;
        convert::ConvertReader(source, static_cast<std::int64_t>(docx.size()), out, opts);
        pdf = std::move(out).str();
    }
    state.counters["pages"] = bench::pdfPageCount(pdf);
    state.counters["pdf_bytes"] = static_cast<double>(pdf.size());
    state.counters["peak_MiB"] = bench::peakRssMiB();
}

void BM_ConvertGpl(benchmark::State& state) {
    static const std::string docx = gplDocx();
    convertBytes(state, docx, bench::builtinFontOptions());
}
BENCHMARK(BM_ConvertGpl)->Unit(benchmark::kMillisecond);

void BM_ConvertHundredPages(benchmark::State& state) {
    static const std::string docx = hundredPagesDocx();
    convertBytes(state, docx, bench::builtinFontOptions());
}
BENCHMARK(BM_ConvertHundredPages)->Unit(benchmark::kMillisecond);

void BM_ConvertHundredPagesWithFootnotes(benchmark::State& state) {
    static const std::string docx = hundredPagesDocx(true);
    convertBytes(state, docx, bench::builtinFontOptions());
}
BENCHMARK(BM_ConvertHundredPagesWithFootnotes)->Unit(benchmark::kMillisecond);

// The sample document with the fonts the system search finds (regular, bold, italic, East
// Asian fallback, symbol and math fonts): every conversion after the first reuses them.
void BM_ConvertHelloSystemFonts(benchmark::State& state) {
    std::ifstream in(std::string(TESSARO_SOURCE_DIR) + "/samples/hello.docx", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    convertBytes(state, std::move(bytes).str(), render::Options{});
}
BENCHMARK(BM_ConvertHelloSystemFonts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
