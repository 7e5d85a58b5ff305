// A page as a list of drawing operations. Every operation carries the state it is drawn with
// (font, size, colours, line width, dash), so a list can be replayed on its own and pages can
// be drawn on in any order. Rotations and clips are brackets; the recorder keeps them balanced
// within each list (see Writer::Impl), so the replay can map them onto cairo_save/restore.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "pdf/writer.h"

namespace tessaro::pdf {

// Stroke parameters; `Dash` indexes Writer::Impl::dashes, 0 being the solid line.
struct StrokeStyle {
    Rgb Color;
    double Width = 1;
    std::uint32_t Dash = 0;
};

struct TextCellOp {
    double X = 0;
    double Top = 0;
    std::uint32_t Font = 0;  // index into Writer::Impl::fonts
    double Size = 0;
    double Spacing = 0;
    Rgb Color;
    std::string Text;  // UTF-8 as given; decoded leniently at replay
};

struct LineOp {
    Point From;
    Point To;
    StrokeStyle Stroke;
};

struct RectOp {
    double X = 0, Y = 0, W = 0, H = 0;
    Paint How = Paint::Stroke;
    Rgb Fill;
    StrokeStyle Stroke;
};

struct PolygonOp {
    std::vector<Point> Points;
    Paint How = Paint::Stroke;
    Rgb Fill;
    StrokeStyle Stroke;
};

struct EllipseOp {
    double X = 0, Y = 0, W = 0, H = 0;
    Paint How = Paint::Stroke;
    Rgb Fill;
    StrokeStyle Stroke;
};

struct ImageOp {
    std::uint32_t Image = 0;  // index into Writer::Impl::images
    double X = 0, Y = 0, W = 0, H = 0;
};

struct BeginRotationOp {
    double Degrees = 0;  // counter-clockwise on the page
    Point Center;
};
struct EndRotationOp {};

// An empty polygon saves the state without clipping (the clip asked for was unusable).
struct BeginClipOp {
    std::vector<Point> Polygon;
};
struct EndClipOp {};

using Op = std::variant<TextCellOp, LineOp, RectOp, PolygonOp, EllipseOp, ImageOp,
                        BeginRotationOp, EndRotationOp, BeginClipOp, EndClipOp>;

// One list of operations with the brackets still open in it (innermost last).
struct OpList {
    enum class Bracket : std::uint8_t { Rotation, Clip };
    std::vector<Op> Ops;
    std::vector<Bracket> Open;
};

struct Page {
    double Width = 0;
    double Height = 0;
    OpList Background;  // drawn first, beneath Content
    OpList Content;
};

}  // namespace tessaro::pdf
