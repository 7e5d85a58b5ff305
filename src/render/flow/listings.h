// Listings appended after the body: section and document endnotes, footnotes, comments and
// protected ranges. Each draws nothing when its table is empty; drawing errors are thrown.
#pragma once

#include <map>
#include <string>

#include "model/document.h"
#include "render/renderer.h"

namespace tessaro::render {

// The endnotes referenced in the section, at the section's end.
void appendSectionEndnotes(renderer& r, const model::Section& s);
// A titled listing of notes ("Endnotes" or "Footnotes"); `endnotes` names the note kind.
void appendNotesSection(renderer& r, const std::map<std::string, model::Blocks>& notes,
                        const std::string& title, bool endnotes);
void appendCommentsSection(renderer& r, const model::Document& doc);
void appendPermissionRangesSection(renderer& r, const model::Document& doc);

}  // namespace tessaro::render
