/*
 * Tells open lines from other shape kinds and uses that to settle the sides a shape is drawn with.
 */
#include "model/drawing.h"

namespace tessaro::model {

bool isOpenLineKind(std::string_view kind) {
    if (kind == "line") return true;
    for (std::string_view family : {"bentConnector", "curvedConnector"}) {
        if (!kind.starts_with(family)) continue;
        const std::string_view n = kind.substr(family.size());
        return n.size() == 1 && n[0] >= '2' && n[0] <= '5';
    }
    return false;
}

ShapeSides shapeSidesOr(std::string_view kind, double w, double h, ShapeSides fallback) {
    // A 100 x 0 line stays flat; a 0 x 0 one takes both fallback sides.
    const bool flat = isOpenLineKind(kind) && (w > 0 || h > 0);
    return {w > 0 ? w : flat ? 0 : fallback.W, h > 0 ? h : flat ? 0 : fallback.H};
}

}  // namespace tessaro::model
