// Layout atoms: the flat list of measured pieces (words, spaces, tabs, breaks, pictures,
// shapes, equation boxes, bookmarks, page marks, two-lines-in-one groups) that a paragraph's runs become
// before line breaking. Built by runsToAtoms for every layout and every measuring of a
// paragraph; the list belongs to the caller and nothing is cached between calls.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/document.h"
#include "render/renderer.h"

namespace tessaro::render {

enum atomKind : int {
    atomWord = 0,
    atomSpace = 1,
    atomLineBreak = 2,
    atomPageBreak = 3,
    atomImage = 4,
    atomTab = 5,
    atomBookmark = 6,
    atomShape = 7,
    atomMath = 8,
    atomTwoLines = 9,
    // Where an XE or TA field stands, or where a bookmark ends: no width, draws nothing; the
    // line drawer records the page under the atom's text (the field's instruction, or
    // bookmarkEndMark of the bookmark's name).
    atomPageMark = 10,
};

// The page-mark key of the end of the bookmark `name`; no field instruction starts with this
// control character, which XML text cannot hold.
inline std::string bookmarkEndMark(std::string_view name) {
    return "\x01" + std::string(name);
}

// A laid-out equation: width, ascent and descent in points and a drawing operation that puts
// the equation's left edge at x and its baseline at the given y. A box without a draw
// operation draws nothing.
struct mathBox {
    double w = 0;
    double ascent = 0;
    double descent = 0;
    std::function<void(renderer&, double x, double baseline)> draw;
};

// The properties of the run an atom comes from, shared by all atoms of that run (an atom is
// copied and moved many times during layout; the properties are large and never change).
using PropsRef = std::shared_ptr<const model::RunProps>;
// Shared empty properties, the value of an atom that was given none.
const PropsRef& noProps();

// The fields only pictures, shapes, equations, tabs, two-lines groups, ruby and linked text
// need. Most atoms are plain words and spaces, so these live in a separate record that a plain
// atom does not have: an atom stays small and cheap to move while lines are filled. A record is
// immutable once attached and may be shared by several atoms (all the words of one linked run
// share one).
struct atomExtra {
    std::string imageID;     // picture key: the relationship id or a processed-picture key
    std::string linkRID;     // the run's LinkURL
    std::string linkAnchor;  // bookmark name of an internal link
    bool anchored = false;
    model::AnchorAlign anchorAlignH = model::AnchorAlign::Offset;
    model::AnchorAlign anchorAlignV = model::AnchorAlign::Offset;
    model::AnchorFrom anchorRelFromH = model::AnchorFrom::Unset;  // as model::RunExtra
    model::AnchorFrom anchorRelFromV = model::AnchorFrom::Unset;
    model::WrapKind anchorWrap = model::WrapKind::None;
    model::WrapSide anchorWrapText = model::WrapSide::Both;
    double anchorOffsetXPt = 0;
    double anchorOffsetYPt = 0;
    std::vector<model::WrapPathPoint> anchorWrapPolygon;
    bool anchorSimplePosUsed = false;
    double anchorSimplePosXPt = 0;
    double anchorSimplePosYPt = 0;
    double imageRotationDeg = 0;
    bool imageFlipH = false;
    bool imageFlipV = false;
    std::shared_ptr<const model::VMLShape> shape;
    mathBox math;
    std::string ruby;
    std::optional<model::PtabInfo> ptab;
    std::string eaTopText, eaBottomText, eaOpenBracket, eaCloseBracket;
    // Where the word's soft hyphens stood: byte offsets in its text (which leaves them out),
    // ascending; the text's length for one right after it. A line may end there with a hyphen.
    std::vector<std::size_t> softHyphens;
    // A footnote reference: the note's id (empty for other atoms), queued for the note area of
    // the page its line is placed on; and whether the reference carries a custom mark.
    std::string noteID;
    bool noteCustomMark = false;
};

// Shared empty record, what extra() reads for an atom that has none.
const atomExtra& noExtra();

struct atom {
    atom() = default;
    // With the properties given at once: a default atom takes the shared empty record first,
    // which costs two more reference count updates for every word and space built.
    atom(atomKind k, PropsRef p) : kind(k), props(std::move(p)) {}

    atomKind kind = atomWord;
    // No line may break between this atom and the next: the pieces of one word written as
    // several runs (Word splits words so for its own bookkeeping), and the bookmarks and page
    // marks between them, are placed as one.
    bool joinsNext = false;
    std::string text;  // words and spaces: the drawn text; bookmarks: the name; marks: the instruction
    PropsRef props = noProps();  // after the complex-script adjustment; never null
    std::string fontFamily;      // the registered font key the text was measured in
    double width = 0;            // advance width, points
    double height = 0;           // pictures, shapes, equations and two-lines groups, points
    double fitScale = 0;         // fit-text factor applied to this atom; 0 when none
    std::shared_ptr<const atomExtra> extraRef;  // null for plain words, spaces and breaks

    // The rare fields: read them only through here (a default record when there is none).
    const atomExtra& extra() const { return extraRef ? *extraRef : noExtra(); }
};

// Turns runs into atoms: fields are evaluated, the revision policy applied, text measured
// with the writer's fonts, processed pictures stored in r.res.croppedCache. A footnote
// reference's first atom carries the note (atomExtra::noteID), which the line breaker queues
// when it places the line. Never throws for document content; leaves the writer's font as the
// last measurement set it.
std::vector<atom> runsToAtoms(renderer& r, const std::vector<model::Run>& runs);

// The address of an external link target: the document's hyperlink target for a relationship
// id, the target itself for an http, https, mailto or ftp address (scheme as written in lower
// case), else empty.
std::string resolveURL(const renderer& r, const std::string& target);

// 1.2 x the font size for text-like atoms (default size when 0), the height of pictures,
// shapes and equations, 1.2 x the default size for anything else. Inline: asked for every atom
// when a paragraph is measured and again when it is laid out.
inline double atomNaturalHeight(const renderer& r, const atom& a) {
    const double d = r.opts.DefaultFontSize;
    switch (a.kind) {
        case atomWord:
        case atomSpace:
        case atomTab:
        case atomTwoLines:
            return 1.2 * (a.props->FontSize != 0 ? a.props->FontSize : d);
        case atomImage:
        case atomShape:
        case atomMath:
            return a.height;
        case atomPageMark:
            return 0;
        default:
            return 1.2 * d;
    }
}

// The height of the atoms laid out at width `w` (plus the first-line hang in force) under the
// current line rule and paragraph switches: the lines layoutLine would draw, filled by the same
// filler, without drawing, turning pages or queuing notes; with `lineHeights`, the height of
// each line is appended to it. Changes nothing else.
double measureAtomsHeight(renderer& r, const std::vector<atom>& atoms, double w,
                          std::vector<double>* lineHeights = nullptr);

}  // namespace tessaro::render
