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
    // Every property of w:pPrDefault/w:pPr read as a paragraph's own w:pPr is read, held in a
    // paragraph record without content; every paragraph starts from it. A w:jc or w:numPr
    // there gives nothing: its alignment stays Left and it has no list.
    model::Paragraph Props;
};

// A paragraph style, resolved through its basedOn chain. Run, LinkedCharStyle, Props and
// HasAlignment are consulted; the descriptive fields after them are kept for completeness.
struct ParagraphStyle {
    std::string ID;
    std::string BasedOn;
    RunProps Run;
    std::string LinkedCharStyle;
    // Every paragraph property the style gives, in a paragraph record without content: each
    // style of the chain read from the root down as a paragraph's own w:pPr is read (tab stops
    // merge by position), over ParaDefaults::Props. Four of them a paragraph takes only where
    // the chain gives them, so the paragraph keeps the document defaults current when it is
    // read otherwise; for these the record holds what the chain gave and says what it left
    // out:
    // - Alignment, given when HasAlignment is set;
    // - SpacingBefore and SpacingAfter, given when HasSpacingBefore / HasSpacingAfter mark
    //   them (a style's 0 is a value: a heading's after="0" takes away the defaults' space);
    // - LineHeight, Rule Unset when not given;
    // - List, none when not given; NumID 0 when the chain switches off the list of a style
    //   it is based on (w:numId 0), which also keeps a style link's list away.
    model::Paragraph Props;
    bool HasAlignment = false;  // w:jc present in the chain, whatever its value
    bool HasSpacingBefore = false;  // w:spacing/@w:before present in the chain
    bool HasSpacingAfter = false;   // w:spacing/@w:after present in the chain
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

// Lays the paragraph properties of `style` over `para`, a paragraph holding the document's
// paragraph defaults: every property of the style's Props, but alignment, spacing and line
// rule only where its chain gives them. Content, style id, list, the section end and the
// change mark stay `para`'s (a style's list reaches a paragraph by the reader's rules).
void layParagraphStyle(const ParagraphStyle& style, Paragraph& para);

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
