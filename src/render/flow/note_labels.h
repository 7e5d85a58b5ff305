// Printed labels of footnotes and endnotes, fixed once per pass before the first page.
//
// Notes are numbered in the order of their references in the sections' blocks (tables
// included, headers, footers, text boxes and notes not), each section by its own note settings
// (w:footnotePr / w:endnotePr: number format, start, restart). Notes referenced nowhere that
// order reaches are numbered after the last, in decimal.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "model/document.h"

namespace tessaro::render {

// Note id -> label for the footnotes (or, with `endnotes`, the endnotes) of the document;
// empty when it has none. A note missing from the map is labelled with its id. A note
// referenced twice takes a number for each reference and keeps the later one.
std::map<std::string, std::string> buildNoteLabels(const model::Document& doc, bool endnotes);

// The ids of the footnote (or endnote) references in `blocks`, in document order and with
// repeats, looking into every cell of every table (nested ones included) and nowhere else.
std::vector<std::string> collectNoteRefs(const model::Blocks& blocks, bool endnotes);

// One note label: "lowerRoman" and "upperRoman" Roman numerals, "lowerLetter" and
// "upperLetter" letters, "chicago" the marks * † ‡ § ‖ ¶, every other format decimal digits.
std::string formatNoteNumber(std::int64_t n, const std::string& format);

}  // namespace tessaro::render
