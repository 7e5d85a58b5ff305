// Section properties (w:sectPr). Lengths are integers in twips and are not converted on
// reading; a value the package does not give is 0, empty or false.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/block.h"
#include "model/borders.h"
#include "model/revision.h"
#include "model/text_direction.h"
#include "model/xml_names.h"

namespace tessaro::model {

// Page size of w:pgSz. A landscape page is simply one whose width exceeds its height.
struct PageSize {
    int WidthTwips = 0;
    int HeightTwips = 0;
};

// Page margins of w:pgMar in twips. A negative top or bottom margin is kept as written: its
// size is the margin, which a tall header or footer does not widen. The header and footer
// distances (w:header, w:footer: from the top edge to the header's top, from the bottom edge to
// the footer's bottom) are half an inch when not given, as Word takes them.
struct Margins {
    int Top = 0;
    int Bottom = 0;
    int Left = 0;
    int Right = 0;
    int Header = 720;
    int Footer = 720;
};

// w:pgNumType.
struct PageNumberType {
    int Start = 0;  // 0 = not given; numbering then starts at 1
    std::string Fmt;
    int ChapStyle = 0;
    std::string ChapSep;
};

// When line numbers restart (w:lnNumType w:restart). A name not known reads as NewPage.
enum class LineNumberRestart : std::uint8_t { NotGiven, NewPage, NewSection, Continuous };
inline constexpr XmlName<LineNumberRestart> kLineNumberRestartNames[] = {
    {LineNumberRestart::NewPage, "newPage"},
    {LineNumberRestart::NewSection, "newSection"},
    {LineNumberRestart::Continuous, "continuous"}};
constexpr std::span<const XmlName<LineNumberRestart>> xmlNames(LineNumberRestart) {
    return kLineNumberRestartNames;
}

// w:lnNumType.
struct LineNumbering {
    int Start = 0;
    int CountBy = 0;  // line numbers are drawn only when above 0
    LineNumberRestart Restart = LineNumberRestart::NotGiven;
    int DistanceTwips = 0;
};

// w:docGrid type. A name not known reads as Default.
enum class DocGridType : std::uint8_t { NotGiven, Default, Lines, LinesAndChars, SnapToChars };
inline constexpr XmlName<DocGridType> kDocGridTypeNames[] = {
    {DocGridType::Default, "default"},
    {DocGridType::Lines, "lines"},
    {DocGridType::LinesAndChars, "linesAndChars"},
    {DocGridType::SnapToChars, "snapToChars"}};
constexpr std::span<const XmlName<DocGridType>> xmlNames(DocGridType) { return kDocGridTypeNames; }

// w:docGrid.
struct DocGrid {
    DocGridType Type = DocGridType::NotGiven;
    int LinePitch = 0;  // twips
    int CharSpace = 0;  // as written, unconverted
};

// One w:col of w:cols; 0 when missing or not an integer.
struct ColumnSpec {
    int WidthTwips = 0;
    int SpaceTwips = 0;  // space after the column
};

// Where notes are placed (w:pos of w:footnotePr / w:endnotePr). `Other` is a name not known:
// given, so it overrides the document's setting, but none of the places below.
enum class NotePos : std::uint8_t { NotGiven, PageBottom, BeneathText, SectEnd, DocEnd, Other };
inline constexpr XmlName<NotePos> kNotePosNames[] = {{NotePos::PageBottom, "pageBottom"},
                                                     {NotePos::BeneathText, "beneathText"},
                                                     {NotePos::SectEnd, "sectEnd"},
                                                     {NotePos::DocEnd, "docEnd"}};
constexpr std::span<const XmlName<NotePos>> xmlNames(NotePos) { return kNotePosNames; }

// When note numbering restarts (w:numRestart). A name not known reads as Continuous.
enum class NoteRestart : std::uint8_t { NotGiven, Continuous, EachSect, EachPage };
inline constexpr XmlName<NoteRestart> kNoteRestartNames[] = {
    {NoteRestart::Continuous, "continuous"},
    {NoteRestart::EachSect, "eachSect"},
    {NoteRestart::EachPage, "eachPage"}};
constexpr std::span<const XmlName<NoteRestart>> xmlNames(NoteRestart) { return kNoteRestartNames; }

// w:footnotePr or w:endnotePr of a section.
struct NoteConfig {
    NotePos Pos = NotePos::NotGiven;
    std::string NumFmt;
    int NumStart = 0;  // 0 = not given
    NoteRestart Restart = NoteRestart::NotGiven;
};

// How a section starts (w:type). Nothing given starts a new page; `Other`, a name not known,
// does too in the layout, but is not counted as a page break by the reader.
enum class SectionStart : std::uint8_t {
    NotGiven,
    NextPage,
    NextColumn,
    Continuous,
    EvenPage,
    OddPage,
    Other
};
inline constexpr XmlName<SectionStart> kSectionStartNames[] = {
    {SectionStart::NextPage, "nextPage"},     {SectionStart::NextColumn, "nextColumn"},
    {SectionStart::Continuous, "continuous"}, {SectionStart::EvenPage, "evenPage"},
    {SectionStart::OddPage, "oddPage"}};
constexpr std::span<const XmlName<SectionStart>> xmlNames(SectionStart) {
    return kSectionStartNames;
}

// Vertical alignment of a section's text on its pages (w:vAlign). A name not known reads as Top.
enum class PageVAlign : std::uint8_t { NotGiven, Top, Center, Bottom, Both };
inline constexpr XmlName<PageVAlign> kPageVAlignNames[] = {{PageVAlign::Top, "top"},
                                                           {PageVAlign::Center, "center"},
                                                           {PageVAlign::Bottom, "bottom"},
                                                           {PageVAlign::Both, "both"}};
constexpr std::span<const XmlName<PageVAlign>> xmlNames(PageVAlign) { return kPageVAlignNames; }

// One section. Blocks are shared with Document::Body; the header and footer lists share
// their blocks with every other section that references the same part.
struct Section {
    SectionStart Type = SectionStart::NotGiven;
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
    PageVAlign VAlign = PageVAlign::NotGiven;
    model::DocGrid DocGrid;
    bool FormProt = false;
    bool RtlGutter = false;
    std::optional<NoteConfig> FootnotePr;
    std::optional<NoteConfig> EndnotePr;
    std::optional<model::PrChange> PrChange;  // Kind "sectPr"
    model::TextDirection TextDirection = model::TextDirection::NotGiven;
    bool Bidi = false;
    bool NoEndnote = false;
    int PaperSrcFirst = 0;
    int PaperSrcOther = 0;
};

}  // namespace tessaro::model
