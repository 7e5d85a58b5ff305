/*
 * Prepares and rewinds the state that field evaluation works on. The per-page record is derived
 * from the body's: it shares the document-wide tables and the SEQ counters through their pointers
 * and sets the other shared members to null. Counters, SET variables and the merge position can be
 * copied out before a trial evaluation and moved back into the same shared objects afterwards, so
 * every copy of the record sees them restored.
 */
#include "render/field_state.h"

#include <limits>
#include <utility>

namespace tessaro::render {

DateTime zeroDate() {
    using namespace std::chrono;
    return DateTime{sys_seconds{sys_days{year{1} / January / 1}}, 0};
}

// Compares the instant alone; the zone offset plays no part.
bool isZeroDate(const DateTime& d) { return d.Utc == zeroDate().Utc; }

fieldVars perPageFieldVars(const fieldVars& body, std::int64_t page, int numPages,
                           const std::string& pageFmt, int chapStyle, const std::string& chapSep,
                           const std::string& chapNumber, int numSectionPages, int section) {
    // The defaults allocate fresh empty tables, so a shared member left out of the assignments
    // below would be neither the body's nor null.
    fieldVars v;
    v.page = page;
    v.numPages = numPages;
    v.pageFmt = pageFmt;
    v.chapStyle = chapStyle;
    v.chapSep = chapSep;
    v.chapNumber = chapNumber;
    v.numSectionPages = numSectionPages;
    v.section = section;
    v.decimalSymbol = body.decimalSymbol;
    v.listSeparator = body.listSeparator;
    v.now = body.now;
    v.filename = body.filename;
    v.filenameFull = body.filenameFull;
    v.author = body.author;
    v.title = body.title;
    v.subject = body.subject;
    v.keywords = body.keywords;
    v.comments = body.comments;
    v.company = body.company;
    v.numWords = body.numWords;
    v.numChars = body.numChars;
    v.totalMinutes = body.totalMinutes;
    v.createDate = body.createDate;
    v.saveDate = body.saveDate;
    v.printDate = body.printDate;
    // Copies the pointer, not the map: a SEQ field evaluated with this record advances the body's
    // counters.
    v.seqCounters = body.seqCounters;
    v.clamps = body.clamps;
    v.drops = body.drops;
    v.bookmarks = body.bookmarks;
    v.bookmarkPages = body.bookmarkPages;
    v.bookmarkPageLabels = body.bookmarkPageLabels;
    v.docProperties = body.docProperties;
    // Not held by a page's record: evaluations there make their own where they need one.
    v.setVars = nullptr;
    v.listNumCounters = nullptr;
    v.fieldPages = nullptr;
    v.headingMarks = nullptr;
    v.fieldPageLabels = nullptr;
    v.mergeState = nullptr;
    v.autoNumCounter = nullptr;
    v.tableCtx = nullptr;
    v.docVars = nullptr;
    v.bibliography = nullptr;
    v.headings = nullptr;
    v.styleParagraphs = nullptr;
    v.mergeData = nullptr;
    v.mergeRecords = nullptr;
    v.glossary = nullptr;
    v.tcEntries = nullptr;
    v.xeEntries = nullptr;
    v.taEntries = nullptr;
    v.seqCaptions = nullptr;
    v.altChunks = nullptr;
    v.allImages = nullptr;
    v.imageTargets = nullptr;
    v.doc = nullptr;
    return v;
}

std::int64_t countUp(std::int64_t value, std::int64_t step) {
    std::int64_t out = 0;
    // Overflow can only happen in the direction of step, so its sign picks the bound: the maximum
    // plus 1 stays the maximum.
    if (__builtin_add_overflow(value, step, &out)) {
        return step > 0 ? std::numeric_limits<std::int64_t>::max()
                        : std::numeric_limits<std::int64_t>::min();
    }
    return out;
}

// Copies the contents, not the pointers, so later evaluations cannot change what was kept. Absent
// members leave empty maps or 0.
fieldCounters takeFieldCounters(const fieldVars& v) {
    fieldCounters c;
    if (v.seqCounters) c.seq = *v.seqCounters;
    if (v.listNumCounters) c.listNum = *v.listNumCounters;
    if (v.setVars) c.setVars = *v.setVars;
    if (v.autoNumCounter) c.autoNum = *v.autoNumCounter;
    if (v.mergeState) c.mergeIdx = v.mergeState->Idx;
    return c;
}

// The maps in `kept` are moved from, so one taken set serves one restore.
void restoreFieldCounters(fieldVars& v, fieldCounters&& kept) noexcept {
    if (v.seqCounters) *v.seqCounters = std::move(kept.seq);
    if (v.listNumCounters) *v.listNumCounters = std::move(kept.listNum);
    if (v.setVars) *v.setVars = std::move(kept.setVars);
    if (v.autoNumCounter) *v.autoNumCounter = kept.autoNum;
    if (v.mergeState) v.mergeState->Idx = kept.mergeIdx;
}

}  // namespace tessaro::render
