// The page decoration pass: every finished page is selected again (page i is the i-th content
// stream) and gets what depends on the page rather than on the flow of the text.
#include "render/flow/decorations.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <map>
#include <optional>
#include <utility>

#include "model/paragraph_walk.h"
#include "render/flow/page_borders.h"
#include "render/flow/page_stories.h"
#include "render/layout.h"
#include "render/scope_guard.h"
#include "render/text/atom_cache.h"
#include "render/text/colours.h"
#include "render/text/number_format.h"

namespace tessaro::render {
namespace {

// Where page `page` stands within the section list.
struct PagePlace {
    std::size_t section = 0;  // index into the section list
    int start = 1;            // the section's first page
    int last = 1;             // the section's last page
};

PagePlace placeOf(const std::vector<sectionStart>& starts, int page, int numPages) {
    PagePlace p;
    // Starts never decrease, so the section in effect at the page's top, the last one that
    // started on an earlier page or opened this one, is found by bisection: past every start
    // on an earlier page, back over the ones that only continue this page. Pages before every
    // recorded start (none in a normal pass) belong to the first section and count from 1.
    const auto pageOf = [](int at, const sectionStart& s) { return at < s.page; };
    std::size_t k = static_cast<std::size_t>(
        std::upper_bound(starts.begin(), starts.end(), page, pageOf) - starts.begin());
    while (k > 0 && starts[k - 1].page == page && starts[k - 1].continues) --k;
    p.section = k > 0 ? k - 1 : 0;
    p.start = p.section < starts.size() && starts[p.section].page <= page ? starts[p.section].page
                                                                          : 1;
    // The next section's first page of its own ends this one: the page it opens, or the page
    // after the one it continues. Every later start lies on this page or after it, and one on
    // this page only continues it, so the next start is the one.
    p.last = numPages;
    if (p.section + 1 < starts.size()) {
        const sectionStart& next = starts[p.section + 1];
        p.last = std::min(numPages, next.page + (next.continues ? 1 : 0) - 1);
    }
    return p;
}

// Whether the section's pages face each other (w:mirrorMargins of the document's settings, or
// of the section itself as some producers write it).
bool mirrored(const renderer& r, const model::Section& s) {
    return s.MirrorMargins || r.doc.Settings.MirrorMargins;
}

// The page size and margins of page `page` in section `s`; even pages of a mirrored section
// swap the left (gutter side) and right margins.
void setPageGeometry(renderer& r, const model::Section& s, int page) {
    r.page.pageW = s.PageSize.WidthTwips / 20.0;
    r.page.pageH = s.PageSize.HeightTwips / 20.0;
    r.page.marL = (s.GutterTwips + s.Margins.Left) / 20.0;
    r.page.marR = s.Margins.Right / 20.0;
    if (mirrored(r, s) && page % 2 == 0) std::swap(r.page.marL, r.page.marR);
    r.page.marT = std::abs(s.Margins.Top / 20.0);  // a negative margin is its size
    r.page.marB = std::abs(s.Margins.Bottom / 20.0);
    r.page.contentW = r.page.pageW - r.page.marL - r.page.marR;
    applyPageBorderMargins(r, s.Borders);
    r.page.areaL = r.page.marL;
}

}  // namespace

std::optional<pdf::Rgb> pageColour(const model::Document& doc, const model::Section& s) {
    if (s.BackgroundColor.empty() || !doc.Settings.DisplayBackgroundShape) return std::nullopt;
    return parseHexColor(s.BackgroundColor);
}

std::string leadingHeadingNumber(std::string_view text) {
    constexpr std::string_view space = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    text.remove_prefix(first);
    for (std::string_view word : {"Chapter ", "chapter ", "CHAPTER ", "Part ", "Section "}) {
        if (text.starts_with(word)) {
            text.remove_prefix(word.size());
            break;
        }
    }
    std::size_t n = 0;
    while (n < text.size() && text[n] >= '0' && text[n] <= '9') ++n;
    return std::string(text.substr(0, n));
}

std::string resolveChapterNumber(const renderer& r, int page, int level) {
    const auto& headings = orEmpty(r.fields.headings);
    if (page < 1 || level < 1 || level > 9 || headings.empty()) return {};
    const auto& pages = orEmpty(r.fields.bookmarkPages);
    std::string result;
    int count = 0;
    for (const auto& h : headings) {
        if (h.Level != level) continue;
        int at = 0;
        if (!h.Bookmark.empty()) {
            if (const auto it = pages.find(h.Bookmark); it != pages.end()) at = it->second;
        }
        if (at == 0 || at > page) continue;
        ++count;
        result = leadingHeadingNumber(h.Text);
        if (result.empty()) result = std::to_string(count);
    }
    return result;
}

void drawLineNumbers(renderer& r, const std::vector<model::Section>& sections, double shift,
                     lineCount& count) {
    const auto found = r.lineNums.lines.find(r.pdf.currentPage());
    if (found == r.lineNums.lines.end() || sections.empty()) return;
    constexpr double kNumberSize = 9;
    r.pdf.setFont("doc", kNumberSize);
    r.pdf.setTextColor({120, 120, 120});
    bool firstOnPage = true;
    for (const numberedLine& line : found->second) {
        const auto& ln = sections[std::min(line.section, sections.size() - 1)].LineNumbering;
        using enum model::LineNumberRestart;
        const bool perPage = ln.Restart == NewPage || ln.Restart == NotGiven;
        const bool restarts = !count.section || (*count.section == line.section
                                                     ? firstOnPage && perPage
                                                     : ln.Restart != Continuous);
        if (restarts) count.next = ln.Start < 1 ? 1 : ln.Start;
        count.section = line.section;
        firstOnPage = false;
        if (count.next % (ln.CountBy < 1 ? 1 : ln.CountBy) == 0) {
            // The distance lies between the number's right edge and the text, so a number of
            // three digits keeps off the text as one of one digit does.
            const double distance = ln.DistanceTwips < 1 ? 18.0 : ln.DistanceTwips / 20.0;
            const std::string number = std::to_string(count.next);
            const double right = line.columnLeft + shift - distance;
            r.pdf.setX(std::max(2.0, right - r.pdf.textWidth(number)));
            r.pdf.setY(line.baseline - 0.8 * kNumberSize);
            r.pdf.textCell(number);
        }
        // Held at the limit: a start near the largest int would overflow.
        if (count.next < std::numeric_limits<int>::max()) ++count.next;
    }
}

bool pageBordersShown(model::PageBorderDisplay display, bool firstOfSection, bool lastOfSection) {
    using enum model::PageBorderDisplay;
    switch (display) {
        case FirstPage: return firstOfSection;
        case NotFirstPage: return !firstOfSection;
        case LastPage: return lastOfSection;
        case NotLastPage: return !lastOfSection;
        case NotGiven:
        case AllPages: return true;
    }
    return true;
}

std::int64_t displayedPageNumber(const std::vector<model::Section>& sections,
                                 const std::vector<sectionStart>& sectionStarts, int page) {
    if (sections.empty()) return page;
    // The first page section k is in effect on: the page it opens, or the page after the one it
    // continues; the first section owns page 1.
    auto owned = [&](std::size_t k) {
        if (k == 0) return 1;
        return sectionStarts[k].page + (sectionStarts[k].continues ? 1 : 0);
    };
    // Walk back from `page` over the sections in effect until one restarts its numbering (or
    // the first page is reached), adding up the pages passed; 64 bits, held at the limit, so a
    // start value near the int limit cannot overflow.
    std::int64_t passed = 0;
    int p = page;
    std::size_t k = sectionStarts.size();
    while (true) {
        while (k > 0 && owned(k - 1) > p) --k;
        if (k == 0) return countUp(1, countUp(passed, p - 1));
        const std::size_t section = k - 1;
        const int first = std::max(1, std::min(owned(section), p));
        passed = countUp(passed, p - first);
        const int start = sections[std::min(section, sections.size() - 1)].PageNumber.Start;
        if (start > 0 || section == 0) return countUp(start > 0 ? start : 1, passed);
        // Counts on from the page before its first one.
        passed = countUp(passed, 1);
        p = first - 1;
        k = section;
    }
}

std::string displayedPageLabel(const std::vector<model::Section>& sections,
                               const std::vector<sectionStart>& sectionStarts, int page,
                               int numPages) {
    const std::int64_t n = displayedPageNumber(sections, sectionStarts, page);
    if (sections.empty()) return std::to_string(n);
    const PagePlace place = placeOf(sectionStarts, page, numPages);
    return formatPageNumber(n, sections[std::min(place.section, sections.size() - 1)].PageNumber.Fmt);
}

namespace {

// The field record of page `page`, which shows the number `number` and lies at `place`, in a
// document of `numPages` pages.
fieldVars fieldsOfPage(const renderer& r, const std::vector<model::Section>& sections,
                       const PagePlace& place, int page, std::int64_t number, int numPages) {
    if (sections.empty()) return perPageFieldVars(r.fields, page, numPages, {}, 0, {}, {}, 0, 0);
    const auto& pn = sections[std::min(place.section, sections.size() - 1)].PageNumber;
    const std::string chapNumber =
        pn.ChapStyle > 0 ? resolveChapterNumber(r, page, pn.ChapStyle) : std::string();
    return perPageFieldVars(r.fields, number, numPages, pn.Fmt, pn.ChapStyle, pn.ChapSep,
                            chapNumber, place.last - place.start + 1,
                            static_cast<int>(place.section) + 1);
}

// The first page section `k` is in effect on: the page it opens, or the page after the one it
// continues; the first section owns page 1.
int firstOwnedPage(const std::vector<sectionStart>& sectionStarts, std::size_t k) {
    if (k == 0) return 1;
    return sectionStarts[k].page + (sectionStarts[k].continues ? 1 : 0);
}

// Draws a header or footer story with the page's own field values and without the body's
// float band (a wrapped object of the body's last page would narrow its lines); the story's
// own floating objects wrap its later lines.
void drawPageStory(renderer& r, const model::Blocks& blocks, double y) {
    if (blocks.empty()) return;
    const saved bands(r.para.floatBands, {});
    drawAt(r, blocks, r.page.marL, y, r.page.contentW);
}

// Whether a story draws the same on every page of the same geometry: its paragraphs, those of
// its tables' cells included, hold plain text (no field, note, picture, shape, equation or
// form field), no bookmark start or end (whose page the drawing records) and no list number
// or frame (a list's counter moves on with every drawing; a frame stands where the page puts
// it).
bool samePerPage(const model::Blocks& blocks) {
    bool same = true;
    model::forEachParagraph(blocks, [&same](const model::Paragraph& p) {
        same = same && !p.List && !p.Frame && storyAtomCache::plainText(p.Runs) &&
               std::none_of(p.Runs.begin(), p.Runs.end(), [](const model::Run& run) {
                   return !run.extra().Bookmark.empty() || !run.extra().BookmarkEnd.empty();
               });
    });
    return same;
}

// The headers and footers of the pass that draw the same on every page, each drawn once per
// page geometry into a writer form that every page showing it places: a header of a
// thousand words over ten thousand pages is laid out and written once.
class storyForms {
public:
    // Draws `blocks` at `y` on the current page: placed from its form when the story is the
    // same on every page, else drawn with the page's own values.
    void draw(renderer& r, const model::Blocks& blocks, double y, bool mirroredEven) {
        if (blocks.empty()) return;
        auto shared = same_.find(&blocks);
        if (shared == same_.end()) shared = same_.emplace(&blocks, samePerPage(blocks)).first;
        if (!shared->second) return drawPageStory(r, blocks, y);
        const Key key{&blocks, mirroredEven};
        if (const auto it = forms_.find(key); it != forms_.end()) {
            return r.pdf.placeForm(it->second);
        }
        const int form = r.pdf.beginForm();
        {
            const scopeExit close([&] { r.pdf.endForm(); });
            drawPageStory(r, blocks, y);
        }
        forms_.emplace(key, form);
        r.pdf.placeForm(form);
    }

private:
    // A story belongs to one section, whose page geometry differs only between the odd and
    // even pages of mirrored margins.
    using Key = std::pair<const model::Blocks*, bool>;
    std::map<const model::Blocks*, bool> same_;
    std::map<Key, int> forms_;
};

// One cache for the header and footer stories of every section: their plain paragraphs are
// measured on their first page only.
std::shared_ptr<storyAtomCache> headerFooterCache(const std::vector<model::Section>& sections) {
    auto cache = std::make_shared<storyAtomCache>();
    for (const model::Section& s : sections) {
        for (const model::Blocks* story :
             {&s.HeaderBlocks, &s.HeaderFirstBlocks, &s.HeaderEvenBlocks, &s.FooterBlocks,
              &s.FooterFirstBlocks, &s.FooterEvenBlocks}) {
            cache->admit(*story);
        }
    }
    return cache;
}

// The body of an even page of mirrored margins was laid out in the text area of an odd page
// (the widths are the same): it moves to the even page's mirrored area before anything else is
// drawn. Returns how far it moved to the right (0 for a page that stays).
double shiftMirroredBody(renderer& r, const model::Section& s, int page) {
    if (!mirrored(r, s) || page % 2 != 0) return 0;
    setPageGeometry(r, s, page - 1);
    const double oddLeft = r.page.marL;
    setPageGeometry(r, s, page);
    const double shift = r.page.marL - oddLeft;
    r.pdf.shiftPage(page, shift);
    return shift;
}

// The section's page colour, beneath the page's own background drawing too (pictures behind
// the text).
void paintPageColour(renderer& r, const model::Section& s) {
    r.drawing.pageBackdrop = pageColour(r.doc, s);
    if (const auto& colour = r.drawing.pageBackdrop) {
        r.pdf.beginUnderlay();
        r.pdf.setFillColor(*colour);
        r.pdf.rect(0, 0, r.page.pageW, r.page.pageH, pdf::Paint::Fill);
        r.pdf.endUnderlay();
    }
}

// The page's header and footer (storiesOfPage), drawn with the page's own field values (the
// pass's come back however they end): the header from its distance below the top edge, the
// footer ending its distance above the bottom edge, by the height the body made room for.
void drawHeaderAndFooter(renderer& r, storyForms& forms, const model::Section& s, int page,
                         bool firstOfSection, fieldVars pageFieldValues) {
    const saved pageFields(r.fields, std::move(pageFieldValues));
    const pageStories stories = storiesOfPage(r.doc, s, page, firstOfSection);
    const bool mirroredEven = mirrored(r, s) && page % 2 == 0;
    const double pageH = r.page.pageH;
    forms.draw(r, *stories.header, headerDistance(s, pageH), mirroredEven);
    const double footerTop = pageH - footerDistance(s, pageH) -
                             storyHeight(r, *stories.footer, r.page.contentW);
    forms.draw(r, *stories.footer, footerTop, mirroredEven);
}

}  // namespace

fieldVars pageFieldVars(const renderer& r, const std::vector<model::Section>& sections,
                        const std::vector<sectionStart>& sectionStarts, int page) {
    const int numPages = r.pdf.pageCount();
    return fieldsOfPage(r, sections, placeOf(sectionStarts, page, numPages), page,
                        displayedPageNumber(sections, sectionStarts, page), numPages);
}

void stampPageDecorations(renderer& r, const std::vector<model::Section>& sections,
                          const std::vector<sectionStart>& sectionStarts) {
    if (sections.empty()) return;
    // Counted once: stories drawn here never turn a page, and a page added by one anyway must
    // neither get decorations of its own nor change the page count the others show.
    const int numPages = r.pdf.pageCount();
    const saved keptAtoms(r.para.storyAtoms, headerFooterCache(sections));
    storyForms forms;
    // A page after the first one its section is in effect on shows the number after its
    // predecessor's: counted on here, so the pass costs a step per page, not per section.
    std::int64_t number = 0;
    lineCount lines;
    for (int i = 1; i <= numPages; ++i) {
        r.pdf.selectPage(i);
        const PagePlace place = placeOf(sectionStarts, i, numPages);
        const bool countsOn = i > 1 && place.section < sectionStarts.size() &&
                              firstOwnedPage(sectionStarts, place.section) < i;
        number = countsOn ? countUp(number, 1) : displayedPageNumber(sections, sectionStarts, i);
        const model::Section& s = sections[std::min(place.section, sections.size() - 1)];
        const bool firstOfSection = i == place.start;
        const double shift = shiftMirroredBody(r, s, i);
        setPageGeometry(r, s, i);
        paintPageColour(r, s);
        if (pageBordersShown(s.Borders.Display, firstOfSection, i == place.last)) {
            drawPageBorders(r, s.Borders);
        }
        drawLineNumbers(r, sections, shift, lines);
        drawHeaderAndFooter(r, forms, s, i, firstOfSection,
                            fieldsOfPage(r, sections, place, i, number, numPages));
    }
}

void stampPageNumbers(renderer& r, const std::vector<model::Section>& sections,
                      const std::vector<sectionStart>& sectionStarts) {
    const int numPages = r.pdf.pageCount();
    if (numPages == 0 || sections.empty()) return;
    constexpr double kNumberSize = 9;
    r.pdf.setFont("doc", kNumberSize);
    r.pdf.setTextColor({80, 80, 80});
    for (int i = 1; i <= numPages; ++i) {
        r.pdf.selectPage(i);
        const PagePlace place = placeOf(sectionStarts, i, numPages);
        setPageGeometry(r, sections[std::min(place.section, sections.size() - 1)], i);
        const std::string text = fmt::format("{} / {}", i, numPages);
        const double w = r.pdf.textWidth(text);
        r.pdf.setX((r.page.pageW - w) / 2);
        // Below the bottom margin, but the whole 9-point cell at least 6 points above the page
        // edge: with a small bottom margin a cell whose top alone were kept there would put
        // the baseline off the page.
        r.pdf.setY(std::min(r.page.pageH - r.page.marB + 14, r.page.pageH - 6 - kNumberSize));
        r.pdf.textCell(text);
    }
}

}  // namespace tessaro::render
