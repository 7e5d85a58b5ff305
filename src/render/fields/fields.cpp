#include "render/fields/fields.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <string_view>

#include <fmt/format.h>

#include "render/fields/eq_symbol.h"
#include "render/fields/field_args.h"
#include "render/fields/field_codes.h"
#include "render/fields/general_switch.h"
#include "render/fields/generated_fields.h"
#include "render/fields/regenerate.h"

namespace tessaro::render {
namespace {

// Where the runs that a field shows go: into the output, nowhere, or into the instruction of
// an enclosing field that is still reading it (a field nested in an instruction).
struct route {
    enum kind { output, drop, instruction } to = output;
    std::size_t frameIndex = 0;  // the enclosing field, for `instruction`
};

// One open field while a run list is flattened.
struct frame {
    std::string instr;         // the instruction collected so far
    bool inResult = false;     // the separator has been met
    std::string code;          // upper-cased first word of the instruction
    std::string arg;           // first argument
    std::string instrFull;     // the whole instruction
    bool evaluated = false;    // the value was asked for (at the first result run)
    bool substituted = false;  // a computed value replaced the cached result
    std::string linkURL, linkAnchor, linkTooltip;     // for kept result runs
    bool suppress = false;                            // the result part produces nothing
    bool lockResult = false;                          // "\!": the cached result is kept unevaluated
    const model::FormFieldInfo* formField = nullptr;  // the begin run's form-field data
    bool endsInList = false;  // the field's end run is in this run list
    // The separator's formatting, for a value without result runs (points into the input).
    const model::RunProps* sepProps = nullptr;
    // Where its runs go. Only the top field of the stack changes state, so what the fields
    // below decide stays fixed while this one is open, and is worked out once when it opens.
    route to;
};

const char* formCodeOfKind(std::string_view kind) {
    if (kind == "text") return "FORMTEXT";
    if (kind == "checkbox") return "FORMCHECKBOX";
    if (kind == "dropdown") return "FORMDROPDOWN";
    return "";
}

// The run showing a form field, with `props` and a thin grey border.
model::Run formFieldRun(std::string text, const std::string& code, const model::RunProps& props) {
    model::Run run;
    run.Text = std::move(text);
    run.Props = props;
    run.Props.editRare().TextBorder = model::BorderEdge{
        model::BorderStyle::Single, 0.5, code == "FORMTEXT" ? "B0B0B0" : "808080", ""};
    return run;
}

// For every begin run of the list, whether its end run is in the list too (matched as the
// flattener's stack matches them).
std::vector<bool> endsInList(const std::vector<model::Run>& runs) {
    std::vector<bool> ends(runs.size(), false);
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (runs[i].FieldBegin) {
            open.push_back(i);
        } else if (runs[i].FieldEnd && !open.empty()) {
            ends[open.back()] = true;
            open.pop_back();
        }
    }
    return ends;
}

class flattener {
public:
    flattener(std::vector<model::Run>& out, fieldVars& vars) : out_(out), vars_(vars) {}

    void run(const model::Run& r, bool endsHere) {
        if (r.FieldBegin) {
            frame f;
            f.endsInList = endsHere;
            if (r.extra().FormField) f.formField = &*r.extra().FormField;
            f.to = routeInside();
            stack_.push_back(std::move(f));
        } else if (r.FieldSep) {
            if (!stack_.empty()) separator(r);
        } else if (r.FieldEnd) {
            if (!stack_.empty()) end(r);
        } else if (!r.extra().InstrText.empty()) {
            if (!stack_.empty() && !stack_.back().inResult)
                stack_.back().instr += r.extra().InstrText;
        } else {
            plain(r);
        }
    }

private:
    void separator(const model::Run& r) {
        frame& f = stack_.back();
        if (f.inResult) return;
        f.instrFull = f.instr;
        auto [code, arg] = fieldCodeAndArgs(f.instrFull);
        f.code = std::move(code);
        f.arg = std::move(arg);
        f.inResult = true;
        f.sepProps = &r.Props;
        f.lockResult = hasSwitchWord(f.instrFull, "\\!");
        const std::string& c = f.code;
        // A generated table whose cached result runs on into later paragraphs (one paragraph
        // per entry, as word processors store them) keeps that result: the value would fill
        // this paragraph while the later ones still showed their cached entries. Fields
        // nested in the kept result, such as the entries' PAGEREFs, are still evaluated.
        if (isGeneratedTable(c) && !f.endsInList) f.lockResult = true;
        if (c == "TC" || c == "TA" || c == "XE" || c == "RD" || c == "PRIVATE" || c == "ADVANCE") {
            f.suppress = true;
            if (c == "XE" || c == "TA") deliver(pageMark(f.instrFull));
        } else if (c == "SET") {
            auto [name, value] = setFieldInstr(f.instrFull);
            if (!name.empty()) (*vars_.setVars)[name] = std::move(value);
            f.suppress = true;
        } else if (c == "FORMTEXT" || c == "FORMCHECKBOX" || c == "FORMDROPDOWN") {
            if (auto text = formFieldOutput(f.formField, c, vars_.now)) {
                f.suppress = true;
                deliver(formFieldRun(std::move(*text), c, r.Props));
            }
        } else if (c == "HYPERLINK") {
            auto link = hyperlinkFieldInstr(f.instrFull);
            (link.isAnchor ? f.linkAnchor : f.linkURL) = std::move(link.target);
            if (!link.tooltip.empty()) f.linkTooltip = std::move(link.tooltip);
        } else if (c == "REF" || c == "PAGEREF" || c == "NOTEREF") {
            if (!f.arg.empty() && hasSwitchWord(f.instrFull, "\\h")) f.linkAnchor = f.arg;
        }
    }

    void end(const model::Run& r) {
        frame& f = stack_.back();
        // Index entries and citations are usually stored without a separator.
        if (!f.inResult) {
            const std::string code = fieldCodeAndArgs(f.instr).code;
            if (code == "XE" || code == "TA") deliver(pageMark(f.instr));
        }
        // A field without result runs (w:pgNum, an empty w:fldSimple, a field saved without
        // its result) shows its value in the separator's formatting.
        if (f.inResult && !f.suppress && !f.lockResult && !f.evaluated) {
            f.evaluated = true;
            model::Run base;
            if (f.sepProps != nullptr) base.Props = *f.sepProps;
            substitute(f, base);
        }
        if (f.formField != nullptr && f.code.empty()) {
            const std::string code = formCodeOfKind(f.formField->Kind);
            if (!code.empty()) {
                if (auto text = formFieldOutput(f.formField, code, vars_.now)) {
                    deliver(formFieldRun(std::move(*text), code, r.Props));
                }
            }
        }
        stack_.pop_back();
    }

    void plain(const model::Run& r) {
        if (stack_.empty()) {
            out_.push_back(r);
            return;
        }
        frame& f = stack_.back();
        if (!f.inResult || f.suppress) return;
        if (f.lockResult) {
            deliver(r);
            return;
        }
        // Deleted text of an earlier result takes no value: it passes as it is (the revision
        // display shows it struck or drops it), and the value takes the place of the live
        // result.
        if (r.Text.empty() && !r.extra().DeletedText.empty()) {
            deliver(r);
            return;
        }
        if (!f.evaluated) {
            f.evaluated = true;
            if (substitute(f, r)) return;
        }
        if (f.substituted) return;
        if (f.linkURL.empty() && f.linkAnchor.empty()) {
            deliver(r);
            return;
        }
        model::Run linked = r;
        if (!f.linkURL.empty()) linked.editExtra().LinkURL = f.linkURL;
        if (!f.linkAnchor.empty()) linked.editExtra().LinkAnchor = f.linkAnchor;
        if (!f.linkTooltip.empty()) linked.editExtra().LinkTooltip = f.linkTooltip;
        deliver(std::move(linked));
    }

    // Computes the field's value at its first result run `first` and, when there is one,
    // delivers it in first's place.
    bool substitute(frame& f, const model::Run& first) {
        if (isGeneratedTable(f.code)) return substituteTable(f, first);
        const auto value = lookupFieldValueFull(f.code, f.arg, f.instrFull, vars_);
        if (!value) return false;
        const std::string formatted = applyGeneralFormatSwitch(*value, f.instrFull);
        f.substituted = true;
        model::Run base = first;
        if (f.code == "SYMBOL") {
            if (std::string font = symbolFontSwitch(f.instrFull); !font.empty()) {
                base.Props.FontFamily = std::move(font);
            }
            if (const double size = symbolFontSizeSwitch(f.instrFull); size > 0) {
                base.Props.FontSize = size;
            }
        }
        const std::string_view text = formatted;
        std::size_t start = 0;
        for (;;) {
            const std::size_t lf = text.find('\n', start);
            model::Run piece = base;
            piece.Text = std::string(text.substr(
                start, lf == std::string_view::npos ? std::string_view::npos : lf - start));
            deliver(std::move(piece));
            if (lf == std::string_view::npos) break;
            deliverBreak(base.Props);
            start = lf + 1;
        }
        return true;
    }

    // A generated table shown inside its paragraph: its lines one below another, each with its
    // pages right-aligned at the margin, in the first result run's formatting. The stored
    // result's link belonged to its first entry; each line links to its own entry instead.
    bool substituteTable(frame& f, const model::Run& first) {
        const auto lines = generatedTableLines(f.code, f.instrFull, vars_);
        if (!lines) return false;
        f.substituted = true;
        model::RunProps props = first.Props;
        for (std::size_t i = 0; i < lines->size(); ++i) {
            if (i > 0) deliverBreak(props);
            for (auto& run : generatedLineRuns((*lines)[i], props, model::TabLeader::Dot))
                deliver(std::move(run));
        }
        return true;
    }

    void deliverBreak(const model::RunProps& props) {
        model::Run br;
        br.IsBreak = true;
        br.Props = props;
        deliver(std::move(br));
    }

    // The mark an XE or TA field leaves where it stands, so that the line drawer records its
    // page under its instruction (fieldVars::fieldPages). It shows nothing.
    static model::Run pageMark(const std::string& instr) {
        model::Run mark;
        mark.editExtra().InstrText = instr;
        return mark;
    }

    // Where a field opened now sends its runs: into the instruction of the enclosing field
    // when that is still reading its instruction (a field nested in an instruction adds its
    // result to it), nowhere when the enclosing field's result is suppressed or replaced by its
    // value, else wherever the enclosing field's own runs go.
    route routeInside() const {
        if (stack_.empty()) return {};
        const frame& outer = stack_.back();
        if (!outer.inResult) return {route::instruction, stack_.size() - 1};
        if (outer.suppress || outer.substituted) return {route::drop, 0};
        return outer.to;
    }

    // Sends a run shown by the top field to where its runs go.
    void deliver(model::Run r) {
        const route& to = stack_.back().to;
        if (to.to == route::instruction) {
            if (!r.IsBreak) stack_[to.frameIndex].instr += r.Text;
        } else if (to.to == route::output) {
            out_.push_back(std::move(r));
        }
    }

    std::vector<model::Run>& out_;
    fieldVars& vars_;
    std::vector<frame> stack_;
};

}  // namespace

std::optional<std::string> formFieldOutput(const model::FormFieldInfo* info,
                                           const std::string& code, const DateTime& now) {
    if (info == nullptr) return std::nullopt;
    std::string kind = info->Kind;
    if (kind.empty()) {
        if (code == "FORMTEXT") kind = "text";
        if (code == "FORMCHECKBOX") kind = "checkbox";
        if (code == "FORMDROPDOWN") kind = "dropdown";
    }
    if (kind == "text") {
        if (!info->Default.empty()) return info->Default;
        const std::string& type = info->TextType;
        if (type == "number") return "0";
        if (type == "calculation") return "=";
        using namespace std::chrono;
        const auto local = now.Utc + minutes{now.OffsetMinutes};
        const auto day = floor<days>(local);
        if (type == "currentDate") {
            const year_month_day ymd{day};
            return fmt::format("{:02}/{:02}/{:04}", static_cast<unsigned>(ymd.month()),
                               static_cast<unsigned>(ymd.day()), static_cast<int>(ymd.year()));
        }
        if (type == "currentTime") {
            const hh_mm_ss clock{local - day};
            return fmt::format("{:02}:{:02}", clock.hours().count(), clock.minutes().count());
        }
        if (type == "date") return "MM/DD/YYYY";
        return std::string(10, ' ');
    }
    if (kind == "checkbox") return info->Checked ? "☒" : "☐";
    if (kind == "dropdown") {
        const auto& choices = info->Choices;
        if (choices.empty()) return "▾";
        const std::size_t i =
            info->Selected >= 0 && static_cast<std::size_t>(info->Selected) < choices.size()
                ? static_cast<std::size_t>(info->Selected)
                : 0;
        return choices[i].empty() ? "▾" : choices[i] + " ▾";
    }
    return std::nullopt;
}

std::vector<model::Run> flattenFields(const std::vector<model::Run>& runs, fieldVars vars) {
    if (!vars.setVars) vars.setVars = std::make_shared<TextMap>();
    std::vector<model::Run> out;
    out.reserve(runs.size());
    flattener f(out, vars);
    const std::vector<bool> ends = endsInList(runs);
    for (std::size_t i = 0; i < runs.size(); ++i) f.run(runs[i], ends[i]);
    return out;
}

}  // namespace tessaro::render
