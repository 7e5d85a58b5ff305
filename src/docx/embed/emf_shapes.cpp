// EMF drawing records as an outline sketch: one group shape whose children are the metafile's
// lines, polylines, polygons, rectangles and ellipses, outlined with the pen it selected.
// Coordinates pass through the map mode and the window and viewport origins and extents onto
// the reference device, and from there into the picture's frame. Brushes, fills, text,
// clipping and world transforms are not interpreted.
#include "docx/embed/emf.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "docx/embed/emf_records.h"
#include "platform/base/limits.h"

namespace tessaro::docx {

using namespace tessaro::model;

namespace {

struct pen {
    std::string color;  // RRGGBB, upper case
    double width = 0;   // logical units; 0 = the thinnest line the device draws
};

// Appends a coordinate in decimal, to two places, without trailing zeros ("12", "-3.5").
void appendNumber(std::string& out, double v) {
    v = std::round(v * 100) / 100;
    if (v == 0) v = 0;  // no "-0"
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
    std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
    while (text.ends_with('0')) text.remove_suffix(1);
    if (text.ends_with('.')) text.remove_suffix(1);
    out += text;
}

// Points as "x1,y1 x2,y2 ..."; no points give the empty text.
std::string emfPolyPoints(const std::vector<double>& xy) {
    std::string out;
    out.reserve(xy.size() * 6);
    for (std::size_t i = 0; i + 1 < xy.size(); i += 2) {
        if (i) out += ' ';
        appendNumber(out, xy[i]);
        out += ',';
        appendNumber(out, xy[i + 1]);
    }
    return out;
}

// The points a point record (EMR_POLYLINE, EMR_POLYGON16 and kin) holds: its Count, as far as
// its point area (from offset 28, 8 bytes a point, or 4 for the 16-bit records) holds them.
std::size_t recordPoints(std::string_view r, bool small) {
    if (r.size() < 28) return 0;
    const std::size_t fit = (r.size() - 28) / (small ? 4 : 8);
    return std::min<std::size_t>(emf::u32(r, 24), fit);
}

// The end points of the segments of a Bezier curve of `points` points (indices 0, 3, 6, ...).
std::size_t curveEnds(std::size_t points) { return points == 0 ? 0 : (points - 1) / 3 + 1; }

// How logical coordinates reach the reference device: the map mode and the window and
// viewport origins and extents, as EMR_SETMAPMODE and EMR_SETWINDOW/VIEWPORT...EX set them.
struct mapping {
    std::uint32_t mode = 1;  // MM_TEXT
    double winOrgX = 0, winOrgY = 0, winExtX = 1, winExtY = 1;
    double vpOrgX = 0, vpOrgY = 0, vpExtX = 1, vpExtY = 1;
};

// A ratio of extents; 1 when it is not a number a page can use (an extent of 0).
double ratio(double num, double den) {
    const double q = num / den;
    return std::isfinite(q) && q != 0 ? q : 1;
}

class shapeWalk {
public:
    // Handles one record; false when no more children may be added.
    bool record(const emf::record& rec) {
        const std::string_view r = rec.bytes;
        switch (rec.type) {
            case emf::kHeader: header(r); break;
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
                    const double x = emf::s32(r, 8), y = emf::s32(r, 12);
                    addPoints("polyline", {curX_, curY_, x, y});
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
            case emf::kSetMapMode:
                if (r.size() >= 12) map_.mode = emf::u32(r, 8);
                break;
            case emf::kSetWindowExtEx: pair(r, map_.winExtX, map_.winExtY); break;
            case emf::kSetWindowOrgEx: pair(r, map_.winOrgX, map_.winOrgY); break;
            case emf::kSetViewportExtEx: pair(r, map_.vpExtX, map_.vpExtY); break;
            case emf::kSetViewportOrgEx: pair(r, map_.vpOrgX, map_.vpOrgY); break;
            case emf::kSaveDC:
                if (saved_.size() < limits::kMaxEmfSavedStates) saved_.push_back(map_);
                break;
            case emf::kRestoreDC:
                if (r.size() >= 12) restore(emf::s32(r, 8));
                break;
            default: break;
        }
        return children_.size() < limits::kMaxGroupChildren;
    }

    std::shared_ptr<const VMLShape> group() && {
        if (children_.empty()) return nullptr;
        auto g = std::make_shared<VMLShape>();
        g->Kind = "group";
        g->CoordSizeW = frame_.w;
        g->CoordSizeH = frame_.h;
        g->WidthPt = frame_.w * frame_.ptX;
        g->HeightPt = frame_.h * frame_.ptY;
        g->ClipToBox = frame_.known;
        g->Children = std::move(children_);
        return g;
    }

private:
    // The picture's frame on the reference device: its corner and size in device units, and
    // the points a device unit is at the picture's own size. Not known (320 x 240 units from
    // the device's corner, a unit a point) before a header gives a frame or bounds.
    struct deviceFrame {
        double x = 0, y = 0, w = 320, h = 240;
        double ptX = 1, ptY = 1;
        bool known = false;
    };

    // EMR_HEADER: the bounds (device units) at 8, the frame (0.01 mm) at 24, the reference
    // device's size in pixels at 72 and in millimetres at 80. The frame is the picture's box
    // when it and the device's size are usable; else the bounds are, a unit a point.
    void header(std::string_view r) {
        if (r.size() < 24) return;
        // 64-bit differences: 32-bit bounds can span more than an int32 holds.
        const std::int64_t l = emf::s32(r, 8), t = emf::s32(r, 12);
        const std::int64_t rt = emf::s32(r, 16), b = emf::s32(r, 20);
        frame_ = deviceFrame{};
        if (r.size() >= 88) {
            const double devW = emf::s32(r, 72), devH = emf::s32(r, 76);
            const double mmW = emf::s32(r, 80), mmH = emf::s32(r, 84);
            if (devW > 0 && devH > 0 && mmW > 0 && mmH > 0) {
                pxPerMmX_ = devW / mmW;
                pxPerMmY_ = devH / mmH;
            }
            const std::int64_t fl = emf::s32(r, 24), ft = emf::s32(r, 28);
            const std::int64_t fr = emf::s32(r, 32), fb = emf::s32(r, 36);
            if (fr > fl && fb > ft) {
                constexpr double kPtPerMm = 72 / 25.4;
                frame_.x = static_cast<double>(fl) / 100 * pxPerMmX_;
                frame_.y = static_cast<double>(ft) / 100 * pxPerMmY_;
                frame_.w = static_cast<double>(fr - fl) / 100 * pxPerMmX_;
                frame_.h = static_cast<double>(fb - ft) / 100 * pxPerMmY_;
                frame_.ptX = kPtPerMm / pxPerMmX_;
                frame_.ptY = kPtPerMm / pxPerMmY_;
                frame_.known = true;
                return;
            }
        }
        if (rt > l && b > t) {
            frame_.x = static_cast<double>(l);
            frame_.y = static_cast<double>(t);
            frame_.w = static_cast<double>(rt - l);
            frame_.h = static_cast<double>(b - t);
            frame_.known = true;
        }
    }

    // Device units per logical unit along x and y under the current map mode.
    std::pair<double, double> scale() const {
        const auto metric = [&](double mm) { return std::pair{mm * pxPerMmX_, -mm * pxPerMmY_}; };
        switch (map_.mode) {
            case 2: return metric(0.1);           // MM_LOMETRIC: 0.1 mm, y up
            case 3: return metric(0.01);          // MM_HIMETRIC
            case 4: return metric(0.254);         // MM_LOENGLISH: 0.01 inch
            case 5: return metric(0.0254);        // MM_HIENGLISH
            case 6: return metric(25.4 / 1440);   // MM_TWIPS
            case 7: {                             // MM_ISOTROPIC: one scale, the smaller
                const double sx = ratio(map_.vpExtX, map_.winExtX);
                const double sy = ratio(map_.vpExtY, map_.winExtY);
                const double k = std::min(std::abs(sx), std::abs(sy));
                return {std::copysign(k, sx), std::copysign(k, sy)};
            }
            case 8:  // MM_ANISOTROPIC
                return {ratio(map_.vpExtX, map_.winExtX), ratio(map_.vpExtY, map_.winExtY)};
            default: return {1, 1};  // MM_TEXT: a logical unit is a device unit
        }
    }

    // A logical point in the group's coordinate space: on the device, from the frame's corner.
    std::pair<double, double> toFrame(double x, double y) const {
        const auto [sx, sy] = scale();
        return {(x - map_.winOrgX) * sx + map_.vpOrgX - frame_.x,
                (y - map_.winOrgY) * sy + map_.vpOrgY - frame_.y};
    }

    // The current pen's width in points at the picture's own size; a pen of width 0 (the
    // thinnest the device draws) is 0.75.
    double weight() const {
        if (!(penWidth_ > 0)) return 0.75;
        return penWidth_ * std::abs(scale().first) * frame_.ptX;
    }

    VMLShape& child(const char* kind) {
        VMLShape& s = children_.emplace_back();
        s.Kind = kind;
        s.StrokeColor = color_;
        s.StrokeWeightPt = weight();
        return s;
    }

    // A child through the logical points `xy` (x, y pairs).
    void addPoints(const char* kind, std::vector<double> xy) {
        for (std::size_t i = 0; i + 1 < xy.size(); i += 2)
            std::tie(xy[i], xy[i + 1]) = toFrame(xy[i], xy[i + 1]);
        child(kind).Points = emfPolyPoints(xy);
    }

    // The point at index i of the point area (from offset 28 of the record).
    static void readPoint(std::string_view area, std::size_t i, bool small,
                          std::vector<double>& xy) {
        if (small) {
            xy.push_back(emf::s16(area, 4 * i));
            xy.push_back(emf::s16(area, 4 * i + 2));
        } else {
            xy.push_back(emf::s32(area, 8 * i));
            xy.push_back(emf::s32(area, 8 * i + 4));
        }
    }

    // Points 0 .. Count-1 while they fit in the record (the count is trusted no further).
    void poly(const char* kind, std::string_view r, bool small) {
        if (r.size() < 28) return;
        const std::string_view area = r.substr(28);
        const std::size_t n = recordPoints(r, small);
        std::vector<double> xy;
        xy.reserve(2 * n);
        for (std::size_t i = 0; i < n; ++i) readPoint(area, i, small, xy);
        addPoints(kind, std::move(xy));
    }

    // The end points of the curve segments (indices 0, 3, 6, ...); the control points
    // between them are not used.
    void bezier(std::string_view r, bool small) {
        if (r.size() < 28) return;
        const std::string_view area = r.substr(28);
        const std::size_t n = curveEnds(recordPoints(r, small));
        if (n < 2) return;
        std::vector<double> xy;
        xy.reserve(2 * n);
        for (std::size_t k = 0; k < n; ++k) readPoint(area, 3 * k, small, xy);
        addPoints("polyline", std::move(xy));
    }

    // A box record: its two corners mapped, the box between them whichever way the mapping
    // turns the axes.
    void box(const char* kind, std::string_view r) {
        if (r.size() < 24) return;
        const auto [x0, y0] = toFrame(emf::s32(r, 8), emf::s32(r, 12));
        const auto [x1, y1] = toFrame(emf::s32(r, 16), emf::s32(r, 20));
        VMLShape& s = child(kind);
        s.OffsetXPt = std::min(x0, x1);
        s.OffsetYPt = std::min(y0, y1);
        s.WidthPt = std::abs(x1 - x0);
        s.HeightPt = std::abs(y1 - y0);
    }

    // A record holding one x, y pair of signed 32-bit values at 8.
    static void pair(std::string_view r, double& x, double& y) {
        if (r.size() < 16) return;
        x = emf::s32(r, 8);
        y = emf::s32(r, 12);
    }

    // EMR_RESTOREDC: a negative count goes back that many saved states; anything else, or a
    // state that was never saved, changes nothing.
    void restore(std::int32_t relative) {
        if (relative >= 0) return;
        const auto back = static_cast<std::uint64_t>(-static_cast<std::int64_t>(relative));
        if (back > saved_.size()) return;
        const std::size_t keep = saved_.size() - static_cast<std::size_t>(back);
        map_ = saved_[keep];
        saved_.resize(keep);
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
        pens_[index] = pen{std::move(color), width > 0 ? static_cast<double>(width) : 0};
    }

    // A stock object or any index without a pen keeps the current pen.
    void select(std::uint32_t index) {
        const auto it = pens_.find(index);
        if (it == pens_.end()) return;
        color_ = it->second.color;
        penWidth_ = it->second.width;
    }

    std::map<std::uint32_t, pen> pens_;
    std::string color_ = "000000";
    double penWidth_ = 0;
    double curX_ = 0, curY_ = 0;
    mapping map_;
    std::vector<mapping> saved_;
    // Pixels per millimetre of the reference device; 96 dots per inch until a header says.
    double pxPerMmX_ = 96 / 25.4, pxPerMmY_ = 96 / 25.4;
    deviceFrame frame_;
    std::vector<VMLShape> children_;
};

}  // namespace

std::uint64_t emfDrawingWork(std::string_view emf) {
    std::uint64_t work = 0;
    emf::walkRecords(emf, [&](const emf::record& rec) {
        switch (rec.type) {
            case emf::kPolygon:
            case emf::kPolyline: work += 1 + recordPoints(rec.bytes, false); break;
            case emf::kPolygon16:
            case emf::kPolyline16: work += 1 + recordPoints(rec.bytes, true); break;
            case emf::kPolyBezier: work += 1 + curveEnds(recordPoints(rec.bytes, false)); break;
            case emf::kPolyBezier16: work += 1 + curveEnds(recordPoints(rec.bytes, true)); break;
            case emf::kLineTo: work += 1 + 2; break;
            case emf::kEllipse:
            case emf::kArc:
            case emf::kChord:
            case emf::kPie:
            case emf::kRectangle:
            case emf::kRoundRect: work += 1; break;
            default: break;
        }
        return true;
    });
    return work;
}

std::shared_ptr<const VMLShape> emfBytesToVMLShape(std::string_view emf) {
    shapeWalk walk;
    emf::walkRecords(emf, [&](const emf::record& rec) { return walk.record(rec); });
    return std::move(walk).group();
}

}  // namespace tessaro::docx
