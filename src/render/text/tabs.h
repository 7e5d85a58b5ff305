// Tab stops with their alignments and leaders, bar tabs, and drop caps.
#pragma once

#include <string>
#include <vector>

#include "model/document.h"
#include "render/renderer.h"

namespace tessaro::render {

// The tab stop a tab at `offset` (points from the line's start x) moves to.
struct tabStopHit {
    std::string leader;     // "dot", "hyphen", ... or empty
    std::string alignment;  // "left", "center", "right", "decimal", ...
    bool found = false;     // false: no stop applies, the caller uses its own gap
    double position = 0;    // points from the line's start x
};

// The first stop after `offset` among the paragraph's active tabs, else the default interval.
tabStopHit nextTabAfterWithAlign(const renderer& r, double offset, const model::RunProps& props);

// Draws the bar tabs of the active tabs over a line of `height` starting at `y`.
void drawBarTabsForLine(renderer& r, double lineX, double y, double height);

// Draws a tab's leader from x1 to x2 on `baseline`.
void drawTabLeader(renderer& r, const std::string& leader, double x1, double x2, double baseline,
                   double defaultSize, const model::RunProps& props);

// A new run list with a drop cap of `lines` lines applied; the input is not changed.
std::vector<model::Run> applyDropCap(renderer& r, const std::vector<model::Run>& runs, int lines);

}  // namespace tessaro::render
