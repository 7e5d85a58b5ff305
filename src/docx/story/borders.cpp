#include "docx/story/borders.h"

#include <string_view>

#include "docx/story/decoders.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

using namespace tessaro::model;

double borderEighthsToPt(std::string_view sz) {
    if (auto v = xml::parseInt(sz)) return static_cast<double>(*v) / 8.0;
    return 0;
}

BorderEdge readBorderEdge(pugi::xml_node el) {
    BorderEdge e;
    e.Style = fromXmlGiven(xml::attrValue(el, "val"), BorderStyle::Other);
    e.Color = xml::attrValue(el, "color");
    e.Sz = borderEighthsToPt(xml::attrValue(el, "sz"));
    return e;
}

namespace {

// Reads every element child of `el` into the edge that `slotFor` gives for its local name
// (nullptr skips the child); a later child of the same name wins.
template <class SlotFor>
void readEdges(pugi::xml_node el, SlotFor slotFor) {
    for (pugi::xml_node c = el.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        if (BorderEdge* slot = slotFor(xml::localName(c))) *slot = readBorderEdge(c);
    }
}

// The four outer edges that cells and tables share; "start" and "end" stand for left and right.
template <class Borders>
BorderEdge* outerEdge(Borders& b, std::string_view name) {
    if (name == "top") return &b.Top;
    if (name == "bottom") return &b.Bottom;
    if (name == "left" || name == "start") return &b.Left;
    if (name == "right" || name == "end") return &b.Right;
    return nullptr;
}

}  // namespace

void decodeCellBorders(pugi::xml_node el, CellBorders& b) {
    readEdges(el, [&b](std::string_view name) -> BorderEdge* {
        if (name == "tl2br") return &b.TL2BR;
        if (name == "tr2bl") return &b.TR2BL;
        return outerEdge(b, name);
    });
}

void decodeTableBorders(pugi::xml_node el, TableBorders& b) {
    readEdges(el, [&b](std::string_view name) -> BorderEdge* {
        if (name == "insideH") return &b.InsideH;
        if (name == "insideV") return &b.InsideV;
        return outerEdge(b, name);
    });
}

// Page edges differ from the others: they may name an art pattern, whose width is given in
// points (up to 50) rather than eighths, and each carries its distance from the text or the
// page edge. Word names the art in "val" ("apples"), where other edges name a line style; an
// "art" attribute names it too. "start" and "end" are not page edges.
void decodePgBorders(pugi::xml_node el, PageBorders& b) {
    if (xml::attrValue(el, "offsetFrom") == "text") b.OffsetFromText = true;
    b.Display =
        model::fromXmlGiven(xml::attrValue(el, "display"), model::PageBorderDisplay::AllPages);
    for (pugi::xml_node c = el.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        BorderEdge e;
        const std::string_view val = xml::attrValue(c, "val");
        e.Style = fromXmlGiven(val, BorderStyle::Other);
        e.Color = xml::attrValue(c, "color");
        e.Art = xml::attrValue(c, "art");
        if (e.Art.empty() && e.Style == BorderStyle::Other) e.Art = val;
        if (auto n = xml::intAttr(c, "sz"))
            e.Sz = (!e.Art.empty() && *n <= 50) ? static_cast<double>(*n)
                                                : static_cast<double>(*n) * 0.125;
        double space = 24;
        if (auto s = xml::intAttr(c, "space")) space = static_cast<double>(*s);
        std::string_view name = xml::localName(c);
        if (name == "top") {
            b.Top = std::move(e);
            b.OffsetTopPt = space;
        } else if (name == "left") {
            b.Left = std::move(e);
            b.OffsetLeftPt = space;
        } else if (name == "bottom") {
            b.Bottom = std::move(e);
            b.OffsetBottomPt = space;
        } else if (name == "right") {
            b.Right = std::move(e);
            b.OffsetRightPt = space;
        }
    }
}

}  // namespace tessaro::docx
