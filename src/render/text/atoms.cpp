// Runs to atoms: fields and revisions resolved, text cut into words and spaces per font key and
// measured, pictures processed and sized, shapes, equations, breaks, bookmarks, note
// references, ruby and two-lines-in-one groups. Measuring the same paragraph twice gives the
// same atoms; only the note queue and the processed-picture cache live on in the renderer.
#include "render/text/atoms.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "platform/base/error.h"
#include "platform/base/utf8.h"
#include "platform/image/image.h"
#include "platform/unicode/case_mapping.h"
#include "render/layout.h"
#include "render/font_choice.h"
#include "render/picture_store.h"
#include "render/text/bidi.h"
#include "render/text/called_above.h"
#include "render/text/fonts.h"
#include "render/text/revisions.h"

namespace tessaro::render {

namespace {

// Applies a font key, ignoring a key the writer refuses: the text is then measured in the
// writer's current font.
void tryApply(renderer& r, const std::string& key, const model::RunProps& props) {
    try {
        applyFontFamily(r, key, props);
    } catch (const Error&) {
        // Loses nothing: only a measure.
    }
}

bool footnotesAtEnd(const model::Document& doc) {
    return std::any_of(doc.Sections.begin(), doc.Sections.end(), [](const model::Section& s) {
        return s.FootnotePr && (s.FootnotePr->Pos == model::NotePos::DocEnd ||
                                s.FootnotePr->Pos == model::NotePos::SectEnd);
    });
}

// The processed-picture key: unique for each combination of crops and effects, so two runs
// of one picture processed differently never share pixels, and ending in ":crop" so the line
// drawer looks it up in the processed-picture cache.
std::string processedKey(const model::Run& run) {
    std::string key =
        fmt::format("{}#{},{},{},{}", run.extra().ImageID, run.extra().CropTopPct,
                    run.extra().CropBottomPct, run.extra().CropLeftPct, run.extra().CropRightPct);
    for (const auto& e : run.extra().ImageEffects) {
        key += fmt::format("|{},{},{},{},{},{},{},{},{},{},{}", e.Kind, e.Amount, e.Bright,
                           e.Contrast, e.Threshold, e.FgHex, e.BgHex, e.BlurRadiusPx, e.HueDeg,
                           e.Saturation, e.Lum);
    }
    return key + ":crop";
}

// An ASCII character that is part of a word (not a space, tab or line break). Such characters
// are never East Asian, symbol, private-use or right-to-left. A table: it is asked for every
// character of every run.
constexpr auto kPlainAscii = [] {
    std::array<bool, 256> t{};
    for (int b = 0; b < 0x80; ++b) t[b] = b != ' ' && b != '\t' && b != '\n';
    return t;
}();

bool isPlainAscii(char c) { return kPlainAscii[static_cast<unsigned char>(c)]; }

// The link and anchor fields of a picture or shape run.
void copyLinkAndAnchor(atomExtra& e, const model::Run& run) {
    e.linkRID = run.extra().LinkURL;
    e.linkAnchor = run.extra().LinkAnchor;
    e.anchored = run.extra().ImageAnchored;
    e.anchorAlignH = run.extra().AnchorAlignH;
    e.anchorAlignV = run.extra().AnchorAlignV;
    e.anchorRelFromH = run.extra().AnchorRelFromH;
    e.anchorRelFromV = run.extra().AnchorRelFromV;
    e.anchorWrap = run.extra().AnchorWrap;
    e.anchorWrapText = run.extra().AnchorWrapText;
    e.anchorOffsetXPt = run.extra().AnchorOffsetXPt;
    e.anchorOffsetYPt = run.extra().AnchorOffsetYPt;
    e.anchorWrapPolygon = run.extra().AnchorWrapPolygon;
    e.anchorSimplePosUsed = run.extra().AnchorSimplePosUsed;
    e.anchorSimplePosXPt = run.extra().AnchorSimplePosXPt;
    e.anchorSimplePosYPt = run.extra().AnchorSimplePosYPt;
}

// The record every word of a text run shares: its link and ruby text; null when it has none.
std::shared_ptr<const atomExtra> wordExtra(const model::Run& run) {
    const bool ruby = run.extra().Ruby && !run.extra().Ruby->Text.empty();
    if (run.extra().LinkURL.empty() && run.extra().LinkAnchor.empty() && !ruby) return nullptr;
    auto e = std::make_shared<atomExtra>();
    e->linkRID = run.extra().LinkURL;
    e->linkAnchor = run.extra().LinkAnchor;
    if (ruby) e->ruby = run.extra().Ruby->Text;
    return e;
}

// The record every tab of a text run shares: its positional tab; null when it has none.
std::shared_ptr<const atomExtra> tabExtra(const model::Run& run) {
    if (!run.extra().Ptab) return nullptr;
    auto e = std::make_shared<atomExtra>();
    e->ptab = run.extra().Ptab;
    return e;
}

// A box wider than the text column, scaled down to its width with its proportions kept.
void fitToContentWidth(const renderer& r, double& w, double& h) {
    if (w > r.page.contentW && r.page.contentW > 0) {
        h *= r.page.contentW / w;
        w = r.page.contentW;
    }
}

// The one copy of a run's properties the builder adjusts and its atoms share: a complex-script
// run, or a run of a right-to-left paragraph that is not Latin writing alone, takes its
// complex-script bold, italic and size. Latin words in a right-to-left paragraph keep their
// own size, as they do in a left-to-right one.
std::shared_ptr<model::RunProps> scriptAdjusted(const model::RunProps& runProps,
                                                std::string_view runText, bool paragraphRTL) {
    auto adjusted = std::make_shared<model::RunProps>(runProps);
    model::RunProps& props = *adjusted;
    if (props.CS || (paragraphRTL && writingOf(runText) != writingDirection::Latin)) {
        if (props.BCs) props.Bold = true;
        if (props.ICs) props.Italic = true;
        if (props.SzCs > 0) props.FontSize = props.SzCs;
    }
    return adjusted;
}

// The text a run shows. A note reference shows its label instead of its own text, unless its
// text is the author's custom mark. Endnotes are listed at the end of their section or of the
// document, never at a page bottom.
std::string_view shownText(const renderer& r, const model::Run& run) {
    std::string_view runText = run.Text;
    if (!run.extra().FootnoteID.empty() && !r.notes.drawingFootnotes) {
        const bool custom = !run.extra().CustomRefMark.empty();
        const auto& labels = run.extra().IsEndnote ? r.notes.endnoteLabels : r.notes.footnoteLabels;
        const auto it = labels.find(run.extra().FootnoteID);
        if (!custom && it != labels.end() && !it->second.empty()) runText = it->second;
    }
    return runText;
}

// A picture cropped and with its effects applied, under `key` (which names the processing)
// in the processed-picture cache; the picture itself when it has neither. Sets `key` to the
// name the line drawer finds the picture by.
PicturePtr processedPicture(renderer& r, const model::Run& run, PicturePtr pic, std::string& key) {
    key = run.extra().ImageID;
    const bool crop = run.extra().CropTopPct > 0 || run.extra().CropBottomPct > 0 ||
                      run.extra().CropLeftPct > 0 || run.extra().CropRightPct > 0;
    if (!crop && run.extra().ImageEffects.empty()) return pic;
    key = processedKey(run);
    // The key names the whole processing, so an entry made earlier in the pass holds
    // the same pixels; reusing it also lets the writer embed the picture once.
    auto& cached = r.res.croppedCache[key];
    if (!cached && run.extra().ImageEffects.empty() && pic->Jpeg) {
        // A crop alone of JPEG data needs no pixels: the writer places and clips the
        // picture, whose data is embedded as it is. (Other pictures are decoded anyway,
        // and their cut pixels are left out of the file.)
        cached = cropView(pic, run.extra().CropTopPct, run.extra().CropBottomPct,
                          run.extra().CropLeftPct, run.extra().CropRightPct);
    } else if (!cached) {
        // Made from the decoded pixels, against the conversion's pixel budget; a
        // picture whose pixels cannot be had stays as it is, and drawing shows its
        // placeholder.
        std::string why;
        PicturePtr processed = pic;
        if (const PicturePtr pixels = r.res.pictures->pixels(pic, why)) {
            processed = r.res.pictures->derived(
                pixels, key, pixels->Width, pixels->Height,
                [&] {
                    PicturePtr made = pixels;
                    if (crop) {
                        made = cropImage(made, run.extra().CropTopPct, run.extra().CropBottomPct,
                                         run.extra().CropLeftPct, run.extra().CropRightPct);
                    }
                    if (!run.extra().ImageEffects.empty())
                        made = applyImageEffects(made, run.extra().ImageEffects);
                    return made;
                },
                why);
        }
        cached = processed ? processed : pic;
    }
    return cached;
}

// The size a picture is drawn at: its percentage sizes, else its extent (no wider than the
// column), else its own size at 96 pixels per inch.
SizePt pictureSize(renderer& r, const model::Run& run, const image::Picture& pic) {
    const double pw =
        resolvePctSize(r, run.extra().ImagePctWidth, run.extra().ImagePctRelFromH, true);
    const double ph =
        resolvePctSize(r, run.extra().ImagePctHeight, run.extra().ImagePctRelFromV, false);
    double w = 0, h = 0;
    if (pw > 0 && ph > 0) {
        w = pw;
        h = ph;
    } else if (pw > 0) {
        const SizePt fit = fitImage(r, pic);
        w = pw;
        h = fit.w != 0 ? fit.h * pw / fit.w : pw;
    } else if (ph > 0) {
        const SizePt fit = fitImage(r, pic);
        h = ph;
        w = fit.h != 0 ? fit.w * ph / fit.h : ph;
    } else if (run.extra().ImageWidthPt > 0 && run.extra().ImageHeightPt > 0) {
        w = run.extra().ImageWidthPt;
        h = run.extra().ImageHeightPt;
        fitToContentWidth(r, w, h);
    } else {
        return fitImage(r, pic);
    }
    return {w, h};
}

// True for a character after which a line may break although no space follows: the hyphens
// and dashes, and the zero width space.
bool breaksAfter(char32_t c) {
    return c == U'-' || c == 0x2010 || c == 0x2013 || c == 0x2014 || c == 0x200B;
}

// East Asian, symbol and private-use characters are words of their own, with a break
// opportunity on either side (the kinsoku rules of line breaking decide the rest).
bool standsAlone(char32_t c) { return isCJK(c) || isSymbolGlyph(c) || isPrivateUse(c); }

// The last character of non-empty text.
char32_t lastChar(std::string_view text) {
    std::size_t i = text.size() - 1;
    // Back over at most three continuation bytes to the start of the last sequence.
    while (i > 0 && text.size() - i < 4 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
        --i;
    return text::decodeUtf8At(text, i).first;
}

// Whether two word atoms that meet with no space between them are pieces of one word, which
// no line may break: they are unless a soft hyphen stands between them, the first ends with a
// hyphen or dash, or either side is a character that stands alone.
bool onePiece(const atom& before, const atom& after) {
    if (before.kind != atomWord || after.kind != atomWord || before.text.empty() ||
        after.text.empty()) {
        return false;
    }
    const auto& soft = before.extra().softHyphens;
    if (!soft.empty() && soft.back() == before.text.size()) return false;
    const char32_t last = lastChar(before.text);
    const char32_t first = text::decodeUtf8At(after.text, 0).first;
    return !breaksAfter(last) && !standsAlone(last) && !standsAlone(first);
}

// Joins the first atom of a run's text, `first`, to the word before it when the two are
// pieces of one word; the bookmarks and page marks between them, which draw nothing, join too.
// Within a run words meet only at characters that stand alone, so a run's start is the one
// place where pieces of a word meet.
void joinToWordBefore(std::vector<atom>& atoms, std::size_t first) {
    if (first == 0 || first >= atoms.size()) return;
    std::size_t before = first - 1;
    while (before > 0 &&
           (atoms[before].kind == atomBookmark || atoms[before].kind == atomPageMark)) {
        --before;
    }
    if (!onePiece(atoms[before], atoms[first])) return;
    for (std::size_t k = before; k < first; ++k) atoms[k].joinsNext = true;
}

class AtomBuilder {
public:
    AtomBuilder(renderer& r, std::vector<atom>& out) : r_(r), out_(out) {}

    void run(const model::Run& run);

private:
    void twoLines(const model::Run& run, const model::RunProps& props);
    bool pageMark(const model::Run& run);
    void vmlShape(const model::Run& run);
    bool equation(const model::Run& run, const model::RunProps& props);
    void picture(const model::Run& run);
    bool metafilePicture(const model::Run& run);
    void missingPicture(const model::Run& run);
    void text(const model::Run& run, std::string_view runText, const model::RunProps& props);
    void spaceOrTab(char32_t c, const std::string& runKey, const model::RunProps& props,
                    const std::shared_ptr<const atomExtra>& tabs);
    void ownFontCharacter(char32_t c, std::string_view piece, const model::RunProps& props);
    void fitToWidth(std::size_t first, double fitWidth);
    void flushWord(const model::RunProps& props);
    void endWordAtBreak(const model::RunProps& props);
    void softHyphen();
    // Inline for the common case, the key already applied: it is asked for every word and space.
    void apply(const std::string& key, const model::RunProps& props) {
        if (key != applied_) applyNew(key, props);
    }
    void applyNew(const std::string& key, const model::RunProps& props);
    // Appends a picture, shape, equation or two-lines atom of the run being built.
    void pushBox(atomKind kind, double width, double height, std::shared_ptr<atomExtra> extra);

    renderer& r_;
    std::vector<atom>& out_;
    std::string word_;
    std::string wordKey_;
    bool wordRTL_ = false;
    std::vector<std::size_t> wordSoftHyphens_;  // byte offsets in word_
    std::string applied_;  // key applied last within the current run
    double spaceWidth_ = -1;  // width of " " in the applied font; negative until measured
    PropsRef props_;       // the current run's adjusted properties, shared by its atoms
    std::shared_ptr<const atomExtra> wordExtra_;  // the current text run's word record
};

void AtomBuilder::applyNew(const std::string& key, const model::RunProps& props) {
    tryApply(r_, key, props);
    applied_ = key;
    spaceWidth_ = -1;
}

void AtomBuilder::pushBox(atomKind kind, double width, double height,
                          std::shared_ptr<atomExtra> extra) {
    atom a;
    a.kind = kind;
    a.width = width;
    a.height = height;
    a.props = props_;
    a.extraRef = std::move(extra);
    out_.push_back(std::move(a));
}

// A field mark or the end of a bookmark: a mark for the page records, nothing drawn.
bool AtomBuilder::pageMark(const model::Run& run) {
    // After field flattening only an XE or TA field's mark carries an instruction (fields.h).
    if (!run.extra().InstrText.empty()) {
        atom a;
        a.kind = atomPageMark;
        a.text = run.extra().InstrText;
        out_.push_back(std::move(a));
        return true;
    }
    if (!run.extra().BookmarkEnd.empty()) {
        atom a;
        a.kind = atomPageMark;
        a.text = bookmarkEndMark(run.extra().BookmarkEnd);
        out_.push_back(std::move(a));
        return true;
    }
    return false;
}

void AtomBuilder::vmlShape(const model::Run& run) {
    double w = run.extra().VMLShape->WidthPt > 0 ? run.extra().VMLShape->WidthPt : 48;
    double h = run.extra().VMLShape->HeightPt > 0 ? run.extra().VMLShape->HeightPt : 24;
    fitToContentWidth(r_, w, h);
    h = autoFitHeight(r_, *run.extra().VMLShape, w, h);
    auto e = std::make_shared<atomExtra>();
    e->shape = run.extra().VMLShape;
    copyLinkAndAnchor(*e, run);
    pushBox(atomShape, w, h, std::move(e));
}

// An equation box; false when the equation has no width (its text, if any, is then laid out
// as plain text).
bool AtomBuilder::equation(const model::Run& run, const model::RunProps& props) {
    const double size = props.FontSize != 0 ? props.FontSize : r_.opts.DefaultFontSize;
    apply(std::string(), props);
    mathBox box = buildMathBox(r_, run.extra().Math.get(), size);
    if (box.w <= 0) return false;
    const double w = box.w, h = box.ascent + box.descent;
    auto e = std::make_shared<atomExtra>();
    e->math = std::move(box);
    pushBox(atomMath, w, h, std::move(e));
    return true;
}

void AtomBuilder::run(const model::Run& run) {
    applied_.clear();
    spaceWidth_ = -1;
    if (pageMark(run)) return;
    if (run.Props.Vanish) return;
    props_ = scriptAdjusted(run.Props, run.Text, r_.para.paragraphRTL);
    const model::RunProps& props = *props_;
    if (const auto& ea = props.rare().EALayout; ea && ea->Combine && !run.Text.empty()) {
        twoLines(run, props);
        return;
    }
    const std::string_view runText = shownText(r_, run);
    if (!run.extra().Bookmark.empty()) {
        atom a;
        a.kind = atomBookmark;
        a.text = run.extra().Bookmark;
        out_.push_back(std::move(a));
        return;
    }
    if (run.extra().VMLShape) {
        vmlShape(run);
        return;
    }
    if (!run.extra().ImageID.empty()) {
        picture(run);
        return;
    }
    if (run.IsBreak) {
        atom a;
        a.kind = runText == "\f" ? atomPageBreak : atomLineBreak;
        a.props = props_;
        out_.push_back(std::move(a));
        return;
    }
    if (run.extra().Math && equation(run, props)) return;
    if (!runText.empty()) text(run, runText, props);
}

void AtomBuilder::twoLines(const model::Run& run, const model::RunProps& props) {
    const std::string& kind = props.rare().EALayout->CombineBrackets;
    auto e = std::make_shared<atomExtra>();
    if (kind == "angle") {
        e->eaOpenBracket = "\u3008";
        e->eaCloseBracket = "\u3009";
    } else if (kind == "curly") {
        e->eaOpenBracket = "{";
        e->eaCloseBracket = "}";
    } else if (kind == "round") {
        e->eaOpenBracket = "(";
        e->eaCloseBracket = ")";
    } else if (kind == "square") {
        e->eaOpenBracket = "[";
        e->eaCloseBracket = "]";
    }
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < run.Text.size();) {
        starts.push_back(i);
        i += text::decodeUtf8At(run.Text, i).second;
    }
    const std::size_t topCount = (starts.size() + 1) / 2;
    const std::size_t cut = topCount < starts.size() ? starts[topCount] : run.Text.size();
    e->eaTopText = run.Text.substr(0, cut);
    e->eaBottomText = run.Text.substr(cut);
    apply(std::string(), props);
    const double wt = r_.pdf.textWidth(e->eaTopText);
    const double wb = r_.pdf.textWidth(e->eaBottomText);
    const double w = r_.pdf.textWidth(e->eaOpenBracket) + r_.pdf.textWidth(e->eaCloseBracket) +
                     0.5 * std::max(wt, wb) + 1;
    pushBox(atomTwoLines, w, 1.2 * r_.opts.DefaultFontSize, std::move(e));
}

void AtomBuilder::picture(const model::Run& run) {
    const auto found = r_.doc.Images.find(run.extra().ImageID);
    if (found != r_.doc.Images.end() && found->second) {
        std::string key;
        const PicturePtr pic = processedPicture(r_, run, found->second, key);
        const SizePt size = pictureSize(r_, run, *pic);
        auto e = std::make_shared<atomExtra>();
        e->imageID = std::move(key);
        copyLinkAndAnchor(*e, run);
        e->imageRotationDeg = run.extra().ImageRotationDeg;
        e->imageFlipH = run.extra().ImageFlipH;
        e->imageFlipV = run.extra().ImageFlipV;
        pushBox(atomImage, size.w, size.h, std::move(e));
        return;
    }
    if (metafilePicture(run)) return;
    missingPicture(run);
}

// A metafile picture, read into a shape group; false when the run's picture is not one.
bool AtomBuilder::metafilePicture(const model::Run& run) {
    const auto emf = r_.doc.EMFShapes.find(run.extra().ImageID);
    if (emf == r_.doc.EMFShapes.end() || !emf->second) return false;
    // The drawer takes the top-level box from the atom, so the group (often thousands of
    // records) is shared rather than copied to carry the run's size.
    const double w = run.extra().ImageWidthPt > 0 ? run.extra().ImageWidthPt : emf->second->WidthPt;
    const double h =
        run.extra().ImageHeightPt > 0 ? run.extra().ImageHeightPt : emf->second->HeightPt;
    auto e = std::make_shared<atomExtra>();
    e->shape = emf->second;
    copyLinkAndAnchor(*e, run);
    pushBox(atomShape, w, h, std::move(e));
    return true;
}

// A picture that cannot be shown: a labelled frame of its size, else its alternative text (or
// the name of its format), else nothing.
void AtomBuilder::missingPicture(const model::Run& run) {
    const auto unsupported = r_.doc.UnsupportedMedia.find(run.extra().ImageID);
    const std::string name =
        unsupported != r_.doc.UnsupportedMedia.end() && !unsupported->second.empty()
            ? unsupported->second
            : "image";
    if (run.extra().ImageWidthPt > 0 && run.extra().ImageHeightPt > 0) {
        double w = run.extra().ImageWidthPt, h = run.extra().ImageHeightPt;
        fitToContentWidth(r_, w, h);
        auto shape = std::make_shared<model::VMLShape>();
        shape->Kind = "rect";
        shape->WidthPt = w;
        shape->HeightPt = h;
        shape->StrokeColor = "888888";
        shape->StrokeWeightPt = 0.5;
        shape->TextBox = "[" + name + "]";
        auto e = std::make_shared<atomExtra>();
        e->shape = std::move(shape);
        pushBox(atomShape, w, h, std::move(e));
        return;
    }
    std::string placeholder;
    if (!run.extra().AltText.empty()) {
        placeholder = "[" + run.extra().AltText + "]";
    } else if (unsupported != r_.doc.UnsupportedMedia.end()) {
        placeholder = "[" + name + " image]";
    } else {
        return;
    }
    // The copy has no picture, so this goes one level deep.
    model::Run copy = run;
    copy.Text = std::move(placeholder);
    copy.editExtra().ImageID.clear();
    copy.editExtra().AltText.clear();
    auto more = runsToAtoms(r_, std::vector<model::Run>{std::move(copy)});
    std::move(more.begin(), more.end(), std::back_inserter(out_));
}

// A copy of `base` (or a fresh record) with the soft hyphens `points`.
std::shared_ptr<const atomExtra> withSoftHyphens(const std::shared_ptr<const atomExtra>& base,
                                                 std::vector<std::size_t> points) {
    auto e = base ? std::make_shared<atomExtra>(*base) : std::make_shared<atomExtra>();
    e->softHyphens = std::move(points);
    return e;
}

void AtomBuilder::flushWord(const model::RunProps& props) {
    if (word_.empty()) return;
    apply(wordKey_, props);
    const bool reordered = r_.para.paragraphRTL || wordRTL_;
    if (reordered) word_ = displayWord(word_, r_.para.paragraphRTL);
    // Measured as drawn: the character spacing follows every character.
    const double width = r_.pdf.textAdvance(word_);
    // Built in place: words are most of the atoms.
    atom& a = out_.emplace_back(atomWord, props_);
    a.width = width;
    a.text = std::move(word_);
    a.fontFamily = std::move(wordKey_);  // set again for the next word
    a.extraRef = wordExtra_;
    // A reordered word no longer has its characters where its soft hyphens stood.
    if (!wordSoftHyphens_.empty() && !reordered) {
        a.extraRef = withSoftHyphens(wordExtra_, std::move(wordSoftHyphens_));
    }
    word_.clear();
    wordKey_.clear();
    wordRTL_ = false;
    wordSoftHyphens_.clear();
}

// Ends the word at a space, tab or line break, where the line may break anyway: a soft hyphen
// right before it offers nothing more.
void AtomBuilder::endWordAtBreak(const model::RunProps& props) {
    while (!wordSoftHyphens_.empty() && wordSoftHyphens_.back() == word_.size()) {
        wordSoftHyphens_.pop_back();
    }
    flushWord(props);
}

// A soft hyphen (U+00AD) is not drawn: it marks where the word may break with a hyphen. At the
// start of a word it marks the end of the word just before, when one ends right there.
void AtomBuilder::softHyphen() {
    if (!word_.empty()) {
        wordSoftHyphens_.push_back(word_.size());
        return;
    }
    if (out_.empty() || out_.back().kind != atomWord || r_.para.paragraphRTL) return;
    atom& before = out_.back();
    std::vector<std::size_t> points = before.extra().softHyphens;
    if (points.empty() || points.back() != before.text.size()) {
        points.push_back(before.text.size());
        before.extraRef = withSoftHyphens(before.extraRef, std::move(points));
    }
}

void AtomBuilder::text(const model::Run& run, std::string_view runText,
                       const model::RunProps& props) {
    const std::size_t first = out_.size();
    const std::string caps =
        props.Caps || props.SmallCaps ? unicode::toUpper(runText) : std::string();
    const std::string_view text = props.Caps || props.SmallCaps ? caps : runText;
    wordExtra_ = wordExtra(run);
    const std::shared_ptr<const atomExtra> tabs = tabExtra(run);
    // Every ordinary character takes the run's own key; only East Asian, symbol and
    // private-use characters need the per-character choice.
    const std::string runKey = selectFont(r_, props);
    word_.clear();
    wordKey_.clear();
    wordRTL_ = false;
    wordSoftHyphens_.clear();

    for (std::size_t i = 0; i < text.size();) {
        if (isPlainAscii(text[i])) {
            // A stretch of plain ASCII joins the current word at once: no such character
            // needs its own font or a right-to-left pass.
            std::size_t end = i + 1;
            while (end < text.size() && isPlainAscii(text[end])) ++end;
            if (!word_.empty() && wordKey_ != runKey) flushWord(props);
            if (word_.empty()) wordKey_ = runKey;
            word_.append(text.substr(i, end - i));
            i = end;
            continue;
        }
        const auto [c, len] = text::decodeUtf8At(text, i);
        const std::string_view piece = text.substr(i, len);
        i += len;
        if (c == U'\u00AD') {
            softHyphen();
        } else if (c == U'\n') {
            endWordAtBreak(props);
            atom a;
            a.kind = atomLineBreak;
            a.props = props_;
            out_.push_back(std::move(a));
        } else if (c == U'\t' || c == U' ') {
            spaceOrTab(c, runKey, props, tabs);
        } else if (isCJK(c) || isSymbolGlyph(c) || isPrivateUse(c)) {
            ownFontCharacter(c, piece, props);
        } else {
            if (!word_.empty() && wordKey_ != runKey) flushWord(props);
            if (word_.empty()) wordKey_ = runKey;
            word_.append(piece);
            if (isRTL(c)) wordRTL_ = true;
        }
    }
    flushWord(props);
    wordExtra_.reset();

    if (const double fitWidth = props.rare().FitTextWidthPt; fitWidth > 0)
        fitToWidth(first, fitWidth);
    joinToWordBefore(out_, first);
}

// A space or a tab: the end of the word before it, measured in the run's font.
void AtomBuilder::spaceOrTab(char32_t c, const std::string& runKey, const model::RunProps& props,
                             const std::shared_ptr<const atomExtra>& tabs) {
    endWordAtBreak(props);
    apply(runKey, props);
    // Only apply() changes the writer's font while a run is built, so one
    // measurement serves every space and tab until the next key is applied.
    if (spaceWidth_ < 0) spaceWidth_ = r_.pdf.textAdvance(" ");
    const double space = spaceWidth_;
    atom& a = out_.emplace_back(c == U'\t' ? atomTab : atomSpace, props_);
    a.fontFamily = runKey;
    if (c == U'\t') {
        a.width = 4 * space;  // the jump to the stop is made when the line is drawn
        a.extraRef = tabs;
    } else {
        a.text.push_back(' ');  // cheaper than assigning a literal
        a.width = space;
    }
}

// An East Asian, symbol or private-use character: a word of its own, in the font chosen for
// it (East Asian characters take the document grid's character spacing).
void AtomBuilder::ownFontCharacter(char32_t c, std::string_view piece,
                                   const model::RunProps& props) {
    flushWord(props);
    const std::string key = chooseFamily(r_, c, props);
    apply(key, props);
    atom a;
    a.kind = atomWord;
    a.text = std::string(piece);
    a.width = r_.pdf.textAdvance(piece);
    if (isCJK(c)) a.width += activeCharSpacePt(r_);
    a.props = props_;
    a.fontFamily = key;
    a.extraRef = wordExtra_;
    out_.push_back(std::move(a));
}

// Fitted text: the atoms from `first` on scaled together to `fitWidth`.
void AtomBuilder::fitToWidth(std::size_t first, double fitWidth) {
    double s = 0;
    for (std::size_t k = first; k < out_.size(); ++k) s += out_[k].width;
    if (s > 0) {
        const double f = fitWidth / s;
        if (f > 0 && f != 1) {
            for (std::size_t k = first; k < out_.size(); ++k) {
                out_[k].width *= f;
                out_[k].fitScale = f;
            }
        }
    }
}

}  // namespace

const PropsRef& noProps() {
    static const PropsRef none = std::make_shared<const model::RunProps>();
    return none;
}

const atomExtra& noExtra() {
    static const atomExtra none;
    return none;
}

std::vector<atom> runsToAtoms(renderer& r, const std::vector<model::Run>& runs) {
    std::vector<atom> out;
    if (runs.empty()) return out;
    // Runs without field characters or tracked changes come out of both steps unchanged, so
    // they are read where they are: a run carries its full formatting, and copying every run
    // of a paragraph (and the field record) would cost more than building its atoms.
    const bool asWritten = std::none_of(runs.begin(), runs.end(), [](const model::Run& run) {
        return run.FieldBegin || run.FieldSep || run.FieldEnd || !run.extra().InstrText.empty() ||
               run.extra().RevisionType != model::RevisionKind::None;
    });
    std::vector<model::Run> changed;
    if (!asWritten) changed = applyRevisionPolicy(r, flattenFields(runs, r.fields));
    const std::vector<model::Run>& prepared = asWritten ? runs : changed;
    // An atom is large, so regrowing the vector costs more than the text scan that bounds it:
    // each space, tab or line break ends a word and is an atom of its own.
    // The scan runs over every character of the paragraph, so it reads a table rather than
    // testing each character three times.
    static constexpr auto kEndsWord = [] {
        std::array<std::uint8_t, 256> t{};
        t[' '] = t['\t'] = t['\n'] = 2;
        return t;
    }();
    std::size_t bound = 0;
    for (const auto& run : prepared) {
        bound += 4;
        for (const char c : run.Text) bound += kEndsWord[static_cast<unsigned char>(c)];
    }
    out.reserve(bound);
    AtomBuilder builder(r, out);
    for (const auto& run : prepared) {
        const std::size_t first = out.size();
        builder.run(run);
        const std::string& note = run.extra().FootnoteID;
        if (note.empty() || run.extra().IsEndnote || r.notes.drawingFootnotes ||
            run.Props.Vanish || footnotesAtEnd(r.doc)) {
            continue;
        }
        const bool custom = !run.extra().CustomRefMark.empty();
        if (first == out.size()) {
            // A reference that shows nothing has no line to go with: its note waits for the
            // page bottom as it is.
            r.notes.pendingFootnotes.push_back({note, custom});
            continue;
        }
        atom& a = out[first];
        auto extra = a.extraRef ? std::make_shared<atomExtra>(*a.extraRef)
                                : std::make_shared<atomExtra>();
        extra->noteID = note;
        extra->noteCustomMark = custom;
        a.extraRef = std::move(extra);
    }
    return out;
}

std::string resolveURL(const renderer& r, const std::string& target) {
    if (target.empty()) return {};
    const auto it = r.doc.Hyperlink.find(target);
    if (it != r.doc.Hyperlink.end()) return it->second;
    for (std::string_view scheme : {"http://", "https://", "mailto:", "ftp://"}) {
        if (target.starts_with(scheme)) return target;
    }
    return {};
}

}  // namespace tessaro::render
