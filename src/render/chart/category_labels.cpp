// Category axis labels (see the header).
#include "render/chart/category_labels.h"

#include <algorithm>
#include <cmath>

#include "platform/base/utf8.h"
#include "render/chart/chart_text.h"
#include "render/scope_guard.h"

namespace tessaro::render {

namespace {

constexpr double kTurn = 0.70710678118654752;  // the sine and cosine of 45 degrees
constexpr double kDrop = 2;                    // labels hang this far below the axis
constexpr std::size_t kMostLines = 3;          // a label wraps to at most this many lines
constexpr std::string_view kEllipsis = "\u2026";

double lineHeight(double size) { return 1.15 * size; }

// The least room between two labels side by side.
double gapOf(double size) { return 0.4 * size; }

// `text` broken at its spaces into lines no wider than `limit` (in the current font), the
// words of a line joined by single spaces; nothing when one word alone is wider or the text
// needs more than kMostLines lines.
std::vector<std::string> wrapAtSpaces(renderer& r, std::string_view text, double limit) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find(' ', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(pos, end - pos);
        pos = end + 1;
        if (word.empty()) continue;
        if (!(r.pdf.textWidth(word) <= limit)) return {};
        std::string wider = line.empty() ? std::string(word) : line + " " + std::string(word);
        if (line.empty() || r.pdf.textWidth(wider) <= limit) {
            line = std::move(wider);
            continue;
        }
        lines.push_back(std::move(line));
        if (lines.size() == kMostLines) return {};
        line = std::string(word);
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

// The longest head of `text` that, followed by "…", is no wider than `limit`; empty when not
// even "…" fits. Found by halving over the character boundaries.
std::string cutToWidth(renderer& r, std::string_view text, double limit) {
    std::vector<std::size_t> ends;
    for (std::size_t pos = 0; pos < text.size();) {
        pos += text::decodeUtf8At(text, pos).second;
        ends.push_back(pos);
    }
    const auto fits = [&](std::size_t chars) {
        const std::string head =
            std::string(text.substr(0, chars == 0 ? 0 : ends[chars - 1])) + std::string(kEllipsis);
        return r.pdf.textWidth(head) <= limit;
    };
    if (!fits(0)) return {};
    std::size_t lo = 0, hi = ends.size();  // fits(lo) holds; fits(hi) need not
    while (lo + 1 < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        (fits(mid) ? lo : hi) = mid;
    }
    return std::string(text.substr(0, lo == 0 ? 0 : ends[lo - 1])) + std::string(kEllipsis);
}

// True when every two neighbouring labels (the positions between them without a label) keep
// the gap between them on one line.
bool fitLevel(const std::vector<std::string_view>& texts, const std::vector<double>& widths,
              double pitch, double gap) {
    std::size_t previous = texts.size();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (texts[i].empty()) continue;
        if (previous < texts.size()) {
            const double room = static_cast<double>(i - previous) * pitch;
            if (!((widths[previous] + widths[i]) / 2 + gap <= room)) return false;
        }
        previous = i;
    }
    return true;
}

}  // namespace

double categoryLabels::reachLeft(std::size_t i) const {
    if (i >= lines.size() || lines[i].empty()) return 0;
    return how == style::turned ? (widths[i] + size / 2) * kTurn : widths[i] / 2;
}

double categoryLabels::reachRight(std::size_t i) const {
    if (i >= lines.size() || lines[i].empty()) return 0;
    return how == style::turned ? size / 2 * kTurn : widths[i] / 2;
}

categoryLabels setCategoryLabels(renderer& r, const std::vector<std::string_view>& texts,
                                 double pitch, double maxHeight) {
    categoryLabels out;
    out.size = 0.8 * chartFontSize(r);
    const std::size_t n = texts.size();
    out.lines.resize(n);
    out.widths.assign(n, 0);
    selectChartFont(r, out.size);
    std::vector<double> widths(n, 0);
    bool anySpace = false;
    for (std::size_t i = 0; i < n; ++i) {
        widths[i] = r.pdf.textWidth(texts[i]);
        anySpace = anySpace || texts[i].find(' ') != std::string_view::npos;
    }
    const double gap = gapOf(out.size);
    const double line = lineHeight(out.size);

    if (fitLevel(texts, widths, pitch, gap)) {
        for (std::size_t i = 0; i < n; ++i)
            if (!texts[i].empty()) out.lines[i] = {std::string(texts[i])};
        out.widths = widths;
        out.height = kDrop + line;
        return out;
    }

    if (anySpace) {
        std::vector<std::vector<std::string>> wrapped(n);
        bool fits = true;
        std::size_t most = 1;
        for (std::size_t i = 0; i < n && fits; ++i) {
            if (texts[i].empty()) continue;
            wrapped[i] = wrapAtSpaces(r, texts[i], pitch - gap);
            fits = !wrapped[i].empty();
            most = std::max(most, wrapped[i].size());
        }
        if (fits) {
            out.how = categoryLabels::style::wrapped;
            out.lines = std::move(wrapped);
            for (std::size_t i = 0; i < n; ++i)
                for (const std::string& l : out.lines[i])
                    out.widths[i] = std::max(out.widths[i], r.pdf.textWidth(l));
            out.height = kDrop + static_cast<double>(most) * line;
            return out;
        }
    }

    // Turned labels stand side by side pitch x sin 45 apart; every n-th keeps a line's height
    // between them.
    out.how = categoryLabels::style::turned;
    const double apart = pitch * kTurn;
    const double need = apart > 0 ? std::ceil(line / apart) : static_cast<double>(n);
    out.every = need < static_cast<double>(n) ? static_cast<std::size_t>(std::max(need, 1.0))
                                              : std::max<std::size_t>(n, 1);
    const double longest = (maxHeight - kDrop) / kTurn - out.size;
    double widest = 0;
    for (std::size_t i = 0; i < n; i += out.every) {
        if (texts[i].empty()) continue;
        std::string text(texts[i]);
        double w = widths[i];
        if (!(w <= longest)) {
            text = cutToWidth(r, texts[i], longest);
            w = r.pdf.textWidth(text);
        }
        if (text.empty()) continue;
        out.lines[i] = {std::move(text)};
        out.widths[i] = w;
        widest = std::max(widest, w);
    }
    out.height = kDrop + (widest + out.size) * kTurn;
    return out;
}

void drawCategoryLabels(renderer& r, const categoryLabels& labels, double first, double pitch,
                        double axisY) {
    selectChartFont(r, labels.size);
    r.pdf.setTextColor(labels.colour);
    const double line = lineHeight(labels.size);
    for (std::size_t i = 0; i < labels.lines.size(); ++i) {
        const std::vector<std::string>& lines = labels.lines[i];
        if (lines.empty()) continue;
        const double x = first + static_cast<double>(i) * pitch;
        if (labels.how != categoryLabels::style::turned) {
            for (std::size_t k = 0; k < lines.size(); ++k)
                chartTextCell(r, lines[k], x - r.pdf.textWidth(lines[k]) / 2,
                              axisY + kDrop + static_cast<double>(k) * line);
            continue;
        }
        // The label's end stands at its position: its top right corner lies half the label's
        // height left of it, and the label turns about that corner.
        const double cx = x - labels.size / 2 * kTurn, cy = axisY + kDrop;
        if (!std::isfinite(cx) || !std::isfinite(cy)) continue;
        r.pdf.rotate(45, cx, cy);
        const scopeExit unrotate([&r] { r.pdf.endRotation(); });
        chartTextCell(r, lines[0], cx - labels.widths[i], cy);
    }
}

}  // namespace tessaro::render
