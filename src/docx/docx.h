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

class correctionNotes;

// Opens the file at `path` and parses it. Throws Error on failure. With `notes`, the reader's
// corrections and drops are added to them (see correctionNotes); without, they are not kept.
std::unique_ptr<Document> OpenWithPassword(const std::string& path, const std::string& password,
                                           correctionNotes* notes = nullptr);

// Parses the package read from `src`, of `size` bytes. Throws Error on failure. `notes` as
// for OpenWithPassword.
std::unique_ptr<Document> ParseWithPassword(const RandomAccessSource& src, std::int64_t size,
                                            const std::string& password,
                                            correctionNotes* notes = nullptr);

// Gathers the lines about values the reader corrected rather than refused (a font size or a
// picture side beyond any page, taken as the largest one), for the log: one bad value does not
// lose the document, and the correction can still be seen. It gathers too the lines about
// content the reader dropped because reading it failed (a part, a picture, a chart, blocks),
// and how many such drops there were, so the conversion can say that it is not a clean one.
// One gathering serves one conversion: the parse it is handed to passes it to every decoder
// that may correct or drop, and to the parses of the packages embedded in the document, so
// their lines join the outer ones. It is not shared between threads.
class correctionNotes {
public:
    correctionNotes() = default;
    correctionNotes(const correctionNotes&) = delete;
    correctionNotes& operator=(const correctionNotes&) = delete;

    // Notes one correction; the same text noted again is counted, not repeated.
    void correction(const std::string& what) { corrections_.add(what); }
    // Notes that `what` ("chart word/charts/chart1.xml") was left out of the document because
    // reading it failed with `why`: the line "dropped WHAT: WHY".
    void drop(const std::string& what, const std::string& why) {
        drops_.add("dropped " + what + ": " + why);
    }

    // One line per distinct correction in the order first made, "text" or "text (N times)".
    std::vector<std::string> lines() const;
    // One line per distinct drop, in the same form.
    std::vector<std::string> dropLines() const;
    // Every drop noted, repeats included.
    long dropCount() const;

private:
    LineTally corrections_;
    LineTally drops_;
};

}  // namespace tessaro::docx
