// Two-pass rendering: a 100-page text document with a page reference on every page, against
// the same document whose references need no second pass.
//
// A PAGEREF to a bookmark further on makes the renderer lay the document out once without
// writing, to learn on which page every bookmark falls, before the real pass. The two
// benchmarks differ only in the field code (PAGEREF, or REF to the same bookmark, which needs
// no page), so their ratio is the cost of the extra layout.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "bench_support.h"
#include "model/document.h"
#include "render/options.h"
#include "render/render.h"
#include "render/text/builtin_font.h"

namespace {

using namespace tessaro;

constexpr const char* kWords[] = {"layout", "paragraph", "the",   "of",      "column",
                                  "page",   "text",      "font",  "a",       "measured",
                                  "line",   "breaking",  "width", "justify", "document",
                                  "and",    "to",        "in",    "heading", "section"};

std::string sentenceText(int seed, int words) {
    std::string s;
    for (int i = 0; i < words; ++i) {
        if (i) s += ' ';
        s += kWords[(seed * 7 + i * 13 + i * i) % 20];
    }
    return s + ".";
}

model::Run textRun(std::string text) {
    model::Run run;
    run.Text = std::move(text);
    return run;
}

// A field of `code` naming bookmark `name`, with a cached result.
void appendField(model::Paragraph& p, const std::string& code, const std::string& name) {
    model::Run begin, instr, sep, end;
    begin.FieldBegin = true;
    instr.editExtra().InstrText = " " + code + " " + name + " \\h ";
    sep.FieldSep = true;
    end.FieldEnd = true;
    p.Runs.push_back(begin);
    p.Runs.push_back(instr);
    p.Runs.push_back(sep);
    p.Runs.push_back(textRun("?"));
    p.Runs.push_back(end);
}

// About 100 A4 pages at 11 pt: 720 paragraphs of 90 words (7 lines each), 72 headings kept
// with their paragraphs. Every seventh paragraph (about one a page) ends with a reference to
// the bookmark that opens the paragraph seventy further on, about ten pages later.
model::Document referencingDocument(const std::string& code) {
    model::Section s;
    s.PageSize = model::DefaultPageSize;
    s.Margins = model::DefaultMargins;
    for (int i = 0; i < 720; ++i) {
        if (i % 10 == 0) {
            model::Paragraph h;
            h.KeepNext = true;
            h.SpacingBefore = 12;
            h.SpacingAfter = 6;
            model::Run run = textRun("Heading " + std::to_string(i / 10 + 1));
            run.Props.Bold = true;
            run.Props.FontSize = 14;
            h.Runs.push_back(run);
            s.Blocks.push_back(std::make_shared<model::Block>(h));
        }
        model::Paragraph p;
        p.Alignment = i % 2 ? model::Alignment::Justify : model::Alignment::Left;
        p.SpacingAfter = 6;
        model::Run mark;
        mark.editExtra().Bookmark = "p" + std::to_string(i);
        p.Runs.push_back(mark);
        p.Runs.push_back(textRun(sentenceText(i, 90)));
        if (i % 7 == 0) {
            p.Runs.push_back(textRun(" See page "));
            appendField(p, code, "p" + std::to_string((i + 70) % 720));
            p.Runs.push_back(textRun("."));
        }
        s.Blocks.push_back(std::make_shared<model::Block>(p));
    }
    model::Document doc;
    doc.Body = s.Blocks;
    doc.Sections.push_back(s);
    return doc;
}

void renderLoop(benchmark::State& state, const model::Document& doc) {
    for (auto _ : state) {
        std::ostringstream out;
        render::RenderWriter(doc, out, bench::builtinFontOptions());
        benchmark::DoNotOptimize(out.str().size());
    }
}

// One pass: the references need no page (REF), so no pre-pass runs.
void BM_OnePassWithReferences(benchmark::State& state) {
    renderLoop(state, referencingDocument("REF"));
}
BENCHMARK(BM_OnePassWithReferences)->Unit(benchmark::kMillisecond);

// Two passes: PAGEREF on every page. The acceptable cost is at most 1.6 x the one-pass time.
void BM_TwoPassPageRefs(benchmark::State& state) {
    renderLoop(state, referencingDocument("PAGEREF"));
}
BENCHMARK(BM_TwoPassPageRefs)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
