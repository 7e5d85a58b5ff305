// Border records shared by paragraphs, runs, table cells, tables, table styles and pages.
// Widths are points (the package's eighths of a point divided by 8); texts are as written.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "model/xml_names.h"

namespace tessaro::model {

// Line style of a border edge. Unset: no style written. Nil and None are explicit absences;
// Other stands for every name that is no line style (a page edge's art pattern, or a name not
// known), drawn as a single line.
enum class BorderStyle : std::uint8_t {
    Unset = 0,
    Nil,
    None,
    Single,
    Thick,
    Double,
    Dotted,
    Dashed,
    DotDash,
    DotDotDash,
    Triple,
    ThinThickSmallGap,
    ThickThinSmallGap,
    ThinThickThinSmallGap,
    ThinThickMediumGap,
    ThickThinMediumGap,
    ThinThickThinMediumGap,
    ThinThickLargeGap,
    ThickThinLargeGap,
    ThinThickThinLargeGap,
    Wave,
    DoubleWave,
    DashSmallGap,
    DashDotStroked,
    ThreeDEmboss,
    ThreeDEngrave,
    Outset,
    Inset,
    Other,
};

inline constexpr XmlName<BorderStyle> kBorderStyleNames[] = {
    {BorderStyle::Nil, "nil"},
    {BorderStyle::None, "none"},
    {BorderStyle::Single, "single"},
    {BorderStyle::Thick, "thick"},
    {BorderStyle::Double, "double"},
    {BorderStyle::Dotted, "dotted"},
    {BorderStyle::Dashed, "dashed"},
    {BorderStyle::DotDash, "dotDash"},
    {BorderStyle::DotDotDash, "dotDotDash"},
    {BorderStyle::Triple, "triple"},
    {BorderStyle::ThinThickSmallGap, "thinThickSmallGap"},
    {BorderStyle::ThickThinSmallGap, "thickThinSmallGap"},
    {BorderStyle::ThinThickThinSmallGap, "thinThickThinSmallGap"},
    {BorderStyle::ThinThickMediumGap, "thinThickMediumGap"},
    {BorderStyle::ThickThinMediumGap, "thickThinMediumGap"},
    {BorderStyle::ThinThickThinMediumGap, "thinThickThinMediumGap"},
    {BorderStyle::ThinThickLargeGap, "thinThickLargeGap"},
    {BorderStyle::ThickThinLargeGap, "thickThinLargeGap"},
    {BorderStyle::ThinThickThinLargeGap, "thinThickThinLargeGap"},
    {BorderStyle::Wave, "wave"},
    {BorderStyle::DoubleWave, "doubleWave"},
    {BorderStyle::DashSmallGap, "dashSmallGap"},
    {BorderStyle::DashDotStroked, "dashDotStroked"},
    {BorderStyle::ThreeDEmboss, "threeDEmboss"},
    {BorderStyle::ThreeDEngrave, "threeDEngrave"},
    {BorderStyle::Outset, "outset"},
    {BorderStyle::Inset, "inset"},
};
constexpr std::span<const XmlName<BorderStyle>> xmlNames(BorderStyle) { return kBorderStyleNames; }

// One border line. Nil and None are kept: such an edge is set (Has is true) and stands for an
// explicit absence of a line that replaces an inherited edge.
struct BorderEdge {
    BorderStyle Style = BorderStyle::Unset;
    double Sz = 0;      // width in points; page-border art widths keep their own unit
    std::string Color;  // six hexadecimal digits or "auto", as written
    std::string Art;    // page-border art pattern name; only page borders fill it

    // True when the side was given at all.
    bool Has() const {
        return Style != BorderStyle::Unset || Sz != 0 || !Color.empty() || !Art.empty();
    }

    // True when the side is given as an explicit absence of a line ("nil" or "none").
    bool Absent() const { return Style == BorderStyle::Nil || Style == BorderStyle::None; }

    bool operator==(const BorderEdge&) const = default;
};

// Edges of a table cell, of a table-style condition and of a paragraph (w:pBdr). Left and
// Right are the package's left/start and right/end, whatever the text direction.
struct CellBorders {
    BorderEdge Top;
    BorderEdge Bottom;
    BorderEdge Left;
    BorderEdge Right;
    BorderEdge TL2BR;  // diagonal from the top-left corner to the bottom-right one
    BorderEdge TR2BL;  // diagonal from the top-right corner to the bottom-left one
};

// Edges of a table, of a row's property exceptions and of a table style.
struct TableBorders {
    BorderEdge Top;
    BorderEdge Bottom;
    BorderEdge Left;
    BorderEdge Right;
    BorderEdge InsideH;  // between rows
    BorderEdge InsideV;  // between the cells of a row

    // True when any of the six edges is set.
    bool Has() const {
        return Top.Has() || Bottom.Has() || Left.Has() || Right.Has() || InsideH.Has() ||
               InsideV.Has();
    }
};

// On which pages of a section the page borders are drawn (w:pgBorders w:display). A name not
// known reads as AllPages.
enum class PageBorderDisplay : std::uint8_t {
    NotGiven,
    AllPages,
    FirstPage,
    NotFirstPage,
    LastPage,
    NotLastPage
};
inline constexpr XmlName<PageBorderDisplay> kPageBorderDisplayNames[] = {
    {PageBorderDisplay::AllPages, "allPages"},
    {PageBorderDisplay::FirstPage, "firstPage"},
    {PageBorderDisplay::NotFirstPage, "notFirstPage"},
    {PageBorderDisplay::LastPage, "lastPage"},
    {PageBorderDisplay::NotLastPage, "notLastPage"}};
constexpr std::span<const XmlName<PageBorderDisplay>> xmlNames(PageBorderDisplay) {
    return kPageBorderDisplayNames;
}

// The page borders of a section (w:pgBorders).
struct PageBorders {
    BorderEdge Top;
    BorderEdge Bottom;
    BorderEdge Left;
    BorderEdge Right;
    bool OffsetFromText = false;  // "offsetFrom" is exactly "text"; else from the page edge
    double OffsetTopPt = 0;       // distances in points: 24 for a present edge without a
    double OffsetBottomPt = 0;    // usable "space", 0 for an absent edge
    double OffsetLeftPt = 0;
    double OffsetRightPt = 0;
    PageBorderDisplay Display = PageBorderDisplay::NotGiven;
};

}  // namespace tessaro::model
