// w:pPr of a paragraph: style application, list membership, spacing, indentation, tab
// stops, borders, shading, drop caps and frames, the keep, widow and East Asian flags, the outline
// level, a paragraph-level section break and the tracked change of the properties.
//
// The paragraph style is applied first, whatever its place among the children, so the
// paragraph's own values always win over it; the other children are then applied in document
// order, each when met, so a later element overrides an earlier one. A style's w:pPr and
// w:pPrDefault are read by the same property readers (decodeStylePPr), so a style gives a
// paragraph everything its own w:pPr could; alignment, spacing, line rule and list reach the
// paragraph only where the style's chain gives them (a style's zero spacing keeps the
// defaults, a style's list only reaches a paragraph without one).
#include "docx/story/decoders.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include "docx/package/prop_values.h"
#include "docx/story/tables.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

// Font size that the character-unit indents (leftChars, firstLineChars, ...) are measured in
// when the document defaults give none.
constexpr double kFallbackCharUnitPt = 10.5;

// The last attribute of this local name (a change mark written with a repeated attribute
// keeps the last value).
std::string_view lastAttrValue(pugi::xml_node n, std::string_view local) {
    std::string_view v;
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
        if (xml::localName(a) == local) v = a.value();
    return v;
}

}  // namespace

void applyParagraphStyle(std::string_view id, Paragraph& para, RunProps& base,
                         const Document& doc) {
    if (id.empty()) return;
    para.StyleID = id;
    auto it = doc.Styles.find(para.StyleID);
    // An unknown style keeps its id and gives nothing, not even a list from a style link.
    if (it == doc.Styles.end()) return;
    const ParagraphStyle& style = it->second;

    base = MergeRunProps(base, style.Run);
    if (!style.LinkedCharStyle.empty()) {
        if (auto cs = doc.CharStyles.find(style.LinkedCharStyle); cs != doc.CharStyles.end())
            base = MergeRunProps(base, cs->second);
    }
    layParagraphStyle(style, para);
    if (para.List) return;
    // A style's list with NumID 0 switches off every list, a style link's too.
    if (const std::optional<ListInfo>& list = style.Props.List) {
        if (list->NumID > 0) para.List = *list;
    } else if (auto link = doc.Numbering.StyleLink.find(para.StyleID);
               link != doc.Numbering.StyleLink.end() && link->second.NumID >= 1) {
        para.List = ListInfo{link->second.NumID, link->second.Level};
    }
}

namespace {

// w:numPr. Direct numbering replaces a list taken from the style; a numId of 0 switches the
// list off (ECMA-376 17.9.18), and an ilvl alone leaves the list as it is.
void decodeNumPr(pugi::xml_node numPr, Paragraph& para) {
    std::optional<int> level;
    std::optional<int> numID;
    for (pugi::xml_node c = numPr.first_child(); c; c = c.next_sibling()) {
        if (xml::is(c, "ilvl")) level = int32Attr(c, "val");
        else if (xml::is(c, "numId")) numID = int32Attr(c, "val");
    }
    if (!numID) return;
    if (*numID > 0) para.List = ListInfo{*numID, level.value_or(0)};
    else if (*numID == 0) para.List.reset();
}

// w:tabs, merged into the stops in force (a style's, or the paragraph's own from an earlier
// w:tabs) by position: a stop replaces the one at its position, a "clear" stop removes it.
// The stops stay sorted by position, one per position; the map keeps a long list linear.
void decodeTabs(pugi::xml_node tabs, std::vector<TabStop>& stops) {
    std::map<double, TabStop> byPos;
    for (TabStop& stop : stops) {
        const double pos = stop.Pos;
        byPos.insert_or_assign(pos, std::move(stop));
    }
    for (pugi::xml_node c = tabs.first_child(); c; c = c.next_sibling()) {
        if (!xml::is(c, "tab")) continue;
        const double pos = twipsAttrPt(c, "pos").value_or(0);
        std::string_view val = xml::attrValue(c, "val");
        if (val == "clear") {
            byPos.erase(pos);
            continue;
        }
        TabStop stop;
        stop.Pos = pos;
        stop.Val = fromXmlGiven(val, TabKind::Left);
        stop.Leader = fromXmlGiven(xml::attrValue(c, "leader"), TabLeader::None);
        byPos.insert_or_assign(pos, std::move(stop));
    }
    stops.clear();
    stops.reserve(byPos.size());
    for (auto& entry : byPos) stops.push_back(std::move(entry.second));
}

void decodeSpacing(pugi::xml_node spacing, Paragraph& para) {
    if (auto v = twipsAttrPt(spacing, "before")) para.SpacingBefore = *v;
    if (auto v = twipsAttrPt(spacing, "after")) para.SpacingAfter = *v;
    if (auto lh = lineHeightOf(spacing)) para.LineHeight = std::move(*lh);
}

// Which indents a w:ind gave.
struct indentsGiven {
    bool left = false;
    bool firstLine = false;  // first-line or hanging
};

// w:ind. Later steps override earlier ones: character units beat twips, a hanging indent
// beats a first-line one. Character units are hundredths of the document-default font size.
indentsGiven decodeInd(pugi::xml_node ind, Paragraph& para, const Document& doc) {
    const double unit = doc.Defaults.FontSize > 0 ? doc.Defaults.FontSize : kFallbackCharUnitPt;
    auto chars = [&](std::string_view name) -> std::optional<double> {
        std::optional<std::int64_t> v = xml::intAttr(ind, name);
        if (!v) return std::nullopt;
        return static_cast<double>(*v) * unit / 100.0;
    };
    // The newer start/startChars stand in only when left/leftChars is absent or empty.
    auto either = [&](std::string_view primary, std::string_view fallback) {
        return xml::attrValue(ind, primary).empty() ? fallback : primary;
    };
    indentsGiven given;
    const auto set = [](double& field, double value, bool& flag) {
        field = value;
        flag = true;
    };
    if (auto v = twipsAttrPt(ind, either("left", "start"))) set(para.IndentLeftPt, *v, given.left);
    if (auto v = chars(either("leftChars", "startChars"))) set(para.IndentLeftPt, *v, given.left);
    if (auto v = twipsAttrPt(ind, either("right", "end"))) para.IndentRightPt = *v;
    if (auto v = chars(either("rightChars", "endChars"))) para.IndentRightPt = *v;
    bool& first = given.firstLine;
    if (auto v = twipsAttrPt(ind, "firstLine")) set(para.IndentFirstLinePt, *v, first);
    if (auto v = chars("firstLineChars")) set(para.IndentFirstLinePt, *v, first);
    if (auto v = twipsAttrPt(ind, "hanging")) set(para.IndentFirstLinePt, -*v, first);
    if (auto v = chars("hangingChars")) set(para.IndentFirstLinePt, -*v, first);
    return given;
}

// w:shd: the fill behind the paragraph. An "auto" or empty fill is no shading, so a
// paragraph's own w:shd can take away its style's.
void decodeShading(pugi::xml_node shd, Paragraph& para) {
    const std::string_view fill = xml::attrValue(shd, "fill");
    if (fill.empty() || fill == "auto") {
        para.Shading.clear();
    } else {
        para.Shading = fill;
    }
}

// w:framePr: a drop cap, a text frame, or both.
void decodeFramePr(pugi::xml_node framePr, Paragraph& para) {
    pugi::xml_attribute dropCap = xml::attr(framePr, "dropCap");
    if (dropCap && std::string_view(dropCap.value()) != "none") para.DropCap = dropCap.value();
    if (auto lines = int32Attr(framePr, "lines"); lines && *lines > 0) para.DropCapLines = *lines;
    if (!para.DropCap.empty() && para.DropCapLines == 0) para.DropCapLines = 3;

    static constexpr std::string_view kFrameAttrs[] = {
        "x", "y", "w", "h", "wrap", "hRule", "xAlign", "yAlign", "hAnchor", "vAnchor"};
    bool isFrame = std::any_of(std::begin(kFrameAttrs), std::end(kFrameAttrs),
                               [&](std::string_view a) { return bool(xml::attr(framePr, a)); });
    if (!isFrame) return;
    FrameInfo f;
    f.WidthTwips = int32Attr(framePr, "w").value_or(0);
    f.HeightTwips = int32Attr(framePr, "h").value_or(0);
    f.XTwips = int32Attr(framePr, "x").value_or(0);
    f.YTwips = int32Attr(framePr, "y").value_or(0);
    auto named = [&](const char* attr, auto unknown) {
        return model::fromXmlGiven(xml::attrValue(framePr, attr), unknown);
    };
    f.HAnchor = named("hAnchor", model::FrameAnchor::Margin);
    f.VAnchor = named("vAnchor", model::FrameAnchor::Page);
    f.XAlign = named("xAlign", model::AnchorAlign::Offset);
    f.YAlign = named("yAlign", model::AnchorAlign::Offset);
    f.Wrap = named("wrap", model::FrameWrap::None);
    f.HRule = named("hRule", model::HeightRule::Unset);
    para.Frame = std::move(f);
}

// The children that are paragraph properties proper, shared by a paragraph's w:pPr and the
// style sheet's (a style's w:pPr, w:pPrDefault). Returns false for every other child.
bool applyProperty(pugi::xml_node c, std::string_view name, Paragraph& para,
                   const Document& doc) {
    const bool on = xml::onOffVal(c);
    if (name == "keepNext") para.KeepNext = on;
    else if (name == "keepLines") para.KeepLines = on;
    else if (name == "pageBreakBefore") para.PageBreak = on;
    else if (name == "framePr") decodeFramePr(c, para);
    else if (name == "widowControl") para.WidowControl = on;
    else if (name == "suppressLineNumbers") para.SuppressLineNumbers = on;
    else if (name == "pBdr") decodeCellBorders(c, para.Borders);
    else if (name == "shd") decodeShading(c, para);
    else if (name == "tabs") decodeTabs(c, para.Tabs);
    else if (name == "suppressAutoHyphens") para.SuppressAutoHyphens = on;
    else if (name == "kinsoku") para.Kinsoku = on;
    else if (name == "wordWrap") para.WordWrap = on;
    else if (name == "overflowPunct") para.OverflowPunct = on;
    else if (name == "topLinePunct") para.TopLinePunct = on;
    else if (name == "autoSpaceDE") para.AutoSpaceDE = on;
    else if (name == "autoSpaceDN") para.AutoSpaceDN = on;
    else if (name == "bidi") para.Bidi = on;
    else if (name == "adjustRightInd") para.AdjustRightInd = on;
    else if (name == "snapToGrid") para.SnapToGrid = on;
    else if (name == "spacing") decodeSpacing(c, para);
    else if (name == "ind") decodeInd(c, para, doc);
    else if (name == "contextualSpacing") para.ContextualSpacing = on;
    else if (name == "mirrorIndents") para.MirrorIndents = on;
    else if (name == "jc") para.Alignment = alignmentFromJc(xml::attrValue(c, "val"));
    else if (name == "textDirection")
        para.TextDirection =
            model::fromXmlGiven(xml::attrValue(c, "val"), model::TextDirection::Other);
    else if (name == "textAlignment") para.TextAlignment = xml::attrValue(c, "val");
    else if (name == "outlineLvl") {
        if (auto v = int32Attr(c, "val"); v && *v < std::numeric_limits<int>::max())
            para.OutlineLvl = *v + 1;
    } else {
        return false;
    }
    return true;
}

}  // namespace

void decodePPr(pugi::xml_node pPr, Paragraph& para, RunProps& base, parseDocContext& ctx) {
    const Document& doc = *ctx.doc;
    for (pugi::xml_node c = pPr.first_child(); c; c = c.next_sibling()) {
        if (xml::is(c, "pStyle")) applyParagraphStyle(xml::attrValue(c, "val"), para, base, doc);
    }
    for (pugi::xml_node c = pPr.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        const std::string_view name = xml::localName(c);
        if (name == "ind") {
            const indentsGiven given = decodeInd(c, para, doc);
            para.OwnIndentLeft = para.OwnIndentLeft || given.left;
            para.OwnIndentFirstLine = para.OwnIndentFirstLine || given.firstLine;
            continue;
        }
        if (name == "pStyle" || applyProperty(c, name, para, doc)) continue;
        if (name == "numPr") {
            decodeNumPr(c, para);
        } else if (name == "sectPr") {
            decodeSectPr(c, ctx);
            para.endsSection = true;
        } else if (name == "pPrChange") {
            para.PrChange = PrChange{"pPr", std::string(lastAttrValue(c, "id")),
                                     std::string(lastAttrValue(c, "author")),
                                     std::string(lastAttrValue(c, "date")), {}};
        }
        // w:rPr (the paragraph mark's formatting), w:cnfStyle and the rest change nothing.
    }
}

void decodeStylePPr(pugi::xml_node pPr, Paragraph& props, const Document& doc) {
    for (pugi::xml_node c = pPr.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element) applyProperty(c, xml::localName(c), props, doc);
    }
}

}  // namespace tessaro::docx
