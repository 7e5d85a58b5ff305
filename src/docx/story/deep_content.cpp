/*
 * Turns the two counts of cuts that a parsed part holds into notes of the session, one per cut, so
 * two equations reduced to text and one drawing left out give three notes naming the part.
 */
#include "docx/story/deep_content.h"

#include <fmt/format.h>

#include "docx/package/read_notes.h"
#include "platform/base/limits.h"

namespace tessaro::docx {

using namespace tessaro::model;

void noteDeepContentCuts(const xml::Part& part, const std::string& name,
                         const parseSession* session) {
    correctionNotes* notes = notesOf(session);
    const std::string deeper = fmt::format("nested deeper than {} levels", limits::kMaxXmlDepth);
    for (std::size_t i = 0; i < part.deepKeptAsText(); ++i)
        noteDrop(notes, "equation structure in " + name, deeper + ", kept as its text");
    for (std::size_t i = 0; i < part.deepDropped(); ++i)
        noteDrop(notes, "drawing in " + name, deeper);
}

}  // namespace tessaro::docx
