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
#include <string>
#include <vector>

#include "model/block.h"
#include "model/borders.h"
#include "model/revision.h"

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

// A row's table property exceptions (w:tblPrEx).
struct TblPrEx {
    TableBorders Borders;
    bool HasBorders = false;
    std::string Shading;
    model::CellMargins CellMargins;
    bool HasCellMargins = false;
    std::int64_t CellSpacingTwips = 0;
    std::int64_t IndentTwips = 0;
    std::string Layout;
    TableLook Look;
    bool HasLook = false;
};

// Position of a floating table (w:tblpPr).
struct TableFloatPos {
    std::string HAnchor;  // "margin", "page" or "text"
    std::string VAnchor;
    std::string XAlign;   // empty when the absolute offset applies
    std::string YAlign;
    std::int64_t XTwips = 0;  // may be negative
    std::int64_t YTwips = 0;
    std::int64_t LeftFromTextTwips = 0;
    std::int64_t RightFromTextTwips = 0;
    std::int64_t TopFromTextTwips = 0;
    std::int64_t BottomFromTextTwips = 0;
};

// A tracked insertion, deletion or merge of a cell.
struct CellRevision {
    std::string Kind;  // "ins", "del" or "merge"
    std::string Author;
    std::string Date;
    std::string ID;
    std::string Vertical;  // merge direction of a cell merge
};

struct TableCell {
    model::Blocks Blocks;
    std::int64_t GridSpan = 0;  // 0 = not given, read as 1
    std::string VMerge;         // "", "restart", "continue" or another value as written
    std::string HMerge;
    std::string Shading;  // never "auto"
    std::string VAlign;
    std::string TextDirection;
    bool NoWrap = false;
    bool HideMark = false;
    bool FitText = false;
    std::string CellWidthType;  // "dxa", "pct", "auto", "nil" or empty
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
    std::string HeightRule;  // "exact", "atLeast", "auto" or empty
    bool CantSplit = false;
    std::int64_t WBeforeTwips = 0;
    std::int64_t WAfterTwips = 0;
    std::int64_t GridBefore = 0;
    std::int64_t GridAfter = 0;
    std::int64_t CellSpacingTwips = 0;  // 0 = the table's
    std::string Alignment;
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
    std::string Layout;    // "fixed" stops the width adjustments
    std::int64_t TableWidthTwips = 0;  // in the unit of TableWidthType
    std::string TableWidthType;  // "dxa", "pct" (fiftieths of a percent), "auto", "nil" or empty
    std::optional<TableFloatPos> FloatPos;  // present only for a floating table
    std::string Overlap;
    std::string Caption;
    std::string Description;
    CellMargins DefaultCellMargins;
    std::int64_t CellSpacingTwips = 0;
    std::int64_t IndentTwips = 0;
    std::string Alignment;
    bool BidiVisual = false;
    std::string Shading;  // never "auto"
    std::int64_t RowBandSize = 0;
    std::int64_t ColBandSize = 0;
    std::optional<model::PrChange> PrChange;  // Kind "tblPr", "tblPrEx" or "tblGrid"
};

}  // namespace tessaro::model
