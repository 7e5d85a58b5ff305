// Document settings (word/settings.xml), with the compatibility and equation options.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "model/math.h"
#include "model/section.h"
#include "model/xml_names.h"

namespace tessaro::model {

// What a protected document still allows (w:documentProtection w:edit). A name not known
// reads as None.
enum class ProtectionEdit : std::uint8_t {
    NotGiven,
    None,
    ReadOnly,
    Comments,
    TrackedChanges,
    Forms
};
inline constexpr XmlName<ProtectionEdit> kProtectionEditNames[] = {
    {ProtectionEdit::None, "none"},
    {ProtectionEdit::ReadOnly, "readOnly"},
    {ProtectionEdit::Comments, "comments"},
    {ProtectionEdit::TrackedChanges, "trackedChanges"},
    {ProtectionEdit::Forms, "forms"}};
constexpr std::span<const XmlName<ProtectionEdit>> xmlNames(ProtectionEdit) {
    return kProtectionEditNames;
}

struct DocProtection {
    ProtectionEdit Edit = ProtectionEdit::NotGiven;
    bool Enforcement = false;
    bool FormatLockdown = false;
    std::string AlgorithmName;
    std::string CryptProviderTyp;
};

struct WriteProtection {
    bool Recommended = false;
    bool Enforcement = false;
    std::string AlgorithmName;
    std::string CryptProviderTyp;
};

// Which kinds of revision markup are shown.
struct RevisionView {
    bool Markup = false;
    bool Comments = false;
    bool InsDel = false;
    bool Formatting = false;
    bool InkAnnotations = false;
};

// Compatibility options of w:compat; absent = the document does not give the option.
struct CompatOptions {
    std::optional<bool> DoNotExpandShiftReturn;
    std::optional<bool> UseSingleBorderForContiguousCells;  // useSingleBorderforContiguousCells
    std::optional<bool> GrowAutofit;
    std::optional<bool> NoLeading;
    std::optional<bool> SpacingInWholePoints;
    std::optional<bool> BalanceSingleByteDoubleByteWidth;
    std::optional<bool> DoNotUseEastAsianBreakRules;
    std::optional<bool> SuppressTopSpacing;
    std::optional<bool> UlTrailSpace;
    std::optional<bool> DoNotLeaveBackslashAlone;
    std::optional<bool> UseFELayout;
    std::optional<bool> SpaceForUL;
    std::optional<bool> UnderlineTabInNumList;
    std::optional<bool> DoNotBreakWrappedTables;
    std::optional<bool> DoNotUseHTMLParagraphAutoSpacing;
    std::optional<bool> AdjustLineHeightInTable;
    std::optional<bool> UseWord2002TableStyleRules;
};

// Equation options of m:mathPr. Integers are stored as written (twips), unconverted.
struct MathProps {
    std::string MathFont;
    std::string BrkBin;
    std::string BrkBinSub;
    bool SmallFrac = false;
    bool DispDef = false;
    int LMargin = 0;
    int RMargin = 0;
    std::string DefJc;
    int WrapIndent = 0;
    bool WrapRight = false;
    LimLoc IntLim = LimLoc::NotGiven;
    LimLoc NaryLim = LimLoc::NotGiven;
    int PreSp = 0;
    int PostSp = 0;
    int InterSp = 0;
    int IntraSp = 0;
};

struct Settings {
    int DefaultTabStopTwips = 0;  // 0 = not given (the layout then uses 36 points)
    bool EvenAndOddHeaders = false;
    bool DisplayBackgroundShape = false;
    // w:mirrorMargins: facing pages, whose even pages swap the left and right margins.
    bool MirrorMargins = false;
    // w:endnotePr w:pos: where endnotes are listed, "sectEnd" or "docEnd" as written; empty
    // when not given. A section's own w:endnotePr w:pos, when it has one, takes precedence.
    NotePos EndnotePos = NotePos::NotGiven;
    DocProtection DocumentProtection;
    model::WriteProtection WriteProtection;
    bool AutoHyphenation = false;
    bool DoNotHyphenateCaps = false;
    int HyphenationZoneTwips = 0;
    int ConsecutiveHyphenLimit = 0;
    std::string CharacterSpacingControl;
    std::string DecimalSymbol;
    bool TrackChangeNumbering = false;
    std::string ListSeparator;
    CompatOptions Compat;
    model::MathProps MathProps;
    bool TrackChanges = false;
    model::RevisionView RevisionView;
    bool StrictFirstAndLastChars = false;
    std::map<std::string, std::string> NoLineBreaksAfter;   // language tag -> characters
    std::map<std::string, std::string> NoLineBreaksBefore;  // language tag -> characters
};

}  // namespace tessaro::model
