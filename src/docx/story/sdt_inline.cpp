// Content controls inside paragraphs (w:sdt among runs): a false OpenDoPE condition hides the
// content; a synthetic text, bound value or bound picture replaces it with one run in the
// paragraph's base formatting; otherwise (a list control holding its chosen item among them)
// the content is decoded as an inline wrapper. Inline controls never repeat.
#include <utility>

#include "docx/binding/custom_xml.h"
#include "docx/binding/opendope.h"
#include "docx/story/decoders.h"
#include "docx/story/sdt_props.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

using namespace tessaro::model;

void decodeInlineSdt(pugi::xml_node sdt, Paragraph& para, inlineDecodeCtx ictx) {
    const Document& doc = *ictx.ctx->doc;
    sdtProps props;
    std::optional<std::string> bound;
    auto standIn = [&](Run r) {
        if (ictx.drop) return;
        r.Props = ictx.baseProps;
        para.Runs.push_back(std::move(r));
    };
    for (pugi::xml_node c = sdt.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        std::string_view name = xml::localName(c);
        if (name == "sdtPr") {
            props = scanSdtProps(c);
            if (auto v = resolveSdtBoundValue(doc, *customXMLStoreOf(*ictx.ctx), props,
                                                ictx.ctx->repeatFrames))
                bound = std::move(v);
            continue;
        }
        if (name != "sdtContent") continue;
        if (!props.conditionID.empty() && !resolveOpenDoPECondition(doc, *customXMLStoreOf(*ictx.ctx), props.conditionID))
            continue;
        if (auto text = sdtSyntheticText(props, c)) {
            Run r;
            r.Text = std::move(*text);
            standIn(std::move(r));
            continue;
        }
        if (bound && props.controlType != "picture") {
            Run r;
            r.Text = *bound;
            standIn(std::move(r));
            continue;
        }
        if (bound) {
            if (std::string id = lookupImageByRefOrName(doc, *bound); !id.empty()) {
                Run r;
                r.editExtra().ImageID = std::move(id);
                standIn(std::move(r));
                continue;
            }
        }
        // The content's runs carry no revision stamp of the wrappers around the control.
        inlineDecodeCtx inner{ictx.baseProps, ictx.ctx, ictx.drop, {}, {}};
        decodeWrapperWithRev(c, para, std::move(inner));
    }
}

}  // namespace tessaro::docx
