// Ink (InkML parts): the strokes of an ink part and the shape that draws them.
#pragma once

#include <optional>
#include <vector>

#include "docx/parse_state.h"
#include "platform/zip/zip.h"

namespace tessaro::docx {

// The strokes of an ink part. Throws Error when the part cannot be read or is malformed
// (`strokes` then holds those read so far).
void extractInkStrokes(const zip::Entry& part, std::vector<InkStroke>& strokes);

// A shape of kind "ink" drawing the strokes; nothing when they hold no points.
std::optional<VMLShape> inkStrokesToShape(const std::vector<InkStroke>& strokes);

}  // namespace tessaro::docx
