// The runs that pictures, shapes, embedded objects, drawings and ink inside a w:r become.
// Every run produced carries `props` (the run's current formatting) unless stated otherwise.
// `doc` may be null: every lookup then finds nothing.
#pragma once

#include <vector>

#include <pugixml.hpp>

#include "docx/types.h"

namespace tessaro::docx {

// A w:pict: a horizontal rule, else a picture, else a shape, else nothing.
void appendPictRuns(const pictInfo& info, const RunProps& props, std::vector<Run>& out);

// A w:object: always one run: the embedded workbook's or document's text, else the preview
// picture or shape, else a placeholder text naming the kind of object.
Run objectRun(const pictInfo& info, const Document* doc, const RunProps& props);

// A w:drawing: in this order a line break (top-and-bottom wrap), a picture, group placeholder
// or shape, the text-box text, the chart box and text, the diagram and its text.
void appendDrawingRuns(pugi::xml_node drawing, const Document* doc, const RunProps& props,
                       std::vector<Run>& out);

// A w:contentPart: the ink shape when its strokes were loaded and draw, else "[Ink]".
Run inkRun(pugi::xml_node contentPart, const Document* doc, const RunProps& props);

}  // namespace tessaro::docx
