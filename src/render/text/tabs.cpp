// Tab stops, leaders, bar tabs and drop caps.
#include "render/text/tabs.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/base/error.h"
#include "platform/base/limits.h"
#include "platform/base/utf8.h"
#include "render/scope_guard.h"
#include "render/text/fonts.h"

namespace tessaro::render {

namespace {

// A stop lying no further than this beyond the current offset is taken as reached already.
constexpr double kStopSlack = 0.5;
// Default stop interval when the document gives none (half an inch).
constexpr double kDefaultTabInterval = 36;

// Gives the text that drawTabLeader repeats. Heavy falls under the default because the caller
// draws it as a solid line before asking; any other leader without a character gives an empty
// view, which means nothing is drawn. The middle dot takes two bytes in UTF-8, so the result is a
// string, not a char.
std::string_view leaderCharacter(model::TabLeader leader) {
    switch (leader) {
    case model::TabLeader::Dot:
        return ".";
    case model::TabLeader::Hyphen:
        return "-";
    case model::TabLeader::MiddleDot:
        return "\u00B7";
    case model::TabLeader::Underscore:
        return "_";
    default:
        return {};
    }
}

}  // namespace

tabStopHit nextTabAfterWithAlign(const renderer& r, double offset, const model::RunProps&) {
    // The first stop past the slack wins, so the nearest one is found only if activeTabs is in
    // ascending order. At offset 72 a stop at 72.3 is skipped, one at 72.6 is taken. Bar stops are
    // left to drawBarTabsForLine and never catch a tab.
    for (const model::TabStop& stop : r.para.activeTabs) {
        if (stop.Val == model::TabKind::Bar) continue;
        if (stop.Pos > offset + kStopSlack) return {stop.Leader, stop.Val, true, stop.Pos};
    }
    const int twips = r.doc.Settings.DefaultTabStopTwips;
    const double interval = twips > 0 ? twips / 20.0 : kDefaultTabInterval;
    if (!std::isfinite(offset)) return {};
    // Rounds up to the next multiple of the interval, strictly beyond the offset. With 720 twips
    // the interval is 36: offset 50 gives trunc(1.39) + 1 = 2, so 72, and offset 36 itself also
    // gives 72, which keeps the tab from having no width.
    const double position = (std::trunc(offset / interval) + 1) * interval;
    tabStopHit hit;
    // A default stop beyond the content width is reported as not found; tabJumpAt then advances by
    // the tab atom's own width and draws no leader.
    hit.found = position <= r.page.contentW;
    hit.position = position;
    return hit;
}

// Measures how far the text after the tab must start ahead of the stop: its whole width for right,
// half of it for center, the part before the decimal symbol for decimal. The text ends at the next
// tab, line break or end of `atoms`. Other alignments need no lead and give 0.
double tabAlignmentLead(renderer& r, std::span<const atom> atoms, std::size_t tab,
                        model::TabKind alignment) {
    const bool decimal = alignment == model::TabKind::Decimal;
    if (!decimal && alignment != model::TabKind::Right && alignment != model::TabKind::Center)
        return 0;
    const std::string& symbol =
        r.doc.Settings.DecimalSymbol.empty() ? std::string(".") : r.doc.Settings.DecimalSymbol;
    double following = 0;
    for (std::size_t k = tab + 1; k < atoms.size(); ++k) {
        const atom& a = atoms[k];
        if (a.kind == atomTab || a.kind == atomLineBreak) break;
        if (decimal && a.kind == atomWord) {
            // The symbol is looked for inside one word atom at a time. If earlier atoms add up to
            // 20 and this word is "3.5" with "3" 6 wide, the lead is 26. When no word contains the
            // symbol, the full width is returned and the text aligns as at a right stop.
            if (const std::size_t at = a.text.find(symbol); at != std::string::npos) {
                double before = 0;
                if (at > 0) {
                    // The writer's font is put back on every way out: measuring leaves it
                    // as found.
                    const scopeExit restore(
                        [&r, kept = r.pdf.textState()] { r.pdf.setTextState(kept); });
                    try {
                        applyFontFamily(r, a.fontFamily, *a.props);
                    } catch (const Error&) {
                        // Loses nothing: measured in the font in use when measuring began.
                    }
                    before = r.pdf.textWidth(std::string_view(a.text).substr(0, at));
                    // The measured prefix is at natural width, so it needs the same scale as a
                    // fitted word to agree with the drawn text.
                    if (a.fitScale > 0) before *= a.fitScale;
                }
                return following + before;
            }
        }
        following += a.width;
    }
    return alignment == model::TabKind::Center ? following * 0.5 : following;
}

// Finds where the text after the tab starts and which leader fills the gap. An atom carrying its
// own `ptab` ignores the paragraph's stops; otherwise the next stop decides. Both ways then pass
// through tabAlignmentLead, so a right or center target is moved back by the text that follows.
tabJump tabJumpAt(renderer& r, std::span<const atom> atoms, std::size_t tab, double offset,
                  double boxLeft) {
    const atom& a = atoms[tab];
    double target = 0;
    model::TabLeader leader = model::TabLeader::Unset;
    model::TabKind alignment = model::TabKind::Unset;
    if (const auto& ptab = a.extra().ptab) {
        double span = r.page.contentW;
        if (ptab->RelativeTo == model::PtabBase::Page) span += r.page.marL + r.page.marR;
        if (ptab->Alignment == model::TabKind::Right) {
            target = boxLeft + span;
        } else if (ptab->Alignment == model::TabKind::Center) {
            target = boxLeft + span * 0.5;
        } else {
            target = offset + a.width;
        }
        alignment = ptab->Alignment;
        leader = ptab->Leader;
    } else {
        tabStopHit hit = nextTabAfterWithAlign(r, offset, *a.props);
        if (!hit.found) return {offset + a.width, {}};
        leader = hit.leader;
        alignment = hit.alignment;
        target = hit.position;
    }
    if (const double lead = tabAlignmentLead(r, atoms, tab, alignment); lead > 0) {
        // The text never moves back over what is already set. With a stop at 100, a lead of 50 and
        // an offset of 60, the result is 60 and not 50, so the tab shrinks to nothing.
        target = std::max(target - lead, offset);
    }
    return {target, leader};
}

void drawBarTabsForLine(renderer& r, double lineStart, double y, double height, bool fromRight) {
    // Width and colour are set only once a bar stop is met, so a line without bars leaves the
    // writer's pen as it was.
    bool styled = false;
    for (const model::TabStop& stop : r.para.activeTabs) {
        if (stop.Val != model::TabKind::Bar) continue;
        if (!styled) {
            r.pdf.setLineWidth(0.5);
            r.pdf.setStrokeColor({0, 0, 0});
            styled = true;
        }
        // With `fromRight` the stop positions count leftwards from `lineStart`, so the caller must
        // then pass the right edge.
        const double x = fromRight ? lineStart - stop.Pos : lineStart + stop.Pos;
        r.pdf.line(x, y, x, y + height);
    }
}

void drawTabLeader(renderer& r, model::TabLeader leader, double x1, double x2, double baseline,
                   double defaultSize, const model::RunProps& props) {
    // Gaps under 4 pt get no leader. Written as a negation, the test also turns away NaN, for
    // which every comparison is false.
    if (!(x2 - x1 >= 4)) return;
    if (leader == model::TabLeader::Heavy) {
        r.pdf.setLineWidth(1.5);
        r.pdf.setStrokeColor({0, 0, 0});
        r.pdf.line(x1, baseline, x2, baseline);
        return;
    }
    const std::string_view ch = leaderCharacter(leader);
    if (ch.empty()) return;
    try {
        applyFontFamily(r, {}, props);
    } catch (const Error& e) {
        r.dropped("tab leader: " + std::string(e.what()));
        return;
    }
    const double w = r.pdf.textWidth(ch);
    // A character without width would never move `x` forward, and the loop below would run on
    // until the byte limit.
    if (!(w > 0)) return;
    const double size = props.FontSize != 0 ? props.FontSize : defaultSize;
    // The characters go into one text cell: its advances are the character's width apart,
    // exactly where one cell per character would put them, once the run's character spacing
    // is taken out.
    std::string fill;
    double x = x1;
    // Only whole characters are placed. With x1 = 0, x2 = 10 and w = 3 they start at 0, 3 and 6; a
    // fourth would end at 12, so the last 1 pt stays empty. The byte limit bounds the string
    // however wide the gap is.
    for (; x + w <= x2 && fill.size() < limits::kMaxLeaderBytes; x += w) fill.append(ch);
    if (x + w <= x2)
        r.clamped("tab leader cut at " + std::to_string(limits::kMaxLeaderBytes) + " bytes");
    try {
        r.pdf.setCharSpacing(0);
        r.pdf.setX(x1);
        // Places the top of the cell 0.8 of the font size above the baseline: 8 pt for size 10.
        // `defaultSize` serves only this placement, when the run has no size of its own.
        r.pdf.setY(baseline - 0.8 * size);
        r.pdf.textCell(fill);
    } catch (const Error& e) {
        r.dropped("tab leader: " + std::string(e.what()));
    }
}

// Splits the first run that has text into its first character and the remainder, so the result has
// one run more than the input. Runs before and after are copied in order, and if no run has text
// the list comes back unchanged.
std::vector<model::Run> applyDropCap(renderer&, const std::vector<model::Run>& runs, int lines,
                                     bool keepSetSize) {
    std::size_t first = 0;
    while (first < runs.size() && runs[first].Text.empty()) ++first;
    if (first == runs.size()) return runs;

    const model::Run& split = runs[first];
    // The length is that of one whole UTF-8 character, so a letter such as "É" is not cut between
    // its two bytes.
    const std::size_t len = text::decodeUtf8At(split.Text, 0).second;
    model::Run letter = split;
    letter.Text = split.Text.substr(0, len);
    letter.Props.Bold = true;
    // A positive size of the run is kept when `keepSetSize` asks for it. Otherwise the letter is
    // scaled to the lines it spans: 3 lines at 11 pt give 0.9 * 3 * 11 = 29.7. Fewer than 2 lines
    // count as 3, and a missing size counts as 11.
    if (!(keepSetSize && split.Props.FontSize > 0)) {
        const double l = lines < 2 ? 3 : lines;
        const double s = split.Props.FontSize > 0 ? split.Props.FontSize : 11;
        letter.Props.FontSize = 0.9 * l * s;
    }
    // The remainder keeps the run's original properties, without the bold and the size given to
    // the letter. Its text is empty when the run held a single character, and it is still added.
    model::Run rest = split;
    rest.Text = split.Text.substr(len);

    std::vector<model::Run> out;
    out.reserve(runs.size() + 1);
    out.insert(out.end(), runs.begin(), runs.begin() + static_cast<std::ptrdiff_t>(first));
    out.push_back(std::move(letter));
    out.push_back(std::move(rest));
    out.insert(out.end(), runs.begin() + static_cast<std::ptrdiff_t>(first) + 1, runs.end());
    return out;
}

}  // namespace tessaro::render
