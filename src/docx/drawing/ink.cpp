// InkML traces and the ink shape.
#include "docx/drawing/ink.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/base/strings.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

using namespace tessaro::model;

namespace {

constexpr double kInkWidthPt = 80;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The first two white-space separated fields of `piece`; empty views when missing.
std::array<std::string_view, 2> firstTwoFields(std::string_view piece) {
    // Fields start out as empty views, and a field not reached stays empty, so a missing y later
    // fails number parsing instead of reusing x.
    std::array<std::string_view, 2> out;
    std::size_t i = 0;
    for (std::string_view& field : out) {
        while (i < piece.size() && isSpace(piece[i])) ++i;
        const std::size_t start = i;
        while (i < piece.size() && !isSpace(piece[i])) ++i;
        field = piece.substr(start, i - start);
    }
    return out;
}

// All character data below `el`.
std::string charData(pugi::xml_node el) {
    // The visitor keeps only a reference to this string, so the text arrives here even though the
    // visitor itself is passed as a temporary.
    std::string text;
    struct Visitor {
        std::string& out;
        void start(pugi::xml_node) {}
        void end(pugi::xml_node) {}
        void text(std::string_view t) { out += t; }
    };
    xml::walk(el, Visitor{text});
    return text;
}

// to_chars ignores the locale, so the decimal separator is always a point. If the number does not
// fit the buffer, nothing is appended.
void appendFixed4(std::string& out, double v) {
    std::array<char, 64> buf;
    const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v,
                                         std::chars_format::fixed, 4);
    if (ec == std::errc()) out.append(buf.data(), end);
}

}  // namespace

std::vector<InkPoint> parseInkTrace(std::string_view trace) {
    std::vector<InkPoint> points;
    trace = text::trimSpace(trace);
    if (trace.starts_with('!')) trace.remove_prefix(1);
    while (!trace.empty()) {
        const std::size_t comma = trace.find(',');
        const std::string_view piece = trace.substr(0, comma);
        // Without a further comma, find gives npos: piece was then the whole rest, and emptying
        // trace ends the loop.
        trace = comma == std::string_view::npos ? std::string_view{} : trace.substr(comma + 1);
        const auto [xs, ys] = firstTwoFields(piece);
        const auto x = xml::parseFloat(xs);
        const auto y = xml::parseFloat(ys);
        // Both fields must parse, so "10 20 5, 7, 12 22" gives (10, 20) and (12, 22), the lone 7
        // being dropped.
        if (x && y) points.push_back({*x, *y});
    }
    return points;
}

void extractInkStrokes(const zip::Entry& part, std::vector<InkStroke>& strokes,
                       std::size_t& pointBudget) {
    const xml::Part xmlPart(part);
    struct Visitor {
        std::vector<InkStroke>& strokes;
        std::size_t& budget;
        void start(pugi::xml_node el) {
            const std::string_view name = xml::localName(el);
            if (name != "trace" && name != "Trace") return;
            std::vector<InkPoint> points = parseInkTrace(charData(el));
            // A trace that crosses the budget keeps its leading points: with 5 left, a trace of 8
            // keeps 5 and leaves 0, after which each later trace is cut to nothing and adds no
            // stroke.
            if (points.size() > budget) points.resize(budget);
            if (points.empty()) return;
            budget -= points.size();
            strokes.push_back({std::move(points)});
        }
        void end(pugi::xml_node) {}
        void text(std::string_view) {}
    };
    if (xmlPart.root()) {
        Visitor v{strokes, pointBudget};
        // The root gets its own call, so a trace that is itself the root element is read too.
        v.start(xmlPart.root());
        xml::walk(xmlPart.root(), v);
    }
    // Checked only after the walk, so the strokes read before the damage are already in the
    // caller's vector when this throws.
    xmlPart.throwIfError();
}

inkBounds InkStrokeBounds(const std::vector<InkStroke>& strokes) {
    inkBounds b;
    for (const InkStroke& stroke : strokes) {
        for (const InkPoint& p : stroke.Points) {
            if (!b.any) {
                // The first point seeds all four bounds; starting from the zero defaults would
                // stretch the box to the origin.
                b = {p.X, p.Y, p.X, p.Y, true};
                continue;
            }
            b.minX = std::min(b.minX, p.X);
            b.minY = std::min(b.minY, p.Y);
            b.maxX = std::max(b.maxX, p.X);
            b.maxY = std::max(b.maxY, p.Y);
        }
    }
    return b;
}

std::optional<VMLShape> inkStrokesToShape(const std::vector<InkStroke>& strokes) {
    const inkBounds b = InkStrokeBounds(strokes);
    if (!b.any) return std::nullopt;
    double w = b.maxX - b.minX, h = b.maxY - b.minY;
    // Two finite extremes can still lie so far apart that their difference overflows to infinity,
    // which would make the fractions below meaningless.
    if (!std::isfinite(w) || !std::isfinite(h)) return std::nullopt;
    // Avoids dividing by zero: for a flat horizontal stroke every y fraction becomes 0 / 1 = 0.
    if (w == 0) w = 1;
    if (h == 0) h = 1;

    std::string path;
    for (const InkStroke& stroke : strokes) {
        // Reset for each stroke, so each begins with its own "M" and no line joins it to the one
        // before.
        bool first = true;
        for (const InkPoint& p : stroke.Points) {
            if (!path.empty()) path += ' ';
            path += first ? "M " : "L ";
            first = false;
            // With x bounds 10 to 30, a point at 15 is written as 5 / 20 = "0.2500".
            appendFixed4(path, (p.X - b.minX) / w);
            path += ' ';
            appendFixed4(path, (p.Y - b.minY) / h);
        }
    }

    // The ratio sets only the box height, so a limited ratio stretches or squeezes the ink. Bounds
    // 200 by 20 give 0.1, raised to 0.3, a box 24 points high; 100 by 500 gives 5, cut to 4, hence
    // 320 points.
    double ratio = h / w;
    if (ratio < 0.15) ratio = 0.3;
    if (ratio > 4) ratio = 4;

    VMLShape shape;
    shape.Kind = "ink";
    shape.WidthPt = kInkWidthPt;
    shape.HeightPt = kInkWidthPt * ratio;
    shape.StrokeColor = "000000";
    shape.StrokeWeightPt = 0.75;
    shape.CustomPath = std::move(path);
    return shape;
}

}  // namespace tessaro::docx
