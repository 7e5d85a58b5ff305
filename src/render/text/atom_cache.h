// The atoms of header and footer paragraphs, built once and reused on every page they are
// drawn on. The decoration pass draws the same stories on every page; a paragraph whose atoms
// cannot differ from page to page (plain text: no fields, notes, pictures, shapes, equations
// or form fields) is measured on the first page only. A paragraph with any of those is built
// again on every page, as its field results or pictures may differ.
//
// Entries are keyed by the paragraph's address, so only paragraphs admitted by the owner of
// the cache, which outlive it, use it: a copy made while drawing (a table's styled cell, a
// frame) may reuse the address of an earlier one.
#pragma once

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "model/document.h"
#include "render/renderer.h"
#include "render/text/atoms.h"

namespace tessaro::render {

class storyAtomCache {
public:
    // Lets the paragraphs of `blocks`, those in their tables' cells included, use the cache.
    // The blocks must outlive the cache.
    void admit(const model::Blocks& blocks);

    // The atoms of `p`'s runs as runsToAtoms(r, p.Runs) builds them: from the cache when the
    // paragraph is admitted, plain text and was built before under the same text box width,
    // direction, fit factor and line grid; else built (and kept when admitted and plain).
    std::vector<atom> atomsOf(renderer& r, const model::Paragraph& p);

    // Whether the atoms of these runs depend on nothing but the runs and the text box: no
    // field, note reference, picture, shape, equation or form field.
    static bool plainText(const std::vector<model::Run>& runs);

private:
    using Key = std::tuple<const model::Paragraph*, double, bool, double, model::DocGridType, int>;
    std::set<const model::Paragraph*> admitted_;
    std::map<Key, std::vector<atom>> entries_;
};

}  // namespace tessaro::render
