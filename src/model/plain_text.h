// A block tree read as plain text, as the fields, embedded objects and text boxes that show
// another story's words take it.
#pragma once

#include <string>
#include <string_view>

#include "model/block.h"

namespace tessaro::model {

// The text that stands for each kind of TextBreak.
struct TextBreaks {
    std::string_view line = "\n";
    std::string_view cell = "\t";
};

// The Text of every run of every paragraph of blocks (table cells included), in document
// order, with `breaks` where a TextBreak stands: by default, paragraphs and table rows on
// lines of their own and the cells of a row separated by tabs. Nothing else is added or
// skipped (field marks hold no text).
std::string plainText(const Blocks& blocks, const TextBreaks& breaks = {});

}  // namespace tessaro::model
