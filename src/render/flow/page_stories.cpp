// The header and footer of a page and the room they take from its body (see page_stories.h).
#include "render/flow/page_stories.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>
#include <variant>

#include "render/layout.h"
#include "render/scope_guard.h"

namespace tessaro::render {
namespace {

// The least share of the page a body keeps however tall its header and footer are: a story
// that fills the page would leave no line anywhere, and the flow would turn pages forever.
constexpr double kLeastBodyShare = 0.25;

// A twips distance as points, within [0, half of the page].
double distancePt(int twips, double pageH) {
    return std::clamp(twips / 20.0, 0.0, std::max(0.0, pageH / 2));
}

// The story without its framed paragraphs: a frame stands where its own position puts it and
// takes no room in the story's flow (drawAt draws it without moving down).
model::Blocks flowBlocks(const model::Blocks& story) {
    model::Blocks out;
    out.reserve(story.size());
    for (const auto& block : story) {
        if (!block) continue;
        const auto* p = std::get_if<model::Paragraph>(block.get());
        if (p == nullptr || !p->Frame) out.push_back(block);
    }
    return out;
}

}  // namespace

pageStories storiesOfPage(const model::Document& doc, const model::Section& s, int page,
                          bool firstOfSection) {
    if (firstOfSection && s.TitlePg) return {&s.HeaderFirstBlocks, &s.FooterFirstBlocks};
    if (page % 2 == 0 && doc.Settings.EvenAndOddHeaders) {
        return {&s.HeaderEvenBlocks, &s.FooterEvenBlocks};
    }
    return {&s.HeaderBlocks, &s.FooterBlocks};
}

double headerDistance(const model::Section& s, double pageH) {
    return distancePt(s.Margins.Header, pageH);
}

double footerDistance(const model::Section& s, double pageH) {
    return distancePt(s.Margins.Footer, pageH);
}

double storyHeight(renderer& r, const model::Blocks& story, double width) {
    if (story.empty()) return 0;
    // Widths are compared to a thousandth of a point: the decoration pass works the width of a
    // mirrored page out in another order, which may differ in the last bit.
    const long long widthKey =
        std::isfinite(width) && std::abs(width) < 1e12 ? std::llround(width * 1000) : 0;
    const auto key = std::make_tuple(story.front().get(), story.size(), widthKey);
    if (const auto it = r.stories.heights.find(key); it != r.stories.heights.end()) {
        return it->second;
    }
    // Measured as it is drawn: on its own, across the width, without the body's float bands.
    const saved bands(r.para.floatBands, {});
    const saved frame(r.page);
    r.page.contentW = width;
    r.page.noPageBreak = true;
    double h = measureBlocks(r, flowBlocks(story));
    if (!std::isfinite(h) || h < 0) h = 0;
    r.stories.heights.emplace(key, h);
    return h;
}

void enterSectionStories(renderer& r, const model::Section& s, int firstPage) {
    storyRoom& room = r.stories;
    room.section = &s;
    room.firstPage = firstPage;
    room.top = r.page.marT;
    room.bottom = r.page.marB;
    room.width = r.page.contentW;
    for (const model::Blocks* story :
         {&s.HeaderBlocks, &s.FooterBlocks, &s.HeaderFirstBlocks, &s.FooterFirstBlocks,
          &s.HeaderEvenBlocks, &s.FooterEvenBlocks}) {
        storyHeight(r, *story, room.width);
    }
    if (firstPage != 0) return;
    // Going on on a page of the earlier section: the body stays clear of that page's stories.
    r.page.marT = std::max(r.page.marT, room.pageTop);
    r.page.marB = std::max(r.page.marB, room.pageBottom);
}

void fitBodyBetweenStories(renderer& r) {
    storyRoom& room = r.stories;
    if (room.section == nullptr) return;
    const model::Section& s = *room.section;
    const int page = r.pdf.currentPage();
    const pageStories stories = storiesOfPage(r.doc, s, page, page == room.firstPage);
    const double pageH = r.page.pageH;
    const double header = storyHeight(r, *stories.header, room.width);
    const double footer = storyHeight(r, *stories.footer, room.width);
    double top = room.top;
    double bottom = room.bottom;
    if (s.Margins.Top >= 0 && header > 0) top = std::max(top, headerDistance(s, pageH) + header);
    if (s.Margins.Bottom >= 0 && footer > 0) {
        bottom = std::max(bottom, footerDistance(s, pageH) + footer);
    }
    const double own = pageH - room.top - room.bottom;
    const double least = std::min(own, kLeastBodyShare * pageH);
    const double moved = (top - room.top) + (bottom - room.bottom);
    if (pageH - top - bottom < least && moved > 0) {
        const double keep = std::max(0.0, (moved - (least - (pageH - top - bottom))) / moved);
        top = room.top + (top - room.top) * keep;
        bottom = room.bottom + (bottom - room.bottom) * keep;
    }
    r.page.marT = room.pageTop = top;
    r.page.marB = room.pageBottom = bottom;
}

}  // namespace tessaro::render
