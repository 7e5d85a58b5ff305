// Printed labels of footnotes and endnotes, built once per pass before the first page.
#pragma once

#include <map>
#include <string>

#include "model/document.h"

namespace tessaro::render {

// Note id -> label for the footnotes (or, with `endnotes`, the endnotes) of the document;
// empty when it has none. A note missing from the map is labelled with its id.
std::map<std::string, std::string> buildNoteLabels(const model::Document& doc, bool endnotes);

}  // namespace tessaro::render
