// List markers: the number or bullet of a list paragraph, and the counters behind them.
#pragma once

#include <memory>
#include <string>

#include "model/document.h"
#include "render/renderer.h"

namespace tessaro::image {
struct Picture;
}

namespace tessaro::render {

// What a list paragraph shows before its text.
struct listMarker {
    std::string text;                             // the label; empty for no marker
    std::shared_ptr<const image::Picture> image;  // a picture bullet, or null
    model::RunProps props;                        // the marker's run properties
    std::string fontFamily;                       // the bullet font key, or empty
    std::string jc;                               // marker justification as written
    double leftIndent = 0;                        // points
    double hanging = 0;                           // points
};

// The marker of a list item at `level` of numbering instance `numID`, counting the item in
// the renderer's counters; an empty marker when the reference names no numbering or level.
listMarker resolveListMarker(renderer& r, int numID, int level);

}  // namespace tessaro::render
