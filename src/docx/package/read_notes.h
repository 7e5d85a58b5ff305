// Lines about values the reader corrected rather than refused (a font size or a picture side
// beyond any page, taken as the largest one), so that one bad value does not lose the
// document and the correction can still be seen under -v.
//
// Decoders deep in the reader note a correction without a context to pass it through: notes go
// to the gathering active on the calling thread (one package is read by one thread), and are
// dropped when none is.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace tessaro::docx {

// Notes one correction. The same text noted again is counted, not repeated.
void noteCorrection(const std::string& what);

// Gathers the notes of the calling thread while it lives. A gathering started while another
// is active on the thread (an embedded package read inside the outer one) adds nothing of
// its own: the notes go to the outer one.
class correctionNotes {
public:
    correctionNotes();
    ~correctionNotes();
    correctionNotes(const correctionNotes&) = delete;
    correctionNotes& operator=(const correctionNotes&) = delete;

    // One line per distinct note in the order first noted, "text" or "text (N times)".
    std::vector<std::string> lines() const;

private:
    bool outer_ = false;
    std::vector<std::string> order_;
    std::map<std::string, long> counts_;
    friend void noteCorrection(const std::string& what);
};

}  // namespace tessaro::docx
