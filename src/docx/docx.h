// The package reader's entry points: open a .docx package into a Document.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/source.h"
#include "platform/base/tally.h"

namespace tessaro::model {
struct Document;
}

namespace tessaro::docx {

using model::Document;

// Opens the file at `path` and parses it. Throws Error on failure.
std::unique_ptr<Document> OpenWithPassword(const std::string& path, const std::string& password);

// Parses the package read from `src`, of `size` bytes. Throws Error on failure.
std::unique_ptr<Document> ParseWithPassword(const RandomAccessSource& src, std::int64_t size,
                                            const std::string& password);

// Gathers, while it lives, the lines about values the reader of the calling thread corrected
// rather than refused (a font size or a picture side beyond any page, taken as the largest
// one), for the log: one bad value does not lose the document, and the correction can still
// be seen. It gathers too the lines about content the reader dropped because reading it failed
// (a part, a picture, a chart, blocks), and how many such drops there were, so the conversion
// can say that it is not a clean one. A gathering started while another is active on the
// thread (an embedded package read inside the outer one) adds nothing of its own: the lines go
// to the outer one.
class correctionNotes {
public:
    correctionNotes();
    ~correctionNotes();
    correctionNotes(const correctionNotes&) = delete;
    correctionNotes& operator=(const correctionNotes&) = delete;

    // One line per distinct correction in the order first made, "text" or "text (N times)".
    std::vector<std::string> lines() const;
    // One line per distinct drop, in the same form.
    std::vector<std::string> dropLines() const;
    // Every drop noted, repeats included.
    long dropCount() const;

private:
    bool outer_ = false;
    LineTally corrections_;
    LineTally drops_;
    friend void noteCorrection(const std::string& what);
    friend void noteDrop(const std::string& what, const std::string& why);
};

}  // namespace tessaro::docx
