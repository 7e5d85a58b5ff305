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

void correctionNotes::tally::add(const std::string& what) {
    auto [it, added] = counts.try_emplace(what, 0);
    if (added) order.push_back(what);
    ++it->second;
    ++total;
}

std::vector<std::string> correctionNotes::tally::lines() const {
    std::vector<std::string> out;
    out.reserve(order.size());
    for (const std::string& what : order) {
        const long n = counts.at(what);
        out.push_back(n == 1 ? what : what + " (" + std::to_string(n) + " times)");
    }
    return out;
}

void noteCorrection(const std::string& what) {
    if (active != nullptr) active->corrections_.add(what);
}

void noteDrop(const std::string& what, const std::string& why) {
    if (active != nullptr) active->drops_.add("dropped " + what + ": " + why);
}

std::vector<std::string> correctionNotes::lines() const { return corrections_.lines(); }

std::vector<std::string> correctionNotes::dropLines() const { return drops_.lines(); }

long correctionNotes::dropCount() const { return drops_.total; }

}  // namespace tessaro::docx
