// A page as a list of drawing operations. Every operation carries the state it is drawn with
// (font, size, colours, line width, dash), so a list can be replayed on its own and pages can
// be drawn on in any order. Rotations and clips are brackets; the recorder keeps them balanced
// within each list (see writer.cpp), so the replay can map them onto cairo_save/restore.
//
// Operations are trivially copyable: texts and point lists live in pools of their page and the
// operations refer to them by offset, so recording a page appends to three flat buffers.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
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

// A slice of one of the page's pools.
struct Span {
    std::uint32_t Offset = 0;
    std::uint32_t Size = 0;
};

struct TextCellOp {
    double X = 0;
    double Top = 0;
    std::uint32_t Font = 0;  // index into Writer::Impl::fonts
    double Size = 0;
    double Spacing = 0;
    Rgb Color;
    Span Text;  // UTF-8 as given, in Page::Texts; decoded leniently at replay
};

// Text drawn as filled glyph outlines (a path), exactly where and how a TextCellOp with the
// same values would put it, but not part of the page's text: extraction, search and screen
// readers do not see it. For decorative copies of text that is also drawn as a cell.
struct TextPathOp {
    TextCellOp Cell;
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
    Span Points;  // in Page::Points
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

// A turn about Center, then a stretch about it (a stretch alone turns by 0 degrees); a
// negative factor mirrors.
struct BeginRotationOp {
    double Degrees = 0;  // counter-clockwise on the page
    Point Center;
    double ScaleX = 1;
    double ScaleY = 1;
};
struct EndRotationOp {};

// An empty polygon saves the state without clipping (the clip asked for was unusable).
struct BeginClipOp {
    Span Polygon;  // in Page::Points
};
struct EndClipOp {};

// One layer of a form (Writer::Impl::forms) drawn here, moved DX points to the right.
struct FormOp {
    std::uint32_t Form = 0;
    std::uint8_t Layer = 0;  // 0 content, 1 background, 2 underlay
    double DX = 0;
};

using Op = std::variant<TextCellOp, TextPathOp, LineOp, RectOp, PolygonOp, EllipseOp, ImageOp,
                        BeginRotationOp, EndRotationOp, BeginClipOp, EndClipOp, FormOp>;

// One list of operations with the brackets still open in it (innermost last).
struct OpList {
    enum class Bracket : std::uint8_t { Rotation, Clip };
    std::vector<Op> Ops;
    std::vector<Bracket> Open;
};

// The drawing of one object stacked on a page (Writer::beginStacked): its own background
// beneath its own content.
struct StackedPiece {
    std::int64_t Order = 0;  // pieces of one side are drawn in ascending order
    OpList Background;
    OpList Content;
};

struct Page {
    double Width = 0;
    double Height = 0;
    OpList Underlay;  // drawn first, beneath everything else
    // Drawn next, in ascending Order (equal orders in the order they were begun): the list
    // is kept sorted so.
    std::vector<StackedPiece> Behind;
    OpList Background;  // drawn next, beneath Content
    OpList Content;
    std::vector<StackedPiece> Front;  // drawn last, over Content, sorted as Behind
    std::string Texts;          // pool of TextCellOp::Text
    std::vector<Point> Points;  // pool of polygon points

    std::string_view text(Span s) const { return std::string_view(Texts).substr(s.Offset, s.Size); }
    std::span<const Point> points(Span s) const {
        return std::span<const Point>(Points).subspan(s.Offset, s.Size);
    }
};

static_assert(std::is_trivially_copyable_v<Op>, "operations are copied as bytes when lists grow");

}  // namespace tessaro::pdf
