#include "render/fields/regenerate.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/base/strings.h"
#include "render/fields/field_args.h"
#include "render/fields/generated_fields.h"

namespace tessaro::render {
namespace {

// A style id or name without spaces, in lower case: "TOC 1", "toc1" and "TOC1" are one key.
std::string styleKey(std::string_view name) {
    std::string key;
    key.reserve(name.size());
    for (const char c : name) {
        if (c != ' ') key += text::asciiLower(c);
    }
    return key;
}

// How the paragraph of one kind of line looks: a paragraph without runs, the formatting of
// its runs, and the leader of the style's right-aligned tab stop (empty when it has none).
struct entryFormat {
    model::Paragraph para;
    model::RunProps props;
    model::TabLeader stopLeader = model::TabLeader::Unset;
};

// The document's own formatting of a paragraph in `style`, as the reader gives a paragraph
// that names it: the style's paragraph properties (laid over the document defaults) and its
// run properties over the document's run defaults.
entryFormat styledFormat(const model::Document& doc, const model::ParagraphStyle* style) {
    entryFormat f;
    model::Paragraph& p = f.para;
    p = doc.ParaDefaults.Props;
    f.props = doc.Defaults;
    if (style == nullptr) return f;
    p.StyleID = style->ID;
    model::layParagraphStyle(*style, p);
    f.props = model::MergeRunProps(doc.Defaults, style->Run);
    return f;
}

// The level in a built-in style name that ends in a digit ("toc 3", "index 2"); 1 otherwise.
int styleLevel(std::string_view key) {
    const char last = key.empty() ? '\0' : key.back();
    return last >= '1' && last <= '9' ? last - '0' : 1;
}

// The formats of the lines of one table, made once per style: the document's style of that
// built-in name (matched by name, else by id, spaces and letter case aside); where the
// document has none, its default paragraph style with what the built-in style adds.
class entryFormats {
public:
    explicit entryFormats(const model::Document& doc) : doc_(doc) {}

    const entryFormat& of(const std::string& styleName) {
        const std::string key = styleKey(styleName);
        if (const auto it = made_.find(key); it != made_.end()) return it->second;
        const model::ParagraphStyle* style = find(key);
        entryFormat f = styledFormat(doc_, style != nullptr ? style : defaultStyle());
        if (style == nullptr) addBuiltIn(f, key);
        for (const model::TabStop& stop : f.para.Tabs) {
            if (stop.Val == model::TabKind::Right || stop.Val == model::TabKind::End)
                f.stopLeader = stop.Leader;
        }
        return made_.emplace(key, std::move(f)).first->second;
    }

private:
    const model::ParagraphStyle* find(const std::string& key) const {
        for (const auto& [id, style] : doc_.Styles) {
            if (styleKey(style.Name) == key) return &style;
        }
        for (const auto& [id, style] : doc_.Styles) {
            if (styleKey(id) == key) return &style;
        }
        return nullptr;
    }

    const model::ParagraphStyle* defaultStyle() const {
        const auto it = doc_.Styles.find(doc_.DefaultParagraphStyle);
        return it == doc_.Styles.end() ? nullptr : &it->second;
    }

    // The indents and spacing of the built-in styles, in points, so that levels stand apart
    // where the document does not define the style.
    static void addBuiltIn(entryFormat& f, const std::string& key) {
        model::Paragraph& p = f.para;
        if (key.starts_with("toc")) {
            p.IndentLeftPt = 11.0 * (styleLevel(key) - 1);
            p.SpacingAfter = 5;
        } else if (key.starts_with("index")) {
            p.IndentLeftPt = 11.0 * styleLevel(key);
            p.IndentFirstLinePt = -11;
        } else if (key == "tableofauthorities") {
            p.IndentLeftPt = 11;
            p.IndentFirstLinePt = -11;
        } else if (key == "toaheading") {
            p.SpacingBefore = 6;
            f.props.Bold = true;
        }
    }

    const model::Document& doc_;
    std::map<std::string, entryFormat> made_;
};

// Whether a run puts anything on the page (text, a break, a picture, a shape, an equation);
// bookmarks and field characters do not.
bool showsSomething(const model::Run& run) {
    if (run.FieldBegin || run.FieldSep || run.FieldEnd || !run.extra().InstrText.empty()) {
        return false;
    }
    const model::RunExtra& x = run.extra();
    return !run.Text.empty() || run.IsBreak || !x.ImageID.empty() || x.VMLShape || x.Math ||
           x.HorizontalRule;
}

template <class It>
bool anyShows(It first, It last) {
    return std::any_of(first, last, showsSomething);
}

// A generated table's field at the top level of a paragraph's fields.
struct tableField {
    std::size_t beginRun = 0;
    std::string code;
    std::string instr;
};

// The first field of `p` at the top level of its fields whose code makes a generated table,
// and whose result may be generated ("\!" locks it).
std::optional<tableField> findTableField(const model::Paragraph& p) {
    int depth = 0;
    for (std::size_t i = 0; i < p.Runs.size(); ++i) {
        const model::Run& run = p.Runs[i];
        if (run.FieldEnd) {
            if (depth > 0) --depth;
            continue;
        }
        if (!run.FieldBegin) continue;
        if (depth++ > 0) continue;
        // The instruction: the field's own instruction runs, up to its separator or end.
        std::string instr;
        int inner = 0;
        for (std::size_t k = i + 1; k < p.Runs.size(); ++k) {
            const model::Run& r = p.Runs[k];
            if (r.FieldBegin) ++inner;
            if ((r.FieldSep || r.FieldEnd) && inner == 0) break;
            if (r.FieldEnd) --inner;
            if (inner == 0) instr += r.extra().InstrText;
        }
        std::string code = fieldCodeAndArgs(instr).code;
        if (isGeneratedTable(code) && !hasSwitchWord(instr, "\\!")) {
            return tableField{i, std::move(code), std::move(instr)};
        }
    }
    return std::nullopt;
}

// Where a field ends: its end run's block and run, matched from its begin run, within `blocks`.
struct fieldEnd {
    std::size_t block = 0;
    std::size_t run = 0;
};

std::optional<fieldEnd> findFieldEnd(const model::Blocks& blocks, std::size_t block,
                                     std::size_t beginRun) {
    int depth = 0;
    for (std::size_t b = block; b < blocks.size(); ++b) {
        const auto* p = blocks[b] ? std::get_if<model::Paragraph>(blocks[b].get()) : nullptr;
        if (p == nullptr) continue;
        for (std::size_t i = b == block ? beginRun : 0; i < p->Runs.size(); ++i) {
            if (p->Runs[i].FieldBegin) ++depth;
            if (p->Runs[i].FieldEnd && --depth == 0) return fieldEnd{b, i};
        }
    }
    return std::nullopt;
}

// A paragraph holding `runs` with the properties of `from`.
std::shared_ptr<model::Block> withRuns(const model::Paragraph& from,
                                       std::vector<model::Run> runs) {
    model::Paragraph p = from;
    p.Runs = std::move(runs);
    return std::make_shared<model::Block>(std::move(p));
}

// The tab stops of the stored entry paragraphs of a table, by their style's key: each style's
// first paragraph that holds a left stop, the stop its entries' numbers are followed to.
using storedStops = std::map<std::string, std::vector<model::TabStop>>;

storedStops numberStops(const model::Blocks& blocks, std::size_t first, std::size_t last) {
    storedStops out;
    for (std::size_t b = first; b <= last && b < blocks.size(); ++b) {
        const auto* p = blocks[b] ? std::get_if<model::Paragraph>(blocks[b].get()) : nullptr;
        if (p == nullptr || p->StyleID.empty()) continue;
        const bool hasLeft = std::any_of(p->Tabs.begin(), p->Tabs.end(), [](const auto& stop) {
            return stop.Val == model::TabKind::Left;
        });
        if (hasLeft) out.try_emplace(styleKey(p->StyleID), p->Tabs);
    }
    return out;
}

// The most stops a line's number is given to reach its title, when the document stores none.
constexpr int kMaxNumberStops = 64;

// Stops for the tab after an entry's number when the stored entries hold none: the style's
// right-aligned stop would take the title to the page column, so the title goes to the hanging
// indent, else to the next default stop after the number, as far as the first right-aligned
// stop (positions from the line's start, as the line filler reads them).
void addNumberStops(model::Paragraph& p, double defaultInterval) {
    double limit = -1;
    for (const model::TabStop& stop : p.Tabs) {
        if (stop.Val == model::TabKind::Left) return;
        if (limit < 0 && (stop.Val == model::TabKind::Right || stop.Val == model::TabKind::End))
            limit = stop.Pos;
    }
    if (!(limit > 0) || !std::isfinite(limit)) return;
    std::vector<model::TabStop> added;
    double pos = 0;
    if (p.IndentFirstLinePt < 0 && -p.IndentFirstLinePt < limit) {
        pos = -p.IndentFirstLinePt;
        added.push_back({pos, model::TabKind::Left, model::TabLeader::None});
    }
    for (double next = (std::trunc(pos / defaultInterval) + 1) * defaultInterval;
         next < limit && static_cast<int>(added.size()) < kMaxNumberStops;
         next += defaultInterval) {
        added.push_back({next, model::TabKind::Left, model::TabLeader::None});
    }
    p.Tabs.insert(p.Tabs.end(), added.begin(), added.end());
    std::stable_sort(p.Tabs.begin(), p.Tabs.end(),
                     [](const auto& a, const auto& b) { return a.Pos < b.Pos; });
}

class regenerator {
public:
    regenerator(const fieldVars& fv, const model::Document& doc)
        : fv_(fv), formats_(doc), defaultInterval_(doc.Settings.DefaultTabStopTwips > 0
                                                       ? doc.Settings.DefaultTabStopTwips / 20.0
                                                       : 36.0) {}

    model::Blocks blocks(const model::Blocks& in) {
        model::Blocks work = in;
        model::Blocks out;
        out.reserve(in.size());
        bool changed = false;
        std::size_t i = 0;
        while (i < work.size()) {
            const std::shared_ptr<model::Block>& block = work[i];
            if (const auto* t = block ? std::get_if<model::Table>(block.get()) : nullptr) {
                if (auto rebuilt = table(*t)) {
                    out.push_back(std::make_shared<model::Block>(std::move(*rebuilt)));
                    changed = true;
                } else {
                    out.push_back(block);
                }
                ++i;
                continue;
            }
            const auto* p = block ? std::get_if<model::Paragraph>(block.get()) : nullptr;
            const auto field = p != nullptr ? findTableField(*p) : std::nullopt;
            const auto end = field ? findFieldEnd(work, i, field->beginRun) : std::nullopt;
            const auto lines =
                end ? generatedTableLines(field->code, field->instr, fv_) : std::nullopt;
            if (!lines) {
                out.push_back(block);
                ++i;
                continue;
            }
            changed = true;
            const auto* last = std::get_if<model::Paragraph>(work[end->block].get());
            std::vector<model::Run> lead(p->Runs.begin(),
                                         p->Runs.begin() + static_cast<std::ptrdiff_t>(
                                                               field->beginRun));
            std::vector<model::Run> trail(
                last->Runs.begin() + static_cast<std::ptrdiff_t>(end->run) + 1, last->Runs.end());
            // A paragraph whose result runs on into later ones, and that holds nothing of that
            // result before its end, is a paragraph of its own after the table.
            const bool endAlone =
                end->block != i &&
                !anyShows(last->Runs.begin(),
                          last->Runs.begin() + static_cast<std::ptrdiff_t>(end->run));

            std::vector<std::shared_ptr<model::Block>> entries =
                paragraphs(*lines, numberStops(work, i, end->block));
            if (!lead.empty() && (anyShows(lead.begin(), lead.end()) || entries.empty())) {
                out.push_back(withRuns(*p, std::move(lead)));
            } else if (!lead.empty()) {
                // Bookmarks before the field stay, on the first entry.
                auto& first = std::get<model::Paragraph>(*entries.front()).Runs;
                first.insert(first.begin(), lead.begin(), lead.end());
            }
            const bool trailShows = endAlone || anyShows(trail.begin(), trail.end()) ||
                                    (!trail.empty() && entries.empty());
            if (!trailShows && !trail.empty()) {
                auto& runs = std::get<model::Paragraph>(*entries.back()).Runs;
                runs.insert(runs.end(), trail.begin(), trail.end());
            }
            out.insert(out.end(), entries.begin(), entries.end());
            if (trailShows) {
                // The rest of the end's paragraph is read again: it may hold another table.
                work[end->block] = withRuns(*last, std::move(trail));
                i = end->block;
                continue;
            }
            i = end->block + 1;
        }
        return changed ? out : in;
    }

private:
    // The entry paragraphs of the lines.
    // A line whose number ends in a tab takes the stops of the stored entries of its style.
    std::vector<std::shared_ptr<model::Block>> paragraphs(const std::vector<generatedLine>& lines,
                                                          const storedStops& stored) {
        std::vector<std::shared_ptr<model::Block>> out;
        out.reserve(lines.size());
        for (const generatedLine& line : lines) {
            const entryFormat& f = formats_.of(line.style);
            model::Paragraph p = f.para;
            if (line.number.ends_with('\t')) {
                auto it = stored.find(styleKey(p.StyleID));
                if (it == stored.end()) it = stored.find(styleKey(line.style));
                if (it != stored.end()) {
                    p.Tabs = it->second;
                } else {
                    addNumberStops(p, defaultInterval_);
                }
            }
            const model::TabLeader leader =
                f.stopLeader == model::TabLeader::Unset ? model::TabLeader::Dot : f.stopLeader;
            p.Runs = generatedLineRuns(line, f.props, leader);
            out.push_back(std::make_shared<model::Block>(std::move(p)));
        }
        return out;
    }

    // A copy of the table whose cells hold regenerated tables; nothing when none does. The
    // copy has rows and cells of its own only where a cell changes.
    std::optional<model::Table> table(const model::Table& t) {
        std::optional<model::Table> copy;
        for (std::size_t r = 0; r < t.Rows.size(); ++r) {
            const auto& row = t.Rows[r];
            if (!row) continue;
            std::shared_ptr<model::TableRow> newRow;
            for (std::size_t c = 0; c < row->Cells.size(); ++c) {
                const auto& cell = row->Cells[c];
                if (!cell) continue;
                model::Blocks blocks = this->blocks(cell->Blocks);
                if (blocks == cell->Blocks) continue;
                if (!copy) copy = t;
                if (!newRow) {
                    newRow = std::make_shared<model::TableRow>(*row);
                    copy->Rows[r] = newRow;
                }
                auto newCell = std::make_shared<model::TableCell>(*cell);
                newCell->Blocks = std::move(blocks);
                newRow->Cells[c] = std::move(newCell);
            }
        }
        return copy;
    }

    const fieldVars& fv_;
    entryFormats formats_;
    double defaultInterval_;
};

}  // namespace

std::vector<model::Run> generatedLineRuns(const generatedLine& line, const model::RunProps& props,
                                          model::TabLeader leader) {
    auto run = [&](std::string text) {
        model::Run r;
        r.Text = std::move(text);
        r.Props = props;
        if (!line.anchor.empty()) r.editExtra().LinkAnchor = line.anchor;
        return r;
    };
    std::vector<model::Run> out;
    if (!line.number.empty()) out.push_back(run(line.number));
    out.push_back(run(line.text));
    if (line.pages.empty()) return out;
    if (!line.separator.empty()) {
        out.push_back(run(line.separator));
    } else {
        model::Run tab = run("\t");
        tab.editExtra().Ptab =
            model::PtabInfo{model::TabKind::Right, model::PtabBase::Margin,
                            line.leader == model::TabLeader::Unset ? leader : line.leader};
        out.push_back(std::move(tab));
    }
    out.push_back(run(line.pages));
    return out;
}

model::Blocks regenerateTables(const model::Blocks& blocks, const fieldVars& fv,
                               const model::Document& doc) {
    return regenerator(fv, doc).blocks(blocks);
}

}  // namespace tessaro::render
