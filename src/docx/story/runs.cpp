// w:r: one run element into flat Run records in document order. Text, breaks, tabs, field
// marks, note and comment references and special characters are decoded here; pictures,
// objects, drawings and ink in run_objects.cpp.
#include <string>
#include <string_view>
#include <utility>

#include "docx/drawing/drawing.h"
#include "docx/story/decoders.h"
#include "docx/story/paragraph_marks.h"
#include "docx/story/run_objects.h"
#include "docx/story/symfont.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

// Element names longer than this are no run content; they are skipped without a lookup.
constexpr std::size_t kMaxRunChildName = 21;

// The date picture of the page-number and date elements' synthetic DATE fields.
std::string_view datePicture(std::string_view el) {
    if (el == "dayLong") return "dddd";
    if (el == "dayShort") return "ddd";
    if (el == "monthLong") return "MMMM";
    if (el == "monthShort") return "MMM";
    if (el == "yearLong") return "yyyy";
    if (el == "yearShort") return "yy";
    return {};
}

class RunDecoder {
public:
    RunDecoder(const Document* doc, RunProps base, parseSession* session)
        : doc_(doc), session_(session), base_(std::move(base)) {}

    std::vector<Run> decode(pugi::xml_node r) {
        for (pugi::xml_node c = r.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element || c == customMark_) continue;
            std::string_view name = xml::localName(c);
            if (name.empty() || name.size() > kMaxRunChildName) continue;
            child(c, name);
            chargeNewRuns();
        }
        if (change_)
            for (Run& run : runs_)
                if (!run.extra().PrChange) run.editExtra().PrChange = change_;
        return std::move(runs_);
    }

private:
    Run& emit() {
        Run& r = runs_.emplace_back();
        r.Props = cur();
        return r;
    }
    void emitText(std::string text) { emit().Text = std::move(text); }

    // Counts the runs made since the last call against the parse's model budget: one child
    // element can make many (a w:br in a run of many), so each is counted as it is made.
    void chargeNewRuns() {
        if (session_ == nullptr) return;
        for (; charged_ < runs_.size(); ++charged_) {
            const Run& run = runs_[charged_];
            session_->chargeModel(sizeof(Run) + run.Text.size() +
                                  run.extra().DeletedText.size());
        }
    }

    void rPr(pugi::xml_node el) {
        tabsOpen_.reset();
        // A second w:rPr starts again from the base.
        // The style id is read as rPrToProps reads it: from the last w:rStyle that has one.
        std::string_view styleID;
        for (pugi::xml_node s : xml::children(el, "rStyle"))
            if (pugi::xml_attribute a = xml::attr(s, "val")) styleID = a.value();
        std::string id(styleID.empty() ? std::string_view(base_.StyleID) : styleID);
        const RunProps* charStyle = nullptr;
        if (doc_ && !id.empty()) {
            auto it = doc_->CharStyles.find(id);
            if (it != doc_->CharStyles.end()) charStyle = &it->second;
        }
        own_ = rPrToProps(el, charStyle ? MergeRunProps(base_, *charStyle) : base_,
                          notesOf(session_));
        // A record of rare formatting is shared by the runs that hold it, so it is charged once,
        // when first met, rather than with each run.
        if (session_ && session_->rareRunProps.share(*own_))
            session_->chargeModel(sizeof(RunRareProps));
        if (pugi::xml_node ch = xml::child(el, "rPrChange")) {
            change_ = PrChange{"rPr", std::string(xml::attrValue(ch, "id")),
                               std::string(xml::attrValue(ch, "author")),
                               std::string(xml::attrValue(ch, "date")), {}};
        }
    }

    // A reference whose custom mark follows shows that mark, the run content after it (a
    // w:t or w:sym), which is taken into the reference instead of standing as text of its own;
    // the mark keeps the run's own formatting. Any other reference is "[id]" in superscript
    // until the layout numbers it.
    void noteReference(pugi::xml_node el, bool endnote) {
        std::string_view id = xml::attrValue(el, "id");
        if (id.empty()) return;
        Run& r = emit();
        r.editExtra().FootnoteID = id;
        r.editExtra().IsEndnote = endnote;
        std::string_view custom = xml::attrValue(el, "customMarkFollows");
        if (custom == "1" || custom == "true") {
            r.editExtra().CustomRefMark = "custom";
            pugi::xml_node next = el.next_sibling();
            while (next && next.type() != pugi::node_element) next = next.next_sibling();
            if (xml::is(next, "t")) {
                r.Text = readElementText(next);
                customMark_ = next;
            } else if (xml::is(next, "sym")) {
                r.Text = symRunText(xml::attrValue(next, "font"), xml::attrValue(next, "char"))
                             .value_or(std::string());
                customMark_ = next;
            }
            return;
        }
        r.Text = "[" + std::string(id) + "]";
        r.Props.VertAlign = model::VertAlign::Superscript;
    }

    void fldChar(pugi::xml_node el) {
        std::string_view type = xml::attrValue(el, "fldCharType");
        if (type == "begin") {
            std::optional<FormFieldInfo> ff = scanFFData(el);
            Run& r = emit();
            r.FieldBegin = true;
            r.editExtra().FormField = std::move(ff);
        } else if (type == "separate") {
            emit().FieldSep = true;
        } else if (type == "end") {
            emit().FieldEnd = true;
        }
    }

    // w:pgNum and the date elements: begin, instruction, separator, end; no cached result.
    void syntheticField(std::string_view el) {
        Run& begin = emit();
        begin.FieldBegin = true;
        begin.editExtra().InlineDateKind = el;
        emit().editExtra().InstrText =
            el == "pgNum" ? std::string("PAGE") : "DATE \\@ \"" + std::string(datePicture(el)) + "\"";
        emit().FieldSep = true;
        emit().FieldEnd = true;
    }

    // Each step decodes the children of one kind; w:pict, w:object, w:drawing and
    // w:contentPart, which none of them reads, are objects of the run, and w:lastRenderedPageBreak
    // and everything else are skipped with their content.
    void child(pugi::xml_node c, std::string_view name) {
        if (name == "rPr") return rPr(c);
        if (character(c, name) || reference(c, name) || fieldPart(c, name)) return;
        if (name == "ruby") return ruby(c);
        if (name == "AlternateContent") {
            std::vector<Run> alt = decodeRunAltContent(c, doc_, cur(), session_);
            runs_.insert(runs_.end(), std::make_move_iterator(alt.begin()),
                         std::make_move_iterator(alt.end()));
            return;
        }
        appendRunObject(c, doc_, cur(), session_, runs_);
    }

    // Text, tabs, breaks and the special characters; false for any other child.
    bool character(pugi::xml_node c, std::string_view name) {
        if (name == "t") {
            emitText(readElementText(c));
        } else if (name == "tab") {
            tab();
        } else if (name == "ptab") {
            Run& r = emit();
            r.Text = "\t";
            r.editExtra().Ptab =
                PtabInfo{fromXmlGiven(xml::attrValue(c, "alignment"), TabKind::Left),
                         fromXml(xml::attrValue(c, "relativeTo"), PtabBase::Margin),
                         fromXmlGiven(xml::attrValue(c, "leader"), TabLeader::None)};
        } else if (name == "br") {
            Run& r = emit();
            r.IsBreak = true;
            if (xml::attrValue(c, "type") == "page") {
                r.Text = "\f";
                if (session_) session_->notePageBreak();
            }
        } else if (name == "cr") {
            // A carriage return ends the line like a plain w:br; dropping it would run the
            // two lines' words together.
            emit().IsBreak = true;
        } else if (name == "sym") {
            if (auto text = symRunText(xml::attrValue(c, "font"), xml::attrValue(c, "char")))
                emitText(std::move(*text));
        } else if (name == "softHyphen") {
            emitText("\u00AD");
        } else if (name == "noBreakHyphen") {
            emitText("\u2011");
        } else if (name == "separator") {
            emitText("\u23AF");
        } else if (name == "continuationSeparator") {
            emitText("\u23AF\u23AF");
        } else {
            return false;
        }
        return true;
    }

    // Tabs in a row share one run: a run costs the model far more than its character.
    void tab() {
        if (tabsOpen_ && *tabsOpen_ + 1 == runs_.size()) {
            runs_.back().Text += '\t';
        } else {
            emitText("\t");
            tabsOpen_ = runs_.size() - 1;
        }
    }

    // Note and comment marks and references; false for any other child.
    bool reference(pugi::xml_node c, std::string_view name) {
        if (name == "footnoteRef" || name == "endnoteRef") {
            Run& r = emit();
            r.Text = "\u200B";
            r.Props.VertAlign = model::VertAlign::Superscript;
        } else if (name == "annotationRef") {
            emitText("\u200B");
        } else if (name == "footnoteReference") {
            noteReference(c, false);
        } else if (name == "endnoteReference") {
            noteReference(c, true);
        } else if (name == "commentReference") {
            std::string_view id = xml::attrValue(c, "id");
            if (!id.empty()) runs_.push_back(commentMarkRun(id, base_));
        } else {
            return false;
        }
        return true;
    }

    // Field characters and instructions, deleted text, and the page-number and date elements;
    // false for any other child.
    bool fieldPart(pugi::xml_node c, std::string_view name) {
        if (name == "fldChar") {
            fldChar(c);
        } else if (name == "instrText") {
            emit().editExtra().InstrText = readElementText(c);
        } else if (name == "delText") {
            // A run of its own, whose text stays apart from the visible text: the tracked
            // deletion around it stamps the run with its kind and author.
            emit().editExtra().DeletedText = readElementText(c);
        } else if (name == "delInstrText") {
            emit().editExtra().DeletedInstrText = readElementText(c);
        } else if (name == "pgNum" || !datePicture(name).empty()) {
            syntheticField(name);
        } else {
            return false;
        }
        return true;
    }

    void ruby(pugi::xml_node c) {
        auto [info, baseText] = decodeRuby(c);
        if (!baseText.empty()) {
            Run& r = emit();
            r.Text = std::move(baseText);
            r.editExtra().Ruby = std::move(info);
        }
    }

    // The current properties: the base until a w:rPr gives the run its own.
    const RunProps& cur() const { return own_ ? *own_ : base_; }

    const Document* doc_;
    parseSession* session_;
    const RunProps base_;
    std::optional<RunProps> own_;
    std::vector<Run> runs_;
    std::size_t charged_ = 0;  // runs_ counted against the model budget
    std::optional<PrChange> change_;
    pugi::xml_node customMark_;  // the w:t or w:sym a custom note mark took; not read again
    std::optional<std::size_t> tabsOpen_;  // the run of w:tab that a next w:tab joins
};

}  // namespace

std::vector<Run> decodeRun(pugi::xml_node r, const Document* doc, RunProps base,
                           parseSession* session) {
    return RunDecoder(doc, std::move(base), session).decode(r);
}

}  // namespace tessaro::docx
