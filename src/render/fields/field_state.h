// The field-evaluation state of one render pass (`fieldVars`), and the small records it holds.
//
// Sharing: a fieldVars is copied freely (field flattening takes it by value and hands every
// code evaluation a fresh copy). Scalars, texts, dates and the read-only lists are copied with
// the record, but everything behind a shared_ptr is shared by every copy: what an evaluation
// writes into seqCounters, setVars, listNumCounters, bookmarkPages, xePages, mergeState or
// autoNumCounter persists for the whole pass, while what it assigns to the record's own
// members is lost when its copy goes. The read-only tables are also held through shared_ptr
// so that copying the record stays cheap.
//
// Every shared_ptr member of a default-constructed record points at an empty table (never
// null), except tableCtx, which is null outside tables, and doc.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/document.h"
#include "pdf/writer.h"

namespace tessaro::image {
struct Picture;
}

namespace tessaro::render {

// A moment with the zone offset it was written in. The zero date (0001-01-01T00:00:00Z, what
// an absent or unreadable document date becomes) is `zeroDate()`.
using DateTime = pdf::DateTime;

// The zero date: 0001-01-01 00:00:00 UTC.
DateTime zeroDate();
bool isZeroDate(const DateTime& d);

// One candidate line of a table of contents: a heading paragraph or a TC field.
struct tocEntry {
    int Level = 0;         // outline level 1-9
    std::string Text;      // the entry text
    std::string Style;     // paragraph style id of a heading; empty for TC entries
    std::string Seq;       // a TC entry's type identifier ("\f"); empty for headings
    int PageNum = 0;       // 0 = none; only the TOC builder fills it
    std::string Bookmark;  // a bookmark inside the heading; empty for TC entries
};

// One citation of a table of authorities: a TA field.
struct taEntry {
    std::string Long;
    std::string Short;
    int Category = 1;
    std::string Bookmark;
    int PageNum = 0;
    bool Bold = false;
    bool Italic = false;
    bool CategoryOnly = false;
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
    int page = 0;
    int numPages = 0;
    std::string pageFmt;
    int chapStyle = 0;
    std::string chapSep;
    std::string chapNumber;
    int numSectionPages = 0;
    int section = 0;

    std::string decimalSymbol;
    std::string listSeparator;
    DateTime now{};
    std::string filename;      // last path element of the source name; "." when it is empty
    std::string filenameFull;  // the source name unchanged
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
    std::shared_ptr<std::map<std::string, int>> seqCounters =
        std::make_shared<std::map<std::string, int>>();
    std::shared_ptr<std::map<std::string, int>> bookmarkPages =
        std::make_shared<std::map<std::string, int>>();  // bookmark name -> physical page
    std::shared_ptr<TextMap> setVars = std::make_shared<TextMap>();
    std::shared_ptr<std::map<std::string, int>> listNumCounters =
        std::make_shared<std::map<std::string, int>>();
    std::shared_ptr<std::map<std::string, std::vector<int>>> xePages =
        std::make_shared<std::map<std::string, std::vector<int>>>();
    std::shared_ptr<mergeIterState> mergeState = std::make_shared<mergeIterState>();
    std::shared_ptr<int> autoNumCounter = std::make_shared<int>(0);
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
    std::shared_ptr<const std::vector<taEntry>> taEntries =
        std::make_shared<const std::vector<taEntry>>();
    std::shared_ptr<const std::map<std::string, model::Blocks>> altChunks =
        std::make_shared<const std::map<std::string, model::Blocks>>();
    std::shared_ptr<const std::map<std::string, std::shared_ptr<const image::Picture>>>
        allImages =
            std::make_shared<const std::map<std::string, std::shared_ptr<const image::Picture>>>();
    std::shared_ptr<const TextMap> imageTargets = std::make_shared<const TextMap>();
    // The document being rendered; null only in a default-constructed record.
    const model::Document* doc = nullptr;
};

// The per-page record for headers and footers: `body`'s document-wide members (dates, names,
// properties, counters, bookmarks and their pages, document properties) and the page
// information given; every other member empty or absent.
fieldVars perPageFieldVars(const fieldVars& body, int page, int numPages,
                           const std::string& pageFmt, int chapStyle, const std::string& chapSep,
                           const std::string& chapNumber, int numSectionPages, int section);

}  // namespace tessaro::render
