/*
 * Forwards corrections and drops to the conversion's notes, doing nothing when the pointer is
 * null, so decoders need no check of their own; the accessors read the two separate stores.
 */
#include "docx/package/read_notes.h"

namespace tessaro::docx {

void noteCorrection(correctionNotes* notes, const std::string& what) {
    if (notes != nullptr) notes->correction(what);
}

void noteDrop(correctionNotes* notes, const std::string& what, const std::string& why) {
    if (notes != nullptr) notes->drop(what, why);
}

std::vector<std::string> correctionNotes::lines() const { return corrections_.lines(); }

std::vector<std::string> correctionNotes::dropLines() const { return drops_.lines(); }

long correctionNotes::dropCount() const { return drops_.total(); }

}  // namespace tessaro::docx
