// Tracked changes as the page shows them: which runs stand, the author colours, and the marks
// drawn in the left margin beside changed paragraphs, tables and cells when revisions are
// shown (Options::ShowRevisions).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/document.h"
#include "render/renderer.h"

namespace tessaro::render {

// The runs as the revision display shows them. Without Options::ShowRevisions the accepted
// view: deleted and moved-away runs dropped (the list itself when none is). With it every run
// stands: deleted and moved-away runs struck through (a deleted run showing its deleted text),
// inserted and moved-in runs underlined, each without a colour of its own in its author's
// colour (C00000 for deletions and 0000C0 for insertions without an author). Property changes
// do not mark the text.
std::vector<model::Run> applyRevisionPolicy(const renderer& r, std::vector<model::Run> runs);

// True when the paragraph lays out as one without runs: it has none, or only runs that hold
// deleted text the revision display does not show (deleted instructions are never shown).
bool showsNoRuns(const renderer& r, const model::Paragraph& p);

// One of six fixed colours ("C00000", "0070C0", "007A33", "7030A0", "BF6900", "006A6A") chosen
// by a 32-bit FNV-1a hash of the author's bytes, so an author has the same colour in every
// document; `fallback` for an empty author.
std::string revisionColorForAuthor(std::string_view author, std::string_view fallback);

// The grey change bar, 1 point wide, in the left margin (x = max(2, marL - 6)) from `top` to
// `bottom` (page points); nothing when top >= bottom.
void drawRevisionChangeBar(renderer& r, double top, double bottom);

// The badge of a property change: a disc 9 points across in the author's colour at
// x = max(1, marL - 14), top `top`, holding `letter` ("P", "R", "T", "r" or "c") in white.
// Nothing when revisions are not shown.
void drawPrChangeBadge(renderer& r, const std::string& letter, const model::PrChange& change,
                       double top);

// The mark of a cell inserted ("I", 0000C0), deleted ("D", C00000) or merged ("M", 7030A0),
// in its author's colour when it has one: a bar down the cell's left edge and a lettered disc
// at its top left corner. The cell box is (x, y, width, height); nothing for an empty box.
void drawCellRevisionMarker(renderer& r, const model::CellRevision& revision, double x, double y,
                            double width, double height);

}  // namespace tessaro::render
