// One decoded paragraph (w:p). Lengths in points are the written twips divided by 20.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/borders.h"
#include "model/para_props.h"
#include "model/revision.h"
#include "model/run.h"
#include "model/text_direction.h"

namespace tessaro::model {

// The formatting of a paragraph that a style can give as well as the paragraph's own w:pPr.
// Everything else a paragraph holds is in Paragraph below, so laying a style under a paragraph
// (layParagraphStyle) replaces these and keeps the rest.
struct ParagraphFormat {
    model::Alignment Alignment = model::Alignment::Left;
    double SpacingBefore = 0;  // points
    double SpacingAfter = 0;   // points
    bool PageBreak = false;    // w:pageBreakBefore
    double IndentLeftPt = 0;
    double IndentRightPt = 0;      // w:ind right (or end)
    double IndentFirstLinePt = 0;  // negative for a hanging indentation
    // Which indents the paragraph's own w:ind gave (the others are its style's): in a list
    // they beat the numbering level's, which beat the style's.
    bool OwnIndentLeft = false;
    bool OwnIndentFirstLine = false;  // first-line or hanging
    model::LineHeight LineHeight;
    bool KeepNext = false;
    bool KeepLines = false;
    bool ContextualSpacing = false;
    bool Bidi = false;
    std::vector<TabStop> Tabs;  // ascending position
    std::string DropCap;        // w:framePr dropCap as written, never "none"
    int DropCapLines = 0;
    std::optional<FrameInfo> Frame;
    CellBorders Borders;  // w:pBdr
    std::string Shading;  // w:shd fill as written, never "auto"; empty = none
    std::optional<bool> WidowControl;
    bool MirrorIndents = false;
    bool AdjustRightInd = false;
    std::optional<bool> SnapToGrid;
    int OutlineLvl = 0;  // w:outlineLvl + 1; 0 = not given
    model::TextDirection TextDirection = model::TextDirection::NotGiven;
    std::string TextAlignment;
    std::optional<bool> Kinsoku;
    std::optional<bool> WordWrap;
    std::optional<bool> OverflowPunct;
    std::optional<bool> TopLinePunct;
    std::optional<bool> AutoSpaceDE;
    std::optional<bool> AutoSpaceDN;
    bool SuppressLineNumbers = false;
    bool SuppressAutoHyphens = false;
};

struct Paragraph : ParagraphFormat {
    std::vector<Run> Runs;
    std::string StyleID;  // w:pStyle as written, kept also for an unknown style
    std::optional<ListInfo> List;
    // Reader-internal: the paragraph's properties held a w:sectPr, so it ends its section.
    // Only the body walk acts on it.
    bool endsSection = false;
    std::optional<model::PrChange> PrChange;  // Kind "pPr"
};

}  // namespace tessaro::model
