/*
 * Shows tracked changes in two ways: as ordinary run properties and as drawn marks.
 * applyRevisionPolicy rewrites a list of runs so that code reading them afterwards needs only
 * their text, strike, underline and colour. The badge and the cell marker take their author's
 * colour from the same hash as the runs, so one author's changes match across text and marks. Both
 * draw the disc first and then its letter through drawMarkLetter, which resets the text colour and
 * font size; stroke and fill colours and the line width stay as the mark left them.
 */
#include "render/text/revisions.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/base/error.h"
#include "render/text/colours.h"

namespace tessaro::render {
namespace {

// Decides both what the accepted view drops and what the shown view strikes through, so a
// moved-away run is treated as a deletion in both.
bool removedByRevision(const model::Run& run) {
    const model::RevisionKind kind = run.extra().RevisionType;
    return kind == model::RevisionKind::Del || kind == model::RevisionKind::MoveFrom;
}

bool addedByRevision(const model::Run& run) {
    const model::RevisionKind kind = run.extra().RevisionType;
    return kind == model::RevisionKind::Ins || kind == model::RevisionKind::MoveTo;
}

const pdf::Rgb kWhite{255, 255, 255};

// A white letter of 6 points with its top left corner at (x, y), in the current font; then
// the text colour black and the font size the default. A page without a font shows no letter.
void drawMarkLetter(renderer& r, const std::string& letter, double x, double y) {
    try {
        r.pdf.setTextColor(kWhite);
        r.pdf.setFontSize(6);
        r.pdf.setX(x);
        r.pdf.setY(y);
        r.pdf.textCell(letter);
    } catch (const Error& err) {
        r.dropped("revision mark: " + std::string(err.what()));
    }
    // Outside the try, so it also runs after a failed letter; otherwise later text could stay
    // white.
    r.pdf.setTextColor({});
    try {
        r.pdf.setFontSize(r.opts.DefaultFontSize);
    } catch (const Error&) {
        // Loses nothing: the next text sets its own size.
    }
}

}  // namespace

bool showsNoRuns(const renderer& r, const model::Paragraph& p) {
    return std::all_of(p.Runs.begin(), p.Runs.end(), [&r](const model::Run& run) {
        // Goes by the text fields, not by RevisionType. A run with no text of any kind fails the
        // last test, so the paragraph still counts as having runs.
        if (!run.Text.empty()) return false;
        const model::RunExtra& e = run.extra();
        if (!e.DeletedInstrText.empty()) return true;
        return !e.DeletedText.empty() && !r.opts.ShowRevisions;
    });
}

std::vector<model::Run> applyRevisionPolicy(const renderer& r, std::vector<model::Run> runs) {
    if (!r.opts.ShowRevisions) {
        std::erase_if(runs, removedByRevision);
        return runs;
    }
    for (auto& run : runs) {
        if (removedByRevision(run)) {
            // Appends, so a run that keeps its words in Text does not lose them. DeletedText stays
            // set, so applying the policy twice would show the deleted text twice.
            run.Text += run.extra().DeletedText;
            run.Props.Strike = true;
            if (run.Props.Color.empty()) {
                run.Props.Color = revisionColorForAuthor(run.extra().RevisionAuthor, "C00000");
            }
        } else if (addedByRevision(run)) {
            run.Props.Underline = true;
            if (run.Props.Color.empty()) {
                run.Props.Color = revisionColorForAuthor(run.extra().RevisionAuthor, "0000C0");
            }
        }
    }
    return runs;
}

std::string revisionColorForAuthor(std::string_view author, std::string_view fallback) {
    static const char* const kPalette[] = {"C00000", "0070C0", "007A33",
                                           "7030A0", "BF6900", "006A6A"};
    // Tested before hashing: an empty name would leave the start value, whose remainder by 6 is 1,
    // and always give "0070C0" instead of the fallback.
    if (author.empty()) return std::string(fallback);
    std::uint32_t h = 2166136261u;
    for (const char c : author) {
        // Where char is signed, a byte such as 0xC3 would otherwise extend to 0xFFFFFFC3 and give
        // names outside ASCII a different colour on other platforms.
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    // The divisor must equal the palette's length. The author "a" hashes to 3826002220, remainder
    // 4, so "BF6900". Reordering the palette changes authors' colours.
    return kPalette[h % 6];
}

void drawRevisionChangeBar(renderer& r, double top, double bottom) {
    if (top >= bottom) return;
    const double x = std::max(2.0, r.page.marL - 6);
    r.pdf.setStrokeColor({128, 128, 128});
    r.pdf.setLineWidth(1);
    r.pdf.line(x, top, x, bottom);
}

void drawPrChangeBadge(renderer& r, const std::string& letter, const model::PrChange& change,
                       double top) {
    if (!r.opts.ShowRevisions) return;
    const pdf::Rgb colour = parseHexColor(revisionColorForAuthor(change.Author, "808080"));
    // A left margin of 72 puts the disc at 58; one of 10 would give -4, so it is held at 1 to stay
    // on the page.
    const double x = std::max(1.0, r.page.marL - 14);
    r.pdf.setFillColor(colour);
    r.pdf.ellipse(x, top, 9, 9, pdf::Paint::Fill);
    drawMarkLetter(r, letter, x + 2.5, top + 1.5);
}

void drawCellRevisionMarker(renderer& r, const model::CellRevision& revision, double x, double y,
                            double width, double height) {
    if (width <= 0 || height <= 0) return;
    // Insertion is the default, so a kind other than Del or Merge is marked "I".
    std::string colour = "0000C0";
    std::string letter = "I";
    if (revision.Kind == model::CellRevisionKind::Del) {
        colour = "C00000";
        letter = "D";
    } else if (revision.Kind == model::CellRevisionKind::Merge) {
        colour = "7030A0";
        letter = "M";
    }
    // The kind's colour serves only a revision without an author. With one, the letter alone tells
    // the kinds apart.
    const pdf::Rgb rgb = parseHexColor(revisionColorForAuthor(revision.Author, colour));
    r.pdf.setStrokeColor(rgb);
    r.pdf.setLineWidth(1.2);
    r.pdf.line(x, y, x, y + height);
    r.pdf.setFillColor(rgb);
    r.pdf.ellipse(x + 1, y + 1, 8, 8, pdf::Paint::Fill);
    drawMarkLetter(r, letter, x + 3, y + 2);
}

}  // namespace tessaro::render
