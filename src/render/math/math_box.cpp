// The dispatch of the equation layout by node kind, horizontal sequences, phantoms and the
// strike lines of boxes.
#include "render/text/called_above.h"

#include <algorithm>
#include <utility>

#include "model/math_text.h"
#include "platform/base/limits.h"
#include "render/math/math_layout.h"

namespace tessaro::render {
namespace {

using model::MathNode;

// m:argSz steps the size of an argument and everything below it; other values change nothing.
double argSizeFactor(std::int64_t step) {
    // The factor multiplies a size that already carries the steps of the nodes above, so nested
    // steps compound: at 12 points a step of -1 gives 10.2, and another -1 below it gives 8.67.
    switch (step) {
        case -2: return 0.72;
        case -1: return 0.85;
        case 1: return 1.18;
        case 2: return 1.4;
        default: return 1;
    }
}

// Kinds whose children take precedence over their own text in the last fallback of buildMathBoxAt;
// their text is drawn only when they have no children.
bool isContainer(const std::string& k) {
    return k == "e" || k == "num" || k == "den" || k == "sub" || k == "sup" || k == "deg" ||
           k == "lim" || k == "fName" || k == "oMath" || k == "oMathPara";
}

// A math run: its own text when it has one, else its m:t children drawn in the run's style
// and alphabet beside whatever else it holds.
mathBox runBox(renderer& r, const MathNode& n, double s, int depth) {
    const model::RunProps style = mathRunStyle(n);
    // Returning here keeps a run that carries both text and children from being drawn twice.
    if (!n.Text.empty()) return mathStyledTextBox(r, applyMathScript(n.Text, n.Script), s, style);
    std::vector<mathBox> boxes;
    boxes.reserve(n.Children.size());
    for (const model::MathNodeRef& c : n.Children) {
        // The run's style and Script apply to each t, not the child's own. A null child falls to
        // the other branch and becomes an empty box.
        if (c && c->Kind == "t") {
            boxes.push_back(mathStyledTextBox(r, applyMathScript(c->Text, n.Script), s, style));
        } else {
            boxes.push_back(buildMathBoxAt(r, c.get(), s, depth + 1));
        }
    }
    return mathRow(std::move(boxes), s);
}

// The strike lines of m:box and m:borderBox over the finished box, in grey.
mathBox applyMathStrikes(mathBox box, const MathNode& n) {
    if (!(n.StrikeH || n.StrikeV || n.StrikeBLTR || n.StrikeTLBR)) return box;
    const bool h = n.StrikeH, v = n.StrikeV, bltr = n.StrikeBLTR, tlbr = n.StrikeTLBR;
    // Copied by value because the action runs after this call has returned. The strikes stay
    // within these measures, so the box does not grow.
    const double w = box.w, a = box.ascent, d = box.descent;
    box.draw = [inner = std::move(box.draw), h, v, bltr, tlbr, w, a, d](renderer& rr, double x,
                                                                         double y) {
        // A struck phantom has no inner action, yet its strikes are still drawn over the blank
        // space.
        if (inner) inner(rr, x, y);
        // Set after the inner drawing, which may change the stroke colour and width itself, as
        // mathLine does.
        rr.pdf.setStrokeColor({60, 60, 60});
        rr.pdf.setLineWidth(0.6);
        // y grows downwards: with y 100, ascent 9 and descent 3, top is 91, bottom 103 and the
        // horizontal strike lies at 97.
        const double top = y - a, bottom = y + d;
        if (h) rr.pdf.line(x, (top + bottom) / 2, x + w, (top + bottom) / 2);
        if (v) rr.pdf.line(x + w / 2, top, x + w / 2, bottom);
        if (bltr) rr.pdf.line(x, bottom, x + w, top);
        if (tlbr) rr.pdf.line(x, top, x + w, bottom);
    };
    return box;
}

}  // namespace

mathBox buildMathBox(renderer& r, const MathNode* tree, double size) {
    return buildMathBoxAt(r, tree, size, 0);
}

mathBox buildMathBoxAt(renderer& r, const MathNode* node, double size, int depth) {
    if (!node) return {};
    const MathNode& n = *node;
    // Tested before any descent, so the recursion ends here; a node exactly at the limit is still
    // laid out. The text takes the incoming size, without this node's own step.
    if (depth > limits::kMaxEquationNesting)
        return mathStyledTextBox(r, model::plainText(node), size, defaultMathStyle());
    // From here on s replaces size, which is how the step reaches everything below.
    const double s = size * argSizeFactor(n.ArgSz);
    const std::string& k = n.Kind;
    if (k == "r") return runBox(r, n, s, depth);
    // A t outside a run has no style flags of its own: italic, unmapped.
    if (k == "t") return mathStyledTextBox(r, applyMathScript(n.Text, n.Script), s, mathRunStyle(n));
    if (k == "f") return mathFractionBox(r, n, s, depth);
    if (k == "rad") return mathRadicalBox(r, n, s, depth);
    if (k == "sSup") return mathSupBox(r, n, s, depth);
    if (k == "sSub") return mathSubBox(r, n, s, depth);
    if (k == "sSubSup") return mathSubSupBox(r, n, s, depth);
    if (k == "sPre") return mathPreScriptBox(r, n, s, depth);
    if (k == "nary") return mathNaryBox(r, n, s, depth);
    if (k == "d") return mathDelimBox(r, n, s, depth);
    if (k == "func") return mathFuncBox(r, n, s, depth);
    if (k == "acc") return mathAccBox(r, n, s, depth);
    if (k == "bar") return mathBarBox(r, n, s, depth);
    if (k == "limLow") return mathLimBox(r, n, n.LimLo.get(), true, s, depth);
    if (k == "limUpp") return mathLimBox(r, n, n.LimUp.get(), false, s, depth);
    if (k == "borderBox") return applyMathStrikes(mathBorderBoxBox(r, n, s, depth), n);
    if (k == "groupChr") return mathGroupChrBox(r, n, s, depth);
    if (k == "box") return applyMathStrikes(buildMathBoxAt(r, n.Base.get(), s, depth + 1), n);
    if (k == "phant") {
        // A phantom takes the space of its argument and shows nothing.
        mathBox b = buildMathBoxAt(r, n.Base.get(), s, depth + 1);
        // Cleared only after the base has been measured, so width, ascent and descent remain;
        // drawMathBox skips a box without an action.
        b.draw = nullptr;
        return b;
    }
    if (k == "eqArr") return mathEqArrBox(r, n, s, depth);
    if (k == "m" || k == "matrix") return mathMatrixBox(r, n, s, depth);
    // Reached only by kinds not matched above. For one outside isContainer, text wins over
    // children.
    if (!n.Text.empty() && (!isContainer(k) || n.Children.empty()))
        return mathStyledTextBox(r, n.Text, s, defaultMathStyle());
    return mathSequence(r, n.Children, s, depth);
}

mathBox mathSequence(renderer& r, const std::vector<model::MathNodeRef>& nodes, double size,
                     int depth) {
    std::vector<mathBox> boxes;
    boxes.reserve(nodes.size());
    for (const model::MathNodeRef& c : nodes) boxes.push_back(buildMathBoxAt(r, c.get(), size, depth + 1));
    return mathRow(std::move(boxes), size);
}

mathBox mathRow(std::vector<mathBox> boxes, double size) {
    // Zero width but a normal text height: at 12 points, ascent 9 and descent 3.
    if (boxes.empty()) return {0, 0.75 * size, 0.25 * size, nullptr};
    if (boxes.size() == 1) return std::move(boxes.front());
    mathBox out;
    for (const mathBox& b : boxes) {
        out.w += b.w;
        out.ascent = std::max(out.ascent, b.ascent);
        out.descent = std::max(out.descent, b.descent);
    }
    // The boxes move into the action only after the loop has measured them. x is a by-value
    // parameter, so advancing it does not affect the caller or a later drawing.
    out.draw = [parts = std::move(boxes)](renderer& rr, double x, double y) {
        for (const mathBox& b : parts) {
            drawMathBox(rr, b, x, y);
            x += b.w;
        }
    };
    return out;
}

void mathLine(renderer& r, double width, double x1, double y1, double x2, double y2) {
    // Colour and width are set for each line because earlier drawing may have left others, such as
    // the grey of applyMathStrikes. Neither is restored afterwards.
    r.pdf.setStrokeColor({0, 0, 0});
    r.pdf.setLineWidth(width);
    r.pdf.line(x1, y1, x2, y2);
}

}  // namespace tessaro::render
