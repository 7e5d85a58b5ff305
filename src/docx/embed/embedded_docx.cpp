#include "docx/embed/embedded_docx.h"

#include <variant>

namespace tessaro::docx {

// Embedded documents show nothing until the embedded-document reader is written.
Blocks extractEmbeddedDocxBlocks(const zip::Entry&) { return {}; }

namespace {

void flattenInto(const Blocks& blocks, std::string& out, bool& firstParagraph) {
    for (const auto& block : blocks) {
        if (!block) continue;
        if (const auto* p = std::get_if<Paragraph>(block.get())) {
            if (!firstParagraph) out += '\n';
            firstParagraph = false;
            for (const Run& r : p->Runs) out += r.Text;
        } else if (const auto* t = std::get_if<Table>(block.get())) {
            // A table starts on a line of its own, so a paragraph before it keeps its last
            // word apart from the first cell.
            if (!out.empty() && out.back() != '\n') out += '\n';
            for (const auto& row : t->Rows) {
                if (!row) continue;
                for (std::size_t i = 0; i < row->Cells.size(); ++i) {
                    if (i > 0) out += '\t';
                    if (row->Cells[i]) out += flattenEmbeddedDocxText(row->Cells[i]->Blocks);
                }
                out += '\n';
            }
        }
    }
}

}  // namespace

std::string flattenEmbeddedDocxText(const Blocks& blocks) {
    std::string out;
    bool first = true;
    flattenInto(blocks, out, first);
    return out;
}

}  // namespace tessaro::docx
