// Listings appended after the body, in its flow (the last section's geometry and columns, page
// turns as usual): a section's endnotes at the section's end, and at the document's end the
// endnotes, the footnotes, the comments with their reply threads and the protected ranges.
// Each listing is a bold title and one entry per item, drawn through the paragraph and table
// drawing; each draws nothing when its table is empty. The first drawing error is thrown and
// the listing stops there.
//
// Ids are listed in the order of their values as decimal integers (a sign allowed; an id that
// is not an integer counts as 0), ties in the order given. Comments follow their threads:
// replies after their parent, depth first, each indented 18 points per level (at most half
// the text width, so that deep threads stay on the page).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "model/document.h"
#include "render/renderer.h"

namespace tessaro::render {

// The endnotes referenced in the section, in reference order, under "Endnotes".
void appendSectionEndnotes(renderer& r, const model::Section& s);
// A titled listing of notes ("Endnotes" or "Footnotes"); `endnotes` names the note kind, whose
// labels (notes.endnoteLabels or notes.footnoteLabels, else the id) head the entries.
void appendNotesSection(renderer& r, const std::map<std::string, model::Blocks>& notes,
                        const std::string& title, bool endnotes);
// "Comments": each comment headed "[id] Author (Initials) • Date", " (resolved)" and grey when
// its thread record is done, in its author's colour otherwise.
void appendCommentsSection(renderer& r, const model::Document& doc);
// "Protected Ranges": "[id] editor" (or the editor group) per range.
void appendPermissionRangesSection(renderer& r, const model::Document& doc);

// Sorts ids by their decimal value, stably.
void sortStringDecimals(std::vector<std::string>& ids);

// Paragraph id (CommentMeta::ParaID) -> comment id, for the comments that have one.
using commentParaIndex = std::map<std::string, std::string>;

// Comment id -> reply depth (0 for a thread's first comment) for every comment of
// doc.CommentMeta. A reply whose parent is missing has depth 0; a comment whose chain of
// parents runs into a cycle gets the largest depth, the number of comments plus one.
std::map<std::string, int> computeCommentDepths(const model::Document& doc,
                                                const commentParaIndex& paraIds);

// The ids (sorted) in listing order: every comment without a parent in the given order, each
// followed depth first by its replies; comments in parent cycles last, in the given order.
// Each id once. Iterative: a chain of replies of any length is walked without recursion.
std::vector<std::string> orderCommentsByThread(const std::vector<std::string>& ids,
                                               const model::Document& doc,
                                               const commentParaIndex& paraIds);

}  // namespace tessaro::render
