#include "render/text/atom_cache.h"

#include <algorithm>
#include <utility>
#include <variant>

namespace tessaro::render {

bool storyAtomCache::plainText(const std::vector<model::Run>& runs) {
    return std::all_of(runs.begin(), runs.end(), [](const model::Run& run) {
        const model::RunExtra& x = run.extra();
        return !run.FieldBegin && !run.FieldSep && !run.FieldEnd && x.InstrText.empty() &&
               x.InlineDateKind.empty() && x.FootnoteID.empty() && x.ImageID.empty() &&
               !x.Math && !x.VMLShape && !x.FormField && !x.InkPlaceholder;
    });
}

void storyAtomCache::admit(const model::Blocks& blocks) {
    // Tables nest no deeper than the reader lets them (limits::kMaxTableNesting).
    for (const auto& block : blocks) {
        if (!block) continue;
        if (const auto* p = std::get_if<model::Paragraph>(block.get())) {
            admitted_.insert(p);
        } else if (const auto* t = std::get_if<model::Table>(block.get())) {
            for (const auto& row : t->Rows) {
                if (!row) continue;
                for (const auto& cell : row->Cells) {
                    if (cell) admit(cell->Blocks);
                }
            }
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
