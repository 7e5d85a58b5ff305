// An entry for measuring the layout's own cost: the passes of RenderWriter without the PDF
// write at the end.
#pragma once

#include <cstddef>

#include "render/options.h"

namespace tessaro::model {
struct Document;
}

namespace tessaro::render {

// Lays `doc` out as RenderWriter does (a pre-pass included when the document needs one) and
// writes nothing. Returns and throws what RenderWriter would.
std::size_t LayOutWithoutWriting(const model::Document& doc, Options options);

}  // namespace tessaro::render
