// Line breaking and line drawing: a paragraph's atoms filled greedily into lines (floating
// objects, word splitting at soft hyphens, hyphenation points or the line's width, East Asian
// kinsoku rules), each line placed (height, room on the page, alignment, justification) and
// drawn.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "render/renderer.h"
#include "render/text/atoms.h"

namespace tessaro::render {

// Alignment codes: 0 left (and every unknown value), 1 center, 2 right, 3 both.
// Lays out and draws the atoms from cursorY; afterwards cursorY is below the last line. The
// first drawing error ends the paragraph and is thrown.
void layoutLine(renderer& r, std::vector<atom> atoms, int alignment);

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
