#include "render/table/table_style.h"

#include <array>
#include <utility>
#include <variant>

namespace tessaro::render {
namespace {

// The conditions of a cnfStyle record, in the record's field order.
void appendMarked(const model::CnfStyle& s, std::vector<std::string_view>& out) {
    const std::array<std::pair<bool, std::string_view>, 12> flags = {{
        {s.FirstRow, "firstRow"},   {s.LastRow, "lastRow"},     {s.FirstColumn, "firstCol"},
        {s.LastColumn, "lastCol"},  {s.Band1Horz, "band1Horz"}, {s.Band2Horz, "band2Horz"},
        {s.Band1Vert, "band1Vert"}, {s.Band2Vert, "band2Vert"}, {s.NWCell, "nwCell"},
        {s.NECell, "neCell"},       {s.SWCell, "swCell"},       {s.SECell, "seCell"},
    }};
    for (const auto& [on, name] : flags) {
        if (on) out.push_back(name);
    }
}

// Band 1 or 2 for index k in bands of `size` (at least 1).
bool firstBand(std::size_t k, std::int64_t size) {
    const auto s = static_cast<std::size_t>(std::max<std::int64_t>(size, 1));
    return (k / s) % 2 == 0;
}

// What the matching conditions of one cell add up to.
struct accumulated {
    model::RunProps run;
    model::BorderEdge top, bottom, left, right;
    std::string shading;

    void add(const model::TableCondPr& f) {
        run = model::MergeRunProps(run, f.Run);
        if (f.Borders.Top.Has()) top = f.Borders.Top;
        if (f.Borders.Bottom.Has()) bottom = f.Borders.Bottom;
        if (f.Borders.Left.Has()) left = f.Borders.Left;
        if (f.Borders.Right.Has()) right = f.Borders.Right;
        if (!f.CellShading.empty()) shading = f.CellShading;
    }
};

void takeIfUnset(model::BorderEdge& edge, const model::BorderEdge& from) {
    if (!edge.Has() && from.Has()) edge = from;
}

}  // namespace

std::vector<std::string_view> matchingConditions(const model::TableLook& look, std::size_t i,
                                                 std::size_t j, std::size_t rows,
                                                 std::size_t cells, std::int64_t rowBandSize,
                                                 std::int64_t colBandSize,
                                                 const model::CnfStyle& rowCnf,
                                                 const model::CnfStyle& cellCnf) {
    std::vector<std::string_view> out;
    const bool lastRow = rows >= 2 && i + 1 == rows;
    const bool lastCell = cells >= 2 && j + 1 == cells;
    if (!look.NoHBand && rows >= 2) out.push_back(firstBand(i, rowBandSize) ? "band1Horz" : "band2Horz");
    if (!look.NoVBand && cells >= 2) out.push_back(firstBand(j, colBandSize) ? "band1Vert" : "band2Vert");
    if (look.FirstRow && i == 0) out.push_back("firstRow");
    if (look.LastRow && lastRow) out.push_back("lastRow");
    if (look.FirstColumn && j == 0) out.push_back("firstCol");
    if (look.LastColumn && lastCell) out.push_back("lastCol");
    if (look.FirstRow && look.FirstColumn && i == 0 && j == 0) out.push_back("nwCell");
    if (look.FirstRow && look.LastColumn && i == 0 && lastCell) out.push_back("neCell");
    if (look.LastRow && look.FirstColumn && lastRow && j == 0) out.push_back("swCell");
    if (look.LastRow && look.LastColumn && lastRow && lastCell) out.push_back("seCell");
    appendMarked(rowCnf, out);
    appendMarked(cellCnf, out);
    return out;
}

void applyTableStyleToCells(renderer& r, model::Table& t) {
    static const model::TableStyle kNoStyle;
    const model::TableStyle* style = &kNoStyle;
    if (!t.StyleID.empty()) {
        const auto it = r.doc.TableStyles.find(t.StyleID);
        if (it == r.doc.TableStyles.end()) return;
        style = &it->second;
    } else if (t.Shading.empty()) {
        return;
    }

    const std::size_t rows = t.Rows.size();
    for (std::size_t i = 0; i < rows; ++i) {
        model::TableRow* row = t.Rows[i].get();
        if (!row) continue;
        const std::size_t cells = row->Cells.size();
        for (std::size_t j = 0; j < cells; ++j) {
            model::TableCell* cell = row->Cells[j].get();
            if (!cell) continue;
            accumulated acc;
            for (std::string_view name :
                 matchingConditions(t.Look, i, j, rows, cells, t.RowBandSize, t.ColBandSize,
                                    row->CnfStyle, cell->CnfStyle)) {
                const auto f = style->Conditional.find(std::string(name));
                if (f != style->Conditional.end()) acc.add(f->second);
            }
            // A look condition the style has no format for still sets its text apart in bold.
            auto fallback = [&](bool applies, const char* name) {
                if (applies && !style->Conditional.contains(name)) acc.run.Bold = true;
            };
            fallback(t.Look.FirstRow && i == 0, "firstRow");
            fallback(t.Look.LastRow && rows >= 2 && i + 1 == rows, "lastRow");
            fallback(t.Look.FirstColumn && j == 0, "firstCol");
            fallback(t.Look.LastColumn && cells >= 2 && j + 1 == cells, "lastCol");

            if (cell->Shading.empty()) cell->Shading = acc.shading;
            if (cell->Shading.empty()) cell->Shading = t.Shading;
            takeIfUnset(cell->Borders.Top, acc.top);
            takeIfUnset(cell->Borders.Bottom, acc.bottom);
            takeIfUnset(cell->Borders.Left, acc.left);
            takeIfUnset(cell->Borders.Right, acc.right);

            const model::RunProps under = model::MergeRunProps(style->Run, acc.run);
            for (auto& block : cell->Blocks) {
                auto* p = block ? std::get_if<model::Paragraph>(block.get()) : nullptr;
                if (!p) continue;
                for (auto& run : p->Runs) run.Props = model::MergeRunProps(under, run.Props);
            }
        }
    }
}

void applyDefaultCellMargins(model::Table& t) {
    for (const auto& row : t.Rows) {
        if (!row) continue;
        model::CellMargins m = t.DefaultCellMargins;
        if (row->TblPrEx && row->TblPrEx->HasCellMargins) {
            const auto& ex = row->TblPrEx->CellMargins;
            if (ex.Top != 0) m.Top = ex.Top;
            if (ex.Bottom != 0) m.Bottom = ex.Bottom;
            if (ex.Left != 0) m.Left = ex.Left;
            if (ex.Right != 0) m.Right = ex.Right;
        }
        if (m.Top == 0 && m.Bottom == 0 && m.Left == 0 && m.Right == 0) continue;
        for (const auto& cell : row->Cells) {
            if (!cell) continue;
            if (cell->MarginTopPt == 0) cell->MarginTopPt = m.Top;
            if (cell->MarginBottomPt == 0) cell->MarginBottomPt = m.Bottom;
            if (cell->MarginLeftPt == 0) cell->MarginLeftPt = m.Left;
            if (cell->MarginRightPt == 0) cell->MarginRightPt = m.Right;
        }
    }
}

}  // namespace tessaro::render
