// The small records of paragraph properties (w:pPr), shared by paragraphs, paragraph styles
// and the document's paragraph defaults.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "model/placement.h"
#include "model/xml_names.h"

namespace tessaro::model {

// Horizontal alignment of a paragraph. Start and every unlisted value read as Left, end as
// Right, both and distribute as Justify.
enum class Alignment : int { Left = 0, Center = 1, Right = 2, Justify = 3 };

// List membership of a paragraph, or the list reference of a paragraph style.
struct ListInfo {
    int NumID = 0;  // numbering instance (w:num id); above 0 on a paragraph, 0 = off on a style
    int Level = 0;  // w:ilvl; any integer is accepted
};

// Line-spacing rule (w:spacing "line" and "lineRule").
struct LineHeight {
    // Auto when "lineRule" is absent, empty or a name not known; Unset: no "line" given.
    HeightRule Rule = HeightRule::Unset;
    double Pt = 0;   // points, for Exact and AtLeast: line / 20
    double Mul = 0;  // multiple of single spacing, for Auto: line / 240
};

// Kind of a tab stop (w:tab "val"), also the alignment of a positional tab. Unset: none
// written; a name not known reads as Left. Start and End are kept apart from Left and Right.
enum class TabKind : std::uint8_t { Unset = 0, Left, Start, Center, Right, End, Decimal, Bar, Num };

inline constexpr XmlName<TabKind> kTabKindNames[] = {
    {TabKind::Left, "left"},
    {TabKind::Start, "start"},
    {TabKind::Center, "center"},
    {TabKind::Right, "right"},
    {TabKind::End, "end"},
    {TabKind::Decimal, "decimal"},
    {TabKind::Bar, "bar"},
    {TabKind::Num, "num"},
};
constexpr std::span<const XmlName<TabKind>> xmlNames(TabKind) { return kTabKindNames; }

// What fills the gap before a tab stop. Unset: none written; None: "none", and a name not
// known (neither draws anything).
enum class TabLeader : std::uint8_t { Unset = 0, None, Dot, Hyphen, Underscore, Heavy, MiddleDot };

inline constexpr XmlName<TabLeader> kTabLeaderNames[] = {
    {TabLeader::None, "none"},
    {TabLeader::Dot, "dot"},
    {TabLeader::Hyphen, "hyphen"},
    {TabLeader::Underscore, "underscore"},
    {TabLeader::Heavy, "heavy"},
    {TabLeader::MiddleDot, "middleDot"},
};
constexpr std::span<const XmlName<TabLeader>> xmlNames(TabLeader) { return kTabLeaderNames; }

// One custom tab stop (never a "clear" one).
struct TabStop {
    double Pos = 0;  // points: "pos" / 20, 0 when missing or unparsable
    TabKind Val = TabKind::Unset;
    TabLeader Leader = TabLeader::Unset;
};

// Text-frame properties of w:framePr. Numbers are 0 when absent or unparsable.
struct FrameInfo {
    int WidthTwips = 0;   // "w"
    int HeightTwips = 0;  // "h"
    int XTwips = 0;       // "x"
    int YTwips = 0;       // "y"
    FrameAnchor HAnchor = FrameAnchor::Unset;  // a name not known reads as the margin
    FrameAnchor VAnchor = FrameAnchor::Unset;  // a name not known reads as the page
    AnchorAlign XAlign = AnchorAlign::Offset;
    AnchorAlign YAlign = AnchorAlign::Offset;
    FrameWrap Wrap = FrameWrap::Unset;  // a name not known reads as none
    HeightRule HRule = HeightRule::Unset;  // how "h" is to be taken
};

}  // namespace tessaro::model
