// Lines about values the reader corrected rather than refused (a font size or a picture side
// beyond any page, taken as the largest one), so that one bad value does not lose the
// document and the correction can still be seen under -v; and lines about content left out
// because reading it failed, so a degraded conversion is never taken for a clean one.
//
// Decoders deep in the reader note a correction without a context to pass it through: notes go
// to the gathering active on the calling thread (one package is read by one thread), and are
// dropped when none is.
#pragma once

#include <string>

#include "docx/docx.h"

namespace tessaro::docx {

// Notes one correction for the correctionNotes active on the calling thread (docx/docx.h).
// The same text noted again is counted, not repeated.
void noteCorrection(const std::string& what);

// Notes, for the same gathering, that `what` ("chart word/charts/chart1.xml") was left out of
// the document because reading it failed with `why`: the line "dropped WHAT: WHY".
void noteDrop(const std::string& what, const std::string& why);

}  // namespace tessaro::docx
