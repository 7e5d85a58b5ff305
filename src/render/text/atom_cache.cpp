/*
 * Answers from a map of earlier results for paragraphs whose addresses were admitted beforehand,
 * and otherwise hands the runs straight to runsToAtoms.
 */
#include "render/text/atom_cache.h"

#include <algorithm>
#include <utility>

#include "model/paragraph_walk.h"

namespace tessaro::render {

bool storyAtomCache::plainText(const std::vector<model::Run>& runs) {
    return std::all_of(runs.begin(), runs.end(), [](const model::Run& run) {
        const model::RunExtra& x = run.extra();
        // A note reference must be built each time because runsToAtoms also queues its note in
        // r.notes, which a stored list would skip.
        return !run.FieldBegin && !run.FieldSep && !run.FieldEnd && x.InstrText.empty() &&
               x.InlineDateKind.empty() && x.FootnoteID.empty() && x.ImageID.empty() &&
               !x.Math && !x.VMLShape && !x.FormField && !x.InkPlaceholder;
    });
}

void storyAtomCache::admit(const model::Blocks& blocks) {
    model::forEachParagraph(blocks, [this](const model::Paragraph& p) { admitted_.insert(&p); });
}

std::vector<atom> storyAtomCache::atomsOf(renderer& r, const model::Paragraph& p) {
    if (!admitted_.contains(&p) || !plainText(p.Runs)) return runsToAtoms(r, p.Runs);
    const auto& grid = r.para.activeDocGrid;
    // Direction reorders words and CharSpace widens East Asian characters, so a paragraph met
    // under two such settings gets two entries.
    Key key{&p,       r.page.contentW, r.para.paragraphRTL, r.drawing.fitTextScale,
            grid.Type, grid.CharSpace};
    if (const auto it = entries_.find(key); it != entries_.end()) return it->second;
    auto atoms = runsToAtoms(r, p.Runs);
    // The map keeps its own copy, so a caller that consumes its list while filling lines leaves
    // the entry whole.
    entries_.emplace(std::move(key), atoms);
    return atoms;
}

}  // namespace tessaro::render
