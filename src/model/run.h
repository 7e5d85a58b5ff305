// One inline item of a paragraph and its small companion records. A run's kind follows from
// which fields are set (first match): field begin, separator, end, instruction, picture,
// shape, horizontal rule, equation, bookmark, note reference, ruby, positional tab, page
// break ("\f" with IsBreak), line break (IsBreak, empty Text), ink placeholder, text.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/drawing.h"
#include "model/math.h"
#include "model/para_props.h"
#include "model/revision.h"
#include "model/run_props.h"
#include "model/side_record.h"

namespace tessaro::model {

// A ruby annotation (w:ruby) over the run's Text.
struct RubyInfo {
    std::string Text;     // w:rt
    double HpsRaise = 0;  // half-points as stored
    double Hps = 0;       // half-points as stored
    std::string Align;    // w:rubyAlign as written
    std::string LangAttr; // w:lid as written
};

// What a positional tab is measured from: the margins (also for a name not known), the
// indents, or the page's edges.
enum class PtabBase : std::uint8_t { Margin = 0, Indent, Page };

inline constexpr XmlName<PtabBase> kPtabBaseNames[] = {
    {PtabBase::Margin, "margin"},
    {PtabBase::Indent, "indent"},
    {PtabBase::Page, "page"},
};
constexpr std::span<const XmlName<PtabBase>> xmlNames(PtabBase) { return kPtabBaseNames; }

// An absolute-position tab (w:ptab); its run's Text is "\t".
struct PtabInfo {
    TabKind Alignment = TabKind::Unset;
    PtabBase RelativeTo = PtabBase::Margin;
    TabLeader Leader = TabLeader::Unset;
};

// Legacy form-field data (w:ffData), carried on the field's begin run.
struct FormFieldInfo {
    std::string Kind;  // "text", "checkbox", "dropdown"; empty when no kind element was met
    std::string Default;
    bool Checked = false;
    std::vector<std::string> Choices;
    int Selected = 0;  // 0-based index into Choices
    std::string Name;
    std::string HelpText;
    std::string StatusText;
    int MaxLength = 0;  // 0 = not given
    std::string TextType;
    std::string Format;
};

// The fields of a run that only pictures, links, bookmarks, note references, fields, form
// fields, ruby, positional tabs, shapes, equations and tracked changes use.
struct RunExtra {
    std::string ImageID;  // key of Document::Images
    std::string LinkURL;  // hyperlink relationship id, or a VML href, as written
    std::string LinkAnchor;
    std::string LinkTooltip;
    std::string Bookmark;  // a bookmark's name, on a run of its own
    std::string BookmarkEnd;  // where the bookmark of this name ends, on a run of its own
    double ImageWidthPt = 0;  // 0 = not given
    double ImageHeightPt = 0;
    double ImageRotationDeg = 0;  // clockwise
    bool ImageFlipH = false;
    bool ImageFlipV = false;
    double CropTopPct = 0;  // percent cut away at each edge
    double CropBottomPct = 0;
    double CropLeftPct = 0;
    double CropRightPct = 0;
    std::string ChromaKey;  // upper case, no "#"
    std::vector<ImageEffect> ImageEffects;
    bool ImageAnchored = false;
    AnchorAlign AnchorAlignH = AnchorAlign::Offset;
    AnchorAlign AnchorAlignV = AnchorAlign::Offset;
    // What the offsets and aligns are measured from. A name not known reads as the column
    // horizontally and the paragraph vertically.
    AnchorFrom AnchorRelFromH = AnchorFrom::Unset;
    AnchorFrom AnchorRelFromV = AnchorFrom::Unset;
    double AnchorOffsetXPt = 0;
    double AnchorOffsetYPt = 0;
    WrapKind AnchorWrap = WrapKind::None;
    WrapSide AnchorWrapText = WrapSide::Both;
    std::vector<WrapPathPoint> AnchorWrapPolygon;
    bool AnchorSimplePosUsed = false;
    double AnchorSimplePosXPt = 0;
    double AnchorSimplePosYPt = 0;
    // The object's place in the stack of floating objects (wp:anchor relativeHeight, a VML
    // z-index): of two on the same side of the text, the higher is drawn over the lower.
    std::int64_t AnchorZOrder = 0;
    // Drawn beneath the text (wp:anchor behindDoc, a VML z-index below zero), whatever its
    // wrap; without wrapping its wrap is Behind too.
    bool AnchorBehindText = false;
    // Laid out inside the table cell it is anchored in (wp:anchor layoutInCell, VML
    // o:allowincell not false).
    bool AnchorLayoutInCell = false;
    std::uint32_t ImagePctWidth = 0;  // thousandths of a percent; 0 = none
    std::uint32_t ImagePctHeight = 0;
    AnchorFrom ImagePctRelFromH = AnchorFrom::Unset;  // a name not known reads as the page
    AnchorFrom ImagePctRelFromV = AnchorFrom::Unset;
    std::string FootnoteID;
    // "custom" when a custom mark follows the reference; Text is then that mark.
    std::string CustomRefMark;
    bool HorizontalRule = false;
    bool IsEndnote = false;
    std::string InstrText;
    // Text of a tracked deletion (w:delText), kept apart from Text: it is shown, struck out,
    // only where tracked changes are displayed.
    std::string DeletedText;
    // A deleted field instruction (w:delInstrText). A deleted field is never evaluated: it
    // shows its cached result, which is deleted text itself.
    std::string DeletedInstrText;
    bool InkPlaceholder = false;
    std::shared_ptr<const MathNode> Math;  // an equation; its linear text is in Text
    std::optional<FormFieldInfo> FormField;
    std::string AltText;
    std::optional<RubyInfo> Ruby;
    std::optional<PtabInfo> Ptab;
    std::string DirOverride;     // "ltr" or "rtl" from a w:bdo or w:dir around the run
    std::string InlineDateKind;  // on a synthetic field's begin run: the producing element
    std::shared_ptr<const model::VMLShape> VMLShape;
    RevisionKind RevisionType = RevisionKind::None;
    std::string RevisionAuthor;
    std::optional<model::PrChange> PrChange;  // Kind "rPr"
};

// A run holds what every run of text needs; the rest is in its side record, read through
// extra() and written through editExtra(), so a plain run does not carry a picture's,
// link's or revision's fields.
struct Run {
    std::string Text;  // visible text, with the model's special characters
    bool IsBreak = false;
    bool FieldBegin = false;
    bool FieldSep = false;
    bool FieldEnd = false;
    RunProps Props;  // the full effective formatting, the run's own copy

    const RunExtra& extra() const { return extra_.get(); }
    RunExtra& editExtra() { return extra_.edit(); }

private:
    SideRecord<RunExtra> extra_;
};

// Paragraphs hold their runs by value and a large document holds millions of them: what few
// runs use stays in the side records (RunExtra, RunRareProps) so that a run stays this small.
static_assert(sizeof(Run) < 500, "a rarely used field was added to Run or RunProps in place");

}  // namespace tessaro::model
