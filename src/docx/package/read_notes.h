// Lines about values the reader corrected rather than refused (a font size or a picture side
// beyond any page, taken as the largest one), so that one bad value does not lose the
// document and the correction can still be seen under -v; and lines about content left out
// because reading it failed, so a degraded conversion is never taken for a clean one.
//
// The notes are the conversion's correctionNotes (docx/docx.h), which the parse session
// carries (parseSession::notes) and hands to the decoders that may correct or drop. A decoder
// run without notes (a reader test, a story decoded outside a parse) keeps nothing.
#pragma once

#include <string>

#include "docx/docx.h"

namespace tessaro::docx {

// Notes one correction in `notes` when there are any. The same text noted again is counted,
// not repeated.
void noteCorrection(correctionNotes* notes, const std::string& what);

// Notes in `notes`, when there are any, that `what` ("chart word/charts/chart1.xml") was left
// out of the document because reading it failed with `why`: the line "dropped WHAT: WHY".
void noteDrop(correctionNotes* notes, const std::string& what, const std::string& why);

}  // namespace tessaro::docx
