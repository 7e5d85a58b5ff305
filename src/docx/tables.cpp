#include "docx/tables.h"

#include "platform/xml.h"

namespace tessaro::docx {
namespace {

BorderEdge readEdge(pugi::xml_node el) {
    BorderEdge e;
    e.Style = xml::attrValue(el, "val");
    e.Color = xml::attrValue(el, "color");
    if (auto sz = xml::intAttr(el, "sz")) e.Sz = static_cast<double>(*sz) / 8.0;
    return e;
}

}  // namespace

// Tables are read as empty records until the table reader is written; the element is
// consumed whole, so the walker around it goes on after the table.
Table decodeTable(pugi::xml_node, parseDocContext&) { return Table{}; }

// Rows likewise: an empty row per w:tr.
TableRow decodeRow(pugi::xml_node, parseDocContext&) { return TableRow{}; }

void decodeCellBorders(pugi::xml_node el, CellBorders& b) {
    for (pugi::xml_node c = el.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        std::string_view name = xml::localName(c);
        if (name == "top") b.Top = readEdge(c);
        else if (name == "bottom") b.Bottom = readEdge(c);
        else if (name == "left" || name == "start") b.Left = readEdge(c);
        else if (name == "right" || name == "end") b.Right = readEdge(c);
        else if (name == "tl2br") b.TL2BR = readEdge(c);
        else if (name == "tr2bl") b.TR2BL = readEdge(c);
    }
}

void decodeTableBorders(pugi::xml_node el, TableBorders& b) {
    for (pugi::xml_node c = el.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        std::string_view name = xml::localName(c);
        if (name == "top") b.Top = readEdge(c);
        else if (name == "bottom") b.Bottom = readEdge(c);
        else if (name == "left" || name == "start") b.Left = readEdge(c);
        else if (name == "right" || name == "end") b.Right = readEdge(c);
        else if (name == "insideH") b.InsideH = readEdge(c);
        else if (name == "insideV") b.InsideV = readEdge(c);
    }
}

}  // namespace tessaro::docx
