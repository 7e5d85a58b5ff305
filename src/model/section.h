// Section properties (w:sectPr). Lengths are integers in twips and are not converted on
// reading; a value the package does not give is 0, empty or false.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/block.h"
#include "model/borders.h"
#include "model/revision.h"

namespace tessaro::model {

// Page size of w:pgSz. A landscape page is simply one whose width exceeds its height.
struct PageSize {
    int WidthTwips = 0;
    int HeightTwips = 0;
};

// Page margins of w:pgMar in twips (header and footer distances are not kept).
struct Margins {
    int Top = 0;
    int Bottom = 0;
    int Left = 0;
    int Right = 0;
};

// w:pgNumType.
struct PageNumberType {
    int Start = 0;  // 0 = not given; numbering then starts at 1
    std::string Fmt;
    int ChapStyle = 0;
    std::string ChapSep;
};

// w:lnNumType.
struct LineNumbering {
    int Start = 0;
    int CountBy = 0;  // line numbers are drawn only when above 0
    std::string Restart;
    int DistanceTwips = 0;
};

// w:docGrid.
struct DocGrid {
    std::string Type;
    int LinePitch = 0;  // twips
    int CharSpace = 0;  // as written, unconverted
};

// One w:col of w:cols; 0 when missing or not an integer.
struct ColumnSpec {
    int WidthTwips = 0;
    int SpaceTwips = 0;  // space after the column
};

// w:footnotePr or w:endnotePr of a section.
struct NoteConfig {
    std::string Pos;
    std::string NumFmt;
    int NumStart = 0;  // 0 = not given
    std::string Restart;
};

// One section. Blocks are shared with Document::Body; the header and footer lists share
// their blocks with every other section that references the same part.
struct Section {
    std::string Type;  // break kind as written ("continuous", "evenPage", ...)
    model::Blocks Blocks;
    model::PageSize PageSize;
    model::Margins Margins;
    model::Blocks HeaderBlocks;
    model::Blocks FooterBlocks;
    model::Blocks HeaderFirstBlocks;
    model::Blocks FooterFirstBlocks;
    model::Blocks HeaderEvenBlocks;
    model::Blocks FooterEvenBlocks;
    bool TitlePg = false;
    bool EvenAndOddHeaders = false;
    PageNumberType PageNumber;
    PageBorders Borders;
    std::string BackgroundColor;  // w:background colour of the document, never "auto"
    bool MirrorMargins = false;
    int GutterTwips = 0;
    model::LineNumbering LineNumbering;
    int Columns = 0;  // "num" of w:cols; 0 when not given
    int ColumnSpaceTwips = 0;
    bool ColumnSeparator = false;
    bool ColumnEqualWidth = false;  // true when w:cols is present and does not say otherwise
    std::vector<ColumnSpec> ColumnSpecs;
    std::string VAlign;
    model::DocGrid DocGrid;
    bool FormProt = false;
    bool RtlGutter = false;
    std::optional<NoteConfig> FootnotePr;
    std::optional<NoteConfig> EndnotePr;
    std::optional<model::PrChange> PrChange;  // Kind "sectPr"
    std::string TextDirection;
    bool Bidi = false;
    bool NoEndnote = false;
    int PaperSrcFirst = 0;
    int PaperSrcOther = 0;
};

}  // namespace tessaro::model
