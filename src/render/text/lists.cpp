#include "render/text/lists.h"

#include <algorithm>

#include <optional>
#include <span>
#include <utility>

#include "platform/base/limits.h"
#include "platform/base/strings.h"
#include "platform/base/utf8.h"
#include "render/field_state.h"
#include "render/text/fonts.h"
#include "render/text/number_format.h"
#include "render/text/tabs.h"

namespace tessaro::render {
namespace {

struct bulletShape {
    char32_t code;  // the font's byte
    char32_t shape;
};

// Bullets of the symbol fonts, by the byte that selects them, drawn as the nearest shapes
// that every text font carries.
constexpr bulletShape kSymbolBullets[] = {{0xB7, U'•'}};
constexpr bulletShape kWingdingsBullets[] = {
    {0x6C, U'●'}, {0x6E, U'■'}, {0x6F, U'□'}, {0x71, U'□'}, {0x75, U'♦'},
    {0x76, U'♦'}, {0xA7, U'▪'}, {0xA8, U'□'}, {0xD8, U'►'}, {0xFC, U'√'},
};

std::optional<char32_t> shapeOf(std::span<const bulletShape> table, char32_t code) {
    for (const auto& b : table) {
        if (b.code == code) return b.shape;
    }
    return std::nullopt;
}

// A bullet text with the symbol-font characters it holds replaced by Unicode shapes. Symbol
// and Wingdings bullets are written either as their byte in that font or as the private-use
// code U+F000 + byte; either way no text font draws them. Other private-use characters
// become "•".
std::string bulletText(std::string_view text, std::string_view font) {
    const bool symbol = font.starts_with("Symbol");
    const bool wingdings = font.starts_with("Wingdings");
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto [c, len] = text::decodeUtf8At(text, i);
        const bool privateUse = c >= 0xE000 && c <= 0xF8FF;
        std::optional<char32_t> shape;
        if ((c >= 0xF000 && c <= 0xF0FF) || ((symbol || wingdings) && c < 0x100)) {
            const char32_t code = c & 0xFF;
            if (!wingdings) shape = shapeOf(kSymbolBullets, code);
            if (!shape && !symbol) shape = shapeOf(kWingdingsBullets, code);
        }
        if (!shape && privateUse) shape = U'•';
        if (shape) {
            text::appendUtf8(out, *shape);
        } else {
            out.append(text.substr(i, len));
        }
        i += len;
    }
    return out;
}

}  // namespace

std::string formatLevelTextAt(const std::map<int, model::NumLevel>& levels,
                              const std::map<int, std::int64_t>& counters, int level,
                              const model::NumLevel& def, bool* cut) {
    const auto within = [cut](std::string label) {
        if (label.size() <= limits::kMaxNumberLabelBytes) return label;
        if (cut != nullptr) *cut = true;
        return std::string(text::utf8Prefix(label, limits::kMaxNumberLabelBytes));
    };
    if (def.Format == "bullet" || def.Format.empty()) {
        if (def.Text.empty()) return "•";
        return within(def.Text);
    }
    // An empty text is written for levels that show no number; without a format there is no
    // number to show either.
    if (def.Format == "none" && def.Text.empty()) return {};
    const std::string_view pattern = def.Text.empty() ? std::string_view("%1.") : def.Text;
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (out.size() > limits::kMaxNumberLabelBytes) break;
        const char c = pattern[i];
        if (c != '%' || i + 1 >= pattern.size() || pattern[i + 1] < '1' || pattern[i + 1] > '9') {
            out += c;
            continue;
        }
        const int placeholder = pattern[++i] - '1';  // the level it names, 0-based
        if (def.HideParent && placeholder < level) continue;
        const auto count = counters.find(placeholder);
        std::string_view format = "decimal";
        if (!def.IsLgl) {
            const auto named = levels.find(placeholder);
            format = named != levels.end() && !named->second.Format.empty() ? named->second.Format
                                                                            : def.Format;
        }
        out += formatNumber(count == counters.end() ? 0 : count->second, format);
    }
    return within(std::move(out));
}

listMarker resolveListMarker(renderer& r, int numID, int level) {
    const auto& numbering = r.doc.Numbering;
    const auto absID = numbering.NumToAbs.find(numID);
    if (absID == numbering.NumToAbs.end()) return {};
    const auto abs = numbering.Abstract.find(absID->second);
    if (abs == numbering.Abstract.end()) return {};
    const auto& levels = abs->second.Levels;
    const auto found = levels.find(level);
    if (found == levels.end()) return {};

    const model::NumLevel* def = &found->second;
    int startOverride = 0;
    if (const auto inst = numbering.Overrides.find(numID); inst != numbering.Overrides.end()) {
        if (const auto ov = inst->second.find(level); ov != inst->second.end()) {
            if (ov->second.LvlReplace) def = &*ov->second.LvlReplace;
            startOverride = ov->second.StartOverride;
        }
    }

    auto& counters = r.numbering.counters[numID];
    if (const auto it = counters.find(level); it != counters.end()) {
        it->second = countUp(it->second);
    } else {
        counters[level] = startOverride > 0 ? startOverride : def->Start;
    }
    // Deeper levels restart after this item unless their own definition says otherwise.
    for (auto it = levels.upper_bound(level); it != levels.end(); ++it) {
        const int restart = it->second.LvlRestart;
        if (restart < 0 || (restart > 0 && restart == level + 1)) counters.erase(it->first);
    }

    listMarker m;
    m.leftGiven = def->LeftGiven || def->LeftTwips != 0;
    m.hangingGiven = def->HangingGiven || def->HangingTwips / 20.0 >= 2;
    m.leftIndent = m.leftGiven ? def->LeftTwips / 20.0 : 36;
    m.hanging = m.hangingGiven ? def->HangingTwips / 20.0 : 18;
    if (def->LegacyIndent > 0) {
        m.leftIndent = m.hanging = def->LegacyIndent / 20.0;
        m.leftGiven = m.hangingGiven = true;
    }
    m.jc = def->MarkerJc;
    m.props = def->MarkerProps;

    if (def->PicBulletID > 0) {
        if (const auto rel = numbering.PicBullets.find(def->PicBulletID);
            rel != numbering.PicBullets.end()) {
            if (const auto pic = r.doc.Images.find(rel->second);
                pic != r.doc.Images.end() && pic->second) {
                m.image = pic->second;
                return m;
            }
        }
    }

    bool cut = false;
    m.text = formatLevelTextAt(levels, counters, level, *def, &cut);
    if (cut) {
        r.clamped("list label longer than " + std::to_string(limits::kMaxNumberLabelBytes) +
                  " bytes cut to that length");
    }
    if (def->Format == "bullet") {
        m.fontFamily = def->MarkerFontFamily;
        m.text = bulletText(m.text, m.fontFamily);
    }
    m.suff = def->Suff;
    if (def->Suff == model::ListSuffix::Nothing) {
        // No marker column: the text follows the marker.
        m.hanging = 0;
        m.hangingGiven = true;
        if (def->LeftTwips == 0) m.leftIndent = 0;
    }
    return m;
}

double markerLeft(const pendingMarker& pm, double width) {
    // The offset from the column's start side: right-aligned and centred markers stay within
    // their column when they fit it.
    double offset = 0;
    if (!pm.image && pm.colWidth > 0 && pm.jc == model::Alignment::Right) {
        offset = pm.colWidth - width;
    } else if (!pm.image && pm.jc == model::Alignment::Center) {
        offset = (pm.colWidth - width) * 0.5;
    }
    offset = std::max(offset, 0.0);
    return pm.rtl ? pm.x + pm.colWidth - width - offset : pm.x + offset;
}

double markerOverlap(renderer& r, const pendingMarker& pm, model::ListSuffix suff,
                     double textStart) {
    double width = r.opts.DefaultFontSize;  // a picture bullet is drawn that wide
    double gap = 0;
    if (!pm.image) {
        if (pm.text.empty()) return 0;
        if (!pm.fontFamily.empty() && r.res.fonts.has(pm.fontFamily)) {
            applyFontFamily(r, pm.fontFamily, pm.props);
        } else {
            applyRunFont(r, pm.props);
        }
        width = r.pdf.textWidth(pm.text);
        if (suff != model::ListSuffix::Nothing) gap = r.pdf.textWidth(" ");
    }
    constexpr double kTouching = 0.01;  // a marker ending at the text start does not overlap it
    const double left = markerLeft(pm, width);
    if (pm.rtl) return left < textStart - kTouching ? textStart - left + gap : 0;
    const double end = left + width;
    if (!(end > textStart + kTouching)) return 0;
    // A marker without a column of its own is followed by its tab as text is: the text goes
    // on at the next tab stop past it (offsets from r.page.marL, where the line starts).
    if (suff == model::ListSuffix::Tab && !(pm.colWidth > 0)) {
        if (const tabStopHit hit = nextTabAfterWithAlign(r, end - r.page.marL, pm.props);
            hit.found)
            return r.page.marL + hit.position - textStart;
    }
    return end + gap - textStart;
}

}  // namespace tessaro::render
