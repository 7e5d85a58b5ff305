// The grid constructs: equation arrays (m:eqArr, a vertical stack of equations) and matrices
// (m:m). Both are centred vertically on the baseline of the line that holds them: their
// ascent and descent are each half their height.
#include <algorithm>
#include <utility>

#include "render/math/math_layout.h"

namespace tessaro::render {
namespace {

using model::MathNode;

model::MatrixColJc columnJc(const MathNode& n, std::size_t j) {
    return j < n.MatrixColJc.size() ? n.MatrixColJc[j] : model::MatrixColJc::Center;
}

}  // namespace

mathBox mathEqArrBox(renderer& r, const MathNode& n, double s, int depth) {
    std::vector<mathBox> rows;
    for (const model::MathNodeRef& c : n.Children)
        if (c && c->Kind == "e") rows.push_back(buildMathBoxAt(r, c.get(), s, depth + 1));
    if (rows.empty()) return {};

    double gap = n.EqMaxDist ? 0.35 * s : 2;
    if (n.EqRowSpRule == 2) gap *= 1.5;
    if (n.EqRowSpRule == 3) gap *= 2;
    double W = 0, H = 0;
    for (const mathBox& row : rows) {
        W = std::max(W, row.w);
        H += row.ascent + row.descent + gap;
    }
    if (H > 0) H -= gap;

    mathBox b{W, H / 2, H / 2, nullptr};
    // The rows are centred on each other; nothing aligns them at a character.
    b.draw = [rows = std::move(rows), W, H, gap](renderer& rr, double x, double y) {
        double top = y - H / 2;
        for (const mathBox& row : rows) {
            drawMathBox(rr, row, x + (W - row.w) / 2, top + row.ascent);
            top += row.ascent + row.descent + gap;
        }
    };
    return b;
}

mathBox mathMatrixBox(renderer& r, const MathNode& n, double s, int depth) {
    if (n.Rows.empty()) return {};
    std::size_t columns = 0;
    for (const auto& row : n.Rows) columns = std::max(columns, row.size());

    // Every row gets `columns` cells; the places a short row leaves are empty boxes.
    std::vector<std::vector<mathBox>> cells(n.Rows.size(), std::vector<mathBox>(columns));
    std::vector<double> colW(columns, 0), rowH(n.Rows.size(), 0);
    for (std::size_t i = 0; i < n.Rows.size(); ++i) {
        for (std::size_t j = 0; j < n.Rows[i].size(); ++j) {
            mathBox& cell = cells[i][j];
            cell = buildMathBoxAt(r, n.Rows[i][j].get(), s, depth + 1);
            colW[j] = std::max(colW[j], cell.w);
            rowH[i] = std::max(rowH[i], cell.ascent + cell.descent);
        }
    }
    std::vector<model::MatrixColJc> jc(columns);
    double W = 4;  // a margin of 2 on each side
    for (std::size_t j = 0; j < columns; ++j) {
        jc[j] = columnJc(n, j);
        W += colW[j] + (j > 0 ? 6 : 0);
    }
    double H = 0;
    for (double h : rowH) H += h;
    H = std::max(0.0, H + 2 * static_cast<double>(n.Rows.size() - 1));

    mathBox b{W, H / 2, H / 2, nullptr};
    b.draw = [cells = std::move(cells), colW = std::move(colW), rowH = std::move(rowH),
              jc = std::move(jc), H](renderer& rr, double x, double y) {
        double top = y - H / 2;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            double left = x + 2;
            for (std::size_t j = 0; j < cells[i].size(); ++j) {
                const mathBox& cell = cells[i][j];
                double cx = left + (colW[j] - cell.w) / 2;
                if (jc[j] == model::MatrixColJc::Left) cx = left;
                if (jc[j] == model::MatrixColJc::Right) cx = left + colW[j] - cell.w;
                // The cells of a row hang from the row's top, each on its own baseline.
                drawMathBox(rr, cell, cx, top + cell.ascent);
                left += colW[j] + 6;
            }
            top += rowH[i] + 2;
        }
    };
    return b;
}

}  // namespace tessaro::render
