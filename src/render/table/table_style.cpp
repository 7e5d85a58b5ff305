/*
 * Turns formatting held by the table and its style into formatting held by cells and runs. For a
 * cell, applyTableStyleToCells gets the condition names from matchingConditions, looks them up in
 * the style and folds the formats found into one accumulated result. That result fills what the
 * cell leaves unset and goes beneath the properties of its runs. applyDefaultCellMargins is a
 * separate pass that shares no state with the styling.
 */
#include "render/table/table_style.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <variant>

namespace tessaro::render {
namespace {

// The conditions of a cnfStyle record, in the record's field order.
void appendMarked(const model::CnfStyle& s, std::vector<std::string_view>& out) {
    // The order matters because a later name overrides an earlier one: a marked corner beats a
    // marked row or column, which beats a marked band. The views point at string literals, so they
    // stay valid after this array is gone.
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
    // The lower limit of 1 prevents a division by zero and keeps a negative size from wrapping to
    // a huge one. With size 2, indices 0 and 1 are band 1, 2 and 3 are band 2, and 4 starts band 1
    // again.
    const auto s = static_cast<std::size_t>(std::max<std::int64_t>(size, 1));
    return (k / s) % 2 == 0;
}

// What the matching conditions of one cell add up to.
struct accumulated {
    // An edge without Has() or an empty shading means that no condition has set it yet.
    model::RunProps run;
    model::BorderEdge top, bottom, left, right;
    std::string shading;

    // Must be called in the order of the matching names, since each format goes over the earlier
    // ones. An edge is replaced as a whole, not attribute by attribute.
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

std::size_t headerRowsOf(const model::Table& t) {
    if (!t.Look.FirstRow || t.Rows.empty()) return 0;
    if (!t.Rows[0] || !t.Rows[0]->IsHeader) return 1;
    // Rows marked header, header, plain, header give 2: the count stops at the first row that is
    // null or not a header.
    std::size_t k = 1;
    while (k < t.Rows.size() && t.Rows[k] && t.Rows[k]->IsHeader) ++k;
    return k;
}

std::vector<std::string_view> matchingConditions(const model::TableLook& look,
                                                 const cellPlace& at, std::int64_t rowBandSize,
                                                 std::int64_t colBandSize,
                                                 const model::CnfStyle& rowCnf,
                                                 const model::CnfStyle& cellCnf) {
    std::vector<std::string_view> out;
    const std::size_t i = at.row, j = at.cell;
    // At least one row counts as header here, even when the place was filled in with headerRows 0.
    const bool headerRow = look.FirstRow && i < std::max<std::size_t>(at.headerRows, 1);
    // A header row is never also the last row, so a table made only of header rows gets no
    // last-row format.
    const bool lastRow = at.rows >= 2 && i + 1 == at.rows && !headerRow;
    const bool lastCell = at.cells >= 2 && j + 1 == at.cells;
    // The body that bands stripe: the rows and cells that no first or last format sets apart.
    const std::size_t firstBodyRow = look.FirstRow ? std::max<std::size_t>(at.headerRows, 1) : 0;
    // A last row stays in the body, and is striped, when the look does not ask for a last-row
    // format; the last cell below works the same way.
    const bool bodyRow = i >= firstBodyRow && !(look.LastRow && lastRow);
    const std::size_t firstBodyCell = look.FirstColumn ? 1 : 0;
    const bool bodyCell = j >= firstBodyCell && !(look.LastColumn && lastCell);
    // bodyRow guarantees i >= firstBodyRow, so the unsigned subtraction cannot wrap. With 5 rows,
    // one header row, a last row set apart and band size 1, rows 1, 2 and 3 get band 1, 2 and 1,
    // and rows 0 and 4 get none.
    if (!look.NoHBand && at.rows >= 2 && bodyRow)
        out.push_back(firstBand(i - firstBodyRow, rowBandSize) ? "band1Horz" : "band2Horz");
    if (!look.NoVBand && at.cells >= 2 && bodyCell)
        out.push_back(firstBand(j - firstBodyCell, colBandSize) ? "band1Vert" : "band2Vert");
    if (headerRow) out.push_back("firstRow");
    if (look.LastRow && lastRow) out.push_back("lastRow");
    if (look.FirstColumn && j == 0) out.push_back("firstCol");
    if (look.LastColumn && lastCell) out.push_back("lastCol");
    // In a row of one cell lastCell is false, so that cell can be a left corner but not a right
    // one.
    if (headerRow && look.FirstColumn && j == 0) out.push_back("nwCell");
    if (headerRow && look.LastColumn && lastCell) out.push_back("neCell");
    if (look.LastRow && lastRow && look.FirstColumn && j == 0) out.push_back("swCell");
    if (look.LastRow && lastRow && look.LastColumn && lastCell) out.push_back("seCell");
    // These marks do not depend on the look: a row marked as first row gets that format even when
    // the look turns it off. Coming last, they also override the corners computed above.
    appendMarked(rowCnf, out);
    appendMarked(cellCnf, out);
    return out;
}

void applyTableStyleToCells(const renderer& r, model::Table& t,
                            std::map<const model::Paragraph*, const model::Paragraph*>& sources) {
    // Stands in when a table names no style but has shading, so the same loop can carry that
    // shading into the cells.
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
    const std::size_t headerRows = headerRowsOf(t);
    // A size still not positive after this fallback is raised to 1 in firstBand.
    const std::int64_t rowBand = t.RowBandSize > 0 ? t.RowBandSize : style->RowBandSize;
    const std::int64_t colBand = t.ColBandSize > 0 ? t.ColBandSize : style->ColBandSize;
    for (std::size_t i = 0; i < rows; ++i) {
        model::TableRow* row = t.Rows[i].get();
        if (!row) continue;
        const std::size_t cells = row->Cells.size();
        for (std::size_t j = 0; j < cells; ++j) {
            model::TableCell* cell = row->Cells[j].get();
            if (!cell) continue;
            accumulated acc;
            // Null rows and cells are skipped but still counted, so they take up a place in the
            // bands and in finding the last row or cell.
            const cellPlace at{i, rows, headerRows, j, cells};
            for (std::string_view name : matchingConditions(t.Look, at, rowBand, colBand,
                                                            row->CnfStyle, cell->CnfStyle)) {
                const auto f = style->Conditional.find(std::string(name));
                if (f != style->Conditional.end()) acc.add(f->second);
            }

            if (cell->Shading.empty()) cell->Shading = acc.shading;
            if (cell->Shading.empty()) cell->Shading = t.Shading;
            takeIfUnset(cell->Borders.Top, acc.top);
            takeIfUnset(cell->Borders.Bottom, acc.bottom);
            takeIfUnset(cell->Borders.Left, acc.left);
            takeIfUnset(cell->Borders.Right, acc.right);

            const model::RunProps under = model::MergeRunProps(style->Run, acc.run);
            for (auto& block : cell->Blocks) {
                const auto* p = block ? std::get_if<model::Paragraph>(block.get()) : nullptr;
                if (!p) continue;
                // The block may still be shared with the document, so the runs are changed in a
                // copy and only the cell's pointer is replaced.
                model::Paragraph styled = *p;
                for (auto& run : styled.Runs) run.Props = model::MergeRunProps(under, run.Props);
                // If p is itself a recorded copy, its own source is carried over, so the map leads
                // to the original in one step. This is read before the block holding p is
                // released.
                const auto known = sources.find(p);
                const model::Paragraph* source = known == sources.end() ? p : known->second;
                block = std::make_shared<model::Block>(std::move(styled));
                // The key is the paragraph's address inside the new block, so it can only be taken
                // once the copy has been moved there.
                sources[&std::get<model::Paragraph>(*block)] = source;
            }
        }
    }
}

void applyDefaultCellMargins(model::Table& t) {
    for (const auto& row : t.Rows) {
        if (!row) continue;
        // A fresh copy for each row keeps one row's exceptions from reaching the next.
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
            // With table defaults of 5 left and right and a row exception of 8 left and 0 right, m
            // holds 8 and 5; a cell with its own left margin of 3 keeps 3 and takes 5 on the
            // right.
            if (cell->MarginTopPt == 0) cell->MarginTopPt = m.Top;
            if (cell->MarginBottomPt == 0) cell->MarginBottomPt = m.Bottom;
            if (cell->MarginLeftPt == 0) cell->MarginLeftPt = m.Left;
            if (cell->MarginRightPt == 0) cell->MarginRightPt = m.Right;
        }
    }
}

}  // namespace tessaro::render
