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
    if (active == nullptr) return;
    auto [it, added] = active->counts_.try_emplace(what, 0);
    if (added) active->order_.push_back(what);
    ++it->second;
}

std::vector<std::string> correctionNotes::lines() const {
    std::vector<std::string> out;
    out.reserve(order_.size());
    for (const std::string& what : order_) {
        const long n = counts_.at(what);
        out.push_back(n == 1 ? what : what + " (" + std::to_string(n) + " times)");
    }
    return out;
}

}  // namespace tessaro::docx
