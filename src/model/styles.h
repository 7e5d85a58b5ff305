// Styles (word/styles.xml): document defaults, resolved paragraph styles, table styles and
// the latent-style table.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "model/borders.h"
#include "model/para_props.h"
#include "model/paragraph.h"
#include "model/run_props.h"

namespace tessaro::model {

// w:docDefaults/w:pPrDefault.
struct ParaDefaults {
    double SpacingBefore = 0;  // points
    double SpacingAfter = 0;   // points
    model::LineHeight LineHeight;
    // Every property of w:pPrDefault/w:pPr read as a paragraph's own w:pPr is read, held in a
    // paragraph record without content; every paragraph starts from it. Its alignment and
    // list are not used, and the fields above give the spacing and line rule.
    model::Paragraph Props;
};

// A paragraph style, resolved through its basedOn chain. Run, Alignment, HasAlignment,
// SpacingBefore, SpacingAfter, LineHeight, LinkedCharStyle, NumPr and Props are consulted;
// the descriptive fields after them are kept for completeness.
struct ParagraphStyle {
    std::string ID;
    std::string BasedOn;
    RunProps Run;
    model::Alignment Alignment = model::Alignment::Left;
    bool HasAlignment = false;  // w:jc present, whatever its value
    double SpacingBefore = 0;   // points; 0 = not given
    double SpacingAfter = 0;    // points; 0 = not given
    model::LineHeight LineHeight;  // empty Rule = not given
    std::string LinkedCharStyle;
    ListInfo NumPr;  // NumID 0 = none
    // w:numPr with w:numId 0: the style switches off the list its basedOn chain gives.
    bool NumPrOff = false;
    // Every other paragraph property the style gives (indentation, tab stops, keep, widow and
    // page-break flags, borders, outline level, frame, East Asian flags, ...), in a paragraph
    // record without content: ParaDefaults::Props with the w:pPr of each style of the chain
    // laid over it from the root down, each read as a paragraph's own w:pPr is read (tab
    // stops merge by position). Its alignment, spacing, line rule and list are not used: the
    // fields above give those by their own rules.
    model::Paragraph Props;
    std::string Name;
    std::string Aliases;
    std::string NextStyleID;
    bool IsDefault = false;
    bool IsCustom = false;
    int UIPriority = 0;
    bool Hidden = false;
    bool SemiHidden = false;
    bool UnhideWhenUsed = false;
    bool QFormat = false;
    bool Locked = false;
};

// One conditional format of a table style (w:tblStylePr).
struct TableCondPr {
    RunProps Run;
    std::string CellShading;  // tcPr/shd "fill" as written; never "auto"
    CellBorders Borders;      // tcPr/tcBorders
};

struct TableStyle {
    std::string ID;
    std::string BasedOn;
    RunProps Run;
    std::string CellShading;  // whole-table cell fill
    CellBorders Borders;      // whole-table cell edges
    model::TableBorders TableBorders;
    // Rows and columns per band of the style's banding (w:tblStyleRowBandSize and
    // w:tblStyleColBandSize in its w:tblPr), 0 when not given; a table's own sizes come first.
    std::int64_t RowBandSize = 0;
    std::int64_t ColBandSize = 0;
    // Keyed by condition name ("firstRow", "lastRow", "firstCol", "lastCol", "band1Horz",
    // ... with "firstColumn"/"lastColumn" stored as "firstCol"/"lastCol").
    std::map<std::string, TableCondPr> Conditional;
};

// One w:lsdException.
struct LatentStyle {
    std::string Name;
    int UIPriority = 0;
    bool SemiHidden = false;
    bool UnhideWhenUsed = false;
    bool QFormat = false;
    bool Locked = false;
    bool PrimaryStyle = false;
};

// The w:latentStyles table; nothing but the model reads it.
struct LatentStylesInfo {
    bool DefLockedState = false;
    int DefUIPriority = 0;
    bool DefSemiHidden = false;
    bool DefUnhideWhenUsed = false;
    bool DefQFormat = false;
    int Count = 0;
    std::map<std::string, LatentStyle> Exceptions;  // by style name
};

}  // namespace tessaro::model
