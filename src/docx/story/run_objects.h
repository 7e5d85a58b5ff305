// The runs that pictures, shapes, embedded objects, drawings and ink inside a w:r become.
// Every run produced carries `props` (the run's current formatting) unless stated otherwise.
// `doc` may be null: every lookup then finds nothing.
#pragma once

#include <string>
#include <vector>

#include <pugixml.hpp>

#include "docx/drawing/drawing_info.h"

namespace tessaro::docx {

// `doc`, or an empty document when it is null, so lookups need no null checks.
const model::Document& documentOrEmpty(const model::Document* doc);

// A w:pict: a horizontal rule, else a picture, else a shape, else nothing.
void appendPictRuns(const pictInfo& info, const model::RunProps& props, std::vector<model::Run>& out);

// A w:object: always one run: the embedded workbook's or document's text, else the preview
// picture or shape, else a placeholder text naming the kind of object. With a session, the
// text of one embedded content is made once, and a text that no longer fits the conversion's
// budget of embedded content is not shown (the object shows its preview).
model::Run objectRun(const pictInfo& info, const model::Document* doc, const model::RunProps& props,
              parseSession* session = nullptr);

// A w:drawing, read into `d` by findDrawingInfo: in this order a picture, group or shape, the
// text-box text, the chart box and text, the diagram and its text.
void appendDrawingRuns(drawingInfo d, const model::Document* doc, const model::RunProps& props,
                       std::vector<model::Run>& out);

// A w:pict, w:object, w:drawing or w:contentPart met among a run's content (or in an
// mc:AlternateContent branch): its runs, as above, appended to `out`. False, appending
// nothing, for any other element.
bool appendRunObject(pugi::xml_node el, const model::Document* doc, const model::RunProps& props,
                     parseSession* session, std::vector<model::Run>& out);

// A w:contentPart with this relationship id: the ink shape when its strokes were loaded and
// draw, else "[Ink]".
model::Run inkRun(const std::string& id, const model::Document* doc, const model::RunProps& props);

}  // namespace tessaro::docx
