// w:fldSimple: a whole field in one element, expanded into the field run sequence that
// complex fields use (begin, instruction, separator, cached result runs, end), so the field
// evaluator sees one form only.
#include "docx/story/decoders.h"
#include "docx/story/paragraph_marks.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

Run fieldMark(const RunProps& props) {
    Run run;
    run.Props = props;
    return run;
}

// Decodes an inline element that appends to a paragraph and moves what it added to `runs`.
template <class Decode>
void appendVia(std::vector<Run>& runs, Decode&& decode) {
    Paragraph scratch;
    decode(scratch);
    runs.insert(runs.end(), std::make_move_iterator(scratch.Runs.begin()),
                std::make_move_iterator(scratch.Runs.end()));
}

}  // namespace

void decodeFldSimple(pugi::xml_node el, std::vector<Run>& runs, inlineDecodeCtx ictx) {
    const RunProps& base = ictx.baseProps;
    parseDocContext& ctx = *ictx.ctx;
    std::string instr(xml::attrValue(el, "instr"));

    Run begin = fieldMark(base);
    begin.FieldBegin = true;
    runs.push_back(std::move(begin));
    if (!instr.empty()) {
        Run instruction = fieldMark(base);
        instruction.editExtra().InstrText = std::move(instr);
        runs.push_back(std::move(instruction));
    }
    Run sep = fieldMark(base);
    sep.FieldSep = true;
    runs.push_back(std::move(sep));

    // The result's content carries no revision stamp; deleted and moved-away content is
    // read (its bookmarks still count) and dropped.
    const inlineDecodeCtx keep{base, ictx.ctx, false, {}, {}};
    const inlineDecodeCtx drop{base, ictx.ctx, true, {}, {}};
    for (pugi::xml_node c : el.children()) {
        if (c.type() != pugi::node_element) continue;
        std::string_view name = xml::localName(c);
        if (name == "r") {
            std::size_t from = runs.size();
            std::vector<Run> result = decodeRun(c, ctx.doc, base, ctx.session);
            runs.insert(runs.end(), std::make_move_iterator(result.begin()),
                        std::make_move_iterator(result.end()));
            gatherBookmarkText(std::span(runs).subspan(from), ctx);
        } else if (name == "ins" || name == "moveTo" || name == "smartTag" ||
                   name == "customXml") {
            appendVia(runs, [&](Paragraph& p) { decodeWrapperWithRev(c, p, keep); });
        } else if (name == "del" || name == "moveFrom") {
            appendVia(runs, [&](Paragraph& p) { decodeWrapperWithRev(c, p, drop); });
        } else if (name == "sdt") {
            appendVia(runs, [&](Paragraph& p) { decodeInlineSdt(c, p, keep); });
        } else if (name == "fldSimple") {
            decodeFldSimple(c, runs, keep);
        } else if (name == "hyperlink") {
            appendVia(runs, [&](Paragraph& p) { decodeHyperlink(c, p, keep); });
        }
    }

    Run end = fieldMark(base);
    end.FieldEnd = true;
    runs.push_back(std::move(end));
}

}  // namespace tessaro::docx
