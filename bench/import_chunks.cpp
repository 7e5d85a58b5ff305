// Imported chunks: an HTML chunk of headings, formatted paragraphs, lists and tables turned
// into blocks; an RTF chunk stripped to text; a quoted-printable MHTML body decoded.
#include <string>

#include <benchmark/benchmark.h>

#include "docx/import/altchunk.h"
#include "docx/import/html_builder.h"
#include "docx/import/mhtml.h"
#include "docx/import/rtf.h"

namespace {

// About 1 KB per section: a heading, a paragraph with formatting and entities, a list and a
// small table.
std::string htmlText(int sections) {
    std::string html = "<!DOCTYPE html><html><head><title>T</title></head><body>";
    for (int i = 0; i < sections; ++i) {
        html += "<h2>Section " + std::to_string(i) + "</h2>"
                "<p class=\"MsoNormal\" style=\"margin:0\">Some <b>bold</b> and <i>italic</i> "
                "text with <span style=\"color: #1F3864; font-weight: 700\">a styled span</span>, "
                "an entity &amp; a <a href=\"https://example.com/\">link</a>.</p>"
                "<ul><li>First point &ndash; short</li><li>Second point<ol><li>nested</li>"
                "</ol></li></ul>"
                "<table border=\"1\"><tr><th>Name</th><th>Value</th></tr>"
                "<tr><td>alpha</td><td>1</td></tr><tr><td>beta</td><td>2</td></tr></table>";
    }
    return html + "</body></html>";
}

void BM_ParseHTMLChunk(benchmark::State& state) {
    // The input is built once before the loop, so only parsing is timed; its size grows linearly
    // with the argument.
    const std::string html = htmlText(static_cast<int>(state.range(0)));
    const tessaro::model::RunProps props;
    for (auto _ : state) {
        // The blocks are freed at the end of each iteration, so their destruction is timed as
        // well.
        auto blocks = tessaro::docx::parseHTMLAltChunk(html, props);
        benchmark::DoNotOptimize(blocks.size());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(html.size()));
}
BENCHMARK(BM_ParseHTMLChunk)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_StripRTF(benchmark::State& state) {
    // The outer group opened here stays open until the closing brace added after the loop. The
    // font and colour tables are nested groups that hold no body text.
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;}";
    for (int i = 0; i < state.range(0); ++i)
        rtf += "\\pard\\plain\\f0\\fs22 Some running text with caf\\'e9 and \\u8364? signs"
               "\\tab and a tab.\\par\n";
    rtf += "}";
    for (auto _ : state) benchmark::DoNotOptimize(tessaro::docx::stripRTF(rtf).size());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(rtf.size()));
}
BENCHMARK(BM_StripRTF)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_DecodeQuotedPrintable(benchmark::State& state) {
    std::string qp;
    // Each pass holds the three cases of the encoding: =3D for a literal equals sign, =C3=A9 for
    // the two UTF-8 bytes of é, and a trailing = that joins two lines. Decoding shortens it by 4 +
    // 4 + 3 = 11 bytes.
    for (int i = 0; i < state.range(0); ++i)
        qp += "<p class=3DMsoNormal style=3D'margin:0'>Caf=C3=A9 text that runs on to a soft =\r\n"
              "line break</p>\r\n";
    for (auto _ : state) benchmark::DoNotOptimize(tessaro::docx::decodeQuotedPrintable(qp).size());
    // The rate counts encoded bytes, not the shorter decoded text.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(qp.size()));
}
BENCHMARK(BM_DecodeQuotedPrintable)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
