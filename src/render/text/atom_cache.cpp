#include "render/text/atom_cache.h"

#include <algorithm>
#include <utility>
#include <variant>

namespace tessaro::render {

bool storyAtomCache::plainText(const std::vector<model::Run>& runs) {
    return std::all_of(runs.begin(), runs.end(), [](const model::Run& run) {
        return !run.FieldBegin && !run.FieldSep && !run.FieldEnd && run.InstrText.empty() &&
               run.InlineDateKind.empty() && run.FootnoteID.empty() && run.ImageID.empty() &&
               run.ChartID.empty() && !run.Math && !run.VMLShape && !run.FormField &&
               !run.InkPlaceholder;
    });
}

void storyAtomCache::admit(const model::Blocks& blocks) {
    for (const auto& block : blocks) {
        if (const auto* p = block ? std::get_if<model::Paragraph>(block.get()) : nullptr) {
            admitted_.insert(p);
        }
    }
}

std::vector<atom> storyAtomCache::atomsOf(renderer& r, const model::Paragraph& p) {
    if (!admitted_.contains(&p) || !plainText(p.Runs)) return runsToAtoms(r, p.Runs);
    const auto& grid = r.para.activeDocGrid;
    Key key{&p,       r.page.contentW, r.para.paragraphRTL, r.drawing.fitTextScale,
            grid.Type, grid.CharSpace};
    if (const auto it = entries_.find(key); it != entries_.end()) return it->second;
    auto atoms = runsToAtoms(r, p.Runs);
    entries_.emplace(std::move(key), atoms);
    return atoms;
}

}  // namespace tessaro::render
