// The HTML chunk builder: a small state machine over the tokenizer. Block tags end
// paragraphs, heading tags size them, list tags number and indent them, formatting tags
// change the run properties of the text inside them, and table tags collect cells and rows.
#include "docx/import/html_builder.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "docx/import/html_entities.h"
#include "docx/import/html_tokenizer.h"
#include "model/colour_names.h"
#include "platform/base/limits.h"
#include "platform/base/strings.h"
#include "platform/base/utf8.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

enum class tag {
    Other,
    Block,       // p, div, li, blockquote
    Heading,     // h1 to h6
    Pre,
    Monospace,   // tt, code, kbd, samp
    Bold,        // b, strong
    Italic,      // i, em
    Underline,   // u
    Strike,      // s, strike, del
    Sub,
    Sup,
    Span,        // span, font
    Link,        // a
    Break,       // br
    Image,       // img
    Rule,        // hr
    List,        // ol, ul
    Table,
    Row,         // tr
    Cell,        // td
    HeaderCell,  // th
    Hidden,      // style, script, title: their text is not content
    Head,
};

// The elements a head holds; any other start tag ends the head, as its end tag would.
bool belongsInHead(std::string_view name) {
    static constexpr std::array<std::string_view, 8> kHeadElements = {
        "title", "style", "script", "meta", "link", "base", "noscript", "template"};
    for (std::string_view n : kHeadElements)
        if (n == name) return true;
    return false;
}

tag tagOf(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, tag>, 41> kTags = {{
        {"p", tag::Block},         {"div", tag::Block},       {"li", tag::Block},
        {"blockquote", tag::Block}, {"h1", tag::Heading},     {"h2", tag::Heading},
        {"h3", tag::Heading},      {"h4", tag::Heading},      {"h5", tag::Heading},
        {"h6", tag::Heading},      {"pre", tag::Pre},         {"tt", tag::Monospace},
        {"code", tag::Monospace},  {"kbd", tag::Monospace},   {"samp", tag::Monospace},
        {"b", tag::Bold},          {"strong", tag::Bold},     {"i", tag::Italic},
        {"em", tag::Italic},       {"u", tag::Underline},     {"s", tag::Strike},
        {"strike", tag::Strike},   {"del", tag::Strike},      {"sub", tag::Sub},
        {"sup", tag::Sup},         {"span", tag::Span},       {"font", tag::Span},
        {"a", tag::Link},          {"br", tag::Break},        {"img", tag::Image},
        {"hr", tag::Rule},         {"ol", tag::List},         {"ul", tag::List},
        {"table", tag::Table},     {"tr", tag::Row},          {"td", tag::Cell},
        {"th", tag::HeaderCell},   {"style", tag::Hidden},    {"script", tag::Hidden},
        {"title", tag::Hidden},    {"head", tag::Head},
    }};
    for (const auto& [n, t] : kTags)
        if (n == name) return t;
    return tag::Other;
}

// Heading sizes as factors of the default size, levels 1 to 6.
constexpr std::array<double, 6> kHeadingScale = {2, 1.6, 1.4, 1.2, 1.1, 1};
constexpr double kFallbackFontSize = 11;    // points, when the defaults give none
constexpr double kListIndentPerLevel = 18;  // points
constexpr double kListFirstLine = -12;      // points: the marker hangs into the indent
constexpr std::string_view kBullet = "\u2022 ";
constexpr std::string_view kMonospaceFont = "Courier";

// One open table.
struct htmlTableState {
    TableRows rows;                                   // finished rows
    std::vector<std::shared_ptr<TableCell>> curRow;   // cells of the row being built
    Blocks curCellBlks;                               // blocks of the cell being built
    bool inRow = false;
    bool inCell = false;
    Blocks savedOut;  // the builder's output as it was when the table started
    std::size_t scopesAtStart = 0;  // styled elements open when the table started
    std::size_t scopesAtCell = 0;   // styled elements open when the cell started
    std::string rowShading;         // the open row's background
    std::string cellShading;        // the open cell's background
};

// An element whose attributes styled the text inside it (a paragraph, heading, list item or
// cell with a colour or inline CSS, a header cell): what its end puts back.
struct styleScope {
    std::string_view name;  // the tag that opened it
    RunProps saved;         // the properties before it
    std::size_t pushes;     // propStack_ entries before it
    std::size_t pushesPast;  // and pushes past the nesting cap
};

class htmlBuilder {
public:
    explicit htmlBuilder(const RunProps& base) : base_(base), cur_(base) {}

    void text(std::string_view raw) {
        if (raw.empty() || hidden()) return;
        std::string decoded = decodeHTMLEntities(raw);
        if (decoded.empty()) return;
        if (!inPara_ && text::trimSpace(decoded).empty()) return;
        Run& r = appendRun();
        r.Text = std::move(decoded);
        r.editExtra().LinkURL = linkURL_;
    }

    // <img>: its alternative text (else its source) in brackets.
    void appendImageLabel(const htmlAttrs& attrs) {
        std::string_view label = attr(attrs, "alt");
        if (label.empty()) label = attr(attrs, "src");
        if (label.empty()) label = "image";
        appendRun().Text = "[" + std::string(label) + "]";
    }

    // <hr>: a paragraph of its own, a line of dashes.
    void appendRule() {
        finishParagraph();
        Paragraph p;
        Run& r = p.Runs.emplace_back();
        for (int i = 0; i < 16; ++i) r.Text += "\u2014";
        r.Props = base_;
        out_.push_back(std::make_shared<Block>(std::move(p)));
    }

    // <ul> or <ol>: a list level, counted from 1; lists nested past the limit are only counted.
    void startList(std::string_view name) {
        finishParagraph();
        if (listKinds_.size() >= limits::kMaxHtmlNesting) {
            ++listsPastNesting_;
            return;
        }
        listKinds_.emplace_back(name);
        listCounters_.push_back(1);
    }

    // <table>: its blocks are gathered apart until it ends; tables nested past the limit are
    // only counted.
    void startTable() {
        finishParagraph();
        if (tables_.size() >= static_cast<std::size_t>(limits::kMaxTableNesting)) {
            ++ignoredTables_;
            return;
        }
        tables_.push_back(htmlTableState{});
        tables_.back().savedOut = std::move(out_);
        tables_.back().scopesAtStart = scopes_.size();
        out_.clear();
    }

    // The formatting an inline element gives its content (in the scope pushed for it).
    void applyInlineTag(tag t, const htmlAttrs& attrs) {
        switch (t) {
        case tag::Monospace:
            cur_.FontFamily = kMonospaceFont;
            break;
        case tag::Bold:
            cur_.Bold = true;
            break;
        case tag::Italic:
            cur_.Italic = true;
            break;
        case tag::Underline:
            cur_.Underline = true;
            break;
        case tag::Strike:
            cur_.Strike = true;
            break;
        case tag::Sub:
            cur_.VertAlign = model::VertAlign::Subscript;
            break;
        case tag::Sup:
            cur_.VertAlign = model::VertAlign::Superscript;
            break;
        case tag::Span:
            applyStyleAttrs(attrs, cur_);
            break;
        case tag::Link:
            linkURL_ = attr(attrs, "href");
            break;
        default:
            break;
        }
    }

    void handleStart(std::string_view name, const htmlAttrs& attrs) {
        if (!rawText_.empty()) return;  // a tag inside a title, style or script is its text
        const tag t = tagOf(name);
        if (inHead_ && !belongsInHead(name)) inHead_ = false;
        if (t == tag::Hidden) {
            rawText_ = name;
            return;
        }
        if (t == tag::Head) inHead_ = true;
        if (inHead_) return;
        switch (t) {
        case tag::Block:
            finishParagraph();
            closeImpliedScope(name);
            openStyleScope(name, attrs);
            break;
        case tag::Heading:
            finishParagraph();
            closeImpliedScope(name);
            heading_ = name[1] - '0';
            openStyleScope(name, attrs);
            break;
        case tag::Pre:
            finishParagraph();
            push();
            cur_.FontFamily = kMonospaceFont;
            break;
        case tag::Monospace:
        case tag::Bold:
        case tag::Italic:
        case tag::Underline:
        case tag::Strike:
        case tag::Sub:
        case tag::Sup:
        case tag::Span:
        case tag::Link:
            push();
            applyInlineTag(t, attrs);
            break;
        case tag::Break:
            appendRun().IsBreak = true;
            break;
        case tag::Image:
            appendImageLabel(attrs);
            break;
        case tag::Rule:
            appendRule();
            break;
        case tag::List:
            startList(name);
            break;
        case tag::Table:
            startTable();
            break;
        case tag::Row:
            startRow(attrs);
            break;
        case tag::Cell:
            startCell(name, attrs, false);
            break;
        case tag::HeaderCell:
            startCell(name, attrs, true);
            break;
        case tag::Hidden:
        case tag::Head:
        case tag::Other:
            break;
        }
    }

    void handleEnd(std::string_view name) {
        if (!rawText_.empty()) {
            if (name == rawText_) rawText_.clear();
            return;
        }
        const tag t = tagOf(name);
        if (t == tag::Head) inHead_ = false;
        if (inHead_) return;
        switch (t) {
        case tag::Block:
            finishParagraph();
            closeStyleScope(name);
            break;
        case tag::Heading:
            finishParagraph();
            heading_ = 0;
            closeStyleScope(name);
            break;
        case tag::Pre:
            finishParagraph();
            pop();
            break;
        case tag::Monospace:
        case tag::Bold:
        case tag::Italic:
        case tag::Underline:
        case tag::Strike:
        case tag::Sub:
        case tag::Sup:
        case tag::Span:
            pop();
            break;
        case tag::Link:
            pop();
            linkURL_.clear();
            break;
        case tag::List:
            finishParagraph();
            if (listsPastNesting_ > 0) {
                --listsPastNesting_;
                break;
            }
            if (!listKinds_.empty()) listKinds_.pop_back();
            if (!listCounters_.empty()) listCounters_.pop_back();
            break;
        case tag::Table:
            endTable();
            break;
        case tag::Row:
            endRow();
            break;
        case tag::HeaderCell:
        case tag::Cell:
            endCell();
            closeStyleScope(name);
            break;
        case tag::Break:
        case tag::Hidden:
        case tag::Head:
        case tag::Image:
        case tag::Rule:
        case tag::Other:
            break;
        }
    }

    // Finishes what is still open and hands over the blocks.
    Blocks finish() {
        finishParagraph();
        while (!tables_.empty()) endTable();
        return std::move(out_);
    }

private:
    static std::string_view attr(const htmlAttrs& attrs, std::string_view name) {
        auto it = attrs.find(name);
        return it == attrs.end() ? std::string_view() : std::string_view(it->second);
    }

    // A new run in the current properties, opening a paragraph when none is open.
    Run& appendRun() {
        inPara_ = true;
        Run& r = runs_.emplace_back();
        r.Props = cur_;
        return r;
    }

    // Past limits::kMaxHtmlNesting a push keeps nothing and its pop restores nothing: the
    // properties are put back when the element at the cap ends.
    void push() {
        if (propStack_.size() >= limits::kMaxHtmlNesting) {
            ++pushesPastNesting_;
            return;
        }
        propStack_.push_back(cur_);
    }

    // A colour attribute (a colour word or "#rrggbb", as normalizeColorWord reads it; one it
    // cannot read changes nothing) and inline CSS.
    static void applyStyleAttrs(const htmlAttrs& attrs, RunProps& props) {
        if (std::string color = normalizeColorWord(attr(attrs, "color")); !color.empty())
            props.Color = std::move(color);
        if (std::string_view style = attr(attrs, "style"); !style.empty())
            applyHTMLStyle(style, props);
    }

    static bool hasStyleAttrs(const htmlAttrs& attrs) {
        return !attr(attrs, "color").empty() || !attr(attrs, "style").empty();
    }

    // Styles the text inside a block element by its attributes, until its end tag (or the end
    // of the cell or table around it) puts the properties back. An element without colour or
    // CSS opens nothing, so formatting left open inside it goes on after it as before.
    void openStyleScope(std::string_view name, const htmlAttrs& attrs) {
        if (!hasStyleAttrs(attrs) || scopes_.size() >= limits::kMaxHtmlNesting) return;
        scopes_.push_back({tagName(name), cur_, propStack_.size(), pushesPastNesting_});
        applyStyleAttrs(attrs, cur_);
    }

    // The innermost scope opened by `name` within the innermost table (or outside every table
    // when none is open) ends, with every scope opened inside it.
    void closeStyleScope(std::string_view name) {
        const std::size_t floor = tables_.empty() ? 0 : tables_.back().scopesAtStart;
        for (std::size_t i = scopes_.size(); i-- > floor;) {
            if (scopes_[i].name == name) {
                endScopesFrom(i);
                return;
            }
        }
    }

    // A new paragraph, heading or list item ends an open paragraph's styling, and a new list
    // item that of the item before it, as their end tags would.
    void closeImpliedScope(std::string_view name) {
        const std::size_t floor = tables_.empty() ? 0 : tables_.back().scopesAtStart;
        if (scopes_.size() <= floor) return;
        const std::string_view open = scopes_.back().name;
        if (open == "p" || (name == "li" && open == "li")) endScopesFrom(scopes_.size() - 1);
    }

    // Ends the scopes from index `first` on: the properties are those from before it.
    void endScopesFrom(std::size_t first) {
        if (first >= scopes_.size()) return;
        cur_ = std::move(scopes_[first].saved);
        if (propStack_.size() > scopes_[first].pushes) propStack_.resize(scopes_[first].pushes);
        pushesPastNesting_ = scopes_[first].pushesPast;
        scopes_.resize(first);
    }

    // The tag names a scope may hold: the builder's own texts, which outlive the token.
    static std::string_view tagName(std::string_view name) {
        static constexpr std::array<std::string_view, 12> kNames = {
            "p", "div", "li", "blockquote", "h1", "h2", "h3", "h4", "h5", "h6", "td", "th"};
        for (std::string_view n : kNames)
            if (n == name) return n;
        return {};
    }

    void pop() {
        if (pushesPastNesting_ > 0) {
            --pushesPastNesting_;
            return;
        }
        if (propStack_.empty()) return;
        cur_ = std::move(propStack_.back());
        propStack_.pop_back();
    }

    // The innermost open table whose cell is open, or null.
    htmlTableState* openCell() {
        return !tables_.empty() && tables_.back().inCell ? &tables_.back() : nullptr;
    }

    // A finished block goes into the open cell of the innermost table, else to the output.
    void place(std::shared_ptr<Block> b) {
        if (htmlTableState* t = openCell()) t->curCellBlks.push_back(std::move(b));
        else out_.push_back(std::move(b));
    }

    void finishParagraph() {
        if (!inPara_) return;
        inPara_ = false;
        if (runs_.empty()) return;
        Paragraph p;
        p.Runs = std::move(runs_);
        runs_.clear();
        if (heading_ >= 1 && heading_ <= 6) {
            double base = base_.FontSize > 0 ? base_.FontSize : kFallbackFontSize;
            double size = base * kHeadingScale[static_cast<std::size_t>(heading_ - 1)];
            for (Run& r : p.Runs) {
                r.Props.Bold = true;
                r.Props.FontSize = size;
            }
            p.StyleID = "Heading" + std::to_string(heading_);
        }
        if (!listKinds_.empty()) {
            Run marker;
            marker.Props = base_;
            if (listKinds_.back() == "ol") {
                int n = 1;
                if (!listCounters_.empty()) n = listCounters_.back()++;
                marker.Text = std::to_string(n) + ". ";
            } else {
                marker.Text = kBullet;
            }
            p.Runs.insert(p.Runs.begin(), std::move(marker));
            p.IndentLeftPt = kListIndentPerLevel * static_cast<double>(listKinds_.size());
            p.IndentFirstLinePt = kListFirstLine;
        }
        place(std::make_shared<Block>(std::move(p)));
    }

    // The cell being built, as a cell of the row being built, filled with its background or
    // else the row's. The styling of the elements opened in it ends with it.
    void closeCell(htmlTableState& t) {
        auto cell = std::make_shared<TableCell>();
        cell->Blocks = std::move(t.curCellBlks);
        cell->Shading = t.cellShading.empty() ? t.rowShading : t.cellShading;
        t.curCellBlks.clear();
        t.cellShading.clear();
        t.curRow.push_back(std::move(cell));
        t.inCell = false;
        endScopesFrom(t.scopesAtCell);
    }

    // The background of a cell or row: the bgcolor attribute, then CSS background or
    // background-color (the last one given wins), as normalizeColorWord reads them.
    static std::string backgroundOf(const htmlAttrs& attrs) {
        std::string fill = normalizeColorWord(attr(attrs, "bgcolor"));
        if (std::string_view style = attr(attrs, "style"); !style.empty()) {
            RunProps probe;
            probe.editRare().Shading = fill;
            applyHTMLStyle(style, probe);
            fill = probe.rare().Shading;
        }
        return fill;
    }

    // Row and cell tags act only inside a table; beyond the nesting cap they only end the
    // paragraph, whose blocks stay in the deepest cell. A cell's colour and CSS style its text
    // (a header cell's is bold besides), whether or not a table is open; its background fills
    // the cell.
    void startCell(std::string_view name, const htmlAttrs& attrs, bool header) {
        if (!tables_.empty()) {
            finishParagraph();
            if (ignoredTables_ == 0) {
                htmlTableState& t = tables_.back();
                if (t.inCell) closeCell(t);  // an omitted cell end tag
                t.inRow = true;
                t.inCell = true;
                t.curCellBlks.clear();
                t.scopesAtCell = scopes_.size();
                t.cellShading = backgroundOf(attrs);
            }
        }
        if ((!header && !hasStyleAttrs(attrs)) || scopes_.size() >= limits::kMaxHtmlNesting)
            return;
        scopes_.push_back({tagName(name), cur_, propStack_.size(), pushesPastNesting_});
        if (header) cur_.Bold = true;
        const std::string shading = cur_.rare().Shading;
        applyStyleAttrs(attrs, cur_);
        // A cell's background fills the cell, not its text.
        if (cur_.rare().Shading != shading) cur_.editRare().Shading = shading;
    }

    void endCell() {
        if (tables_.empty()) return;
        finishParagraph();
        if (ignoredTables_ > 0) return;
        closeCell(tables_.back());
    }

    void startRow(const htmlAttrs& attrs) {
        if (tables_.empty()) return;
        finishParagraph();
        if (ignoredTables_ > 0) return;
        htmlTableState& t = tables_.back();
        if (t.inCell) closeCell(t);  // an omitted cell end tag
        if (t.inRow) appendRow(t);
        t.inRow = true;
        t.rowShading = backgroundOf(attrs);
    }

    void endRow() {
        if (tables_.empty()) return;
        finishParagraph();
        if (ignoredTables_ > 0) return;
        htmlTableState& t = tables_.back();
        if (t.inCell) closeCell(t);
        appendRow(t);
        t.inRow = false;
        t.rowShading.clear();
    }

    static void appendRow(htmlTableState& t) {
        auto row = std::make_shared<TableRow>();
        row->Cells = std::move(t.curRow);
        t.curRow.clear();
        t.rows.push_back(std::move(row));
    }

    void endTable() {
        if (tables_.empty()) return;
        finishParagraph();
        if (ignoredTables_ > 0) {
            --ignoredTables_;
            return;
        }
        htmlTableState& t = tables_.back();
        if (t.inCell) closeCell(t);
        if (t.inRow && !t.curRow.empty()) appendRow(t);
        endScopesFrom(t.scopesAtStart);
        htmlTableState done = std::move(t);
        tables_.pop_back();
        out_ = std::move(done.savedOut);
        if (done.rows.empty()) return;
        Table table;
        table.Rows = std::move(done.rows);
        // A table inside a cell becomes a block of that cell.
        place(std::make_shared<Block>(std::move(table)));
    }

    const RunProps base_;  // the caller's properties; markers and rules use them
    RunProps cur_;         // properties of the next run
    std::vector<RunProps> propStack_;
    std::size_t pushesPastNesting_ = 0;  // pushes past limits::kMaxHtmlNesting still open
    std::vector<styleScope> scopes_;     // styled block elements open, innermost last
    std::vector<Run> runs_;  // the paragraph being collected
    bool inPara_ = false;
    // A browser shows nothing of the head, nor of a title, style or script element (the
    // window's title, style sheets, programs), so neither does the import. The latter hold raw
    // text: everything up to their own end tag, tags included, belongs to them.
    bool hidden() const { return inHead_ || !rawText_.empty(); }
    bool inHead_ = false;
    std::string rawText_;  // the open title, style or script element; empty when none
    Blocks out_;
    int heading_ = 0;  // 1 to 6 inside a heading
    std::vector<std::string> listKinds_;  // "ol" or "ul", innermost last
    std::vector<int> listCounters_;       // next item number per open list
    std::size_t listsPastNesting_ = 0;    // lists past limits::kMaxHtmlNesting still open
    std::string linkURL_;
    std::vector<htmlTableState> tables_;  // innermost last
    int ignoredTables_ = 0;  // tables open beyond the nesting cap
};

// CR LF and a lone CR become LF, as an HTML reader takes its input: a carriage return kept in
// run text would be drawn as a character of its own.
std::string normalizeNewlines(std::string s) {
    std::size_t out = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r') {
            s[out++] = '\n';
            if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
        } else {
            s[out++] = s[i];
        }
    }
    s.resize(out);
    return s;
}

// One channel of rgb(): a number (0 to 255) or a percentage of 255, clamped and rounded to
// the nearest integer; nullopt when it does not read.
std::optional<std::uint32_t> cssChannel(std::string_view s) {
    const bool percent = s.ends_with('%');
    if (percent) s.remove_suffix(1);
    if (s.starts_with('+')) s.remove_prefix(1);
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v))
        return std::nullopt;
    if (percent) v = v * 255 / 100;
    return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 255.0)));
}

// "rgb(r, g, b)", "rgba(r, g, b, a)" or "rgb(r g b / a)" (lower case) as 0xRRGGBB. The
// channels are numbers or percentages; the alpha is read but not applied, as runs have no
// transparency.
std::optional<std::uint32_t> cssRgbFunction(std::string_view v) {
    if (!v.ends_with(')')) return std::nullopt;
    v = v.substr(v.find('(') + 1);
    v.remove_suffix(1);
    std::vector<std::string_view> parts;
    const auto sep = [](char c) {
        return c == ',' || c == '/' || c == ' ' || c == '\t' || c == '\n' || c == '\r' ||
               c == '\f';
    };
    for (std::size_t i = 0; i < v.size();) {
        while (i < v.size() && sep(v[i])) ++i;
        const std::size_t start = i;
        while (i < v.size() && !sep(v[i])) ++i;
        if (i > start) parts.push_back(v.substr(start, i - start));
        if (parts.size() > 4) return std::nullopt;
    }
    if (parts.size() < 3) return std::nullopt;
    if (parts.size() == 4 && !cssChannel(parts[3])) return std::nullopt;
    std::uint32_t rgb = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const auto c = cssChannel(parts[i]);
        if (!c) return std::nullopt;
        rgb = rgb << 8 | *c;
    }
    return rgb;
}

}  // namespace

std::string normalizeColorWord(std::string_view value) {
    const std::string v = text::asciiLower(text::trimSpace(value));
    if (v.starts_with("rgb(") || v.starts_with("rgba(")) {
        if (auto rgb = cssRgbFunction(v)) return fmt::format("{:06X}", *rgb);
        return {};
    }
    if (auto rgb = model::cssNamedColour(v)) return fmt::format("{:06X}", *rgb);
    // "#rrggbb" or "#rgb"; the "#" is optional, as the legacy colour attribute allows.
    std::string_view hex = v;
    if (hex.starts_with('#')) hex.remove_prefix(1);
    if (!std::ranges::all_of(hex, [](char c) { return text::hexDigit(c) >= 0; })) return {};
    if (hex.size() == 6) return text::asciiUpper(hex);
    if (hex.size() == 3)
        return text::asciiUpper(std::string{hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]});
    return {};
}

void applyHTMLStyle(std::string_view css, RunProps& props) {
    while (!css.empty()) {
        std::size_t semi = css.find(';');
        std::string_view decl = text::trimSpace(css.substr(0, semi));
        css = semi == std::string_view::npos ? std::string_view() : css.substr(semi + 1);
        std::size_t colon = decl.find(':');
        if (decl.empty() || colon == std::string_view::npos) continue;
        std::string property = text::asciiLower(text::trimSpace(decl.substr(0, colon)));
        std::string_view value = text::trimSpace(decl.substr(colon + 1));
        // A colour CSS cannot read drops its declaration, leaving the colour as it was.
        if (property == "color") {
            if (std::string c = normalizeColorWord(value); !c.empty()) props.Color = std::move(c);
        } else if (property == "background" || property == "background-color") {
            if (std::string c = normalizeColorWord(value); !c.empty())
                props.editRare().Shading = std::move(c);
        } else if (property == "font-style") {
            if (value == "italic" || value == "oblique") props.Italic = true;
        } else if (property == "font-weight") {
            if (value == "bold" || value == "bolder" || value == "700" || value == "800" ||
                value == "900")
                props.Bold = true;
        } else if (property == "text-decoration") {
            if (value.find("underline") != std::string_view::npos) props.Underline = true;
            if (value.find("line-through") != std::string_view::npos) props.Strike = true;
        }
    }
}

Blocks parseHTMLAltChunk(std::string_view text, const RunProps& props) {
    const std::string input = normalizeNewlines(text::toValidUtf8(text));
    htmlBuilder builder(props);
    htmlTokenizer tokens(input);
    htmlToken tok;
    while (tokens.next(tok)) {
        switch (tok.kind) {
        case htmlTokenKind::Text:
            builder.text(tok.text);
            break;
        case htmlTokenKind::StartTag:
            builder.handleStart(tok.name, tok.attrs);
            break;
        case htmlTokenKind::EndTag:
            builder.handleEnd(tok.name);
            break;
        case htmlTokenKind::SelfClosingTag:
            builder.handleStart(tok.name, tok.attrs);
            builder.handleEnd(tok.name);
            break;
        }
    }
    return builder.finish();
}

}  // namespace tessaro::docx
