// Field evaluation that runs at every measuring and drawing of a paragraph: the "\#", "\@" and
// "\*" switches and a table of contents over a long document; the pre-scans that run once per
// pass; and a whole two-pass render of a document with a table of contents, against the same
// document with only a page reference (also two passes), whose ratio is the table's cost.
#include <benchmark/benchmark.h>

#include <chrono>
#include <sstream>
#include <string>

#include "model/document.h"
#include "render/fields/date_switch.h"
#include "render/fields/general_switch.h"
#include "render/fields/numeric_switch.h"
#include "render/fields/prescan.h"
#include "render/fields/toc.h"
#include "render/options.h"
#include "render/render.h"
#include "render/text/builtin_font.h"

namespace {

using namespace tessaro;

void BM_NumericPicture(benchmark::State& state) {
    const char* const kInstrs[] = {"PAGE \\# \"#,##0.00\"", "NUMPAGES \\# \"#,##0;(#,##0);'zero'\"",
                                   "EDITTIME \\# 0%", "PAGE \\# \"'Page '000\""};
    std::size_t bytes = 0;
    double x = 1234567.891;
    for (auto _ : state) {
        for (const char* instr : kInstrs) {
            bytes += render::formatNumericSwitchSep(instr, ",", ".", x).size();
        }
        x = -x;
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(BM_NumericPicture);

void BM_DatePicture(benchmark::State& state) {
    using namespace std::chrono;
    const render::DateTime t{sys_days{year{2024} / 3 / 5} + hours{14} + minutes{7}, 60};
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes += render::formatFieldDateTime(t, "DATE \\@ \"dddd, MMMM d, yyyy 'at' h:mm am/pm\"",
                                             render::dateDefault::yearMonthDay)
                     .size();
        bytes += render::parseFlexibleDate("2024-03-05T14:07:09+01:00").has_value();
    }
    benchmark::DoNotOptimize(bytes);
}
BENCHMARK(BM_DatePicture);

void BM_GeneralSwitch(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes += render::applyGeneralFormatSwitch("123", "SEQ x \\* CardText \\* Upper").size();
        bytes += render::applyGeneralFormatSwitch("1984", "SEQ x \\* Roman \\* MERGEFORMAT").size();
        bytes += render::applyGeneralFormatSwitch("the quick brown fox", "REF x \\* Caps").size();
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(BM_GeneralSwitch);

model::Run textRun(std::string text) {
    model::Run run;
    run.Text = std::move(text);
    return run;
}

// A paragraph holding one field with a cached result.
model::Paragraph fieldParagraph(const std::string& instr) {
    model::Paragraph p;
    model::Run begin, code, sep, end;
    begin.FieldBegin = true;
    code.editExtra().InstrText = instr;
    sep.FieldSep = true;
    end.FieldEnd = true;
    p.Runs = {begin, code, sep, textRun("Update the field."), end};
    return p;
}

// About 100 A4 pages: 72 headings of three levels, each with a "_Toc" bookmark and followed
// by ten paragraphs of 90 words; the document opens with a paragraph holding `instr`.
model::Document longDocument(const std::string& instr) {
    model::Section s;
    s.PageSize = model::DefaultPageSize;
    s.Margins = model::DefaultMargins;
    s.Blocks.push_back(std::make_shared<model::Block>(fieldParagraph(instr)));
    const std::string words =
        "layout paragraph the of column page text font a measured line breaking width ";
    for (int h = 0; h < 72; ++h) {
        model::Paragraph heading;
        heading.StyleID = "Heading" + std::to_string(h % 3 + 1);
        heading.KeepNext = true;
        model::Run mark;
        mark.editExtra().Bookmark = "_Toc" + std::to_string(h);
        heading.Runs = {mark, textRun("Section heading number " + std::to_string(h + 1))};
        s.Blocks.push_back(std::make_shared<model::Block>(heading));
        for (int i = 0; i < 10; ++i) {
            model::Paragraph p;
            std::string text;
            for (int w = 0; w < 7; ++w) text += words;
            p.Runs.push_back(textRun(text));
            s.Blocks.push_back(std::make_shared<model::Block>(p));
        }
    }
    model::Document doc;
    doc.Body = s.Blocks;
    doc.Sections.push_back(s);
    return doc;
}

// One evaluation of a TOC field over the 72 headings with known pages, as every measuring
// and drawing of its paragraph asks for.
void BM_TocValue(benchmark::State& state) {
    const model::Document doc = longDocument("TOC \\o \"1-3\" \\h");
    render::fieldVars fv;
    fv.headings = std::make_shared<const std::vector<render::tocEntry>>(render::collectHeadings(doc));
    for (int h = 0; h < 72; ++h) (*fv.bookmarkPages)["_Toc" + std::to_string(h)] = h + 2;
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes += render::tocLines("TOC \\o \"1-3\" \\h \\z \\u", fv)->size();
    }
    benchmark::DoNotOptimize(bytes);
}
BENCHMARK(BM_TocValue);

// The seven pre-scans of one pass over the 800-paragraph document.
void BM_PreScans(benchmark::State& state) {
    const model::Document doc = longDocument("TOC \\o \"1-3\"");
    std::size_t n = 0;
    for (auto _ : state) {
        n += render::buildDocProperties(doc).size();
        n += render::collectHeadings(doc).size();
        n += render::collectStyleParagraphs(doc).size();
        n += render::collectTCEntries(doc).size();
        n += render::collectXEEntries(doc).size();
        n += render::collectTAEntries(doc).size();
        n += render::collectSeqCaptions(doc).size();
    }
    benchmark::DoNotOptimize(n);
}
BENCHMARK(BM_PreScans)->Unit(benchmark::kMicrosecond);

void renderLoop(benchmark::State& state, const model::Document& doc) {
    render::Options o;
    o.FontRegular = std::string(render::builtinFontPath);
    for (auto _ : state) {
        std::ostringstream out;
        render::RenderWriter(doc, out, o);
        benchmark::DoNotOptimize(out.str().size());
    }
}

void BM_RenderWithToc(benchmark::State& state) {
    renderLoop(state, longDocument("TOC \\o \"1-3\" \\h"));
}
BENCHMARK(BM_RenderWithToc)->Unit(benchmark::kMillisecond);

void BM_RenderWithPageRef(benchmark::State& state) {
    renderLoop(state, longDocument("PAGEREF _Toc71 \\h"));
}
BENCHMARK(BM_RenderWithPageRef)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
