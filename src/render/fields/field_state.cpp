/*
 * Defines the date that stands for "no date" and builds the field state for one page out of the
 * body's state plus that page's numbering.
 */
#include "render/fields/field_state.h"

namespace tessaro::render {

// An explicit value is needed because a default time point is the clock's epoch, a real date.
DateTime zeroDate() {
    using namespace std::chrono;
    return DateTime{sys_seconds{sys_days{year{1} / January / 1}}, 0};
}

bool isZeroDate(const DateTime& d) { return d.Utc == zeroDate().Utc; }

fieldVars perPageFieldVars(const fieldVars& body, int page, int numPages,
                           const std::string& pageFmt, int chapStyle, const std::string& chapSep,
                           const std::string& chapNumber, int numSectionPages, int section) {
    // Members not assigned below keep their defaults, so body data that a page's fields need must
    // be copied here.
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
    v.seqCounters = body.seqCounters;
    // Copying this shared pointer lets each page read the body's bookmark table without
    // duplicating it.
    v.bookmarks = body.bookmarks;
    v.bookmarkPages = body.bookmarkPages;
    v.docProperties = body.docProperties;
    return v;
}

}  // namespace tessaro::render
