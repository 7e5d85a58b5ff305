// The table records. Geometry named ...Twips keeps the package's twentieths of a point;
// margins and ...Pt fields are points. Texts are as written.
//
// Sharing: a table holds its rows, and a row its cells, through shared pointers, so a copy
// of a Table (or TableRow) shares rows and cells with the original. The renderer never writes
// into them: it draws from a copy with rows and cells of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/block.h"
#include "model/borders.h"
#include "model/para_props.h"
#include "model/placement.h"
#include "model/revision.h"
#include "model/text_direction.h"

namespace tessaro::model {

struct CellMargins {
    double Top = 0;
    double Bottom = 0;
    double Left = 0;
    double Right = 0;
};

// Which conditional formats of the table style apply (w:tblLook).
struct TableLook {
    bool FirstRow = false;
    bool LastRow = false;
    bool FirstColumn = false;
    bool LastColumn = false;
    bool NoHBand = false;
    bool NoVBand = false;
};

// Conditional formats marked on a row or cell (w:cnfStyle).
struct CnfStyle {
    bool FirstRow = false;
    bool LastRow = false;
    bool FirstColumn = false;
    bool LastColumn = false;
    bool Band1Horz = false;
    bool Band2Horz = false;
    bool Band1Vert = false;
    bool Band2Vert = false;
    bool NWCell = false;
    bool NECell = false;
    bool SWCell = false;
    bool SECell = false;
};

// w:tblLayout w:type. A name not known reads as Autofit.
enum class TableLayout : std::uint8_t { NotGiven, Fixed, Autofit };
inline constexpr XmlName<TableLayout> kTableLayoutNames[] = {{TableLayout::Fixed, "fixed"},
                                                             {TableLayout::Autofit, "autofit"}};
constexpr std::span<const XmlName<TableLayout>> xmlNames(TableLayout) { return kTableLayoutNames; }

// A row's table property exceptions (w:tblPrEx).
struct TblPrEx {
    TableBorders Borders;
    bool HasBorders = false;
    std::string Shading;
    model::CellMargins CellMargins;
    bool HasCellMargins = false;
    std::int64_t CellSpacingTwips = 0;
    std::int64_t IndentTwips = 0;
    TableLayout Layout = TableLayout::NotGiven;
    TableLook Look;
    bool HasLook = false;
};

// The unit of a preferred table or cell width. Unset: none given; a unit not known reads as Nil
// (no preferred width).
enum class WidthType : std::uint8_t { Unset, Auto, Dxa, Pct, Nil };
inline constexpr XmlName<WidthType> kWidthTypeNames[] = {{WidthType::Auto, "auto"},
                                                         {WidthType::Dxa, "dxa"},
                                                         {WidthType::Pct, "pct"},
                                                         {WidthType::Nil, "nil"}};
constexpr std::span<const XmlName<WidthType>> xmlNames(WidthType) { return kWidthTypeNames; }

// A cell's part in a vertical or horizontal merge. None: not merged (also for a value not
// known); an element without a value continues the merge.
enum class CellMerge : std::uint8_t { None, Restart, Continue };
inline constexpr XmlName<CellMerge> kCellMergeNames[] = {{CellMerge::Restart, "restart"},
                                                         {CellMerge::Continue, "continue"}};
constexpr std::span<const XmlName<CellMerge>> xmlNames(CellMerge) { return kCellMergeNames; }

// Where a cell's content stands in its height; a value not known reads as the top.
enum class CellVAlign : std::uint8_t { Top, Center, Bottom, Both };
inline constexpr XmlName<CellVAlign> kCellVAlignNames[] = {{CellVAlign::Top, "top"},
                                                           {CellVAlign::Center, "center"},
                                                           {CellVAlign::Bottom, "bottom"},
                                                           {CellVAlign::Both, "both"}};
constexpr std::span<const XmlName<CellVAlign>> xmlNames(CellVAlign) { return kCellVAlignNames; }

// Position of a floating table (w:tblpPr).
struct TableFloatPos {
    FrameAnchor HAnchor = FrameAnchor::Unset;  // a name not known reads as the text
    FrameAnchor VAnchor = FrameAnchor::Unset;  // a name not known reads as the margin
    AnchorAlign XAlign = AnchorAlign::Offset;  // Offset: the absolute offset applies
    AnchorAlign YAlign = AnchorAlign::Offset;
    std::int64_t XTwips = 0;  // may be negative
    std::int64_t YTwips = 0;
    std::int64_t LeftFromTextTwips = 0;
    std::int64_t RightFromTextTwips = 0;
    std::int64_t TopFromTextTwips = 0;
    std::int64_t BottomFromTextTwips = 0;
};

// Which tracked change a cell carries: the element w:cellIns, w:cellDel or w:cellMerge.
enum class CellRevisionKind : std::uint8_t { Ins, Del, Merge };
inline constexpr XmlName<CellRevisionKind> kCellRevisionKindNames[] = {
    {CellRevisionKind::Ins, "cellIns"},
    {CellRevisionKind::Del, "cellDel"},
    {CellRevisionKind::Merge, "cellMerge"}};
constexpr std::span<const XmlName<CellRevisionKind>> xmlNames(CellRevisionKind) {
    return kCellRevisionKindNames;
}

// A tracked insertion, deletion or merge of a cell.
struct CellRevision {
    CellRevisionKind Kind = CellRevisionKind::Ins;
    std::string Author;
    std::string Date;
    std::string ID;
    std::string Vertical;  // merge direction of a cell merge
};

struct TableCell {
    model::Blocks Blocks;
    std::int64_t GridSpan = 0;  // 0 = not given, read as 1
    CellMerge VMerge = CellMerge::None;
    CellMerge HMerge = CellMerge::None;
    std::string Shading;  // never "auto"
    CellVAlign VAlign = CellVAlign::Top;
    model::TextDirection TextDirection = model::TextDirection::NotGiven;
    bool NoWrap = false;
    bool HideMark = false;
    bool FitText = false;
    WidthType CellWidthType = WidthType::Unset;
    std::int64_t CellWidthTwips = 0;  // in the unit of CellWidthType
    CellBorders Borders;  // own edges, then the table's or row exception's where left empty
    double MarginTopPt = 0;
    double MarginBottomPt = 0;
    double MarginLeftPt = 0;
    double MarginRightPt = 0;
    model::CnfStyle CnfStyle;
    std::optional<model::PrChange> PrChange;  // Kind "tcPr"
    std::optional<model::CellRevision> CellRevision;
};

struct TableRow {
    std::vector<std::shared_ptr<TableCell>> Cells;
    bool IsHeader = false;
    std::int64_t HeightTwips = 0;
    bool HeightRuleExact = false;
    model::HeightRule HeightRule = model::HeightRule::Unset;  // a name not known reads as unset
    bool CantSplit = false;
    std::int64_t WBeforeTwips = 0;
    std::int64_t WAfterTwips = 0;
    std::int64_t GridBefore = 0;
    std::int64_t GridAfter = 0;
    std::int64_t CellSpacingTwips = 0;  // 0 = the table's
    model::Alignment Alignment = model::Alignment::Left;  // w:jc, read as a paragraph's
    bool Hidden = false;
    model::CnfStyle CnfStyle;
    std::optional<model::PrChange> PrChange;  // Kind "trPr" or "trPrEx"
    std::optional<model::TblPrEx> TblPrEx;
};

// Rows in document order, as collected by the table and row-level content-control readers.
using TableRows = std::vector<std::shared_ptr<TableRow>>;

struct Table {
    TableRows Rows;
    std::vector<std::int64_t> ColumnWidthsTwips;  // the grid
    std::string StyleID;
    TableLook Look;
    TableBorders Borders;  // own borders with the style's filled in under them
    TableLayout Layout = TableLayout::NotGiven;  // Fixed stops the width adjustments
    std::int64_t TableWidthTwips = 0;  // in the unit of TableWidthType
    WidthType TableWidthType = WidthType::Unset;  // Pct: fiftieths of a percent
    std::optional<TableFloatPos> FloatPos;  // present only for a floating table
    std::string Overlap;
    std::string Caption;
    std::string Description;
    CellMargins DefaultCellMargins;
    std::int64_t CellSpacingTwips = 0;
    std::int64_t IndentTwips = 0;
    model::Alignment Alignment = model::Alignment::Left;  // w:jc, read as a paragraph's
    bool BidiVisual = false;
    std::string Shading;  // never "auto"
    std::int64_t RowBandSize = 0;
    std::int64_t ColBandSize = 0;
    std::optional<model::PrChange> PrChange;  // Kind "tblPr", "tblPrEx" or "tblGrid"
};

}  // namespace tessaro::model
