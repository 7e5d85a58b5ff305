/*
 * Turns a page's content stream into painted paths and placed images. The text is split into
 * tokens, then one pass interprets them: operands pile up until an operator takes them, q and Q
 * save and restore the graphics state, and path operators gather subpaths until a painting
 * operator stores them with the state of that moment. Points are transformed and flipped as soon
 * as they are read, so a later cm does not move them. Form XObjects need no case here, because
 * pageContent has already written their content in place.
 */
#include "support/pdf_content.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace tessaro::test {
namespace {

// A PDF matrix [a b c d e f]: x' = a x + c y + e, y' = b x + d y + f.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    PdfPoint apply(double x, double y) const { return {a * x + c * y + e, b * x + d * y + f}; }
    // This matrix applied first, then `then`.
    Matrix before(const Matrix& t) const {
        // A scale by 2 before a shift by (10, 20) gives [2 0 0 2 10 20], so (1, 1) goes to (12,
        // 22); in the other order it would go to (22, 42).
        return {a * t.a + b * t.c, a * t.b + b * t.d,       c * t.a + d * t.c,
                c * t.b + d * t.d, e * t.a + f * t.c + t.e, e * t.b + f * t.d + t.f};
    }
};

// A Name keeps its leading slash in `text`. Strings and dictionary marks become Other, so they are
// not taken for operators.
struct Token {
    enum Kind { Number, Name, Operator, ArrayOpen, ArrayClose, Other } kind;
    std::string text;
    double value = 0;
};

bool isDelimiter(char c) {
    return std::isspace(static_cast<unsigned char>(c)) || c == '[' || c == ']' || c == '(' ||
           c == ')' || c == '<' || c == '>' || c == '/' || c == '{' || c == '}' || c == '%';
}

std::vector<Token> tokenize(const std::string& s) {
    std::vector<Token> out;
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '%') {
            while (i < s.size() && s[i] != '\n' && s[i] != '\r') ++i;
        } else if (c == '[') {
            out.push_back({Token::ArrayOpen, "[", 0});
            ++i;
        } else if (c == ']') {
            out.push_back({Token::ArrayClose, "]", 0});
            ++i;
        } else if (c == '(') {
            // Parentheses nest inside a PDF string, so it ends when the depth is back at zero:
            // (a(b)c) goes 1, 2, 1, 0. A backslash skips the character after it.
            int depth = 0;
            for (; i < s.size(); ++i) {
                if (s[i] == '\\') {
                    ++i;
                } else if (s[i] == '(') {
                    ++depth;
                } else if (s[i] == ')' && --depth == 0) {
                    ++i;
                    break;
                }
            }
            out.push_back({Token::Other, "()", 0});
        } else if (c == '<' && i + 1 < s.size() && s[i + 1] == '<') {
            out.push_back({Token::Other, "<<", 0});
            i += 2;
        } else if (c == '>' && i + 1 < s.size() && s[i + 1] == '>') {
            out.push_back({Token::Other, ">>", 0});
            i += 2;
        } else if (c == '<') {
            while (i < s.size() && s[i] != '>') ++i;
            ++i;
            out.push_back({Token::Other, "<>", 0});
        } else if (c == '/') {
            std::size_t j = i + 1;
            while (j < s.size() && !isDelimiter(s[j])) ++j;
            out.push_back({Token::Name, s.substr(i, j - i), 0});
            i = j;
        } else {
            std::size_t j = i;
            while (j < s.size() && !isDelimiter(s[j])) ++j;
            // A stray delimiter such as ) becomes a one-character word, which keeps the loop
            // moving forward.
            if (j == i) ++j;
            std::string word = s.substr(i, j - i);
            char* end = nullptr;
            const double v = std::strtod(word.c_str(), &end);
            // The whole word must parse and also start like a number, because strtod accepts words
            // such as inf and nan. Thus -.5 is a Number and f* an Operator.
            if (end != nullptr && *end == '\0' && !word.empty() &&
                (std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '-' ||
                 word[0] == '+' || word[0] == '.')) {
                out.push_back({Token::Number, word, v});
            } else {
                out.push_back({Token::Operator, word, 0});
            }
            i = j;
        }
    }
    return out;
}

// Takes the last three operands as red, green and blue, clamped to 0..1 and rounded: 1 0.5 0 gives
// 0xFF8000, since 0.5 * 255 + 0.5 is 128. Fewer than three give black.
unsigned rgbOf(const std::vector<double>& n) {
    if (n.size() < 3) return 0;
    const auto ch = [](double v) {
        return static_cast<unsigned>(std::clamp(v, 0.0, 1.0) * 255 + 0.5);
    };
    return (ch(n[n.size() - 3]) << 16) | (ch(n[n.size() - 2]) << 8) | ch(n[n.size() - 1]);
}

constexpr int kCurveSamples = 64;

struct State {
    Matrix ctm;
    double lineWidth = 1;
    std::vector<double> dash;
    unsigned stroke = 0, fill = 0;
};

}  // namespace

// Tested by exclusion, so the answer has a meaning only once Paint is set, as it is in each path
// pageDrawing returns.
bool PdfPath::stroked() const {
    return Paint != "f" && Paint != "F" && Paint != "f*" && Paint != "n";
}
bool PdfPath::filled() const { return Paint != "S" && Paint != "s" && Paint != "n"; }

std::vector<PdfPoint> PdfPath::points() const {
    std::vector<PdfPoint> out;
    for (const auto& sp : Subpaths) out.insert(out.end(), sp.begin(), sp.end());
    return out;
}

namespace {
// The extremes start inverted, so the first point replaces them; without points the box is zero.
PdfBox boundsOf(const std::vector<PdfPoint>& pts) {
    if (pts.empty()) return {};
    double x0 = std::numeric_limits<double>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (const PdfPoint& p : pts) {
        x0 = std::min(x0, p.X);
        y0 = std::min(y0, p.Y);
        x1 = std::max(x1, p.X);
        y1 = std::max(y1, p.Y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

PdfBox PdfPath::bounds() const { return boundsOf(points()); }

PdfBox PdfPlacedImage::bounds() const {
    return boundsOf({TopLeft, TopRight, BottomLeft, BottomRight});
}

PdfDrawing pageDrawing(const PdfReader& pdf, int page) {
    const double pageH = pdf.pageBox(page).H;
    const std::vector<Token> tokens = tokenize(pdf.pageContent(page));
    PdfDrawing out;
    State st;
    std::vector<State> stack;
    std::vector<double> nums;
    std::vector<double> array;
    bool inArray = false;
    PdfPath path;
    std::vector<PdfPoint> current;
    bool currentClosed = false;
    std::string lastName;
    // Page point of user-space (x, y).
    const auto toPage = [&](double x, double y) {
        // PDF y grows upwards, so a point 100 above the bottom of an 842-point page gets Y 742.
        const PdfPoint p = st.ctm.apply(x, y);
        return PdfPoint{p.X, pageH - p.Y};
    };
    // With no open points nothing is added, but the flag is still reset, so s after h neither adds
    // an empty subpath nor marks the next one closed.
    const auto endSubpath = [&] {
        if (!current.empty()) {
            path.Subpaths.push_back(current);
            path.Closed.push_back(currentClosed);
        }
        current.clear();
        currentClosed = false;
    };
    for (const Token& t : tokens) {
        if (t.kind == Token::ArrayOpen) {
            // Numbers in brackets are kept apart from the operands: [3 2] 0 d leaves 3 and 2 in
            // `array` and the phase in `nums`.
            inArray = true;
            array.clear();
            continue;
        }
        if (t.kind == Token::ArrayClose) {
            inArray = false;
            continue;
        }
        if (t.kind == Token::Number) {
            (inArray ? array : nums).push_back(t.value);
            continue;
        }
        if (t.kind == Token::Name) {
            lastName = t.text;
            continue;
        }
        if (t.kind != Token::Operator) continue;
        const std::string& op = t.text;
        const auto n = [&](std::size_t i) { return i < nums.size() ? nums[i] : 0.0; };
        if (op == "q") {
            stack.push_back(st);
        } else if (op == "Q") {
            if (!stack.empty()) {
                st = stack.back();
                stack.pop_back();
            }
        } else if (op == "cm" && nums.size() >= 6) {
            st.ctm = Matrix{n(0), n(1), n(2), n(3), n(4), n(5)}.before(st.ctm);
        } else if (op == "w" && !nums.empty()) {
            // Width and dash lengths are stored as written in the stream, not scaled by the
            // matrix.
            st.lineWidth = nums.back();
        } else if (op == "d") {
            st.dash = array;
        } else if (op == "RG") {
            st.stroke = rgbOf(nums);
        } else if (op == "rg") {
            st.fill = rgbOf(nums);
        } else if (op == "G" && !nums.empty()) {
            st.stroke = rgbOf({nums.back(), nums.back(), nums.back()});
        } else if (op == "g" && !nums.empty()) {
            st.fill = rgbOf({nums.back(), nums.back(), nums.back()});
        } else if (op == "m" && nums.size() >= 2) {
            endSubpath();
            current.push_back(toPage(n(nums.size() - 2), n(nums.size() - 1)));
        } else if (op == "l" && nums.size() >= 2) {
            current.push_back(toPage(n(0), n(1)));
        } else if ((op == "c" || op == "v" || op == "y") && nums.size() >= 4 && !current.empty()) {
            // Points along the curve, so that its bounds are those of the curve (a circle of a
            // few points is written as two or three curves, not four).
            const PdfPoint p0 = current.back();
            // c has six operands, v and y have four. Counting from the end finds c2 and the end
            // point for both lengths; v then takes the current point as c1, and y the end point as
            // c2.
            const std::size_t k = nums.size();
            PdfPoint c1 = toPage(n(0), n(1)), c2 = toPage(n(k - 4), n(k - 3));
            const PdfPoint p3 = toPage(n(k - 2), n(k - 1));
            if (op == "v") c1 = p0;
            if (op == "y") c2 = p3;
            // Starts at 1 because p0 is already in `current`; at i = 64 the weights are 0, 0, 0,
            // 1, which is the end point. The matrix is affine, so transformed control points give
            // the transformed curve.
            for (int i = 1; i <= kCurveSamples; ++i) {
                const double s = static_cast<double>(i) / kCurveSamples, u = 1 - s;
                const double a = u * u * u, b = 3 * u * u * s, c = 3 * u * s * s, d = s * s * s;
                current.push_back({a * p0.X + b * c1.X + c * c2.X + d * p3.X,
                                   a * p0.Y + b * c1.Y + c * c2.Y + d * p3.Y});
            }
        } else if (op == "h") {
            currentClosed = true;
            endSubpath();
        } else if (op == "re" && nums.size() >= 4) {
            endSubpath();
            const double x = n(0), y = n(1), w = n(2), h = n(3);
            current = {toPage(x, y), toPage(x + w, y), toPage(x + w, y + h), toPage(x, y + h)};
            currentClosed = true;
            endSubpath();
        } else if (op == "S" || op == "s" || op == "f" || op == "F" || op == "f*" || op == "B" ||
                   op == "B*" || op == "b" || op == "b*" || op == "n") {
            // These close the open subpath before painting; earlier subpaths keep their own flag.
            if (op == "s" || op == "b" || op == "b*") currentClosed = true;
            endSubpath();
            // A subpath of one point (cairo's "x y m" after "h") draws nothing.
            PdfPath kept;
            for (std::size_t k = 0; k < path.Subpaths.size(); ++k) {
                if (path.Subpaths[k].size() < 2) continue;
                kept.Subpaths.push_back(path.Subpaths[k]);
                kept.Closed.push_back(path.Closed[k]);
            }
            path = std::move(kept);
            if (op != "n" && !path.Subpaths.empty()) {
                path.Paint = op;
                path.LineWidth = st.lineWidth;
                path.Dash = st.dash;
                path.StrokeRgb = st.stroke;
                path.FillRgb = st.fill;
                out.Paths.push_back(path);
            }
            path = PdfPath{};
        } else if (op == "Do") {
            PdfPlacedImage img;
            img.Name = lastName;
            // An image fills the unit square of user space, so the matrix alone places its
            // corners. The name above keeps its slash, as in /Im0.
            img.TopLeft = toPage(0, 1);
            img.TopRight = toPage(1, 1);
            img.BottomLeft = toPage(0, 0);
            img.BottomRight = toPage(1, 0);
            out.Images.push_back(img);
        }
        // Cleared after each operator, including those with no branch here, so operands of a text
        // operator do not reach the next one.
        nums.clear();
    }
    return out;
}

}  // namespace tessaro::test
