// What drawing an SVG document will cost, read from its XML before librsvg sees it, so that
// the work can be bounded (and charged to a conversion) before any of it is done.
#pragma once

#include <cstddef>
#include <span>

namespace tessaro::image {

struct SvgWork {
    // Pixel sweeps of filter work per raster pixel: every filter primitive by its kind, once
    // for each element that may apply a filter. 0 for a document without filters.
    double filterPasses = 0;
    // Elements librsvg draws: every element once, and each element a <use> or a url(#id)
    // reference names counted again with everything below it, as often as it is named. Nested
    // references multiply: six levels of ten <use> each are three million elements from a few
    // hundred bytes. The content of <defs>, <symbol>, <clipPath>, <mask>, <pattern>, <marker>,
    // <filter> and the gradients counts only through what names it; a reference that loops
    // (librsvg draws nothing for it) adds nothing.
    double elements = 0;
};

// Reads `data` with pugixml, which expands no entity and keeps what it parsed of malformed
// data (librsvg judges that). Throws Error for a feTurbulence of more than
// limits::kMaxSvgTurbulenceOctaves octaves, whose work grows with the octaves whatever the
// raster.
SvgWork svgWork(std::span<const std::byte> data);

}  // namespace tessaro::image
