// The page decoration pass, run over the finished pages: backgrounds, line numbers, headers and
// footers with per-page field values, and the optional page-number line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/document.h"
#include "render/renderer.h"

namespace tessaro::render {

// Where a section's content starts: the 1-based physical page, and whether the section
// continues a page that an earlier section opened (a continuous start, or a next-column start
// that stayed on the page).
struct sectionStart {
    int page = 1;
    bool continues = false;
    // Not explicit: a page number alone is a start that opens its page.
    sectionStart(int startPage = 1, bool continuesPage = false)
        : page(startPage), continues(continuesPage) {}
};

// A page belongs to the section in effect at its top: the section that opened it, else the
// last section whose content started on an earlier page (the first section when none did).
// So a section that starts below another on a page, after a continuous break, takes the pages
// after it, and its headers and footers first show there.
//
// Visits every page in order and gives it its section's geometry (mirrored on even pages, when
// the settings or the section ask for mirrored margins: what the body drew on such a page moves
// from the odd page's text area, where the flow laid it out, to the even page's), the page
// background (beneath everything on the page), the page borders its display rule asks for, the
// numbers of its counted lines (drawLineNumbers), and the first/even/default header and footer
// drawn with that page's field values. A header or footer that reads the same on every page
// (plain text, see decorations.cpp) is laid out once per page geometry into a writer form that
// each of its pages places, so its cost does not grow with the pages. The pages are counted
// once at the start: the stories drawn here never turn a page.
// Leaves the renderer's page geometry at the last page's and `fields` and the float band as it
// found them, also when a header or footer fails (its error is rethrown). Throws
// Error("invalid page number") when a page has no content stream.
void stampPageDecorations(renderer& r, const std::vector<model::Section>& sections,
                          const std::vector<sectionStart>& sectionStarts);

// The colour the section's pages show: its background colour, where the document displays
// background shapes; none otherwise.
std::optional<pdf::Rgb> pageColour(const model::Document& doc, const model::Section& s);

// The page number shown on physical page `page` (1-based): the first page a section is in
// effect on (see sectionStart) restarts at its PageNumber.Start when that is above 0, every
// other page counts on from the page before, and the first page counts from 1. Costs one step
// per section, whatever the page.
std::int64_t displayedPageNumber(const std::vector<model::Section>& sections,
                                 const std::vector<sectionStart>& sectionStarts, int page);

// The page number printed on physical page `page` (1-based): displayedPageNumber in the number
// format of the section in effect there ("iv" under w:pgNumType w:fmt="lowerRoman").
std::string displayedPageLabel(const std::vector<model::Section>& sections,
                               const std::vector<sectionStart>& sectionStarts, int page,
                               int numPages);

// The field record of page `page` (1-based) for its headers and footers: the displayed page
// number (displayedPageNumber), page count, the section's page
// count and 1-based position, its number format and chapter settings, and the document-wide
// members of `r.fields` (see perPageFieldVars).
fieldVars pageFieldVars(const renderer& r, const std::vector<model::Section>& sections,
                        const std::vector<sectionStart>& sectionStarts, int page);

// The "X / N" line (physical page number and page count) centred below the bottom margin of
// every page, with each page's own geometry from the same section assignment.
void stampPageNumbers(renderer& r, const std::vector<model::Section>& sections,
                      const std::vector<sectionStart>& sectionStarts);

// The line count that the decoration pass carries from page to page.
struct lineCount {
    int next = 1;                         // the number of the next counted line
    std::optional<std::size_t> section;  // the section of the last line counted; none yet
};

// The line numbers of the current page: beside each line recorded for it (r.lineNums.lines),
// at the line's baseline, ending its section's distance left of the line's column (moved
// `shift` points to the right, as the page's body was moved) but starting at least 2 points
// into the page, `count` advanced by one per line and shown on every CountBy-th. The count starts again at the section's Start (1 below 1) at the
// first line of each section, unless its w:restart is "continuous" and an earlier section
// counted lines, and at the first line of each page of a section whose w:restart is "newPage"
// (the default); "newSection" runs on through the section's pages.
void drawLineNumbers(renderer& r, const std::vector<model::Section>& sections, double shift,
                     lineCount& count);

// Whether a section's page borders show on one of its pages, by PageBorders::Display:
// "firstPage", "notFirstPage", "lastPage", "notLastPage"; every page for "allPages", empty or
// any other value.
bool pageBordersShown(model::PageBorderDisplay display, bool firstOfSection, bool lastOfSection);

// The chapter number shown on page `page` for headings of `level` (1-9): the number of the
// last such heading whose bookmark lies on or before the page; empty when none does.
std::string resolveChapterNumber(const renderer& r, int page, int level);

// The leading number of a heading text ("Chapter 12. Scope" -> "12", "3.1 Terms" -> "3"), or
// empty when the text (after an optional "Chapter ", "Part " or "Section " word) does not
// start with a digit.
std::string leadingHeadingNumber(std::string_view text);

}  // namespace tessaro::render
