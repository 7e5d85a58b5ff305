// Tabs without stops: every tab is the caller's fixed gap, no leaders or bar tabs are drawn,
// and a drop cap's runs flow as ordinary text.
#include "render/text/tabs.h"

namespace tessaro::render {

tabStopHit nextTabAfterWithAlign(const renderer&, double, const model::RunProps&) { return {}; }
void drawBarTabsForLine(renderer&, double, double, double) {}
void drawTabLeader(renderer&, const std::string&, double, double, double, double,
                   const model::RunProps&) {}
std::vector<model::Run> applyDropCap(renderer&, const std::vector<model::Run>& runs, int) {
    return runs;
}

}  // namespace tessaro::render
