// a:custGeom written as custom path text (see geometry.h).
#include "docx/drawing/geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include <fmt/format.h>

#include "docx/package/read_notes.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {
namespace {

// The output text, cut at the last whole command that fits its byte budget.
class PathWriter {
public:
    explicit PathWriter(std::uint64_t maxBytes) : max_(maxBytes) {}

    // Appends one command ("L 0.5000 1.0000"), with a separating space; false once the
    // budget is spent, after which nothing more is written.
    bool command(std::string_view cmd) {
        std::size_t need = cmd.size() + (out_.empty() ? 0 : 1);
        if (full_ || out_.size() + need > max_) {
            full_ = true;
            return false;
        }
        if (!out_.empty()) out_ += ' ';
        out_ += cmd;
        return true;
    }

    std::string take() { return std::move(out_); }

private:
    std::string out_;
    std::uint64_t max_;
    bool full_ = false;
};

struct Point {
    double x = 0;
    double y = 0;
};

std::string fixed4(double v) { return fmt::format("{:.4f}", v); }

// One coordinate: an integer scaled by a positive path dimension, written with four
// decimals; anything else copied as written and counted as 0; missing or empty gives "0".
std::string coordinate(pugi::xml_node pt, std::string_view name, std::int64_t dim, double& value) {
    value = 0;
    std::string_view raw = xml::attrValue(pt, name);
    if (raw.empty()) return "0";
    if (auto v = xml::parseInt(raw); v && dim > 0) {
        value = static_cast<double>(*v) / static_cast<double>(dim);
        return fixed4(value);
    }
    return std::string(raw);
}

void collectPoints(pugi::xml_node el, std::int64_t w, std::int64_t h, std::string& cmd,
                   std::vector<Point>& points) {
    for (pugi::xml_node c : el.children()) {
        if (c.type() != pugi::node_element) continue;
        if (xml::is(c, "pt")) {
            Point p;
            cmd += ' ';
            cmd += coordinate(c, "x", w, p.x);
            cmd += ' ';
            cmd += coordinate(c, "y", h, p.y);
            points.push_back(p);
        }
        collectPoints(c, w, h, cmd, points);
    }
}

// A move, line or curve command with every a:pt below it; the letter is written even without
// points. Returns whether a point was read, and the last one.
bool appendPathCmd(pugi::xml_node el, char letter, std::int64_t w, std::int64_t h,
                   PathWriter& out, Point& last) {
    std::string cmd(1, letter);
    std::vector<Point> points;
    collectPoints(el, w, h, cmd, points);
    out.command(cmd);
    if (points.empty()) return false;
    last = points.back();
    return true;
}

// An a:arcTo from the current point `cur`, as "L" commands; `cur` becomes its end. Angles
// turn from +x towards +y (clockwise on the page) and are those of the ellipse's parameter.
void appendArcTo(pugi::xml_node el, std::int64_t w, std::int64_t h, PathWriter& out, Point& cur,
                 correctionNotes* notes) {
    if (w <= 0 || h <= 0) return;
    auto number = [&](std::string_view name) { return xml::floatAttr(el, name).value_or(0); };
    double rx = number("wR") / static_cast<double>(w);
    double ry = number("hR") / static_cast<double>(h);
    if (rx == 0 && ry == 0) return;
    // Every point lies within both radii of the centre, which lies within them of the current
    // point: an arc that could leave the finite numbers is dropped whole.
    if (!std::isfinite(std::fabs(cur.x) + 2 * std::fabs(rx)) ||
        !std::isfinite(std::fabs(cur.y) + 2 * std::fabs(ry)))
        return;
    constexpr double kRadPerDeg = std::numbers::pi / 180;
    double stDeg = number("stAng") / 60000;
    double swDeg = number("swAng") / 60000;
    double st = stDeg * kRadPerDeg;
    double sw = swDeg * kRadPerDeg;
    // Segments of less than 5 degrees each; the count is taken in degrees so that whole
    // angles give whole counts (90 degrees: 19 segments).
    double segs = std::ceil(std::fabs(swDeg) / 5) + 1;
    if (segs > limits::kMaxArcSegments)
        noteCorrection(notes, fmt::format("arc sweep past {} segments drawn with that many",
                                          limits::kMaxArcSegments));
    int n = segs >= limits::kMaxArcSegments ? limits::kMaxArcSegments
                                            : std::max(2, static_cast<int>(segs));
    double cx = cur.x - rx * std::cos(st);
    double cy = cur.y - ry * std::sin(st);
    for (int i = 1; i <= n; ++i) {
        double a = st + i * sw / n;
        cur = {cx + rx * std::cos(a), cy + ry * std::sin(a)};
        if (!out.command(fmt::format("L {:.4f} {:.4f}", cur.x, cur.y))) break;
    }
    cur = {cx + rx * std::cos(st + sw), cy + ry * std::sin(st + sw)};
}

struct PathState {
    PathState(std::uint64_t maxBytes, correctionNotes* to) : out(maxBytes), notes(to) {}
    PathWriter out;
    correctionNotes* notes;  // where corrections go, or null
    std::int64_t w = 0;
    std::int64_t h = 0;
    Point cur;
    bool hasCur = false;
};

void walkCustGeom(pugi::xml_node el, PathState& s) {
    for (pugi::xml_node c : el.children()) {
        if (c.type() != pugi::node_element) continue;
        std::string_view name = xml::localName(c);
        char letter = name == "moveTo"       ? 'M'
                      : name == "lnTo"       ? 'L'
                      : name == "quadBezTo"  ? 'Q'
                      : name == "cubicBezTo" ? 'C'
                                             : 0;
        if (letter) {
            if (appendPathCmd(c, letter, s.w, s.h, s.out, s.cur)) s.hasCur = true;
        } else if (name == "arcTo") {
            if (s.hasCur) appendArcTo(c, s.w, s.h, s.out, s.cur, s.notes);
        } else if (name == "close") {
            s.out.command("Z");
        } else {
            if (name == "path") {
                if (auto v = xml::intAttr(c, "w")) s.w = *v;
                if (auto v = xml::intAttr(c, "h")) s.h = *v;
            }
            walkCustGeom(c, s);
        }
    }
}

}  // namespace

std::string flattenCustGeomPath(pugi::xml_node custGeom, std::uint64_t maxBytes,
                                correctionNotes* notes) {
    PathState s(maxBytes, notes);
    walkCustGeom(custGeom, s);
    return s.out.take();
}

}  // namespace tessaro::docx
