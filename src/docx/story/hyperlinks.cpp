// w:hyperlink: its runs carry the link's relationship id, anchor and tooltip.
#include "docx/story/decoders.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

using namespace tessaro::model;

void decodeHyperlink(pugi::xml_node el, Paragraph& para, inlineDecodeCtx ictx) {
    // When an attribute name occurs more than once, the last occurrence counts.
    std::string id, anchor, tooltip;
    for (pugi::xml_attribute a : el.attributes()) {
        std::string_view name = xml::localName(a);
        if (name == "id") id = a.value();
        else if (name == "anchor") anchor = a.value();
        else if (name == "tooltip") tooltip = a.value();
    }
    // The content is decoded as an unstamped wrapper's, so tracked changes, fields, content
    // controls and bookmark marks inside a link keep their text and close their bookmarks.
    std::size_t from = para.Runs.size();
    decodeWrapperWithRev(el, para, {std::move(ictx.baseProps), ictx.ctx, false, {}, {}});
    for (std::size_t i = from; i < para.Runs.size(); ++i) {
        Run& run = para.Runs[i];
        if (!id.empty()) run.editExtra().LinkURL = relKey(ictx.ctx->session, id);
        if (!anchor.empty()) run.editExtra().LinkAnchor = anchor;
        if (!tooltip.empty()) run.editExtra().LinkTooltip = tooltip;
    }
}

}  // namespace tessaro::docx
