// Custom geometry paths: read token by token (never split into a list first, so a long path
// costs no more than its points) and drawn subpath by subpath.
#include "render/shapes/custom_path.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

namespace tessaro::render {

namespace {

using pdf::Point;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The tokens of a path text, read one at a time.
class tokenCursor {
public:
    explicit tokenCursor(std::string_view text) : rest_(text) {}

    // The next token, or empty at the end of the text.
    std::string_view next() {
        std::size_t i = 0;
        while (i < rest_.size() && isSpace(rest_[i])) ++i;
        std::size_t j = i;
        while (j < rest_.size() && !isSpace(rest_[j])) ++j;
        const std::string_view tok = rest_.substr(i, j - i);
        rest_.remove_prefix(j);
        return tok;
    }

    // Whether at least n more tokens follow.
    bool has(int n) const {
        tokenCursor probe = *this;
        for (int k = 0; k < n; ++k) {
            if (probe.next().empty()) return false;
        }
        return true;
    }

private:
    std::string_view rest_;
};

bool readFraction(std::string_view tok, double& out) {
    if (!tok.empty() && tok.front() == '+') tok.remove_prefix(1);
    if (tok.empty()) return false;
    const char* end = tok.data() + tok.size();
    const auto [ptr, ec] = std::from_chars(tok.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Reads n pairs into `pts` as page points; false when any of them does not read (all 2n tokens
// are consumed either way).
bool readPairs(tokenCursor& cur, const shapeBox& b, int n, std::array<Point, 3>& pts) {
    bool ok = true;
    for (int k = 0; k < n; ++k) {
        double fx = 0, fy = 0;
        const bool okX = readFraction(cur.next(), fx);
        const bool okY = readFraction(cur.next(), fy);
        ok = ok && okX && okY;
        pts[static_cast<std::size_t>(k)] = b.at(fx, fy);
    }
    return ok;
}

// Tokens a command takes after itself; -1 for a token that is not a command.
int argumentTokens(char cmd) {
    switch (cmd) {
        case 'M':
        case 'L':
            return 2;
        case 'Q':
            return 4;
        case 'C':
            return 6;
        case 'Z':
            return 0;
        default:
            return -1;
    }
}

class pathPainter {
public:
    pathPainter(renderer& r, bool fill, bool stroke) : r_(r), fill_(fill), stroke_(stroke) {}

    // Draws the collected subpath and starts an empty one.
    void flush(bool closed) {
        if (pts_.size() >= 3) {
            const bool outline = stroke_ || !fill_;
            if (fill_ && outline && closed) {
                r_.pdf.polygon(pts_, pdf::Paint::FillStroke);
            } else {
                if (fill_) r_.pdf.polygon(pts_, pdf::Paint::Fill);
                if (outline && closed) r_.pdf.polygon(pts_, pdf::Paint::Stroke);
                if (outline && !closed) drawOpenLine(r_, pts_);
            }
        } else if (pts_.size() == 2 && stroke_) {
            r_.pdf.line(pts_[0].X, pts_[0].Y, pts_[1].X, pts_[1].Y);
        }
        pts_.clear();
    }

    void moveTo(std::optional<Point> p) {
        flush(false);
        if (p) add(*p);
    }
    void add(Point p) {
        pts_.push_back(p);
        current_ = p;
    }
    void close() {
        if (!pts_.empty()) pts_.push_back(pts_.front());
        flush(true);
    }
    const std::optional<Point>& current() const { return current_; }

private:
    renderer& r_;
    bool fill_, stroke_;
    std::vector<Point> pts_;
    std::optional<Point> current_;
};

}  // namespace

void drawCustomPath(renderer& r, std::string_view path, bool fill, bool stroke, const shapeBox& b) {
    pathPainter painter(r, fill, stroke);
    tokenCursor cur(path);
    std::array<Point, 3> p{};
    for (std::string_view tok = cur.next(); !tok.empty(); tok = cur.next()) {
        if (tok.size() != 1) continue;
        const char cmd =
            static_cast<char>(tok[0] >= 'a' && tok[0] <= 'z' ? tok[0] - 'a' + 'A' : tok[0]);
        const int need = argumentTokens(cmd);
        if (need < 0) continue;
        if (!cur.has(need)) {
            if (cmd == 'M') painter.moveTo(std::nullopt);
            continue;
        }
        if ((cmd == 'Q' || cmd == 'C') && !painter.current()) continue;
        switch (cmd) {
            case 'M':
                painter.moveTo(readPairs(cur, b, 1, p) ? std::optional<Point>(p[0]) : std::nullopt);
                break;
            case 'L':
                if (readPairs(cur, b, 1, p)) painter.add(p[0]);
                break;
            case 'Q':
                if (readPairs(cur, b, 2, p)) {
                    // The quadratic curve raised to a cubic one with the same shape.
                    const Point p0 = *painter.current();
                    const Point c1{p0.X + 2.0 / 3 * (p[0].X - p0.X),
                                   p0.Y + 2.0 / 3 * (p[0].Y - p0.Y)};
                    const Point c2{p[1].X + 2.0 / 3 * (p[0].X - p[1].X),
                                   p[1].Y + 2.0 / 3 * (p[0].Y - p[1].Y)};
                    for (const Point& q : flattenCubic(p0, c1, c2, p[1], 6)) painter.add(q);
                }
                break;
            case 'C':
                if (readPairs(cur, b, 3, p)) {
                    for (const Point& q : flattenCubic(*painter.current(), p[0], p[1], p[2], 8)) {
                        painter.add(q);
                    }
                }
                break;
            default:  // 'Z'
                painter.close();
                break;
        }
    }
    painter.flush(false);
}

}  // namespace tessaro::render
