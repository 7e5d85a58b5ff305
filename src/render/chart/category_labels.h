// The labels along a chart's category axis, set so that no two run into each other: side by
// side on one line when they fit, else wrapped at their spaces, else turned 45 degrees
// (rising to the right, each ending at its position), with only every n-th shown when even
// turned labels would touch. A label is shown whole; only a turned label longer than the room
// the chart allows below its axis is cut, with "…", to that room.
//
// Labels are set in the chart font at 0.8 fs and hang from 2 pt below the axis.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/writer.h"
#include "render/renderer.h"

namespace tessaro::render {

struct categoryLabels {
    enum class style : std::uint8_t { level, wrapped, turned };
    style how = style::level;
    std::size_t every = 1;  // label i is shown when i is a multiple of it
    double size = 0;        // the font size
    // Per position: the lines of its label (one unless wrapped; none when there is no label
    // or it is not shown) and the width of the widest.
    std::vector<std::vector<std::string>> lines;
    std::vector<double> widths;
    double height = 0;  // how far below the axis the labels reach
    pdf::Rgb colour{80, 80, 80};

    // How far label i reaches left and right of its position (0 for a label not shown).
    double reachLeft(std::size_t i) const;
    double reachRight(std::size_t i) const;
};

// Sets the labels `texts` (one per position, empty for none) for positions `pitch` apart;
// turned labels reach at most `maxHeight` below the axis.
categoryLabels setCategoryLabels(renderer& r, const std::vector<std::string_view>& texts,
                                 double pitch, double maxHeight);

// Draws the labels, that of position i at x = first + i x pitch, below the axis at `axisY`.
void drawCategoryLabels(renderer& r, const categoryLabels& labels, double first, double pitch,
                        double axisY);

}  // namespace tessaro::render
