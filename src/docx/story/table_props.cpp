#include "docx/story/table_props.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "docx/story/borders.h"
#include "docx/package/prop_values.h"
#include "docx/package/read_notes.h"
#include "platform/base/limits.h"
#include "platform/base/strings.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

// Calls fn(child, local name) for every element child of `el`, in document order.
template <class Fn>
void eachChild(pugi::xml_node el, Fn fn) {
    for (pugi::xml_node c = el.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element) fn(c, xml::localName(c));
    }
}

std::string text(pugi::xml_node el, std::string_view attr) {
    return std::string(xml::attrValue(el, attr));
}

// Sets `field` to the attribute's number when it parses.
void intWhenParses(pugi::xml_node el, std::string_view attr, std::int64_t& field) {
    if (auto v = xml::intAttr(el, attr)) field = *v;
}

// The attribute's number, 0 when it does not parse.
std::int64_t intOrZero(pugi::xml_node el, std::string_view attr) {
    return xml::intAttr(el, attr).value_or(0);
}

// Sets `field` when the number parses and is above 0.
void positiveWhenParses(pugi::xml_node el, std::string_view attr, std::int64_t& field) {
    if (auto v = xml::intAttr(el, attr); v && *v > 0) field = *v;
}

// A fill colour worth keeping: not empty and not exactly "auto" ("AUTO" stays as written).
void shading(pugi::xml_node shd, std::string& field) {
    std::string_view fill = xml::attrValue(shd, "fill");
    if (!fill.empty() && fill != "auto") field = fill;
}

// The on/off sets of the table switches. Each turns its flag on (never off).
bool onForBidiOrHidden(pugi::xml_node el) {  // bidiVisual, hidden
    pugi::xml_attribute a = xml::attr(el, "val");
    std::string_view v = a.value();
    return v.empty() || v == "1" || v == "true" || v == "on";
}
bool onForRowSwitch(pugi::xml_node el) {  // cantSplit, tblHeader: "on" does not count
    std::string_view v = xml::attr(el, "val").value();
    return v.empty() || v == "1" || v == "true";
}

// The value of the last attribute named `local` (change records keep the last one).
std::string lastAttr(pugi::xml_node el, std::string_view local) {
    std::string v;
    for (pugi::xml_attribute a : el.attributes()) {
        if (xml::localName(a) == local) v = a.value();
    }
    return v;
}

PrChange changeRecord(pugi::xml_node el, std::string kind) {
    PrChange c;
    c.Kind = std::move(kind);
    c.ID = lastAttr(el, "id");
    c.Author = lastAttr(el, "author");
    c.Date = lastAttr(el, "date");
    return c;
}

// w:tblLook: the older hexadecimal w:val (0x0020 first row, 0x0040 last row, 0x0080 first
// column, 0x0100 last column, 0x0200 no horizontal bands, 0x0400 no vertical bands), then each
// named on/off attribute that is present in place of its bit.
void decodeLook(pugi::xml_node el, TableLook& look) {
    const std::uint32_t bits = text::parseHexNumber(xml::attrValue(el, "val")).value_or(0);
    auto flag = [&el, bits](std::string_view name, std::uint32_t bit, bool& field) {
        const pugi::xml_attribute a = xml::attr(el, name);
        field = a ? xml::onOff(a) : (bits & bit) != 0;
    };
    flag("firstRow", 0x0020, look.FirstRow);
    flag("lastRow", 0x0040, look.LastRow);
    flag("firstColumn", 0x0080, look.FirstColumn);
    flag("lastColumn", 0x0100, look.LastColumn);
    flag("noHBand", 0x0200, look.NoHBand);
    flag("noVBand", 0x0400, look.NoVBand);
}

TableFloatPos decodeFloatPos(pugi::xml_node el) {
    TableFloatPos p;
    auto named = [&](const char* attr, auto unknown) {
        return model::fromXmlGiven(text(el, attr), unknown);
    };
    p.HAnchor = named("horzAnchor", model::FrameAnchor::Text);
    p.VAnchor = named("vertAnchor", model::FrameAnchor::Margin);
    p.XAlign = named("tblpXSpec", model::AnchorAlign::Offset);
    p.YAlign = named("tblpYSpec", model::AnchorAlign::Offset);
    p.XTwips = intOrZero(el, "tblpX");
    p.YTwips = intOrZero(el, "tblpY");
    p.LeftFromTextTwips = intOrZero(el, "leftFromText");
    p.RightFromTextTwips = intOrZero(el, "rightFromText");
    p.TopFromTextTwips = intOrZero(el, "topFromText");
    p.BottomFromTextTwips = intOrZero(el, "bottomFromText");
    return p;
}

CellRevision cellRevision(pugi::xml_node el, model::CellRevisionKind kind) {
    CellRevision rev;
    rev.Kind = kind;
    rev.ID = lastAttr(el, "id");
    rev.Author = lastAttr(el, "author");
    rev.Date = lastAttr(el, "date");
    rev.Vertical = text(el, "vMerge");
    return rev;
}

// "val" of w:vMerge and w:hMerge: "continue" when absent or empty.
model::CellMerge mergeValue(pugi::xml_node el) {
    const std::string v = text(el, "val");
    return v.empty() ? model::CellMerge::Continue : model::fromXml(v, model::CellMerge::None);
}

}  // namespace

void decodeTblPr(pugi::xml_node tblPr, Table& t) {
    eachChild(tblPr, [&t](pugi::xml_node c, std::string_view name) {
        if (name == "jc") {
            t.Alignment = alignmentFromJc(text(c, "val"));
        } else if (name == "shd") {
            shading(c, t.Shading);
        } else if (name == "tblW") {
            t.TableWidthType = model::fromXmlGiven(text(c, "type"), model::WidthType::Nil);
            intWhenParses(c, "w", t.TableWidthTwips);
        } else if (name == "tblInd") {
            intWhenParses(c, "w", t.IndentTwips);
        } else if (name == "tblpPr") {
            t.FloatPos = decodeFloatPos(c);
        } else if (name == "tblLook") {
            decodeLook(c, t.Look);
        } else if (name == "tblStyle") {
            t.StyleID = text(c, "val");
        } else if (name == "tblLayout") {
            t.Layout = model::fromXmlGiven(text(c, "type"), model::TableLayout::Autofit);
        } else if (name == "bidiVisual") {
            if (onForBidiOrHidden(c)) t.BidiVisual = true;
        } else if (name == "tblOverlap") {
            t.Overlap = text(c, "val");
        } else if (name == "tblBorders") {
            decodeTableBorders(c, t.Borders);
        } else if (name == "tblCaption") {
            t.Caption = text(c, "val");
        } else if (name == "tblCellMar") {
            decodeTblCellMar(c, t.DefaultCellMargins);
        } else if (name == "tblPrChange") {
            t.PrChange = changeRecord(c, "tblPr");
        } else if (name == "tblPrExChange") {
            if (!t.PrChange) t.PrChange = changeRecord(c, "tblPrEx");
        } else if (name == "tblCellSpacing") {
            intWhenParses(c, "w", t.CellSpacingTwips);
        } else if (name == "tblDescription") {
            t.Description = text(c, "val");
        } else if (name == "tblStyleColBandSize") {
            positiveWhenParses(c, "val", t.ColBandSize);
        } else if (name == "tblStyleRowBandSize") {
            positiveWhenParses(c, "val", t.RowBandSize);
        }
    });
}

void decodeTblGrid(pugi::xml_node tblGrid, Table& t, correctionNotes* notes) {
    eachChild(tblGrid, [&t](pugi::xml_node c, std::string_view name) {
        if (name == "gridCol") {
            if (auto w = xml::intAttr(c, "w")) t.ColumnWidthsTwips.push_back(*w);
        } else if (name == "tblGridChange") {
            if (!t.PrChange) t.PrChange = changeRecord(c, "tblGrid");
        }
    });
    // The layout takes no more columns than the cap (render's tableColumnCount).
    if (t.ColumnWidthsTwips.size() > limits::kMaxGridColumns) {
        noteCorrection(notes,
                       fmt::format("table grid of more than {0} columns laid out in the first {0}",
                                   limits::kMaxGridColumns));
    }
}

void decodeTblCellMar(pugi::xml_node mar, CellMargins& m) {
    eachChild(mar, [&m](pugi::xml_node c, std::string_view name) {
        const double pt = static_cast<double>(intOrZero(c, "w")) / 20.0;
        if (name == "top") m.Top = pt;
        else if (name == "bottom") m.Bottom = pt;
        else if (name == "left" || name == "start") m.Left = pt;
        else if (name == "right" || name == "end") m.Right = pt;
    });
}

void decodeTcMar(pugi::xml_node tcMar, TableCell& cell) {
    CellMargins m{cell.MarginTopPt, cell.MarginBottomPt, cell.MarginLeftPt, cell.MarginRightPt};
    decodeTblCellMar(tcMar, m);
    cell.MarginTopPt = m.Top;
    cell.MarginBottomPt = m.Bottom;
    cell.MarginLeftPt = m.Left;
    cell.MarginRightPt = m.Right;
}

void decodeTrPr(pugi::xml_node trPr, TableRow& row) {
    eachChild(trPr, [&row](pugi::xml_node c, std::string_view name) {
        if (name == "jc") {
            row.Alignment = alignmentFromJc(text(c, "val"));
        } else if (name == "hidden") {
            if (onForBidiOrHidden(c)) row.Hidden = true;
        } else if (name == "wBefore") {
            row.WBeforeTwips = intOrZero(c, "w");
        } else if (name == "wAfter") {
            row.WAfterTwips = intOrZero(c, "w");
        } else if (name == "cnfStyle") {
            row.CnfStyle = parseCnfStyle(c);
        } else if (name == "trHeight") {
            intWhenParses(c, "val", row.HeightTwips);
            row.HeightRule = model::fromXml(text(c, "hRule"), model::HeightRule::Unset);
            if (row.HeightRule == model::HeightRule::Exact) row.HeightRuleExact = true;
        } else if (name == "cantSplit") {
            if (onForRowSwitch(c)) row.CantSplit = true;
        } else if (name == "tblHeader") {
            if (onForRowSwitch(c)) row.IsHeader = true;
        } else if (name == "gridBefore") {
            positiveWhenParses(c, "val", row.GridBefore);
        } else if (name == "gridAfter") {
            positiveWhenParses(c, "val", row.GridAfter);
        } else if (name == "trPrChange") {
            row.PrChange = changeRecord(c, "trPr");
        } else if (name == "trPrExChange") {
            if (!row.PrChange) row.PrChange = changeRecord(c, "trPrEx");
        } else if (name == "tblCellSpacing") {
            row.CellSpacingTwips = intOrZero(c, "w");
        }
    });
}

TblPrEx decodeTblPrEx(pugi::xml_node tblPrEx) {
    TblPrEx ex;
    eachChild(tblPrEx, [&ex](pugi::xml_node c, std::string_view name) {
        if (name == "shd") {
            shading(c, ex.Shading);
        } else if (name == "tblInd") {
            intWhenParses(c, "w", ex.IndentTwips);
        } else if (name == "tblLook") {
            decodeLook(c, ex.Look);
            ex.HasLook = true;
        } else if (name == "tblLayout") {
            ex.Layout = model::fromXmlGiven(text(c, "type"), model::TableLayout::Autofit);
        } else if (name == "tblBorders") {
            decodeTableBorders(c, ex.Borders);
            ex.HasBorders = true;
        } else if (name == "tblCellMar") {
            decodeTblCellMar(c, ex.CellMargins);
            ex.HasCellMargins = true;
        } else if (name == "tblCellSpacing") {
            intWhenParses(c, "w", ex.CellSpacingTwips);
        }
    });
    return ex;
}

void decodeTcPr(pugi::xml_node tcPr, TableCell& cell) {
    eachChild(tcPr, [&cell](pugi::xml_node c, std::string_view name) {
        if (name == "shd") {
            shading(c, cell.Shading);
        } else if (name == "tcW") {
            cell.CellWidthType = model::fromXmlGiven(text(c, "type"), model::WidthType::Nil);
            intWhenParses(c, "w", cell.CellWidthTwips);
        } else if (name == "tcMar") {
            decodeTcMar(c, cell);
        } else if (name == "vAlign") {
            cell.VAlign = model::fromXml(text(c, "val"), model::CellVAlign::Top);
        } else if (name == "vMerge") {
            cell.VMerge = mergeValue(c);
        } else if (name == "hMerge") {
            cell.HMerge = mergeValue(c);
        } else if (name == "noWrap") {
            cell.NoWrap = xml::onOffVal(c);
        } else if (name == "hideMark") {
            cell.HideMark = xml::onOffVal(c);
        } else if (name == "tcFitText") {
            cell.FitText = xml::onOffVal(c);
        } else if (name == "cellIns") {
            cell.CellRevision = cellRevision(c, model::CellRevisionKind::Ins);
        } else if (name == "cellDel") {
            cell.CellRevision = cellRevision(c, model::CellRevisionKind::Del);
        } else if (name == "cellMerge") {
            cell.CellRevision = cellRevision(c, model::CellRevisionKind::Merge);
        } else if (name == "cnfStyle") {
            cell.CnfStyle = parseCnfStyle(c);
        } else if (name == "gridSpan") {
            positiveWhenParses(c, "val", cell.GridSpan);
        } else if (name == "tcBorders") {
            decodeCellBorders(c, cell.Borders);
        } else if (name == "tcPrChange") {
            cell.PrChange = changeRecord(c, "tcPr");
        } else if (name == "textDirection") {
            cell.TextDirection = model::fromXmlGiven(text(c, "val"), model::TextDirection::Other);
        }
    });
}

CnfStyle parseCnfStyle(pugi::xml_node el) {
    CnfStyle s;
    auto on = [&el](std::string_view name) {
        std::string_view v = xml::attr(el, name).value();
        return v == "1" || v == "on" || v == "true";
    };
    s.FirstRow = on("firstRow");
    s.LastRow = on("lastRow");
    s.FirstColumn = on("firstColumn");
    s.LastColumn = on("lastColumn");
    s.Band1Vert = on("oddVBand") || on("band1Vert");
    s.Band2Vert = on("evenVBand") || on("band2Vert");
    s.Band1Horz = on("oddHBand") || on("band1Horz");
    s.Band2Horz = on("evenHBand") || on("band2Horz");
    s.NWCell = on("firstRowFirstColumn") || on("nwCell");
    s.NECell = on("firstRowLastColumn") || on("neCell");
    s.SWCell = on("lastRowFirstColumn") || on("swCell");
    s.SECell = on("lastRowLastColumn") || on("seCell");

    // The 12-character bit string orders the corner cells north-east before north-west and
    // south-east before south-west, unlike the record.
    std::string_view val = xml::attrValue(el, "val");
    if (val.size() == 12) {
        const std::array<bool*, 12> byPosition = {
            &s.FirstRow,  &s.LastRow,   &s.FirstColumn, &s.LastColumn, &s.Band1Vert, &s.Band2Vert,
            &s.Band1Horz, &s.Band2Horz, &s.NECell,      &s.NWCell,     &s.SECell,    &s.SWCell};
        for (std::size_t i = 0; i < val.size(); ++i) {
            if (val[i] == '1') *byPosition[i] = true;
        }
    }
    return s;
}

}  // namespace tessaro::docx
