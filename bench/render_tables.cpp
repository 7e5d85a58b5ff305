// Laying out and writing a 100-page document of tables: pages per second and peak memory.
//
// The document is built in memory: 14 tables of 10 columns and 100 rows each (a repeated
// header row, single edges, short text cells of one to three words), each after a heading,
// so the figure is the table layout's: column widths with autofit, cell measuring, row
// placement, edges and the PDF write. Compare with bench_render_text, the same amount of
// pages of plain paragraphs.
#include <benchmark/benchmark.h>


#include <memory>
#include <sstream>
#include <string>

#include "bench_support.h"
#include "model/document.h"
#include "render/options.h"
#include "render/render.h"
#include "render/text/builtin_font.h"

namespace {

using namespace tessaro;

constexpr const char* kWords[] = {"table", "cell", "row",  "column", "width", "merge",
                                  "edge",  "grid", "span", "header", "total", "value"};

std::shared_ptr<model::Block> paragraph(const std::string& text, bool bold = false) {
    model::Paragraph p;
    model::Run run;
    run.Text = text;
    run.Props.Bold = bold;
    p.Runs.push_back(run);
    return std::make_shared<model::Block>(p);
}

std::shared_ptr<model::Block> table(int seed) {
    const model::BorderEdge single{model::BorderStyle::Single, 0.5, "000000", ""};
    model::Table t;
    t.Borders = {single, single, single, single, single, single};
    t.ColumnWidthsTwips.assign(10, 900);
    for (int i = 0; i < 101; ++i) {
        auto row = std::make_shared<model::TableRow>();
        row->IsHeader = i == 0;
        for (int j = 0; j < 10; ++j) {
            auto cell = std::make_shared<model::TableCell>();
            std::string text = i == 0 ? "Col " + std::to_string(j + 1) : "";
            for (int k = 0; i > 0 && k <= (seed + i + j) % 3; ++k) {
                if (k) text += ' ';
                text += kWords[(seed * 5 + i * 7 + j * 3 + k) % 12];
            }
            cell->Blocks.push_back(paragraph(text, i == 0));
            // The reader fills every cell's edges from the table's borders.
            cell->Borders = {single, single, single, single, {}, {}};
            row->Cells.push_back(cell);
        }
        t.Rows.push_back(row);
    }
    return std::make_shared<model::Block>(std::move(t));
}

model::Document tablesDocument() {
    model::Section s;
    s.PageSize = model::DefaultPageSize;
    s.Margins = model::DefaultMargins;
    for (int i = 0; i < 14; ++i) {
        s.Blocks.push_back(paragraph("Table " + std::to_string(i + 1), true));
        s.Blocks.push_back(table(i));
    }
    model::Document doc;
    doc.Body = s.Blocks;
    doc.Sections.push_back(s);
    return doc;
}

void BM_RenderTablesDocument(benchmark::State& state) {
    const auto doc = tablesDocument();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::ostringstream out;
        render::RenderWriter(doc, out, bench::builtinFontOptions());
        bytes = out.str().size();
        benchmark::DoNotOptimize(bytes);
    }
    std::ostringstream once;
    render::RenderWriter(doc, once, bench::builtinFontOptions());
    const int pages = bench::pdfPageCount(once.str());
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["pages_per_s"] =
        benchmark::Counter(static_cast<double>(pages) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
    state.counters["pdf_KiB"] = static_cast<double>(bytes) / 1024.0;
    state.counters["peak_rss_MiB"] = bench::peakRssMiB();
}
BENCHMARK(BM_RenderTablesDocument)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
