// The field-evaluation state of one render pass (`fieldVars`), and the small records it holds.
//
// Sharing: a fieldVars is copied freely (field flattening takes it by value and hands every
// code evaluation a fresh copy). Scalars, texts, dates and the read-only lists are copied with
// the record, but everything behind a shared_ptr is shared by every copy: what an evaluation
// writes into seqCounters, setVars, listNumCounters, bookmarkPages, fieldPages, mergeState,
// autoNumCounter, clamps or drops persists for the whole pass, while what it assigns to the record's own
// members is lost when its copy goes. The read-only tables are also held through shared_ptr
// so that copying the record stays cheap.
//
// Absent members: a null shared_ptr means the record does not hold that member. The record
// of a pass (a default-constructed one, filled by the render entry) holds every member except
// tableCtx (null outside tables) and doc; the per-page record of headers and footers holds
// only the document-wide values (see perPageFieldVars). Readers take an absent table as empty;
// an evaluation that needs an absent counter or map makes one in its own copy, so what it
// counts there is seen by nobody else (AUTONUM in a header always gives 1).
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "model/document.h"
#include "pdf/writer.h"
#include "platform/base/tally.h"

namespace tessaro::image {
struct Picture;
}

namespace tessaro::render {

// ---- the pages a layout pass finds its index entries, citations and headings on, for the
// generated tables of the next pass

// One page an index entry or a citation stands on: its place in the file (1-based) and the
// number printed on it ("iv", "1" where a section restarts).
struct pageRef {
    int physical = 0;
    std::string label;
};

// Instruction of an XE or TA field -> the pages it was drawn on, in the order drawn.
using fieldPageTable = std::map<std::string, std::vector<pageRef>>;

// What a table of contents shows of a heading from where it was drawn: the list number before
// its text, with what follows the number ("2.1\t"; empty when it has none), and its page.
struct headingMark {
    std::string number;
    pageRef page;
};

// Heading paragraph of the document -> its mark.
using headingMarkTable = std::map<const model::Paragraph*, headingMark>;

// A moment with the zone offset it was written in. The zero date (0001-01-01T00:00:00Z, what
// an absent or unreadable document date becomes) is `zeroDate()`.
using DateTime = pdf::DateTime;

// The zero date: 0001-01-01 00:00:00 UTC.
DateTime zeroDate();
bool isZeroDate(const DateTime& d);

// One candidate line of a table of contents: a heading paragraph or a TC field.
struct tocEntry {
    int Level = 0;         // outline level 1-9; 0 for a paragraph listed only by its style
    std::string Text;      // the entry text
    std::string Style;     // paragraph style id of a heading; empty for TC entries
    std::string Seq;       // a TC entry's type identifier ("\f"); empty for headings
    int PageNum = 0;       // 0 = none; only the TOC builder fills it
    std::string Bookmark;  // a bookmark inside the heading; empty for TC entries
    std::string StyleName;  // the name of the style, which a TOC's "\t" list may give instead
    const model::Paragraph* Source = nullptr;  // the heading paragraph; null for TC entries
};

// One citation of a table of authorities: a TA field.
struct taEntry {
    std::string Long;      // the long citation ("\l", or the first plain word), never empty
    std::string Short;     // the short citation ("\s")
    int Category = 1;      // "\c"; 1 when not given
    bool Bold = false;          // "\b"
    bool Italic = false;        // "\i"
    bool CategoryOnly = false;  // "\f"
};

// One caption numbered by a SEQ field: a paragraph holding a SEQ field, for tables of figures.
struct seqCaption {
    std::string Seq;       // the sequence identifier, the SEQ field's first argument as written
    std::string Text;      // the paragraph's plain text (the cached number included)
    std::string Bookmark;  // the first "_Toc" bookmark of the paragraph, else its first one
};

// The table that "=" formulas see while a cell's content is drawn. drawTable
// (render/table/table.h) installs a new one in fieldVars::tableCtx for each drawing of a table
// and puts the previous one back when it is done, so a nested table's context stands in for its
// parent's while the nested table is drawn; `row` and `col` follow the row and cell being drawn.
struct tableContext {
    const model::Table* table = nullptr;  // the working copy being drawn
    int row = 0;  // index in the table's rows, hidden and header rows counted
    int col = 0;  // grid column where the current cell starts, GridBefore counted
};

// The mail-merge record cursor.
struct mergeIterState {
    int Idx = 0;  // current record, from 0
};

using TextMap = std::map<std::string, std::string>;

struct fieldVars {
    // Page information: set only in the per-page record of headers and footers.
    std::int64_t page = 0;  // the section's start value plus the page's index: any int64
    int numPages = 0;
    std::string pageFmt;
    int chapStyle = 0;
    std::string chapSep;
    std::string chapNumber;
    int numSectionPages = 0;
    int section = 0;

    std::string decimalSymbol;
    std::string listSeparator;
    DateTime now = zeroDate();  // the zero date when the clock was not read
    std::string filename;       // last path element of the source name; "." when it is empty
    std::string filenameFull;   // the source name unchanged
    std::string author;
    std::string title;
    std::string subject;
    std::string keywords;
    std::string comments;
    std::string company;
    std::int64_t numWords = 0;
    std::int64_t numChars = 0;
    std::int64_t totalMinutes = 0;
    DateTime createDate = zeroDate();
    DateTime saveDate = zeroDate();
    DateTime printDate = zeroDate();

    // Written during the pass, shared by every copy.
    std::shared_ptr<std::map<std::string, std::int64_t>> seqCounters =
        std::make_shared<std::map<std::string, std::int64_t>>();
    std::shared_ptr<std::map<std::string, int>> bookmarkPages =
        std::make_shared<std::map<std::string, int>>();  // bookmark name -> physical page
    // Bookmark name -> the number printed on its page ("iv" in a section numbered in lower-case
    // roman numerals, "1" where a section restarts), from the pass before; PAGEREF and tables
    // of contents print it, falling back to the physical page where it has no entry.
    std::shared_ptr<const std::map<std::string, std::string>> bookmarkPageLabels =
        std::make_shared<const std::map<std::string, std::string>>();
    std::shared_ptr<TextMap> setVars = std::make_shared<TextMap>();
    std::shared_ptr<std::map<std::string, std::int64_t>> listNumCounters =
        std::make_shared<std::map<std::string, std::int64_t>>();
    // Instruction of every XE and TA field drawn in this pass -> the physical pages it was
    // drawn on (the line drawer records them); the render entry numbers them as their sections
    // do at the end of the pass, for the next pass's fieldPageLabels.
    std::shared_ptr<std::map<std::string, std::vector<int>>> fieldPages =
        std::make_shared<std::map<std::string, std::vector<int>>>();
    std::shared_ptr<mergeIterState> mergeState = std::make_shared<mergeIterState>();
    std::shared_ptr<std::int64_t> autoNumCounter = std::make_shared<std::int64_t>(0);
    // Values of the document taken in bounds during the pass, one line per kind (what was
    // taken in bounds and how): the renderer's own (renderer::clamped) and those met while
    // evaluating fields, which see no renderer. The render entry logs them at the pass's end.
    std::shared_ptr<LineTally> clamps = std::make_shared<LineTally>();
    // Fields of the pass that could not show their value and show their stored result instead
    // (an EQ field nested too deep), one line per field instruction: a field is evaluated
    // again each time its paragraph is laid out, so a set counts each once. The render entry
    // counts and logs them as drops at the pass's end.
    std::shared_ptr<std::set<std::string>> drops = std::make_shared<std::set<std::string>>();
    // The table being drawn; null outside tables.
    std::shared_ptr<tableContext> tableCtx;

    // Read-only for the pass.
    std::shared_ptr<const TextMap> bookmarks = std::make_shared<const TextMap>();
    std::shared_ptr<const TextMap> docProperties = std::make_shared<const TextMap>();
    std::shared_ptr<const TextMap> docVars = std::make_shared<const TextMap>();
    std::shared_ptr<const std::map<std::string, model::BibSource>> bibliography =
        std::make_shared<const std::map<std::string, model::BibSource>>();
    std::shared_ptr<const std::vector<tocEntry>> headings =
        std::make_shared<const std::vector<tocEntry>>();
    // Paragraph style id -> plain texts of that style's paragraphs, in document order.
    std::shared_ptr<const std::map<std::string, std::vector<std::string>>> styleParagraphs =
        std::make_shared<const std::map<std::string, std::vector<std::string>>>();
    std::shared_ptr<const TextMap> mergeData = std::make_shared<const TextMap>();
    std::shared_ptr<const std::vector<TextMap>> mergeRecords =
        std::make_shared<const std::vector<TextMap>>();
    std::shared_ptr<const TextMap> glossary = std::make_shared<const TextMap>();
    std::shared_ptr<const std::vector<tocEntry>> tcEntries =
        std::make_shared<const std::vector<tocEntry>>();
    std::shared_ptr<const std::vector<std::string>> xeEntries =
        std::make_shared<const std::vector<std::string>>();
    // Heading paragraph -> its number and physical page, written as headings are drawn (the
    // render entry adds the printed page numbers at the end of the pass); tables of contents
    // read what the pass before left, for headings without a bookmark to find the page by.
    std::shared_ptr<headingMarkTable> headingMarks = std::make_shared<headingMarkTable>();
    // The pages of the XE and TA fields as the pass before found them: what indexes and
    // tables of authorities print.
    std::shared_ptr<const fieldPageTable> fieldPageLabels =
        std::make_shared<const fieldPageTable>();
    std::shared_ptr<const std::vector<taEntry>> taEntries =
        std::make_shared<const std::vector<taEntry>>();
    std::shared_ptr<const std::vector<seqCaption>> seqCaptions =
        std::make_shared<const std::vector<seqCaption>>();
    std::shared_ptr<const std::map<std::string, model::Blocks>> altChunks =
        std::make_shared<const std::map<std::string, model::Blocks>>();
    std::shared_ptr<const std::map<std::string, std::shared_ptr<const image::Picture>>> allImages =
        std::make_shared<const std::map<std::string, std::shared_ptr<const image::Picture>>>();
    std::shared_ptr<const TextMap> imageTargets = std::make_shared<const TextMap>();
    // The document being rendered; null only in a default-constructed record.
    const model::Document* doc = nullptr;
};

// The per-page record for headers and footers: `body`'s document-wide members (dates, names,
// properties, SEQ counters, bookmarks and their pages, document properties) and the page
// information given; every other member absent (null) or empty.
fieldVars perPageFieldVars(const fieldVars& body, std::int64_t page, int numPages,
                           const std::string& pageFmt, int chapStyle, const std::string& chapSep,
                           const std::string& chapNumber, int numSectionPages, int section);

// The table behind `p`, or an empty one when the record does not hold it.
template <class T>
const T& orEmpty(const std::shared_ptr<T>& p) {
    static const std::remove_const_t<T> kEmpty{};
    return p ? *p : kEmpty;
}

// A counter raised by `step`, held at the int64 bounds instead of overflowing (counters start
// at values the document gives).
std::int64_t countUp(std::int64_t value, std::int64_t step = 1);

// What evaluating fields advances: the counters, the SET variables and the merge position of
// one record. Measuring a paragraph evaluates its fields as drawing it does; taking this
// before and putting it back after keeps numbers from skipping values that are drawn once.
struct fieldCounters {
    std::map<std::string, std::int64_t> seq;
    std::map<std::string, std::int64_t> listNum;
    TextMap setVars;
    std::int64_t autoNum = 0;
    int mergeIdx = 0;
};

fieldCounters takeFieldCounters(const fieldVars& v);
// Moves the values back into the shared objects `v` points to (absent ones are skipped).
// Only move-assigns, so it may run while an exception unwinds.
void restoreFieldCounters(fieldVars& v, fieldCounters&& kept) noexcept;

// Takes the counters of `v` now and puts them back when the scope ends, on return and on throw.
// `v` must hold the same shared objects at both ends (no record is swapped in between).
class keptFieldCounters {
public:
    explicit keptFieldCounters(fieldVars& v) : v_(v), kept_(takeFieldCounters(v)) {}
    ~keptFieldCounters() { restoreFieldCounters(v_, std::move(kept_)); }
    keptFieldCounters(const keptFieldCounters&) = delete;
    keptFieldCounters& operator=(const keptFieldCounters&) = delete;

private:
    fieldVars& v_;
    fieldCounters kept_;
};

}  // namespace tessaro::render
