/*
 * Turns the joined node texts of a diagram into one group shape with boxes and lines as its
 * children. The entry point splits the text, caps the node count, replaces an unusable size and
 * hands nodes, width and height to the layout chosen by an exact family name. Each layout opens a
 * group, works out its positions by plain arithmetic and appends children through the box and line
 * helpers, so child order follows call order. The layouts divide by the node count, or by one
 * less, and some read the first node unchecked; they rely on the entry point having refused fewer
 * than two.
 */
#include "docx/drawing/smartart_layouts.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>

#include "docx/drawing/smartart.h"
#include "platform/base/limits.h"
#include "platform/base/strings.h"

namespace tessaro::docx {

using namespace tessaro::model;

namespace {

constexpr double kPi = std::numbers::pi;

// The frame: a group whose coordinate space is its own size in points.
VMLShape frame(double w, double h) {
    VMLShape g;
    g.Kind = "group";
    g.WidthPt = g.CoordSizeW = w;
    g.HeightPt = g.CoordSizeH = h;
    return g;
}

// The constants below fill this by position, so a new or moved field has to be changed in every
// one of them.
struct boxStyle {
    const char* kind;
    const char* fill;
    const char* stroke;
    double weight;
    double cornerArc;
};
constexpr boxStyle kProcessBox{"roundrect", "EEEEEE", "808080", 0.75, 6};
constexpr boxStyle kNodeBox{"roundrect", "EEEEEE", "808080", 0.75, 4};
constexpr boxStyle kRootBox{"roundrect", "D6E4FF", "808080", 0.75, 4};
constexpr boxStyle kCentreBox{"roundrect", "D6E4FF", "808080", 0.75, 6};
constexpr boxStyle kMatrixCell{"rect", "", "808080", 0.5, 0};  // fill from the palette
constexpr boxStyle kPyramidText{"rect", "", "", 0, 0};

void addBox(VMLShape& g, const boxStyle& style, const std::string& text, double x, double y,
            double w, double h) {
    VMLShape& b = g.Children.emplace_back();
    b.Kind = style.kind;
    b.FillColor = style.fill;
    b.StrokeColor = style.stroke;
    b.StrokeWeightPt = style.weight;
    b.CornerArc = style.cornerArc;
    b.OffsetXPt = x;
    b.OffsetYPt = y;
    b.WidthPt = w;
    b.HeightPt = h;
    b.TextBox = text;
}

// Returns the new child so that a caller can add to it, as the pyramid does with its fill. Finish
// with the reference before adding another child, since growing the list may move its elements.
VMLShape& addLine(VMLShape& g, const char* stroke, double weight, const std::vector<double>& xy) {
    VMLShape& l = g.Children.emplace_back();
    l.Kind = "polyline";
    l.StrokeColor = stroke;
    l.StrokeWeightPt = weight;
    l.Points = formatPolyPoints(xy);
    return l;
}

void addConnector(VMLShape& g, const std::vector<double>& xy) { addLine(g, "606060", 0.75, xy); }
void addSpoke(VMLShape& g, const std::vector<double>& xy) { addLine(g, "A0A0A0", 0.5, xy); }

// Angles here stay within a turn or two; larger ones are first reduced in one step, which
// gives what the loops would.
double reduceAngle(double x) {
    // An infinite angle would never leave the loops below, because subtracting a turn from it
    // changes nothing.
    if (!std::isfinite(x)) return x;
    // At very large magnitudes a single turn is lost to rounding and the loops would not advance;
    // remainder lands within half a turn of zero directly.
    if (std::abs(x) > 64 * kPi) x = std::remainder(x, 2 * kPi);
    while (x > kPi) x -= 2 * kPi;
    while (x < -kPi) x += 2 * kPi;
    return x;
}

// Three nodes in 480 x 96 give boxes (480 - 16) / 3 = 154.67 wide and 67.2 high, starting at y =
// 14.4. The gap of 8 is used both in the width and in the step from box to box, so the two must
// change together.
VMLShape synthProcess(const std::vector<std::string>& nodes, double w, double h) {
    const double n = static_cast<double>(nodes.size());
    const double bw = std::max((w - 8 * (n - 1)) / n, 64.0);
    const double bh = std::max(0.7 * h, 24.0);
    const double y = (h - bh) / 2;
    VMLShape g = frame(w, h);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const double x = static_cast<double>(i) * (bw + 8);
        addBox(g, kProcessBox, nodes[i], x, y, bw, bh);
        if (i + 1 == nodes.size()) break;
        addConnector(g, {x + bw, h / 2, x + bw + 8, h / 2});
        const double gx = x + bw + 8;
        // The arrowhead is an open three-point line whose tip touches the left edge of the next
        // box.
        addConnector(g, {gx - 3, h / 2 - 3, gx, h / 2, gx - 3, h / 2 + 3});
    }
    return g;
}

}  // namespace

// Just one separator is used for the whole text: "A, B → C" gives "A, B" and "C", leaving the
// comma inside the first node.
std::vector<std::string> splitDiagramNodes(std::string_view text) {
    std::string_view sep;
    if (text.find(" \u2192 ") != std::string_view::npos)
        sep = " \u2192 ";
    else if (text.find(", ") != std::string_view::npos)
        sep = ", ";
    std::vector<std::string> nodes;
    const auto keep = [&](std::string_view piece) {
        piece = text::trimSpace(piece);
        if (!piece.empty()) nodes.emplace_back(piece);
    };
    // Without a separator the loop below must not run: an empty one is found at every position and
    // `at` would never advance.
    if (sep.empty()) {
        keep(text);
        return nodes;
    }
    for (std::size_t at = 0;;) {
        const std::size_t next = text.find(sep, at);
        keep(text.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
        if (next == std::string_view::npos) break;
        at = next + sep.size();
    }
    return nodes;
}

std::optional<VMLShape> synthesizeSmartArtLayoutKind(std::string_view diagramText,
                                                     std::string_view layoutKind,
                                                     double widthPt, double heightPt) {
    if (diagramText.empty()) return std::nullopt;
    std::vector<std::string> nodes = splitDiagramNodes(diagramText);
    // Counted after empty pieces are dropped, so "A, " is one node and gives nothing.
    if (nodes.size() < 2) return std::nullopt;
    // Every layout makes at most four children per node.
    if (nodes.size() > limits::kMaxGroupChildren / 4) nodes.resize(limits::kMaxGroupChildren / 4);
    // The comparison also sends zero, negative and NaN sizes to the default.
    const double w = widthPt > 0 ? widthPt : 480;
    const double h = heightPt > 0 ? heightPt : 96;
    if (layoutKind == "list") return synthList(nodes, w, h);
    if (layoutKind == "cycle") return synthCycle(nodes, w, h);
    if (layoutKind == "matrix") return synthMatrix(nodes, w, h);
    if (layoutKind == "radial") return synthRadial(nodes, w, h);
    if (layoutKind == "pyramid") return synthPyramid(nodes, w, h);
    if (layoutKind == "hierarchy") return synthHierarchy(nodes, w, h);
    // Any family not matched above, an empty one included, becomes a process.
    return synthProcess(nodes, w, h);
}

VMLShape synthList(const std::vector<std::string>& nodes, double w, double h) {
    const double n = static_cast<double>(nodes.size());
    const double total = std::max(h, 22 * n);
    // Three nodes in a height of 96 give (96 - 12) / 3 = 28, with tops at 0, 34 and 68.
    const double bh = std::max((total - 6 * (n - 1)) / n, 20.0);
    VMLShape g = frame(w, total);
    for (std::size_t i = 0; i < nodes.size(); ++i)
        addBox(g, kNodeBox, nodes[i], 0, static_cast<double>(i) * (bh + 6), w, bh);
    return g;
}

VMLShape synthCycle(const std::vector<std::string>& nodes, double w, double h) {
    const double n = static_cast<double>(nodes.size());
    const double m = std::min(w, h);
    const double r = std::max(0.4 * m - 12, 24.0);
    const double bw = std::min(0.35 * m, 80.0);
    VMLShape g = frame(w, h);
    std::vector<double> cx, cy;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // Starting at -π/2 puts the first node at the top, as y grows downwards; the rest follow
        // clockwise. Four nodes stand at top, right, bottom and left.
        const double theta = static_cast<double>(i) * 2 * kPi / n - kPi / 2;
        cx.push_back(cosApprox(theta) * r + w / 2);
        cy.push_back(sinApprox(theta) * r + h / 2);
        addBox(g, kNodeBox, nodes[i], cx.back() - bw / 2, cy.back() - 14, bw, 28);
    }
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // The modulo joins the last node back to the first; with two nodes both connectors link
        // the same pair.
        const std::size_t j = (i + 1) % nodes.size();
        addConnector(g, {cx[i], cy[i], cx[j], cy[j]});
    }
    return g;
}

VMLShape synthHierarchy(const std::vector<std::string>& nodes, double w, double h) {
    h = std::max(h, 120.0);
    VMLShape g = frame(w, h);
    const double rw = std::min(w / 2, 100.0);
    addBox(g, kRootBox, nodes[0], (w - rw) / 2, 4, rw, 28);
    const double m = static_cast<double>(nodes.size() - 1);
    // m boxes have m + 1 gaps of 6, counting both margins: three children in 480 are (480 - 24) /
    // 3 = 152 wide, at x = 6, 164 and 322.
    const double cw = std::max((w - 6 * (m + 1)) / m, 40.0);
    const double rowY = h - 34;
    const double ym = (32 + rowY) / 2;
    for (std::size_t i = 1; i < nodes.size(); ++i) {
        const double x = 6 + static_cast<double>(i - 1) * (cw + 6);
        addBox(g, kNodeBox, nodes[i], x, rowY, cw, 26);
        const double cxi = x + cw / 2;
        // The trunk from the root's bottom edge (4 + 28 = 32) is added again for every child. With
        // the box that makes four children per node, the figure the entry point's cap is based on.
        addConnector(g, {w / 2, 32, w / 2, ym});
        addConnector(g, {w / 2, ym, cxi, ym});
        addConnector(g, {cxi, ym, cxi, rowY});
    }
    return g;
}

VMLShape synthPyramid(const std::vector<std::string>& nodes, double w, double h) {
    const double n = static_cast<double>(nodes.size());
    const double total = std::max(h, 22 * n);
    const double lh = total / n;
    VMLShape g = frame(w, total);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const double k = static_cast<double>(i);
        const double y = k * lh;
        // Each level's bottom width equals the next one's top width, so the sides meet. Three
        // nodes in 480 give 24 to 160, 160 to 240 and 240 to 432; the first top and the last
        // bottom are set apart from the formula.
        const double top = i == 0 ? 0.05 * w : (k + 1) * w / (2 * n);
        const double bottom = i + 1 == nodes.size() ? 0.9 * w : (k + 2) * w / (2 * n);
        VMLShape& level = addLine(g, "808080", 0.75,
                                  {w / 2 - top / 2, y, w / 2 + top / 2, y, w / 2 + bottom / 2,
                                   y + lh, w / 2 - bottom / 2, y + lh, w / 2 - top / 2, y});
        // Set before addBox appends to the same list, while `level` still refers to this child.
        level.FillColor = paletteForIndex(i);
        addBox(g, kPyramidText, nodes[i], w / 2 - bottom / 2, y, bottom, lh);
    }
    return g;
}

VMLShape synthMatrix(const std::vector<std::string>& nodes, double w, double h) {
    const std::size_t n = nodes.size();
    std::size_t cols = 1;
    while (cols * cols < n) ++cols;
    // Rounds up, so a part-filled last row counts: five nodes make 3 columns and 2 rows.
    const std::size_t rows = (n + cols - 1) / cols;
    const double cw = w / static_cast<double>(cols), ch = h / static_cast<double>(rows);
    VMLShape g = frame(w, h);
    for (std::size_t i = 0; i < n; ++i) {
        // The inset of 1 on each side leaves 2 pt between neighbouring cells.
        addBox(g, kMatrixCell, nodes[i], static_cast<double>(i % cols) * cw + 1,
               static_cast<double>(i / cols) * ch + 1, cw - 2, ch - 2);
        g.Children.back().FillColor = paletteForIndex(i);
    }
    return g;
}

VMLShape synthRadial(const std::vector<std::string>& nodes, double w, double h) {
    const double m = std::min(w, h);
    const double r = std::max(0.4 * m - 12, 24.0);
    VMLShape g = frame(w, h);
    addBox(g, kCentreBox, nodes[0], w / 2 - 45, h / 2 - 16, 90, 32);
    const double k = static_cast<double>(nodes.size() - 1);
    for (std::size_t i = 1; i < nodes.size(); ++i) {
        const double theta = static_cast<double>(i - 1) * 2 * kPi / k - kPi / 2;
        const double px = cosApprox(theta) * r + w / 2, py = sinApprox(theta) * r + h / 2;
        // Added before its own box, so the box comes later in child order and the line can run to
        // the box's centre.
        addSpoke(g, {w / 2, h / 2, px, py});
        addBox(g, kNodeBox, nodes[i], px - 35, py - 12, 70, 24);
    }
    return g;
}

std::string formatPolyPoints(const std::vector<double>& xy) {
    std::string out;
    // The longest fixed form of a double: 309 integer digits, a sign, a point and 17 more.
    std::array<char, 400> buf{};
    const auto put = [&](double v) {
        if (!std::isfinite(v)) v = 0;  // no layout makes one; keep the text readable
        v += 0.0;                      // -0 is written as 0
        // The result's error code is not checked because the buffer exceeds the longest possible
        // output.
        const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), v,
                                       std::chars_format::fixed);
        out.append(buf.data(), res.ptr);
    };
    // Written as i + 1 < size, not i < size - 1, which would wrap round for an empty list.
    for (std::size_t i = 0; i + 1 < xy.size(); i += 2) {
        if (i) out += ' ';
        put(xy[i]);
        out += ',';
        put(xy[i + 1]);
    }
    return out;
}

// At π the result is about -1.2114, so the left node of a four-node ring stands about a fifth
// further out than the radius. Swapping in std::cos would move nodes.
double cosApprox(double x) {
    x = reduceAngle(x);
    const double x2 = x * x;
    return 1 - x2 / 2 + x2 * x2 / 24 - x2 * x2 * x2 / 720;
}

// Ring angles reach almost 3π/2, which the reduction turns into nearly -π/2 before the series is
// applied.
double sinApprox(double x) {
    x = reduceAngle(x);
    const double x2 = x * x;
    return x - x * x2 / 6 + x * x2 * x2 / 120 - x * x2 * x2 * x2 / 5040;
}

std::string paletteForIndex(std::size_t i) {
    static constexpr const char* kPalette[] = {"E8F1FF", "FFEFE0", "EEF6E2",
                                               "F4E2F4", "E0F4F4", "FFF4D6"};
    // The 6 is the length of the table; change both together.
    return kPalette[i % 6];
}

}  // namespace tessaro::docx
