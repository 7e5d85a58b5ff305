#include "docx/package/read_notes.h"

namespace tessaro::docx {

namespace {

// The gathering of the calling thread, or null.
thread_local correctionNotes* active = nullptr;

}  // namespace

correctionNotes::correctionNotes() {
    if (active == nullptr) {
        active = this;
        outer_ = true;
    }
}

correctionNotes::~correctionNotes() {
    if (outer_) active = nullptr;
}

void noteCorrection(const std::string& what) {
    if (active != nullptr) active->corrections_.add(what);
}

void noteDrop(const std::string& what, const std::string& why) {
    if (active != nullptr) active->drops_.add("dropped " + what + ": " + why);
}

std::vector<std::string> correctionNotes::lines() const { return corrections_.lines(); }

std::vector<std::string> correctionNotes::dropLines() const { return drops_.lines(); }

long correctionNotes::dropCount() const { return drops_.total(); }

}  // namespace tessaro::docx
