// EMF drawing records as an outline sketch: one group shape whose children are the metafile's
// lines, polylines, polygons, rectangles and ellipses, outlined with the pen it selected.
// Brushes, fills, text, clipping, transforms and mapping modes are not interpreted.
#include "docx/embed/emf.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <map>
#include <vector>

#include "docx/embed/emf_records.h"
#include "platform/base/limits.h"

namespace tessaro::docx {

namespace {

struct pen {
    std::string color;  // RRGGBB, upper case
    double weight = 0;  // points
};

// Appends an integer in decimal: "0", a leading "-" for negative values, no leading zeros.
void intToBuilder(std::string& out, std::int64_t v) {
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, res.ptr);
}

// Points as "x1,y1 x2,y2 ..."; no points give the empty text.
std::string emfPolyPoints(const std::vector<std::int64_t>& xy) {
    std::string out;
    out.reserve(xy.size() * 6);
    for (std::size_t i = 0; i + 1 < xy.size(); i += 2) {
        if (i) out += ' ';
        intToBuilder(out, xy[i]);
        out += ',';
        intToBuilder(out, xy[i + 1]);
    }
    return out;
}

class shapeWalk {
public:
    // Handles one record; false when no more children may be added.
    bool record(const emf::record& rec) {
        const std::string_view r = rec.bytes;
        switch (rec.type) {
            case emf::kHeader:
                if (r.size() >= 24) {
                    left_ = emf::s32(r, 8);
                    top_ = emf::s32(r, 12);
                    right_ = emf::s32(r, 16);
                    bottom_ = emf::s32(r, 20);
                }
                break;
            case emf::kPolyBezier: bezier(r, false); break;
            case emf::kPolyBezier16: bezier(r, true); break;
            case emf::kPolygon: poly("polygon", r, false); break;
            case emf::kPolygon16: poly("polygon", r, true); break;
            case emf::kPolyline: poly("polyline", r, false); break;
            case emf::kPolyline16: poly("polyline", r, true); break;
            case emf::kMoveToEx:
                if (r.size() >= 16) {
                    curX_ = emf::s32(r, 8);
                    curY_ = emf::s32(r, 12);
                }
                break;
            case emf::kLineTo:
                if (r.size() >= 16) {
                    const std::int64_t x = emf::s32(r, 8), y = emf::s32(r, 12);
                    if (takePoints(2)) addPoints("polyline", {curX_, curY_, x, y});
                    curX_ = x;
                    curY_ = y;
                }
                break;
            case emf::kSelectObject:
                if (r.size() >= 12) select(emf::u32(r, 8));
                break;
            case emf::kCreatePen:
                if (r.size() >= 28) createPen(r);
                break;
            case emf::kEllipse:
            case emf::kArc:
            case emf::kChord:
            case emf::kPie: box("oval", r); break;
            case emf::kRectangle: box("rect", r); break;
            case emf::kRoundRect: box("roundrect", r); break;
            default: break;
        }
        return children_.size() < limits::kMaxGroupChildren;
    }

    std::shared_ptr<const VMLShape> group() && {
        if (children_.empty()) return nullptr;
        auto g = std::make_shared<VMLShape>();
        g->Kind = "group";
        // 64-bit differences: 32-bit bounds can span more than an int32 holds.
        const std::int64_t w = right_ - left_, h = bottom_ - top_;
        g->WidthPt = g->CoordSizeW = w > 0 ? static_cast<double>(w) : 320;
        g->HeightPt = g->CoordSizeH = h > 0 ? static_cast<double>(h) : 240;
        g->Children = std::move(children_);
        return g;
    }

private:
    VMLShape& child(const char* kind) {
        VMLShape& s = children_.emplace_back();
        s.Kind = kind;
        s.StrokeColor = color_;
        s.StrokeWeightPt = weight_;
        return s;
    }

    void addPoints(const char* kind, const std::vector<std::int64_t>& xy) {
        child(kind).Points = emfPolyPoints(xy);
    }

    // Counts `n` points against the picture's budget; false when they do not fit.
    bool takePoints(std::size_t n) {
        if (limits::kMaxEmfPoints - points_ < n) return false;
        points_ += n;
        return true;
    }

    // `n` cut to what is left of the budget; 0 when it is spent.
    std::size_t pointsLeft(std::size_t n) const {
        return std::min(n, limits::kMaxEmfPoints - points_);
    }

    // The point at index i of the point area (from offset 28 of the record).
    static void readPoint(std::string_view area, std::size_t i, bool small,
                          std::vector<std::int64_t>& xy) {
        if (small) {
            xy.push_back(emf::s16(area, 4 * i));
            xy.push_back(emf::s16(area, 4 * i + 2));
        } else {
            xy.push_back(emf::s32(area, 8 * i));
            xy.push_back(emf::s32(area, 8 * i + 4));
        }
    }

    // Points 0 .. Count-1 while they fit in the record (the count is trusted no further),
    // within what is left of the points budget.
    void poly(const char* kind, std::string_view r, bool small) {
        if (r.size() < 28) return;
        const std::string_view area = r.substr(28);
        const std::size_t fit = area.size() / (small ? 4 : 8);
        const std::size_t want = std::min<std::size_t>(emf::u32(r, 24), fit);
        const std::size_t n = pointsLeft(want);
        if (n == 0 && want > 0) return;  // the budget is spent
        takePoints(n);
        std::vector<std::int64_t> xy;
        xy.reserve(2 * n);
        for (std::size_t i = 0; i < n; ++i) readPoint(area, i, small, xy);
        addPoints(kind, xy);
    }

    // The end points of the curve segments (indices 0, 3, 6, ...); the control points
    // between them are not used.
    void bezier(std::string_view r, bool small) {
        if (r.size() < 28) return;
        const std::string_view area = r.substr(28);
        const std::size_t fit = area.size() / (small ? 4 : 8);
        const std::size_t count = std::min<std::size_t>(emf::u32(r, 24), fit);
        const std::size_t n = pointsLeft(count == 0 ? 0 : (count - 1) / 3 + 1);
        if (n < 2) return;
        takePoints(n);
        std::vector<std::int64_t> xy;
        xy.reserve(2 * n);
        for (std::size_t k = 0; k < n; ++k) readPoint(area, 3 * k, small, xy);
        addPoints("polyline", xy);
    }

    void box(const char* kind, std::string_view r) {
        if (r.size() < 24) return;
        const std::int64_t l = emf::s32(r, 8), t = emf::s32(r, 12);
        const std::int64_t rt = emf::s32(r, 16), b = emf::s32(r, 20);
        VMLShape& s = child(kind);
        s.OffsetXPt = static_cast<double>(l);
        s.OffsetYPt = static_cast<double>(t);
        s.WidthPt = static_cast<double>(rt - l);
        s.HeightPt = static_cast<double>(b - t);
    }

    void createPen(std::string_view r) {
        const std::uint32_t index = emf::u32(r, 8);
        if (index >= limits::kMaxEmfObjects) return;  // no metafile can select it
        const std::int32_t width = emf::s32(r, 16);
        static constexpr char kHex[] = "0123456789ABCDEF";
        std::string color;
        for (std::size_t i = 24; i < 27; ++i) {
            const auto byte = static_cast<unsigned char>(r[i]);
            color += kHex[byte >> 4];
            color += kHex[byte & 15];
        }
        pens_[index] = pen{std::move(color), width > 0 ? static_cast<double>(width) : 0.75};
    }

    // A stock object or any index without a pen keeps the current pen.
    void select(std::uint32_t index) {
        const auto it = pens_.find(index);
        if (it == pens_.end()) return;
        color_ = it->second.color;
        if (it->second.weight > 0) weight_ = it->second.weight;
    }

    std::map<std::uint32_t, pen> pens_;
    std::string color_ = "000000";
    double weight_ = 0.75;
    std::int64_t curX_ = 0, curY_ = 0;
    std::int64_t left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
    std::vector<VMLShape> children_;
    std::size_t points_ = 0;
};

}  // namespace

std::shared_ptr<const VMLShape> emfBytesToVMLShape(std::string_view emf) {
    shapeWalk walk;
    emf::walkRecords(emf, [&](const emf::record& rec) { return walk.record(rec); });
    return std::move(walk).group();
}

}  // namespace tessaro::docx
