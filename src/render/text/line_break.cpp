// Line breaking: fills lines greedily from the paragraph's atoms, places floating objects,
// breaks a word that does not fit at a soft hyphen, splits words wider than a whole line (soft
// hyphens, hyphenation, else into line-wide pieces, again and again until the rest fits; or,
// in text boxes, sets them whole on a line of their own), keeps the East Asian kinsoku rules,
// and places each finished line (height, room, start, alignment, justification) before handing
// it to the line drawer.
#include "render/text/line_layout.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <span>
#include <string_view>
#include <utility>

#include "platform/base/error.h"
#include "platform/base/utf8.h"
#include "render/font_choice.h"
#include "render/layout.h"
#include "render/scope_guard.h"
#include "render/text/called_above.h"
#include "render/text/fonts.h"
#include "render/text/hyphenation.h"

namespace tessaro::render {

namespace {

// Characters that may not begin a line (closing punctuation and marks), ascending.
constexpr std::array<char32_t, 54> kNoStart = {
    0x0021, 0x0025, 0x0029, 0x002C, 0x002E, 0x003A, 0x003B, 0x003F, 0x005D, 0x007D, 0x00B0,
    0x2025, 0x2026, 0x2030, 0x2032, 0x2033, 0x203C, 0x2047, 0x2048, 0x2049, 0x2103, 0x3001,
    0x3002, 0x3005, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x3015, 0x3017, 0x3019, 0x301B,
    0x301C, 0x303B, 0x309B, 0x309C, 0x309D, 0x309E, 0x30A0, 0x30FB, 0x30FC, 0x30FD, 0x30FE,
    0xFF01, 0xFF05, 0xFF09, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF3D, 0xFF5D};

// Characters that may not end a line (opening brackets, quotes, currency signs), ascending.
constexpr std::array<char32_t, 24> kNoEnd = {
    0x0024, 0x0028, 0x005B, 0x007B, 0x2018, 0x201C, 0x20AC, 0x3008, 0x300A, 0x300C, 0x300E, 0x3010,
    0x3014, 0x3016, 0x3018, 0x301A, 0x301D, 0xFF04, 0xFF08, 0xFF3B, 0xFF5B, 0xFFE1, 0xFFE5, 0xFFE6};

char32_t firstChar(const std::string& text) { return text::decodeUtf8At(text, 0).first; }

// The baseline of a line of height `h` starting at `top`. Text leaves a fifth of the line
// below its baseline; an equation box reaches below by its own descent (half a fraction or a
// matrix), so a line holding a deeper box moves its baseline up until the box ends at the
// line's bottom, but never so far that the tallest box or word would rise above the top.
double lineBaseline(const renderer& r, std::span<const atom> atoms, double top, double h) {
    const double baseline = top + 0.8 * h;
    double ascent = 0, descent = 0;
    for (const atom& a : atoms) {
        if (a.kind == atomMath) {
            ascent = std::max(ascent, a.extra().math.ascent);
            descent = std::max(descent, a.extra().math.descent);
        } else if (a.kind == atomWord) {
            const double size = a.props->FontSize != 0 ? a.props->FontSize : r.opts.DefaultFontSize;
            ascent = std::max(ascent, 0.8 * size);
        }
    }
    if (descent == 0 || baseline + descent <= top + h) return baseline;
    return std::max(top + ascent, top + h - descent);
}

// The record of a piece cut from a word: the word's link (a piece carries no ruby), and the
// soft hyphens of the text from `from` to `to` (byte offsets in the word), counted from the
// piece's start.
std::shared_ptr<const atomExtra> pieceExtra(const atom& a, std::size_t from = 0,
                                            std::size_t to = 0) {
    const atomExtra& e = a.extra();
    std::vector<std::size_t> soft;
    for (const std::size_t p : e.softHyphens) {
        if (p > from && p <= to) soft.push_back(p - from);
    }
    if (e.linkRID.empty() && e.linkAnchor.empty() && soft.empty()) return nullptr;
    auto piece = std::make_shared<atomExtra>();
    piece->linkRID = e.linkRID;
    piece->linkAnchor = e.linkAnchor;
    piece->softHyphens = std::move(soft);
    return piece;
}

// Applies the word's font for measuring its pieces; a font the writer refuses leaves the
// current one.
void applyWordFont(renderer& r, const atom& a) {
    try {
        applyFontFamily(r, a.fontFamily, *a.props);
    } catch (const Error&) {
        // Loses nothing: the word is measured in the font in use.
    }
}

// The last of `points` (ascending byte offsets in `text`) beyond `from` at which the text from
// `from` with a hyphen after it is at most `room` wide, in the writer's current font; nothing
// when none is. The characters are measured one by one and only up to the first point that
// does not fit (advances add up, so a longer piece is never narrower): a cut costs the length
// of the line it fills, however long the word and however far apart its points.
std::optional<std::size_t> lastFitting(renderer& r, std::string_view text, std::size_t from,
                                       std::span<const std::size_t> points, double room) {
    if (!(room > 0)) return std::nullopt;
    const double limit = room - r.pdf.textAdvance("-");
    std::optional<std::size_t> best;
    double width = 0;
    std::size_t i = from;
    for (auto it = std::upper_bound(points.begin(), points.end(), from);
         it != points.end() && *it < text.size(); ++it) {
        while (i < *it) {
            const std::size_t len = text::decodeUtf8At(text, i).second;
            width += r.pdf.textAdvance(text.substr(i, len));
            i += len;
            if (width > limit) return best;
        }
        if (i == *it) best = *it;  // a point inside a character is no place to cut
    }
    return best;
}

// A piece that begins a word referencing a footnote carries the note, so it is queued with the
// line that piece lands on.
void carryNote(const atom& word, atom& piece) {
    const atomExtra& e = word.extra();
    if (e.noteID.empty()) return;
    auto extra = piece.extraRef ? std::make_shared<atomExtra>(*piece.extraRef)
                                : std::make_shared<atomExtra>();
    extra->noteID = e.noteID;
    extra->noteCustomMark = e.noteCustomMark;
    piece.extraRef = std::move(extra);
}

// The piece of word `a` from byte `from` to byte `to`, ending with a hyphen when `hyphen`, in
// the writer's current font (the word's).
atom wordPiece(renderer& r, const atom& a, std::size_t from, std::size_t to, bool hyphen) {
    atom piece;
    piece.kind = atomWord;
    piece.props = a.props;
    piece.fontFamily = a.fontFamily;
    piece.text = a.text.substr(from, to - from);
    if (hyphen) {
        piece.text += '-';
        piece.extraRef = pieceExtra(a);
    } else {
        piece.extraRef = pieceExtra(a, from, to);
    }
    piece.width = r.pdf.textAdvance(piece.text);
    piece.joinsNext = to == a.text.size() && a.joinsNext;
    if (from == 0) carryNote(a, piece);
    return piece;
}

// The word's soft hyphens that fall inside it (not one after its last character).
std::span<const std::size_t> innerSoftHyphens(const atom& a) {
    const auto& soft = a.extra().softHyphens;
    const auto end = std::lower_bound(soft.begin(), soft.end(), a.text.size());
    const auto begin = std::upper_bound(soft.begin(), end, std::size_t{0});
    return {begin, end};
}

// True for a word whose soft hyphen stands after its last character: a line that ends right
// after it, inside the word it forms with the next atom, ends with a hyphen.
bool softHyphenAfter(const atom& a) {
    const auto& soft = a.extra().softHyphens;
    return a.kind == atomWord && !soft.empty() && soft.back() == a.text.size();
}

// The atoms of the line being filled. Lines take the paragraph's atoms in order, so a line is
// nearly always a stretch of them: it refers to that stretch where it lies instead of moving
// every atom (a large record) into a list of its own and destroying it again. An atom that
// does not continue the stretch (a piece of a split word, a word carried over, a paragraph
// atom after one placed apart) turns the line into a list of its own until it is emptied.
class Line {
public:
    double width = 0;
    double height = 0;
    double hang = 0;

    bool empty() const { return size() == 0; }
    std::size_t size() const { return owned_ ? own_.size() : count_; }
    atom& back() { return owned_ ? own_.back() : first_[count_ - 1]; }
    std::span<atom> atoms() {
        return owned_ ? std::span<atom>(own_) : std::span<atom>(first_, count_);
    }

    // Appends one of the paragraph's atoms, which outlive the line.
    void take(atom& a, double h) {
        if (!owned_ && (count_ == 0 || &a == first_ + count_)) {
            if (count_ == 0) first_ = &a;
            ++count_;
            grow(a, h);
            return;
        }
        append(std::move(a), h);
    }
    // Appends an atom that lives nowhere else.
    void append(atom&& a, double h) {
        makeOwn();
        grow(a, h);
        own_.push_back(std::move(a));
    }
    void popBack() {
        if (owned_) {
            own_.pop_back();
        } else {
            --count_;
        }
    }
    // Empties the line for the next one, keeping the list's storage.
    void reset() {
        own_.clear();
        owned_ = false;
        first_ = nullptr;
        count_ = 0;
        width = 0;
        height = 0;
        hang = 0;
    }
    void removeTrailingSpace() {
        if (!empty() && back().kind == atomSpace) {
            width -= back().width;
            popBack();
        }
    }

private:
    void grow(const atom& a, double h) {
        width += a.width;
        height = std::max(height, h);
    }
    void makeOwn() {
        if (owned_) return;
        own_.insert(own_.end(), std::make_move_iterator(first_),
                    std::make_move_iterator(first_ + count_));
        owned_ = true;
        first_ = nullptr;
        count_ = 0;
    }

    atom* first_ = nullptr;  // the stretch of paragraph atoms, while !owned_
    std::size_t count_ = 0;
    bool owned_ = false;
    std::vector<atom> own_;
};

// Fills the paragraph's atoms into lines and hands each finished line to the sink.
class lineFiller {
public:
    lineFiller(renderer& r, lineSink& sink) : r_(r), sink_(sink) {
        line_.hang = r.para.firstLineHangPt;
    }
    void run(std::vector<atom>& atoms);

private:
    // Hands the line to the sink and starts the next one.
    void endLine(bool last);
    // Handles an anchored picture or shape that floats: apart from the lines, or on a line of
    // its own when the text wraps above and below it. False for any other atom.
    bool placeFloating(atom& a);
    // The width the line being filled may take; an empty line with less room than `first`, its
    // first atom (or word), beside a float goes below it first.
    double available(double first) {
        return sink_.available(line_.hang, line_.empty() ? first : 0);
    }
    // Places one inline atom of the paragraph (or, `own`, a piece cut here).
    void place(atom& a, bool own);
    // Places the first atom of a word written as several atoms (`first` joins the next ones,
    // the start of `after`): the word goes on the line when all of it fits there, else the line
    // breaks before it (or at a soft hyphen inside it), and a word wider than a whole line is
    // cut as any long word is. Sets how the word's later atoms are placed.
    void startWord(atom& first, bool own, std::span<atom> after);
    // Places a later atom of the word startWord began; `after` holds the atoms after it.
    void placeInWord(atom& a, bool own, std::span<atom> after);
    // The automatic hyphenation points of the word that `first` and the atoms of `rest` spell
    // together, for cutting it when it is wider than a line.
    void hyphenateWord(const atom& first, std::span<const atom> rest);
    // The hyphenation points of the word that fall inside `piece`, which begins at
    // wordOffset_, counted from its start.
    std::vector<std::size_t> pointsIn(const atom& piece) const;
    // With the kinsoku rules, the word that ends a full line may not begin with an opening
    // bracket, quote or currency sign: the word, with all its atoms, is taken off and begins
    // the next line. True when it was.
    bool carryOpening();
    // Breaks the line before the atom that does not fit on it: at a soft hyphen inside the
    // atom (what is left of it goes in `rest`, to be placed next), else before the atom (to be
    // placed again, on the new line), with the kinsoku rule carrying an opening character over.
    enum class broken { placed, rest, again };
    broken breakBefore(atom& cur, bool own, double h, double v, std::optional<atom>& rest);
    // Places a word wider than a whole line of width `v` on lines of its own: whole on one
    // when the paragraph keeps wide words, else cut (at `points` when given, else at the
    // word's own hyphenation points).
    void placeWide(atom& a, bool own, double v,
                   const std::vector<std::size_t>* points = nullptr);
    // Places a word in pieces as wide as lines of width `v` take.
    void placeByWidth(const atom& a, double v);
    // Ends the line with a hyphen when it ends with a word whose soft hyphen stands after it
    // and `next`, the word that does not fit, continues that word.
    void hyphenateLineEnd(const atom& next);
    void put(atom& a, bool own, double h) {
        if (own) {
            line_.append(std::move(a), h);
        } else {
            line_.take(a, h);
        }
    }
    bool hyphenationOn() const {
        return r_.doc.Settings.AutoHyphenation || r_.opts.AutoHyphenation;
    }

    renderer& r_;
    lineSink& sink_;
    Line line_;
    // A word written as several atoms: whether the atom placed last joins the next one, and
    // how the word's later atoms are placed (all on the line its first went on; cut to fill
    // the lines when it is wider than one; or each afresh, once its first hung past the end).
    enum class wordFit { none, fits, wide };
    bool joined_ = false;
    wordFit word_ = wordFit::none;
    // A soft hyphen in a later atom of the word, where the line the word starts on ends.
    const atom* cutAt_ = nullptr;
    std::size_t cutPos_ = 0;
    // A word wider than a line: its hyphenation points (byte offsets in its whole text) and
    // where in that text the atom being placed begins.
    std::vector<std::size_t> wordPoints_;
    std::size_t wordOffset_ = 0;
};

void lineFiller::endLine(bool last) {
    Line& line = line_;
    const scopeExit clearLine([&line] { line.reset(); });
    sink_.endLine(filledLine{line.atoms(), line.width, line.height, line.hang}, last);
}

bool lineFiller::placeFloating(atom& a) {
    if ((a.kind != atomImage && a.kind != atomShape) || !a.extra().anchored) return false;
    using model::AnchorAlign, model::WrapKind;
    const WrapKind wrap = a.extra().anchorWrap;
    const AnchorAlign alignH = a.extra().anchorAlignH;
    const bool sideAlign = alignH == AnchorAlign::Left || alignH == AnchorAlign::Right ||
                           alignH == AnchorAlign::Inside || alignH == AnchorAlign::Outside;
    if (wrap == WrapKind::None || wrap == WrapKind::Behind || wrap == WrapKind::Through) {
        sink_.placeFloating(a, false);
        return true;
    }
    if ((wrap == WrapKind::Square || wrap == WrapKind::Tight) && sideAlign) {
        sink_.placeFloating(a, true);
        return true;
    }
    if (wrap == WrapKind::TopAndBottom || wrap == WrapKind::Square || wrap == WrapKind::Tight) {
        if (!line_.empty()) endLine(false);
        line_.take(a, 0);
        line_.height = a.height;
        line_.width = a.width;
        endLine(false);
        return true;
    }
    return false;
}

void lineFiller::run(std::vector<atom>& atoms) {
    sink_.beforeLines(atoms, line_.hang);
    const std::span<atom> all(atoms);
    for (std::size_t i = 0; i < all.size(); ++i) {
        atom& a = all[i];
        // Whether `a` goes on with the word the atom before it began.
        const bool continues = std::exchange(joined_, a.joinsNext);
        if (a.kind == atomLineBreak) {
            endLine(true);
            continue;
        }
        if (a.kind == atomPageBreak) {
            endLine(true);
            sink_.pageBreak();
            continue;
        }
        if (placedBeforeLines(a)) continue;
        if (placedByReference(a)) {
            sink_.placeAtReference(a, line_.width - line_.hang);
            continue;
        }
        if (placeFloating(a)) continue;
        if (continues && word_ != wordFit::none) {
            placeInWord(a, false, all.subspan(i + 1));
        } else if (a.joinsNext) {
            startWord(a, false, all.subspan(i + 1));
        } else {
            place(a, false);
        }
    }
    endLine(true);
}

void lineFiller::place(atom& a, bool own) {
    // A word cut at a soft hyphen goes on with what is left of it, as an atom of its own.
    // Made only when a word is cut: an atom costs a shared count update to make and destroy.
    std::optional<atom> rest;
    atom* cur = &a;
    for (;;) {
        const double h = atomNaturalHeight(r_, *cur);
        const double v = available(cur->width);
        if (cur->kind == atomWord && !cur->text.empty() && v > 0 && cur->width > v) {
            placeWide(*cur, own, v);
            return;
        }
        if (line_.empty() || line_.width + cur->width <= v) {
            put(*cur, own, h);
            return;
        }
        if (r_.para.paragraphKinsoku && r_.para.paragraphOverflowPunct &&
            isKinsokuNoStart(*cur)) {
            put(*cur, own, h);  // closing punctuation hangs past the end
            return;
        }
        const broken b = breakBefore(*cur, own, h, v, rest);
        if (b == broken::placed) return;
        if (b == broken::rest) {
            cur = &*rest;
            own = true;
        }
    }
}

lineFiller::broken lineFiller::breakBefore(atom& cur, bool own, double h, double v,
                                           std::optional<atom>& rest) {
    if (const auto soft = innerSoftHyphens(cur); !soft.empty()) {
        applyWordFont(r_, cur);
        if (const auto at = lastFitting(r_, cur.text, 0, soft, v - line_.width)) {
            line_.append(wordPiece(r_, cur, 0, *at, true), h);
            atom tail = wordPiece(r_, cur, *at, cur.text.size(), false);
            endLine(false);
            rest = std::move(tail);
            return broken::rest;
        }
    }
    if (carryOpening()) {
        put(cur, own, h);
        return broken::placed;
    }
    hyphenateLineEnd(cur);
    line_.removeTrailingSpace();
    endLine(false);
    if (cur.kind == atomSpace) return broken::placed;  // a space that does not fit is dropped
    return broken::again;
}

bool lineFiller::carryOpening() {
    if (!r_.para.paragraphKinsoku || line_.empty()) return false;
    const std::span<atom> atoms = line_.atoms();
    std::size_t start = atoms.size() - 1;
    while (start > 0 && atoms[start - 1].joinsNext) --start;
    const atom& word = atoms[start];
    if (word.kind != atomWord || word.text.empty() || !isKinsokuNoEnd(firstChar(word.text)))
        return false;
    const auto from = atoms.begin() + static_cast<std::ptrdiff_t>(start);
    std::vector<atom> taken(std::make_move_iterator(from), std::make_move_iterator(atoms.end()));
    for (const atom& t : taken) {
        line_.width -= t.width;
        line_.popBack();
    }
    line_.removeTrailingSpace();
    endLine(false);
    for (atom& t : taken) {
        const double th = atomNaturalHeight(r_, t);
        line_.append(std::move(t), th);
    }
    return true;
}

void lineFiller::startWord(atom& first, bool own, std::span<atom> after) {
    cutAt_ = nullptr;
    std::size_t n = 0;  // the atoms of `after` that belong to the word
    for (const atom* p = &first; p->joinsNext && n < after.size(); ++n) p = &after[n];
    const std::span<atom> rest = after.first(n);
    const auto restWidth = [&rest] {
        double w = 0;
        for (const atom& a : rest) w += a.width;
        return w;
    }();
    atom tail;  // what a soft hyphen leaves of the first atom
    atom* cur = &first;
    for (;;) {
        const double width = cur->width + restWidth;
        const double v = available(width);
        const double h = atomNaturalHeight(r_, *cur);
        if (v > 0 && width > v && !r_.para.keepWideWords) {
            if (!line_.empty()) {
                hyphenateLineEnd(*cur);
                line_.removeTrailingSpace();
                endLine(false);
            }
            word_ = wordFit::wide;
            hyphenateWord(*cur, rest);
            placeInWord(*cur, own, rest);
            return;
        }
        word_ = wordFit::fits;
        if (line_.empty() || line_.width + width <= v) {
            put(*cur, own, h);
            return;
        }
        if (r_.para.paragraphKinsoku && r_.para.paragraphOverflowPunct && isKinsokuNoStart(*cur)) {
            // Closing punctuation hangs past the end; the rest of the word is placed afresh.
            word_ = wordFit::none;
            put(*cur, own, h);
            return;
        }
        // The line may end at the last soft hyphen of the word that fits on it.
        double before = 0;  // the width of the word's atoms before the one looked at
        std::optional<std::size_t> at;
        std::size_t in = 0;  // 0: the first atom; k: rest[k - 1]
        for (std::size_t k = 0; k <= n && before < v - line_.width; ++k) {
            const atom& a = k == 0 ? *cur : rest[k - 1];
            if (const auto soft = innerSoftHyphens(a); !soft.empty()) {
                applyWordFont(r_, a);
                if (const auto fit = lastFitting(r_, a.text, 0, soft, v - line_.width - before)) {
                    at = fit;
                    in = k;
                }
            }
            before += a.width;
        }
        if (at && in > 0) {
            cutAt_ = &rest[in - 1];
            cutPos_ = *at;
            put(*cur, own, h);
            return;
        }
        if (at) {
            line_.append(wordPiece(r_, *cur, 0, *at, true), h);
            atom piece = wordPiece(r_, *cur, *at, cur->text.size(), false);
            endLine(false);
            tail = std::move(piece);
            cur = &tail;
            own = true;
            continue;
        }
        if (carryOpening()) {
            put(*cur, own, h);
            return;
        }
        hyphenateLineEnd(*cur);
        line_.removeTrailingSpace();
        endLine(false);  // the word begins the next line, or is cut from its start
    }
}

void lineFiller::placeInWord(atom& a, bool own, std::span<atom> after) {
    if (&a == cutAt_) {
        cutAt_ = nullptr;
        applyWordFont(r_, a);
        line_.append(wordPiece(r_, a, 0, cutPos_, true), atomNaturalHeight(r_, a));
        atom tail = wordPiece(r_, a, cutPos_, a.text.size(), false);
        endLine(false);
        startWord(tail, true, after);
        return;
    }
    if (word_ == wordFit::fits) {
        put(a, own, atomNaturalHeight(r_, a));
        return;
    }
    // A word wider than a line: each line takes as much of it as fits.
    atom rest;
    atom* cur = &a;
    for (;;) {
        const double h = atomNaturalHeight(r_, *cur);
        const double v = available(0);
        if (cur->kind != atomWord || cur->text.empty() || !(v > 0) ||
            line_.width + cur->width <= v) {
            if (cur->kind == atomWord) wordOffset_ += cur->text.size();
            put(*cur, own, h);
            return;
        }
        if (line_.empty()) {
            const std::vector<std::size_t> points = pointsIn(*cur);
            wordOffset_ += cur->text.size();
            placeWide(*cur, own, v, &points);
            return;
        }
        // The line holds the word's start and ends inside this atom: at its last soft hyphen
        // that fits, else its last hyphenation point, else after the letters that fit.
        applyWordFont(r_, *cur);
        const double room = v - line_.width;
        bool hyphen = true;
        std::optional<std::size_t> at = lastFitting(r_, cur->text, 0, innerSoftHyphens(*cur), room);
        if (!at) at = lastFitting(r_, cur->text, 0, pointsIn(*cur), room);
        if (!at) {
            hyphen = false;
            const std::vector<atom> pieces = splitWordAtomToWidth(r_, *cur, room);
            const std::size_t fit =
                !pieces.empty() && pieces.front().width <= room ? pieces.front().text.size() : 0;
            if (fit >= cur->text.size()) {  // its letters one by one just fit after all
                wordOffset_ += cur->text.size();
                put(*cur, own, h);
                return;
            }
            if (fit > 0) at = fit;
        }
        if (at) {
            line_.append(wordPiece(r_, *cur, 0, *at, hyphen), h);
            atom piece = wordPiece(r_, *cur, *at, cur->text.size(), false);
            wordOffset_ += *at;
            rest = std::move(piece);
            cur = &rest;
            own = true;
        }
        endLine(false);
    }
}

void lineFiller::hyphenateWord(const atom& first, std::span<const atom> rest) {
    wordPoints_.clear();
    wordOffset_ = 0;
    if (!hyphenationOn()) return;
    atom whole(atomWord, first.props);
    whole.text = first.text;
    for (const atom& a : rest) {
        if (a.kind == atomWord) whole.text += a.text;
    }
    wordPoints_ = hyphenationPoints(r_, whole);
}

std::vector<std::size_t> lineFiller::pointsIn(const atom& piece) const {
    // Searched, not scanned: a word of many runs asks once for every line it fills.
    const auto from = std::upper_bound(wordPoints_.begin(), wordPoints_.end(), wordOffset_);
    const auto to = std::lower_bound(from, wordPoints_.end(), wordOffset_ + piece.text.size());
    std::vector<std::size_t> out;
    for (auto it = from; it != to; ++it) out.push_back(*it - wordOffset_);
    return out;
}

void lineFiller::placeWide(atom& a, bool own, double v, const std::vector<std::size_t>* points) {
    if (!line_.empty()) {
        hyphenateLineEnd(a);
        line_.removeTrailingSpace();
        endLine(false);
    }
    const double h = atomNaturalHeight(r_, a);
    if (r_.para.keepWideWords) {
        put(a, own, h);
        return;
    }
    // Automatic hyphenation points of the whole word, so the patterns see where it begins and
    // ends; each line takes those beyond where the one before cut.
    const std::vector<std::size_t> ownPoints =
        points || !hyphenationOn() ? std::vector<std::size_t>() : hyphenationPoints(r_, a);
    const std::span<const std::size_t> cutPoints = points ? *points : ownPoints;
    const std::span<const std::size_t> soft = innerSoftHyphens(a);
    applyWordFont(r_, a);
    const double total = r_.pdf.textAdvance(a.text);
    std::size_t from = 0;  // bytes of the word already placed
    double placed = 0;     // their width
    // A line takes as much of the word as fits: up to its last soft hyphen that fits, else its
    // last hyphenation point, else as many letters as fit. What is left is cut again until it
    // fits a line.
    while (total - placed > v) {
        applyWordFont(r_, a);  // drawing the line before changed the writer's font
        std::optional<std::size_t> at = lastFitting(r_, a.text, from, soft, v);
        if (!at) at = lastFitting(r_, a.text, from, cutPoints, v);
        if (!at) break;
        placed += r_.pdf.textAdvance(std::string_view(a.text).substr(from, *at - from));
        line_.append(wordPiece(r_, a, from, *at, true), h);
        endLine(false);
        from = *at;
    }
    if (from == 0) {
        if (total > v) {
            placeByWidth(a, v);
        } else {
            put(a, own, h);
        }
        return;
    }
    applyWordFont(r_, a);
    atom rest = wordPiece(r_, a, from, a.text.size(), false);
    if (total - placed > v) {
        placeByWidth(rest, v);
    } else {
        line_.append(std::move(rest), h);
    }
}

void lineFiller::placeByWidth(const atom& a, double v) {
    std::vector<atom> pieces = splitWordAtomToWidth(r_, a, v);
    if (!pieces.empty()) carryNote(a, pieces.front());
    for (auto& piece : pieces) {
        if (!line_.empty() && line_.width + piece.width > v) {
            line_.removeTrailingSpace();
            endLine(false);
        }
        const double ph = atomNaturalHeight(r_, piece);
        line_.append(std::move(piece), ph);
    }
}

void lineFiller::hyphenateLineEnd(const atom& next) {
    if (next.kind != atomWord || line_.empty() || !softHyphenAfter(line_.back())) return;
    atom& last = line_.back();
    applyWordFont(r_, last);
    const double w = r_.pdf.textAdvance("-");
    last.text += '-';
    last.width += w;
    line_.width += w;
}

// Fills the band of a shaded paragraph's box that a line of height `h` at cursorY takes.
void fillLineBand(renderer& r, double h) {
    const auto& fill = r.para.fill;
    if (!fill) return;
    r.pdf.setFillColor(fill->colour);
    r.pdf.rect(r.page.marL - fill->left, r.page.cursorY,
               r.page.contentW + fill->left + fill->right, h, pdf::Paint::Fill);
}

// Where a drawn line starts, and how much wider each of its spaces is drawn.
struct lineStart {
    double x = 0;
    double widen = 0;
};

// Places and draws the lines at cursorY: room on the page (with the notes a line references),
// the note area's say over a line, floats beside the lines, alignment and justification.
class LineBreaker final : public lineSink {
public:
    LineBreaker(renderer& r, int alignment, std::size_t keptLines)
        : r_(r),
          align_(alignment),
          window_(takeNoteLineWindow(r)),
          keptLines_(keptLines),
          keptPage_(r.pdf.currentPage()),
          keptColumn_(r.cols.colIdx) {}

    double available(double hang, double need) override {
        return lineRoomAtCursor(r_, hang, r_.page.contentW, need);
    }
    void endLine(const filledLine& line, bool last) override;
    // Objects measured from the page, the margins, the column or the paragraph are placed
    // before the first line is filled, so that the lines above their anchor wrap around them
    // too. The paragraph first goes where its first line will stand (the next page or column
    // when that line does not fit), so that its objects go there with it.
    void beforeLines(std::span<const atom> atoms, double hang) override;
    void pageBreak() override;
    void placeAtReference(const atom& a, double lineEnd) override {
        placeAnchoredObject(r_, a,
                            anchorOrigin{paragraphTop_, r_.page.cursorY, r_.page.marL + lineEnd});
    }
    void placeFloating(const atom& a, bool wrapped) override {
        if (wrapped) {
            drawFloatingShapeWithWrap(r_, a);
        } else {
            drawFloatingShapeBehind(r_, a);
        }
    }

private:
    // An empty line: the height of the default size, showing the list marker when pending.
    void endEmptyLine(double hang);
    // Where the line of height `h` at cursorY starts: beside a float band in the room it
    // leaves (below the band when it leaves none), then aligned.
    lineStart startOf(const filledLine& line, double h, bool last);
    // Makes room for a line of height h with the footnotes it references: the line moves to
    // the next column or page unless it fits above the page's note area grown by its notes
    // (the last one by its beginning only, when it is long). They are not asked for when the
    // line is the first of its column, or when they would not fit below a line on an empty
    // page either.
    void makeRoom(double h, const std::vector<pendingNote>& notes);
    // Before a line is placed: once the lines kept in the starting column are placed there, the
    // next goes to the next column or page. A line that went on by itself ends the count.
    void leaveKeptColumn();
    // What the note area, when it lays this paragraph out, does with the line (Draw otherwise).
    noteLineFate fate(double h) {
        return window_ ? placeNoteLine(r_, *window_, h) : noteLineFate::Draw;
    }

    renderer& r_;
    int align_;
    noteLineWindow* window_;
    double paragraphTop_ = 0;  // where the first line starts
    std::size_t keptLines_;    // lines that stay in the starting column (0: as many as fit)
    std::size_t placedLines_ = 0;
    int keptPage_;
    int keptColumn_;
};

void LineBreaker::leaveKeptColumn() {
    if (keptLines_ == 0) return;
    if (r_.pdf.currentPage() != keptPage_ || r_.cols.colIdx != keptColumn_) {
        keptLines_ = 0;
    } else if (placedLines_ == keptLines_) {
        keptLines_ = 0;
        ensureRoom(r_, bodyBottom(r_) - r_.page.cursorY + 1);
    }
    ++placedLines_;
}

void LineBreaker::makeRoom(double h, const std::vector<pendingNote>& notes) {
    double need = h;
    if (!notes.empty() && r_.page.cursorY > r_.cols.colTop) {
        const double withNotes = h + noteRoom(r_, notes, true);
        const double page = r_.page.pageH - r_.page.marT - r_.page.marB;
        if (withNotes <= page) need = withNotes;
    }
    ensureRoom(r_, need);
}

void LineBreaker::beforeLines(std::span<const atom> atoms, double hang) {
    paragraphTop_ = r_.page.cursorY;
    if (std::none_of(atoms.begin(), atoms.end(), placedBeforeLines)) return;
    ensureRoom(r_, ruledLineHeight(r_, 0));
    paragraphTop_ = r_.page.cursorY;
    const anchorOrigin at{paragraphTop_, paragraphTop_, r_.page.marL - hang};
    for (const atom& a : atoms) {
        if (placedBeforeLines(a)) placeAnchoredObject(r_, a, at);
    }
}

void LineBreaker::pageBreak() {
    keptLines_ = 0;
    // Stories drawn with page turns suppressed (headers and footers on pages selected again,
    // notes, frames, cells) must stay on their page: a page added there would land after the
    // last page, and a header drawn on every page would add one per page.
    if (r_.page.noPageBreak) return;
    drawFootnotesAtBottom(r_);
    newPage(r_);
}

void LineBreaker::endEmptyLine(double hang) {
    // An empty line with no room beside an object (one wrapped top and bottom leaves none) goes
    // below it, as a line of words does.
    r_.page.cursorY = lineTopBesideBands(r_, hang, r_.page.contentW);
    leaveKeptColumn();
    const double h = ruledLineHeight(r_, 0);
    // An empty first line still shows the paragraph's list number or bullet: an empty list
    // item keeps its place in the list.
    if (r_.para.pendingMarker) ensureRoom(r_, h);
    const noteLineFate f = fate(h);
    if (f == noteLineFate::Skip) return;
    if (f == noteLineFate::Draw) {
        fillLineBand(r_, h);
        if (r_.para.pendingMarker) {
            drawLineAtoms(r_, {}, r_.page.marL, h, r_.page.cursorY + 0.8 * h, 0);
        }
        recordLinePart(r_, r_.page.cursorY, r_.page.cursorY + h);
        recordNumberedLine(r_, r_.page.cursorY + 0.8 * h);
    }
    r_.page.cursorY += h;
}

lineStart LineBreaker::startOf(const filledLine& line, double h, bool last) {
    const double top = lineTopBesideBands(r_, line.hang, r_.page.contentW);
    if (top > r_.page.cursorY) {
        // The line was filled before it reached the object and has no room beside it: it goes
        // below the object rather than over it.
        r_.page.cursorY = top;
        ensureRoom(r_, h);
    }
    const bandedLine beside = roomBesideBands(r_, r_.page.cursorY, r_.page.marL - line.hang,
                                              r_.page.contentW + line.hang);
    const double x = beside.x, w = beside.w;
    const auto spaces = std::count_if(line.atoms.begin(), line.atoms.end(),
                                      [](const atom& a) { return a.kind == atomSpace; });
    // A justified line that is not stretched (the last, or one without spaces) stands at its
    // start: at the right in a right-to-left paragraph.
    const bool rtlUnstretched = align_ == 3 && (last || spaces == 0) && r_.para.paragraphRTL;
    if (align_ == 1 || align_ == 2 || rtlUnstretched) {
        // Centred and right-aligned lines ignore the hang; beside a float band they are aligned
        // within the room it leaves, so they never run over the object.
        double left = r_.page.marL;
        double room = r_.page.contentW;
        const bandAdjust adj = lineBandAdjust(r_, r_.page.cursorY, left, room);
        if (adj.applied && adj.w > 0) {
            left = adj.x;
            room = adj.w;
        }
        return {left + (room - line.width) * (align_ == 1 ? 0.5 : 1.0), 0};
    }
    if (align_ == 3 && !last && spaces > 0 && w > line.width) {
        return {x, (w - line.width) / static_cast<double>(spaces)};
    }
    return {x, 0};
}

// A right-to-left line's atoms, reversed into drawing order, with every stretch of Latin words
// put back in reading order: the words of a Latin phrase read left to right, also in a
// right-to-left paragraph. Spaces and neutral words (digits, punctuation) between two Latin
// words belong to the stretch; anything else (a tab, an object, a right-to-left word) ends it.
void reverseForRightToLeft(std::span<atom> atoms) {
    std::reverse(atoms.begin(), atoms.end());
    const auto latin = [](const atom& a) {
        return a.kind == atomWord && writingOf(a.text) == writingDirection::Latin;
    };
    const auto joins = [](const atom& a) {
        return a.kind == atomSpace ||
               (a.kind == atomWord && writingOf(a.text) == writingDirection::Neutral);
    };
    for (std::size_t i = 0; i < atoms.size(); ++i) {
        if (!latin(atoms[i])) continue;
        std::size_t end = i;
        for (std::size_t j = i + 1; j < atoms.size() && (latin(atoms[j]) || joins(atoms[j])); ++j)
            if (latin(atoms[j])) end = j;
        std::reverse(atoms.begin() + static_cast<std::ptrdiff_t>(i),
                     atoms.begin() + static_cast<std::ptrdiff_t>(end) + 1);
        i = end;
    }
}

void LineBreaker::endLine(const filledLine& line, bool last) {
    if (window_ != nullptr && window_->record != nullptr) {
        window_->record->push_back(laidLine{{line.atoms.begin(), line.atoms.end()}, line.width,
                                            line.height, line.hang, last,
                                            ruledLineHeight(r_, line.height)});
    }
    if (line.atoms.empty()) {
        endEmptyLine(line.hang);
        return;
    }
    const std::span<atom> atoms = line.atoms;
    if (r_.para.paragraphRTL) reverseForRightToLeft(atoms);
    leaveKeptColumn();
    const double h = ruledLineHeight(r_, line.height);
    std::vector<pendingNote> notes = notesReferencedBy(r_, atoms);
    makeRoom(h, notes);
    switch (fate(h)) {
        case noteLineFate::Skip:
            r_.para.pendingMarker.reset();  // drawn with the line on an earlier page
            return;
        case noteLineFate::Carry:
            r_.page.cursorY += h;
            return;
        case noteLineFate::Draw:
            break;
    }
    const lineStart start = startOf(line, h, last);
    fillLineBand(r_, h);
    const double baseline = lineBaseline(r_, atoms, r_.page.cursorY, h);
    drawLineAtoms(r_, atoms, start.x, h, baseline, start.widen);
    recordLinePart(r_, r_.page.cursorY, r_.page.cursorY + h);
    recordNumberedLine(r_, baseline);
    r_.page.cursorY += h;
    if (!notes.empty()) queueNotes(r_, std::move(notes));
}

}  // namespace

bool isKinsokuNoStart(const atom& a) {
    if (a.kind != atomWord || a.text.empty()) return false;
    return std::binary_search(kNoStart.begin(), kNoStart.end(), firstChar(a.text));
}

bool isKinsokuNoEnd(char32_t c) { return std::binary_search(kNoEnd.begin(), kNoEnd.end(), c); }

std::vector<std::size_t> hyphenationPoints(const renderer& r, const atom& a) {
    if (a.kind != atomWord || a.text.empty() || !r.para.paragraphWordWrap) return {};
    if (r.doc.Settings.DoNotHyphenateCaps) {
        bool caps = false;
        for (const char ch : a.text) {
            if (ch >= 'A' && ch <= 'Z') {
                caps = true;
            } else if (ch >= 'a' && ch <= 'z') {
                caps = false;
                break;
            }
        }
        if (caps) return {};
    }
    auto points = hyphenateForLang(a.text, a.props->Lang.Latin);
    std::erase_if(points, [&a](std::size_t p) { return p == 0 || p >= a.text.size(); });
    return points;
}

std::vector<atom> splitWordAtomToWidth(renderer& r, const atom& a, double available) {
    applyWordFont(r, a);
    std::vector<atom> out;
    const auto link = pieceExtra(a);
    auto emit = [&](std::size_t from, std::size_t to, double width) {
        atom& piece = out.emplace_back();
        piece.kind = atomWord;
        piece.text = a.text.substr(from, to - from);
        piece.width = width;
        piece.props = a.props;
        piece.fontFamily = a.fontFamily;
        piece.extraRef = link;
    };
    // Characters are measured one by one and summed in order, exactly as a line filled with
    // one atom per character would sum them, so the pieces end where those lines would.
    std::size_t start = 0;
    double width = 0;
    for (std::size_t i = 0; i < a.text.size();) {
        const auto [c, len] = text::decodeUtf8At(a.text, i);
        const double w = r.pdf.textAdvance(std::string_view(a.text).substr(i, len));
        const bool alone = i + len >= a.text.size() && isKinsokuNoEnd(c);
        if (i > start && (width + w > available || alone)) {
            emit(start, i, width);
            start = i;
            width = 0;
        }
        width += w;
        i += len;
    }
    if (start < a.text.size()) emit(start, a.text.size(), width);
    if (!out.empty()) out.back().joinsNext = a.joinsNext;
    return out;
}

void fillLines(renderer& r, std::vector<atom>& atoms, lineSink& sink) {
    lineFiller filler(r, sink);
    filler.run(atoms);
}

double ruledLineHeight(const renderer& r, double tallest) {
    return applyLineHeight(r, tallest == 0 ? 1.2 * r.opts.DefaultFontSize : tallest);
}

double lineRoomAtCursor(renderer& r, double hang, double width, double need) {
    const bandedLine room =
        roomBesideBands(r, r.page.cursorY, r.page.marL - hang, width + hang, need);
    r.page.cursorY = room.y;
    return room.w;
}

double lineTopBesideBands(const renderer& r, double hang, double width) {
    return roomBesideBands(r, r.page.cursorY, r.page.marL - hang, width + hang).y;
}

void layoutLine(renderer& r, std::vector<atom> atoms, int alignment, std::size_t keptLines) {
    LineBreaker breaker(r, alignment, keptLines);
    fillLines(r, atoms, breaker);
}

bool replayLaidLines(renderer& r, int alignment) {
    noteLineWindow* w = r.notes.window;
    if (w == nullptr || !w->armed || w->replay == nullptr) return false;
    LineBreaker breaker(r, alignment, 0);  // takes the window
    const std::vector<laidLine>& lines = *w->replay;
    // The lines an earlier page drew are not met again; the marker stood beside the first.
    w->placed = std::max(w->skip, 0);
    if (w->placed > 0) r.para.pendingMarker.reset();
    std::vector<atom> atoms;
    for (auto i = static_cast<std::size_t>(w->placed); i < lines.size() && !w->full; ++i) {
        // Drawing may reorder a line's atoms (right to left): it gets a copy.
        atoms = lines[i].atoms;
        breaker.endLine(filledLine{atoms, lines[i].width, lines[i].height, lines[i].hang},
                        lines[i].last);
    }
    return true;
}

}  // namespace tessaro::render
