// Field results built from tables and whole-document lists, evaluated at every measuring and
// drawing of their paragraph: table formulas over a 100-row table (a column total, a range
// average, a range over the whole sheet), and indexes and tables of authorities of a long
// document.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "model/document.h"
#include "render/fields/index_field.h"
#include "render/fields/table_formula.h"
#include "render/fields/toa.h"

namespace {

using namespace tessaro;

// Builds a table whose paragraphs each hold a single run of text, so a formula has to get its
// numbers out of cell text.
model::Table numberTable(int rows, int cols) {
    model::Table t;
    for (int r = 0; r < rows; ++r) {
        auto row = std::make_shared<model::TableRow>();
        for (int c = 0; c < cols; ++c) {
            auto cell = std::make_shared<model::TableCell>();
            model::Paragraph p;
            model::Run run;
            // The amount comes from the zero-based row and column: row 0, column 4 holds $4.50 and
            // row 99, column 2 holds $992.50. Up to ten columns, no two cells hold the same
            // amount.
            run.Text = "$" + std::to_string(r * 10 + c) + ".50";
            p.Runs.push_back(run);
            cell->Blocks.push_back(std::make_shared<model::Block>(std::move(p)));
            row->Cells.push_back(std::move(cell));
        }
        t.Rows.push_back(std::move(row));
    }
    return t;
}

void BM_TableFormula(benchmark::State& state) {
    static const char* const kFormulas[] = {"=SUM(ABOVE)", "=AVERAGE(A1:E100)",
                                            "=SUM(A1:XFD1048576)", "=ROUND(A1*2.5+(B3-C4)/7,2)"};
    const model::Table t = numberTable(100, 5);
    // The context holds the table's address, so the table must outlive it.
    const render::tableContext ctx{&t, 99, 2};
    const char* formula = kFormulas[state.range(0)];
    double sum = 0;
    // A formula without a result adds 0 and the timing goes on, so a fast figure alone does not
    // show that the formula was evaluated.
    for (auto _ : state) sum += render::evalTableFormula(formula, &ctx).value_or(0);
    benchmark::DoNotOptimize(sum);
    state.SetLabel(formula);
}
// Both ends are included: 0 to 3 are the indexes of kFormulas, and a formula added there is timed
// only once the upper end is raised.
BENCHMARK(BM_TableFormula)->DenseRange(0, 3);

void BM_IndexAndAuthorities(benchmark::State& state) {
    std::vector<std::string> entries;
    std::vector<render::taEntry> citations;
    render::indexPageTable entryPages;
    render::citationPageTable citationPages;
    for (int i = 0; i < 2000; ++i) {
        // 500 and 7 share no factor, so the 2000 entries all differ: 500 main entries with four
        // subentries each.
        entries.push_back("Entry " + std::to_string(i % 500) + ":Sub " + std::to_string(i % 7));
        const int page = 1 + i % 50;
        entryPages[entries.back()].push_back({{page, std::to_string(page)}, {}});
        render::taEntry e;
        // Citations repeat, unlike the index entries. Case 7 comes from i = 7, 307, 607 and so on,
        // each time with page 8 and category 4, since 300 is a multiple of both 50 and 4; its page
        // list is one page repeated.
        e.Long = "Case " + std::to_string(i % 300) + " v. State";
        e.Category = 1 + i % 4;
        citationPages[e.Long].push_back({page, std::to_string(page)});
        citations.push_back(e);
    }
    const render::indexSwitches isw = render::parseIndexSwitches("INDEX \\e \"\t\"");
    const render::toaSwitches sw = render::parseTOASwitches("TOA \\h \\e \"-\"");
    std::size_t lines = 0;
    for (auto _ : state) {
        lines += render::indexLines(entries, entryPages, isw).size();
        lines += render::toaLines(citations, citationPages, sw).size();
    }
    benchmark::DoNotOptimize(lines);
}
BENCHMARK(BM_IndexAndAuthorities);

}  // namespace

BENCHMARK_MAIN();
