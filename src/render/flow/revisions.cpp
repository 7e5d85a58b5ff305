// Revision display: the accepted view. With revisions shown every run stands; no change
// bars or badges are drawn yet.
#include "render/flow/revisions.h"

#include <utility>

namespace tessaro::render {

std::vector<model::Run> applyRevisionPolicy(const renderer& r, std::vector<model::Run> runs) {
    if (r.opts.ShowRevisions) return runs;
    std::erase_if(runs, [](const model::Run& run) {
        return run.RevisionType == "del" || run.RevisionType == "moveFrom";
    });
    return runs;
}

void drawRevisionChangeBar(renderer&, double, double) {}
void drawPrChangeBadge(renderer&, const std::string&, const model::PrChange&, double) {}

}  // namespace tessaro::render
