// Line breaking and line drawing: a paragraph's atoms filled greedily into lines (floating
// objects, word splitting at soft hyphens, hyphenation points or the line's width, East Asian
// kinsoku rules), each line placed (height, room on the page, alignment, justification) and
// drawn.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "render/renderer.h"
#include "render/text/atoms.h"

namespace tessaro::render {

// Draws the shape of a shape atom in the atom's box at (x, y): a group shrunk to fit its
// column (atomExtra::shapeScale) is drawn at its own size and shrunk whole about the box's
// corner, so its children keep their text as written. Nothing for an atom without a shape.
void drawAtomShape(renderer& r, const atom& a, double x, double y);

// Alignment codes: 0 left (and every unknown value), 1 center, 2 right, 3 both.
// Lays out and draws the atoms from cursorY; afterwards cursorY is below the last line. With
// `keptLines`, at most that many lines are placed in the column the lines start in, the next
// one going to the next column or page (0: as many as fit). The first drawing error ends the
// paragraph and is thrown.
void layoutLine(renderer& r, std::vector<atom> atoms, int alignment, std::size_t keptLines);

// A line the filler finished: its atoms in reading order, their width, the natural height of
// the tallest (0 for none) and the first-line hang it was filled with.
struct filledLine {
    std::span<atom> atoms;
    double width = 0;
    double height = 0;
    double hang = 0;
};

// A filled line kept to be drawn on a later page without filling its paragraph again: its own
// copy of the atoms in reading order, what filledLine says of it, whether it ends the
// paragraph or comes before a break, and the height it takes under the paragraph's line rule.
struct laidLine {
    std::vector<atom> atoms;
    double width = 0;
    double height = 0;
    double hang = 0;
    bool last = false;
    double placedHeight = 0;
};

// When the note area's window (r.notes.window) is armed with the lines of the paragraph about
// to be laid out (noteLineWindow::replay), places and draws them from the first one an earlier
// page did not show, as layoutLine places filled lines, up to the first the area cannot hold;
// the paragraph's atoms are not built nor filled again. False, doing nothing, otherwise.
bool replayLaidLines(renderer& r, int alignment);

// What becomes of the lines a filler fills: how wide the line being filled may be, what is
// done with each finished line, and with the objects that stand apart from the lines. Drawing
// places and draws them (layoutLine); measuring adds up their heights (measureAtomsHeight), so
// both see the same lines.
class lineSink {
public:
    lineSink() = default;
    lineSink(const lineSink&) = delete;
    lineSink& operator=(const lineSink&) = delete;
    virtual ~lineSink() = default;

    // The width the line being filled may take, its hang included. Where the floats beside it
    // leave it less than `need` (the width of the atom an empty line is to start with; 0 for
    // any room at all), the line first goes below them.
    virtual double available(double hang, double need) = 0;
    // A finished line; `last` when it ends the paragraph or comes before a break.
    virtual void endLine(const filledLine& line, bool last) = 0;
    // Before any line is filled: the paragraph's atoms, for the objects placed before its lines.
    virtual void beforeLines(std::span<const atom> /*atoms*/, double /*hang*/) {}
    // After the line that a page break ends.
    virtual void pageBreak() {}
    // An object placed from its reference's place, `lineEnd` (the end of the line filled so
    // far, from the text box's left edge) along the line.
    virtual void placeAtReference(const atom& /*a*/, double /*lineEnd*/) {}
    // A floating object the lines do not hold: behind or in front of the text, or (`wrapped`)
    // at one side with the text wrapping around it.
    virtual void placeFloating(const atom& /*a*/, bool /*wrapped*/) {}
};

// Fills the paragraph's atoms into lines, greedily: the width of each line is asked of the sink
// as the line is filled, so lines beside a floating object are narrower. A word that does not
// fit breaks at a soft hyphen, a word wider than a whole line is cut (soft hyphens, then
// hyphenation points, else line-wide pieces), and the East Asian kinsoku rules hold. The atoms
// are consumed (moved into lines, hyphens added).
void fillLines(renderer& r, std::vector<atom>& atoms, lineSink& sink);

// The height of a line whose tallest atom is `tallest` high (0 for an empty line: the default
// size's) under the current line rule.
double ruledLineHeight(const renderer& r, double tallest);

// The room beside the float bands for the line being filled at cursorY in the text box from
// marL, `width` wide, its hang included: cursorY first moves down where the bands leave the
// line less than `need` (nothing, for 0) until they leave it enough or no band narrows it
// (roomBesideBands). Drawing and measuring both fill their lines with it.
double lineRoomAtCursor(renderer& r, double hang, double width, double need);

// Where a finished line at cursorY goes beside the float bands: cursorY, or below the bands
// when they leave it no room there.
double lineTopBesideBands(const renderer& r, double hang, double width);

// True for a word atom whose text starts with a character that may not begin a line.
bool isKinsokuNoStart(const atom& a);
// True for a character that may not end a line.
bool isKinsokuNoEnd(char32_t c);

// The automatic hyphenation points of a word atom (byte offsets inside its text, ascending):
// none unless the paragraph wraps words, nor for a word in ASCII capitals when the document
// does not hyphenate capitals.
std::vector<std::size_t> hyphenationPoints(const renderer& r, const atom& a);
// The word cut into pieces as wide as a line of width `available` takes: a piece takes
// characters while the sum of their advances (in the atom's font) fits, and at least one. Its
// width is that sum, so lines filled with the pieces break where lines filled with one atom per
// character would, without an atom per character. A last character that may not end a line
// is a piece of its own, so the kinsoku rule can carry it over as it would a word. Nothing
// for an empty word.
std::vector<atom> splitWordAtomToWidth(renderer& r, const atom& a, double available);

// Draws one placed line: bar tabs, the pending list marker, then the atoms from `lineX`.
// `widen` is added to every space (justification). Throws the first drawing error.
void drawLineAtoms(renderer& r, std::span<const atom> atoms, double lineX, double lineH,
                   double baseline, double widen);

}  // namespace tessaro::render
