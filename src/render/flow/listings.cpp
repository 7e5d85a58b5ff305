/*
 * Draws the listings set after the text they belong to: a section's endnotes, a whole set of
 * notes, the comments in threads, and the protected ranges. An append function gathers ids, draws
 * nothing when there are none, orders them and passes each entry to drawParagraph or drawTable.
 * Comments take more steps: paragraph ids are indexed first, then depths and order are both worked
 * out from that index through parentPara, and only then does drawing start. The document is only
 * read; a paragraph that must look different here is copied.
 */
#include "render/flow/listings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <set>

#include "render/flow/note_labels.h"
#include "render/layout.h"
#include "render/table/table.h"
#include "render/text/revisions.h"

namespace tessaro::render {
namespace {

// One reply level's indent. drawComment also divides by it to find how many levels fit, so a
// change moves the cap on deep threads too.
constexpr double kThreadIndentPt = 18;
constexpr const char* kResolvedGrey = "808080";

// A paragraph of one run holding `text`, with nothing else set.
model::Paragraph listingParagraph(const std::string& text, bool bold, double size = 0,
                                  const std::string& colour = "") {
    model::Paragraph p;
    model::Run run;
    run.Text = text;
    run.Props.Bold = bold;
    run.Props.FontSize = size;
    run.Props.Color = colour;
    p.Runs.push_back(std::move(run));
    return p;
}

// A document-end listing's title: room for it and some air above, bold 14 points.
void drawListingTitle(renderer& r, const std::string& title) {
    // The 36 points take in the 18 of air added next, so room is asked for before the cursor
    // moves.
    ensureRoom(r, 36);
    r.page.cursorY += 18;
    model::Paragraph p = listingParagraph(title, true, 14);
    p.SpacingAfter = 6;
    drawParagraph(r, p);
}

// Blocks are drawn in document order; a null block, or one that is neither paragraph nor table, is
// passed over silently.
void drawBlocks(renderer& r, const model::Blocks& blocks) {
    for (const auto& block : blocks) {
        if (!block) continue;
        if (const auto* p = std::get_if<model::Paragraph>(block.get())) {
            drawParagraph(r, *p);
        } else if (const auto* t = std::get_if<model::Table>(block.get())) {
            drawTable(r, *t);
        }
    }
}

// A note entry: its label in bold followed by ". ", then the note's blocks.
void drawNoteEntry(renderer& r, const std::string& id, const model::Blocks& blocks,
                   const std::map<std::string, std::string>& labels) {
    // A note with no label, or an empty one, is headed by its raw id: id "7" without a label
    // prints "7. ".
    const auto it = labels.find(id);
    const std::string& label = it != labels.end() && !it->second.empty() ? it->second : id;
    drawParagraph(r, listingParagraph(label + ". ", true));
    drawBlocks(r, blocks);
}

// The sort key of an id. The whole string must be a number that fits 64 bits: "12" gives 12, while
// "", "12a" and an overflowing value give 0. A leading plus is taken off first because from_chars
// does not accept one.
std::int64_t decimalValue(const std::string& id) {
    std::string_view s = id;
    if (s.starts_with('+')) s.remove_prefix(1);
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return 0;
    return v;
}

// Keys come in the map's own order, which for a std::map of strings puts "10" before "2"; callers
// therefore pass the result to sortStringDecimals.
template <class Map>
std::vector<std::string> keysOf(const Map& m) {
    std::vector<std::string> ids;
    ids.reserve(m.size());
    for (const auto& entry : m) ids.push_back(entry.first);
    return ids;
}

// The paragraph id of the comment `paraId` replies to, when that is a listed comment's.
const std::string* parentPara(const model::Document& doc, const commentParaIndex& paraIds,
                              const std::string& paraId) {
    if (paraId.empty()) return nullptr;
    const auto ext = doc.CommentsExtended.find(paraId);
    if (ext == doc.CommentsExtended.end() || ext->second.ParentParaID.empty()) return nullptr;
    // A reply whose parent is not listed starts a thread of its own, so it is still drawn, at
    // depth 0.
    if (!paraIds.contains(ext->second.ParentParaID)) return nullptr;
    return &ext->second.ParentParaID;
}

const model::CommentMeta* metaOf(const model::Document& doc, const std::string& id) {
    const auto it = doc.CommentMeta.find(id);
    return it == doc.CommentMeta.end() ? nullptr : &it->second;
}

// Looks at the comment's own mark only: a reply under a resolved comment is not resolved by it.
bool isResolved(const model::Document& doc, const model::CommentMeta& meta) {
    if (meta.ParaID.empty()) return false;
    const auto it = doc.CommentsExtended.find(meta.ParaID);
    return it != doc.CommentsExtended.end() && it->second.Done;
}

// The colour of a comment's author: by the person's provider id, else e-mail, else name.
std::string authorColour(const model::Document& doc, const std::string& author) {
    std::string key = author;
    if (const auto it = doc.PeopleByID.find(author); it != doc.PeopleByID.end()) {
        if (!it->second.ProviderID.empty()) {
            key = it->second.ProviderID;
        } else if (!it->second.Email.empty()) {
            key = it->second.Email;
        }
    }
    return key.empty() ? std::string() : revisionColorForAuthor(key, "");
}

void drawComment(renderer& r, const model::Document& doc, const std::string& id, int depth) {
    // Stands in for a comment without metadata, which is then headed "[id] Reviewer". It is static
    // so that `meta` can refer to it without a copy.
    static const model::CommentMeta kNoMeta;
    const model::CommentMeta* found = metaOf(doc, id);
    const model::CommentMeta& meta = found ? *found : kNoMeta;
    const bool resolved = isResolved(doc, meta);
    std::string header = "[" + id + "] " + (meta.Author.empty() ? "Reviewer" : meta.Author);
    if (!meta.Initials.empty()) header += " (" + meta.Initials + ")";
    if (!meta.Date.empty()) header += " \u2022 " + meta.Date;
    if (resolved) header += " (resolved)";
    // Deep threads stop indenting at half the text width: a reply chain indented by its full
    // depth would push its text off the page.
    const double maxLevels = std::max(0.0, std::floor(r.page.contentW / 2 / kThreadIndentPt));
    // With a text width of 468 points, 468 / 2 / 18 allows 13 levels, so a reply at depth 20 is
    // indented 234 points, not 360.
    const double indent = std::min<double>(depth, maxLevels) * kThreadIndentPt;
    model::Paragraph head = listingParagraph(
        header, true, 0, resolved ? kResolvedGrey : authorColour(doc, meta.Author));
    head.Runs.front().Props.Strike = resolved;
    head.IndentLeftPt = indent;
    drawParagraph(r, head);

    const auto body = doc.Comments.find(id);
    if (body == doc.Comments.end()) return;
    for (const auto& block : body->second) {
        if (!block) continue;
        // Tables are drawn as they are, without the thread's indent or the grey.
        if (const auto* t = std::get_if<model::Table>(block.get())) {
            drawTable(r, *t);
            continue;
        }
        const auto* p = std::get_if<model::Paragraph>(block.get());
        if (!p) continue;
        // A copy: the indent and grey belong to this listing, and a second pass over the
        // document must find the comment as it was.
        model::Paragraph shown = *p;
        shown.IndentLeftPt += indent;
        if (resolved) {
            for (auto& run : shown.Runs) {
                // Text with a colour of its own keeps it, even in a resolved comment.
                if (run.Props.Color.empty()) run.Props.Color = kResolvedGrey;
            }
        }
        drawParagraph(r, shown);
    }
}

}  // namespace

// Stable, so ids of equal value keep the order they came in. Ids that are not numbers count as 0:
// "10", "2", "x" becomes "x", "2", "10".
void sortStringDecimals(std::vector<std::string>& ids) {
    std::stable_sort(ids.begin(), ids.end(), [](const std::string& a, const std::string& b) {
        return decimalValue(a) < decimalValue(b);
    });
}

// Depth 0 is a thread's first comment. If C replies to B and B to A, a walk from C collects C, B,
// A and ends with base -1; filling backwards gives A 0, B 1 and C 2. Depths already found are
// reused, so shared ancestors are not walked again. The bound exceeds the number of comments, so
// no real chain reaches it.
std::map<std::string, int> computeCommentDepths(const model::Document& doc,
                                                const commentParaIndex& paraIds) {
    const int bound = static_cast<int>(std::min<std::size_t>(doc.CommentMeta.size(), 1 << 30)) + 1;
    std::map<std::string, int> byPara;  // paragraph id -> depth, filled as chains are walked
    std::map<std::string, int> depths;
    std::vector<std::string> path;
    std::set<std::string> onPath;
    for (const auto& [id, meta] : doc.CommentMeta) {
        // Walk up until a known depth, a thread's first comment or a cycle, then fill the path.
        path.clear();
        onPath.clear();
        std::string para = meta.ParaID;
        int base = 0;
        for (;;) {
            if (const auto known = byPara.find(para); known != byPara.end()) {
                base = known->second;
                break;
            }
            // Paragraphs on the current path are not in byPara yet, so the lookup above cannot
            // catch a cycle; this set does. Everything on the path then gets the bound as its
            // depth.
            if (!onPath.insert(para).second) {
                base = bound;  // a cycle: the walk would only stop at the bound
                break;
            }
            path.push_back(para);
            const std::string* parent = parentPara(doc, paraIds, para);
            if (!parent) {
                base = -1;  // the last of the path is a thread's first comment
                break;
            }
            para = *parent;
        }
        for (auto it = path.rbegin(); it != path.rend(); ++it) {
            base = std::min(base + 1, bound);
            byPara[*it] = base;
        }
        depths[id] = meta.ParaID.empty() ? 0 : byPara[meta.ParaID];
    }
    return depths;
}

// Returns each id once, every thread's first comment followed by its replies, depth first, with
// siblings in the order of `ids`. For 1, 2, 3, 4 where 3 replies to 1 and 4 to 2, the result is 1,
// 3, 2, 4.
std::vector<std::string> orderCommentsByThread(const std::vector<std::string>& ids,
                                               const model::Document& doc,
                                               const commentParaIndex& paraIds) {
    std::map<std::string, std::vector<std::string>> children;
    std::set<std::string> hasParent;
    for (const auto& id : ids) {
        const model::CommentMeta* meta = metaOf(doc, id);
        if (!meta) continue;
        const std::string* parent = parentPara(doc, paraIds, meta->ParaID);
        if (!parent) continue;
        // The lookup cannot throw: parentPara returns only paragraph ids that are in the index.
        children[paraIds.at(*parent)].push_back(id);
        hasParent.insert(id);
    }
    std::vector<std::string> order;
    order.reserve(ids.size());
    std::set<std::string> visited;
    std::vector<std::string> stack;
    auto visit = [&](const std::string& root) {
        stack.push_back(root);
        while (!stack.empty()) {
            std::string id = std::move(stack.back());
            stack.pop_back();
            if (!visited.insert(id).second) continue;
            order.push_back(id);
            if (const auto it = children.find(id); it != children.end()) {
                // Pushed in reverse, because the stack hands back the last one first.
                stack.insert(stack.end(), it->second.rbegin(), it->second.rend());
            }
        }
    };
    for (const auto& id : ids) {
        if (!hasParent.contains(id)) visit(id);
    }
    // Comments that reply to each other in a circle all have a parent, so the loop above never
    // reaches them. This one does, and `visited` makes it skip the rest.
    for (const auto& id : ids) visit(id);
    return order;
}

// Endnotes appear in the order collectNoteRefs gives, not by id, and one referred to twice is
// listed once. References without a matching endnote are dropped here, which keeps the later at()
// from throwing.
void appendSectionEndnotes(renderer& r, const model::Section& s) {
    std::vector<std::string> ids;
    std::set<std::string> seen;
    for (auto& id : collectNoteRefs(s.Blocks, true)) {
        if (r.doc.Endnotes.contains(id) && seen.insert(id).second) ids.push_back(std::move(id));
    }
    if (ids.empty()) return;
    ensureRoom(r, 24);
    r.page.cursorY += 12;
    model::Paragraph title = listingParagraph("Endnotes", true, 11);
    title.SpacingAfter = 4;
    drawParagraph(r, title);
    for (const auto& id : ids) drawNoteEntry(r, id, r.doc.Endnotes.at(id), r.notes.endnoteLabels);
}

// `endnotes` only selects the label map and must match the kind of `notes`; otherwise ids are
// looked up among the other kind's labels. Entries are sorted by id, not by label.
void appendNotesSection(renderer& r, const std::map<std::string, model::Blocks>& notes,
                        const std::string& title, bool endnotes) {
    if (notes.empty()) return;
    std::vector<std::string> ids = keysOf(notes);
    sortStringDecimals(ids);
    drawListingTitle(r, title);
    const auto& labels = endnotes ? r.notes.endnoteLabels : r.notes.footnoteLabels;
    for (const auto& id : ids) drawNoteEntry(r, id, notes.at(id), labels);
}

void appendCommentsSection(renderer& r, const model::Document& doc) {
    if (doc.Comments.empty()) return;
    std::vector<std::string> ids = keysOf(doc.Comments);
    sortStringDecimals(ids);
    commentParaIndex paraIds;
    for (const auto& id : ids) {
        const model::CommentMeta* meta = metaOf(doc, id);
        // When two comments share a paragraph id, the later in id order wins and replies are
        // listed under it.
        if (meta && !meta->ParaID.empty()) paraIds[meta->ParaID] = id;
    }
    const auto depths = computeCommentDepths(doc, paraIds);
    const auto order = orderCommentsByThread(ids, doc, paraIds);
    drawListingTitle(r, "Comments");
    for (const auto& id : order) {
        const auto d = depths.find(id);
        drawComment(r, doc, id, d == depths.end() ? 0 : d->second);
    }
}

void appendPermissionRangesSection(renderer& r, const model::Document& doc) {
    if (doc.PermissionRanges.empty()) return;
    std::vector<std::string> ids = keysOf(doc.PermissionRanges);
    sortStringDecimals(ids);
    drawListingTitle(r, "Protected Ranges");
    for (const auto& id : ids) {
        const model::PermissionRange& range = doc.PermissionRanges.at(id);
        std::string text = "[" + range.ID + "]";
        // A named editor takes precedence over a group; with neither, only the bracketed id is
        // printed.
        if (!range.Editor.empty()) {
            text += " " + range.Editor;
        } else if (!range.EditorGroup.empty()) {
            text += " " + range.EditorGroup;
        }
        drawParagraph(r, listingParagraph(text, false, 0, "BF8F00"));
    }
}

}  // namespace tessaro::render
