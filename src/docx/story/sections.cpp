// w:sectPr: page size and margins, columns, header and footer references, page and line
// numbering, document grid, note settings, vertical alignment, section type and borders.
//
// The decoder only writes into the section that the parse context is filling; closing it
// (defaults for missing geometry, inherited headers and footers) is finalizeSection's job.
// Lengths stay in twips. A number that does not parse leaves its field as it was.
#include "docx/story/decoders.h"

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "docx/package/prop_values.h"
#include "docx/package/read_notes.h"
#include "platform/base/limits.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

void setInt(int& field, pugi::xml_node n, std::string_view local) {
    if (auto v = int32Attr(n, local)) field = *v;
}

// A page side in twips, within the sides a page may have (each correction noted in `notes`):
// a side beyond the largest page is taken as that size, a side too small to hold anything as
// the smallest size, and a negative one not at all (the side stays as it was). 0 stays:
// it means no size was given.
void setPageSide(int& field, pugi::xml_node n, std::string_view local, correctionNotes* notes) {
    auto v = int32Attr(n, local);
    if (!v) return;
    constexpr int kMaxTwips = static_cast<int>(limits::kMaxPageSidePt * 20);
    constexpr int kMinTwips = static_cast<int>(limits::kMinPageSidePt * 20);
    if (*v < 0) {
        noteCorrection(notes, "negative page side ignored");
        return;
    }
    if (*v > kMaxTwips) {
        noteCorrection(notes, fmt::format("page side above {} pt taken as that size",
                                          limits::kMaxPageSidePt));
        *v = kMaxTwips;
    } else if (*v > 0 && *v < kMinTwips) {
        noteCorrection(notes, fmt::format("page side below {} pt taken as that size",
                                          limits::kMinPageSidePt));
        *v = kMinTwips;
    }
    field = *v;
}

// w:cols children: one ColumnSpec per w:col, appended to what the section holds.
void decodeColsChildren(pugi::xml_node cols, Section& s) {
    for (pugi::xml_node c = cols.first_child(); c; c = c.next_sibling()) {
        if (!xml::is(c, "col")) continue;
        s.ColumnSpecs.push_back(
            ColumnSpec{int32Attr(c, "w").value_or(0), int32Attr(c, "space").value_or(0)});
    }
}

// w:footnotePr or w:endnotePr: always a record, even an empty one.
NoteConfig decodeNoteConfig(pugi::xml_node el) {
    NoteConfig nc;
    for (pugi::xml_node c = el.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        std::string_view name = xml::localName(c);
        const std::string_view val = xml::attrValue(c, "val");
        if (name == "pos") nc.Pos = model::fromXmlGiven(val, model::NotePos::Other);
        else if (name == "numFmt") nc.NumFmt = val;
        else if (name == "numStart") setInt(nc.NumStart, c, "val");
        else if (name == "numRestart")
            nc.Restart = model::fromXmlGiven(val, model::NoteRestart::Continuous);
    }
    return nc;
}

// The "id" of a header or footer reference is the last attribute of that local name: in
// practice r:id, the relationship id.
std::string_view lastIdAttr(pugi::xml_node n) {
    std::string_view v;
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
        if (xml::localName(a) == "id") v = a.value();
    return v;
}

// A header or footer reference picks the decoded part by relationship id; an id the map
// does not hold (every story but the body has empty maps) is dropped.
void decodeReference(pugi::xml_node ref, const std::map<std::string, Blocks>& parts,
                     Blocks& byDefault, Blocks& first, Blocks& even, Section& s) {
    auto it = parts.find(std::string(lastIdAttr(ref)));
    if (it == parts.end()) return;
    pugi::xml_attribute typeAttr = xml::attr(ref, "type");
    std::string_view type = typeAttr.value();
    if (!typeAttr || type == "default") {
        byDefault = it->second;
    } else if (type == "first") {
        first = it->second;
    } else if (type == "even") {
        even = it->second;
        s.EvenAndOddHeaders = true;
    }
}

}  // namespace

void decodeSectPr(pugi::xml_node sectPr, parseDocContext& ctx) {
    Section& s = ctx.section;
    for (pugi::xml_node c = sectPr.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        const std::string_view name = xml::localName(c);
        if (name == "pgSz") {
            setPageSide(s.PageSize.WidthTwips, c, "w", notesOf(ctx.session));
            setPageSide(s.PageSize.HeightTwips, c, "h", notesOf(ctx.session));
        } else if (name == "pgMar") {
            setInt(s.GutterTwips, c, "gutter");
            setInt(s.Margins.Top, c, "top");
            setInt(s.Margins.Bottom, c, "bottom");
            setInt(s.Margins.Left, c, "left");
            setInt(s.Margins.Right, c, "right");
            setInt(s.Margins.Header, c, "header");
            setInt(s.Margins.Footer, c, "footer");
        } else if (name == "cols") {
            setInt(s.Columns, c, "num");
            setInt(s.ColumnSpaceTwips, c, "space");
            if (xml::onlyTrue(xml::attr(c, "sep"))) s.ColumnSeparator = true;
            s.ColumnEqualWidth = xml::notFalse(xml::attr(c, "equalWidth"));
            decodeColsChildren(c, s);
        } else if (name == "docGrid") {
            s.DocGrid.Type =
                model::fromXmlGiven(xml::attrValue(c, "type"), model::DocGridType::Default);
            setInt(s.DocGrid.LinePitch, c, "linePitch");
            setInt(s.DocGrid.CharSpace, c, "charSpace");
        } else if (name == "titlePg") {
            s.TitlePg = true;  // by presence; its "val" is not consulted
        } else if (name == "mirrorMargins") {
            s.MirrorMargins = true;
        } else if (name == "vAlign") {
            s.VAlign = model::fromXmlGiven(xml::attrValue(c, "val"), model::PageVAlign::Top);
        } else if (name == "type") {
            s.Type = model::fromXmlGiven(xml::attrValue(c, "val"), model::SectionStart::Other);
        } else if (name == "textDirection") {
            if (std::string_view v = xml::attrValue(c, "val"); !v.empty())
                s.TextDirection = model::fromXml(v, model::TextDirection::Other);
        } else if (name == "formProt") {
            s.FormProt = xml::onOffVal(c);
        } else if (name == "rtlGutter") {
            s.RtlGutter = xml::onOffVal(c);
        } else if (name == "bidi") {
            s.Bidi = xml::onOffVal(c);
        } else if (name == "noEndnote") {
            s.NoEndnote = xml::onOffVal(c);
        } else if (name == "paperSrc") {
            setInt(s.PaperSrcFirst, c, "first");
            setInt(s.PaperSrcOther, c, "other");
        } else if (name == "pgNumType") {
            setInt(s.PageNumber.Start, c, "start");
            setInt(s.PageNumber.ChapStyle, c, "chapStyle");
            if (std::string_view v = xml::attrValue(c, "fmt"); !v.empty()) s.PageNumber.Fmt = v;
            if (std::string_view v = xml::attrValue(c, "chapSep"); !v.empty())
                s.PageNumber.ChapSep = v;
        } else if (name == "lnNumType") {
            setInt(s.LineNumbering.CountBy, c, "countBy");
            setInt(s.LineNumbering.Start, c, "start");
            setInt(s.LineNumbering.DistanceTwips, c, "distance");
            s.LineNumbering.Restart = model::fromXmlGiven(xml::attrValue(c, "restart"),
                                                          model::LineNumberRestart::NewPage);
        } else if (name == "pgBorders") {
            decodePgBorders(c, s.Borders);
        } else if (name == "footnotePr") {
            s.FootnotePr = decodeNoteConfig(c);
        } else if (name == "endnotePr") {
            s.EndnotePr = decodeNoteConfig(c);
        } else if (name == "sectPrChange") {
            // The former properties inside are never decoded.
            s.PrChange = PrChange{"sectPr", std::string(xml::attrValue(c, "id")),
                                  std::string(xml::attrValue(c, "author")),
                                  std::string(xml::attrValue(c, "date")), {}};
        } else if (name == "headerReference") {
            decodeReference(c, ctx.headerMap, s.HeaderBlocks, s.HeaderFirstBlocks,
                            s.HeaderEvenBlocks, s);
        } else if (name == "footerReference") {
            decodeReference(c, ctx.footerMap, s.FooterBlocks, s.FooterFirstBlocks,
                            s.FooterEvenBlocks, s);
        }
        // w:bgColor, w:displayBackgroundShape and every other child are skipped.
    }
}

}  // namespace tessaro::docx
