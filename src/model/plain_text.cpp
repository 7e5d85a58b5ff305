/*
 * Flattens a block tree into one string through two walkBlocks callbacks.
 */
#include "model/plain_text.h"

#include "model/paragraph_walk.h"

namespace tessaro::model {

std::string plainText(const Blocks& blocks, const TextBreaks& breaks) {
    std::string out;
    // Any break other than Line gets breaks.cell.
    walkBlocks(
        blocks,
        [&](const Paragraph& p) {
            // Tracked deletions stay out: their words are in DeletedText.
            for (const Run& run : p.Runs) out += run.Text;
        },
        [&](TextBreak b) { out += b == TextBreak::Line ? breaks.line : breaks.cell; });
    return out;
}

}  // namespace tessaro::model
