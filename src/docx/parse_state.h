// The reader's own state while it decodes one package: relationship tables, the per-story
// parse context and what the inline decoders share. None of it reaches the model the
// renderer reads.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/document.h"
#include "platform/base/error.h"
#include "platform/base/limits.h"

namespace tessaro::docx {

// One level of an OpenDoPE repeat being decoded.
struct openDopeRepeatFrame {
    std::string xpathPrefix;  // the repeat's XPath as OpenDoPEXPaths maps its id
    int index = 0;            // the copy being decoded, from 1
};

// One relationship of the main part's relationship table.
struct relEntry {
    std::string Target;  // as written
    std::string Type;    // as written (a URI)
    bool External = false;  // TargetMode is exactly "External"
};

// The main part's relationship table: relationship id -> entry.
using documentRels = std::map<std::string, relEntry>;

// Exact archive entry name -> entry; defined by the package reader, which owns the archive.
struct partIndex;

// The lines of what the reader corrected or dropped, for the log (docx/docx.h).
class correctionNotes;

// The parsed form of Document::CustomXMLRoots that data-binding queries read
// (docx/binding/custom_xml.h).
class customXMLStore;

// The bytes of embedded content that one conversion has taken, against
// limits::kMaxEmbeddedContentBytes: what is stored for embedded workbooks and documents and
// the texts their objects show, in the converted package and every package nested in it.
struct embeddedContentBudget {
    std::uint64_t spent = 0;
    // Takes `n` bytes and returns true, or returns false taking nothing when they do not fit.
    bool take(std::uint64_t n) {
        if (n > limits::kMaxEmbeddedContentBytes - spent) return false;
        spent += n;
        return true;
    }
};

// The rare run formatting (RunProps::rare) most recently read from runs' own properties. Runs
// that give such formatting directly (a highlight, a border, an effect) each make a record of
// their own; the runs of one passage usually give the same, so a record equal to a recent one
// is replaced by it and the passage holds one record. A few records are kept, so the cost is
// bounded however many distinct ones a document has.
class recentRareRunProps {
public:
    // Points `props` at a kept record equal to its own; true when its record is new to the
    // cache (it is then kept in place of the oldest), false when it holds none or a kept one.
    bool share(model::RunProps& props) {
        const model::SideRecord<model::RunRareProps>& own = props.rareRecord();
        if (!own.held()) return false;
        // Kept records are pairwise unequal, so the first match is the only one.
        for (const model::SideRecord<model::RunRareProps>& k : kept_) {
            if (k.sharedWith(own)) return false;
            if (k.held() && k.get() == own.get()) {
                props.setRareRecord(k);
                return false;
            }
        }
        kept_[next_] = own;
        next_ = (next_ + 1) % kept_.size();
        return true;
    }

private:
    std::array<model::SideRecord<model::RunRareProps>, 8> kept_;
    std::size_t next_ = 0;
};

// What every story of one package parse shares: the conversion's notes of what the reader
// corrected or dropped, the parsed custom XML parts with the document-wide budgets of
// data-binding work, and the conversion's budget of embedded content with the texts made for
// embedded objects. The loader owns it for the whole parse; a story
// decoded without one (a reader test, say) makes its own as needed.
struct parseSession {
    // Where the decoders note what they corrected or dropped: the conversion's notes, shared
    // with the parses of packages embedded in it; null when nobody keeps them.
    correctionNotes* notes = nullptr;

    std::shared_ptr<customXMLStore> customXML;
    // Bytes of custom geometry path text the drawings have held so far, against
    // limits::kMaxCustomPathBytes.
    std::uint64_t customPathBytes = 0;

    // Bytes of bookmark text kept so far, against limits::kMaxBookmarkTextTotalBytes.
    std::size_t bookmarkTextBytes = 0;

    // Bytes of model the stories have built so far (paragraphs, runs, tables, rows and
    // cells) and the charts have stored (their series, values and categories), against
    // limits::kMaxModelBytes.
    std::uint64_t modelBytes = 0;
    // Adds `bytes` to modelBytes and returns true when they fit within the limit; else adds
    // nothing and returns false, for content that is left out rather than failing the parse.
    bool takeModel(std::uint64_t bytes) {
        if (modelBytes > limits::kMaxModelBytes || bytes > limits::kMaxModelBytes - modelBytes)
            return false;
        modelBytes += bytes;
        return true;
    }
    // Adds `bytes` to modelBytes; throws Error once they pass the limit, failing the parse.
    void chargeModel(std::uint64_t bytes) {
        modelBytes += bytes;
        if (modelBytes > limits::kMaxModelBytes)
            throw Error("document too large: its paragraphs, runs and tables need more than " +
                        std::to_string(limits::kMaxModelBytes >> 20) + " MiB");
    }

    // Page breaks of the main story (a page break in a run, a section that starts on a new
    // page), counted while countPageBreaks is set. Each starts a page, so a story with
    // limits::kMaxPages of them needs more pages than the layout may make: it is refused while
    // it is read, before the breaks are held as runs and laid out as pages only to fail at
    // the limit (a million page breaks in one run took a gigabyte to reach it).
    bool countPageBreaks = false;
    int pageBreaks = 0;
    // Counts one page break when counting; throws Error once the story needs too many pages.
    void notePageBreak() {
        if (!countPageBreaks) return;
        if (++pageBreaks >= limits::kMaxPages) throw Error(limits::tooManyPagesMessage());
    }

    recentRareRunProps rareRunProps;

    std::shared_ptr<embeddedContentBudget> embedded;  // null: nothing is counted
    // The text an embedded workbook or document shows, made once per content however many
    // objects show it: keyed by the grid's ExcelEmbed in Document::OLEEmbeds, or by the first
    // block of an embedded document (every relationship naming one parsed package shares its
    // blocks).
    std::map<const void*, std::string> objectTexts;

    // The story part being decoded when it has relationships of its own (a header, footer,
    // notes or comments part with its own .rels): the prefix under which the loader stored
    // what they name, such as "word/header1.xml#". Empty for the main part, whose ids are the
    // keys themselves. See relKey.
    std::string relScope;
};

// The notes of `session`, or null without a session.
inline correctionNotes* notesOf(const parseSession* session) {
    return session ? session->notes : nullptr;
}

// The key of the Document maps (Images, Hyperlink, RelTargets, Charts, ...) under which the
// loader stored what relationship `id` of the story being decoded names: the id itself in the
// main part or without a session, else the part's scope followed by the id, so that an id of
// a header never finds the main part's relationship of the same name. Empty for an empty id.
inline std::string relKey(const parseSession* session, std::string_view id) {
    if (id.empty() || !session || session->relScope.empty()) return std::string(id);
    return session->relScope + std::string(id);
}

// The parse state of one story (the body, a notes part, a header or footer part, the
// comments part, a text box), handed to every block decoder of that story. Bookmark state
// lives here, so a bookmark stays open across the paragraphs and cells of its story; whoever
// decodes a story calls closeOpenBookmarks (docx/story/paragraph_marks.h) when it ends.
struct parseDocContext {
    model::Document* doc = nullptr;  // the document being built; never null while decoding
    parseSession* session = nullptr;  // the parse's shared state, or null
    // Relationship id -> blocks of a header or footer part; filled only in the body's context.
    std::map<std::string, model::Blocks> headerMap;
    std::map<std::string, model::Blocks> footerMap;
    // The section being filled: its Blocks collect the body's blocks since the last section
    // break. Reset to a default Section after each close; outside the body it is dropped.
    model::Section section;
    std::map<std::string, std::string> bookmarkIDs;  // bookmark id -> name
    // The text of the runs decoded while any bookmark is open, each once however many are
    // open (emptied when none is); and the open bookmarks, each with the offset in it where
    // it opened. A bookmark takes its slice when it closes.
    std::string bookmarkText;
    std::map<std::string, std::size_t> openBookmarks;
    std::vector<openDopeRepeatFrame> repeatFrames;   // outermost first
    // A w:permStart standing among this story's blocks (not inside a paragraph) is stored in
    // Document::PermissionRanges. Set by the readers of notes and text boxes only: the body,
    // headers, footers and comments do not record permission ranges.
    bool recordPermissions = false;
    // Tables being decoded around the current element (0 outside tables); the table reader
    // reads a table nested deeper than limits::kMaxTableNesting as its paragraphs.
    int tableDepth = 0;
};

// What a paragraph's inline decoders share, passed by value.
struct inlineDecodeCtx {
    model::RunProps baseProps;  // the paragraph's base run properties when the wrapper was met
    parseDocContext* ctx = nullptr;  // never null while decoding
    bool drop = false;  // discard what is decoded here (deleted or moved-away field content)
    model::RevisionKind revisionType = model::RevisionKind::None;  // None: no stamp
    std::string revisionAuthor;  // stamped together with revisionType
};

}  // namespace tessaro::docx
