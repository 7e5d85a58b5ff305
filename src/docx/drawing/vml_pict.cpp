// What a w:pict or w:object holds: its picture, preview shape, horizontal-rule mark and
// embedded-object reference, summed up for the run decoder.
#include "docx/drawing/vml.h"

#include <memory>

#include "platform/xml/xml.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

// Folds one outermost shape into the running summary. The picture id, shape and link keep the
// first value found, while size, crops and chroma key take the latest one given.
void mergeShape(pictInfo& info, vmlShapeResult&& r) {
    if (r.horizontalRule) info.horizontalRule = true;
    if (!r.imageID.empty() && info.imageID.empty()) info.imageID = r.imageID;
    // Zero means the style gave no size, so a later shape without one leaves the earlier size in
    // place.
    if (r.widthPt > 0) info.widthPt = r.widthPt;
    if (r.heightPt > 0) info.heightPt = r.heightPt;
    // Tested after the picture id is merged, so a shape that brings a picture, or follows one, is
    // not kept as the preview. A vector shape met before the picture stays.
    if (r.shape && !info.shape && info.imageID.empty())
        info.shape = std::make_shared<VMLShape>(std::move(*r.shape));
    // The four crops are replaced as a set: a shape with only cropLeft 25000 gives 25 percent on
    // the left and resets the other three to 0.
    if (r.cropTop != 0 || r.cropBottom != 0 || r.cropLeft != 0 || r.cropRight != 0) {
        info.cropTopPct = r.cropTop / 1000;
        info.cropBottomPct = r.cropBottom / 1000;
        info.cropLeftPct = r.cropLeft / 1000;
        info.cropRightPct = r.cropRight / 1000;
    }
    if (!r.chromaKey.empty()) info.chromaKey = r.chromaKey;
    if (!r.link.empty() && info.link.empty()) info.link = r.link;
}

// A v:imagedata standing outside any shape element.
void readImageData(pictInfo& info, pugi::xml_node el, const parseSession* session) {
    for (pugi::xml_attribute a : el.attributes()) {
        std::string_view name = xml::localName(a);
        std::string_view value = a.value();
        if (name == "id" || name == "relid") {
            if (info.imageID.empty()) info.imageID = relKey(session, value);
        } else if (name == "croptop") {
            // Thousandths of a percent become percent: "16384f" parses to 25000 and is stored as
            // 25. Each side is written on its own here, even when it is 0.
            info.cropTopPct = parseVMLCropPct(value) / 1000;
        } else if (name == "cropbottom") {
            info.cropBottomPct = parseVMLCropPct(value) / 1000;
        } else if (name == "cropleft") {
            info.cropLeftPct = parseVMLCropPct(value) / 1000;
        } else if (name == "cropright") {
            info.cropRightPct = parseVMLCropPct(value) / 1000;
        } else if (name == "chromakey") {
            info.chromaKey = vmlColor(value);
        }
    }
}

// o:OLEObject and the w:objectEmbed / w:objectLink forms.
void readObjectRef(pictInfo& info, pugi::xml_node el, const parseSession* session) {
    for (pugi::xml_attribute a : el.attributes()) {
        std::string_view name = xml::localName(a);
        std::string_view value = a.value();
        if (name == "id") {
            if (info.objectID.empty()) info.objectID = relKey(session, value);
        } else if (name == "href") {
            if (info.link.empty()) info.link = value;
        } else if (name == "ProgID") {
            info.progID = value;  // the last one counts
        }
    }
}

// Walks depth first in document order, which is what "first" and "latest" mean for the merged
// values. Shape elements are not entered here, because decodeVMLShape reads their nested content
// itself.
void walkPict(pictInfo& info, pugi::xml_node el, const Document& doc, parseSession* session) {
    for (pugi::xml_node c : el.children()) {
        if (c.type() != pugi::node_element) continue;
        std::string_view name = xml::localName(c);
        if (isVMLShapeElement(name)) {
            mergeShape(info, decodeVMLShape(c, doc, session));
            // A shape standing in the line yields no placement, so the search goes on until an
            // absolutely positioned one supplies the anchor.
            if (!info.anchor) info.anchor = readVMLPlacement(c);
        } else if (name == "imagedata") {
            readImageData(info, c, session);
        } else if (name == "OLEObject" || name == "objectEmbed" || name == "objectLink") {
            readObjectRef(info, c, session);
        } else {
            walkPict(info, c, doc, session);
        }
    }
}

}  // namespace

pictInfo findPictInfo(pugi::xml_node el, const Document* doc, parseSession* session) {
    pictInfo info;
    if (doc) {
        walkPict(info, el, *doc, session);
    } else {
        // Text boxes inside are decoded as stories of a document: without one, a scratch
        // document of their own receives what they record.
        auto scratch = std::make_unique<Document>();
        // The caller's session is not passed on here, so relKey gets a null session on this path.
        walkPict(info, el, *scratch, nullptr);
    }
    return info;
}

}  // namespace tessaro::docx
