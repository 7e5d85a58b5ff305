// Tracked changes as the page shows them: which runs stand, and the change bar and badge
// drawn beside changed paragraphs when revisions are shown.
#pragma once

#include <string>
#include <vector>

#include "model/document.h"
#include "render/renderer.h"

namespace tessaro::render {

// The runs as the revision display shows them: without Options::ShowRevisions the accepted
// view (deleted and moved-away runs dropped); with it, every run, marked as the display asks.
std::vector<model::Run> applyRevisionPolicy(const renderer& r, std::vector<model::Run> runs);

// The vertical change bar in the margin beside a changed line, from `top` to `bottom` (page
// points).
void drawRevisionChangeBar(renderer& r, double top, double bottom);

// The badge that marks a property change (`letter` names its kind) at the paragraph's top.
void drawPrChangeBadge(renderer& r, const std::string& letter, const model::PrChange& change,
                       double top);

}  // namespace tessaro::render
