// The style sheet (word/styles.xml, and the styles-with-effects part read over it):
// document defaults, latent styles, character and paragraph styles resolved through their
// basedOn chains, and table styles with their conditional formats.
//
// A paragraph style keeps every paragraph property of its chain (ParagraphStyle::Props), read by
// the paragraph's own property readers; alignment, spacing, line rule and list also say
// whether the chain gave them.
//
// A part is read whole before anything is written, so a part that fails to parse, or whose
// root is not w:styles, leaves the document as it was. Each call resolves basedOn chains
// only among the styles of its own part; a missing parent ends the chain with an empty
// parent, and a cycle is resolved once, each of its styles holding the values of all.
#include "docx/parts/readers.h"

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "docx/package/prop_values.h"
#include "docx/story/borders.h"
#include "docx/story/decoders.h"
#include "platform/base/error.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

std::string valOf(pugi::xml_node el) { return std::string(xml::attrValue(el, "val")); }

// w:docDefaults/w:pPrDefault/w:pPr: every property but its jc (and numPr, which the
// property readers skip).
ParaDefaults pPrDefaultsFromStyle(pugi::xml_node pPr, const Document& doc) {
    ParaDefaults d;
    decodeStylePPr(pPr, d.Props, doc);
    d.Props.Alignment = Alignment::Left;
    return d;
}

// What the root of a basedOn chain is laid over: the document defaults' properties, without
// the spacing and line rule a style gives only where it writes them (ParagraphStyle::Props).
Paragraph chainRoot(const Document& doc) {
    Paragraph p = doc.ParaDefaults.Props;
    p.SpacingBefore = 0;
    p.SpacingAfter = 0;
    p.LineHeight = {};
    return p;
}

// Lays a style's own w:pPr over `s`, which holds what the styles above it in the chain gave:
// each property as a paragraph's own w:pPr reads it; a w:jc marks the alignment given, a
// spacing before or after (0 included) marks that spacing given, and w:numPr gives or switches
// off the list (numId 0; an ilvl without a numId changes nothing).
void layStylePPr(pugi::xml_node pPr, ParagraphStyle& s, const Document& doc) {
    if (!pPr) return;
    Paragraph& p = s.Props;
    decodeStylePPr(pPr, p, doc);
    if (xml::child(pPr, "jc")) s.HasAlignment = true;
    const pugi::xml_node spacing = xml::child(pPr, "spacing");
    if (twipsAttrPt(spacing, "before")) s.HasSpacingBefore = true;
    if (twipsAttrPt(spacing, "after")) s.HasSpacingAfter = true;
    const pugi::xml_node numPr = xml::child(pPr, "numPr");
    if (auto id = int32Attr(xml::child(numPr, "numId"), "val")) {
        if (*id > 0)
            p.List = ListInfo{*id, int32Attr(xml::child(numPr, "ilvl"), "val").value_or(0)};
        else if (*id == 0)
            p.List = ListInfo{};
    }
}

// "1" gives true, a missing or empty value the table's default, anything else false.
bool latentFlag(std::string_view v, bool byDefault) {
    if (v.empty()) return byDefault;
    return v == "1";
}

// The attributes an lsdException is read for, as indexes of a slot table.
enum LatentAttr { kLsdName, kLsdUIPriority, kLsdSemiHidden, kLsdUnhideWhenUsed, kLsdQFormat,
                  kLsdLocked, kLsdPrimaryStyle, kLsdAttrCount };

// Which of those an attribute local name is, or kLsdAttrCount. Told apart by length and one
// letter before a single comparison, as this runs for every attribute of every exception.
int latentAttrSlot(std::string_view n) {
    switch (n.size()) {
    case 4: return n == "name" ? kLsdName : kLsdAttrCount;
    case 6: return n == "locked" ? kLsdLocked : kLsdAttrCount;
    case 7: return n == "qFormat" ? kLsdQFormat : kLsdAttrCount;
    case 10:
        if (n[0] == 'u') return n == "uiPriority" ? kLsdUIPriority : kLsdAttrCount;
        return n == "semiHidden" ? kLsdSemiHidden : kLsdAttrCount;
    case 12: return n == "primaryStyle" ? kLsdPrimaryStyle : kLsdAttrCount;
    case 14: return n == "unhideWhenUsed" ? kLsdUnhideWhenUsed : kLsdAttrCount;
    default: return kLsdAttrCount;
    }
}

// A styles part lists hundreds of w:lsdException (Word writes about 370): each is read in one
// pass over its attributes, and its entry is looked up with a key buffer reused across them,
// so only a new entry allocates.
LatentStylesInfo decodeLatentStyles(pugi::xml_node ls) {
    LatentStylesInfo info;
    info.DefLockedState = xml::onlyTrue(xml::attr(ls, "defLockedState"));
    info.DefUIPriority = int32Attr(ls, "defUIPriority").value_or(0);
    info.DefSemiHidden = xml::attrValue(ls, "defSemiHidden") == "1";
    info.DefUnhideWhenUsed = xml::attrValue(ls, "defUnhideWhenUsed") == "1";
    info.DefQFormat = xml::attrValue(ls, "defQFormat") == "1";
    info.Count = int32Attr(ls, "count").value_or(0);
    std::string key;
    for (pugi::xml_node ex = ls.first_child(); ex; ex = ex.next_sibling()) {
        if (ex.type() != pugi::node_element || !xml::hasLocalName(ex.name(), "lsdException"))
            continue;
        // The first attribute of each name counts; a missing one reads as "".
        std::array<std::string_view, kLsdAttrCount> v{};
        std::array<bool, kLsdAttrCount> seen{};
        for (pugi::xml_attribute a = ex.first_attribute(); a; a = a.next_attribute()) {
            const int slot = latentAttrSlot(xml::localName(a.name()));
            if (slot == kLsdAttrCount || seen[slot]) continue;
            seen[slot] = true;
            v[slot] = a.value();
        }
        // Of two exceptions for one name the later wins.
        key.assign(v[kLsdName]);
        auto it = info.Exceptions.lower_bound(key);
        if (it == info.Exceptions.end() || it->first != key) {
            it = info.Exceptions.emplace_hint(it, key, LatentStyle{});
            it->second.Name = key;
        }
        LatentStyle& s = it->second;
        s.UIPriority = parseInt32(v[kLsdUIPriority]).value_or(info.DefUIPriority);
        s.SemiHidden = latentFlag(v[kLsdSemiHidden], info.DefSemiHidden);
        s.UnhideWhenUsed = latentFlag(v[kLsdUnhideWhenUsed], info.DefUnhideWhenUsed);
        s.QFormat = latentFlag(v[kLsdQFormat], info.DefQFormat);
        s.Locked = latentFlag(v[kLsdLocked], info.DefLockedState);
        s.PrimaryStyle = v[kLsdPrimaryStyle] == "1";
    }
    return info;
}

// tcBorders of a table-style condition: its six cell edges, each the first child of its name
// read with readBorderEdge (a missing child gives an empty edge). insideH and insideV are not
// kept; start and end are not read in styles.
CellBorders cellBordersOf(pugi::xml_node tcBorders) {
    auto edge = [tcBorders](const char* name) {
        return readBorderEdge(xml::child(tcBorders, name));
    };
    return {.Top = edge("top"), .Bottom = edge("bottom"), .Left = edge("left"),
            .Right = edge("right"), .TL2BR = edge("tl2br"), .TR2BL = edge("tr2bl")};
}

// tblBorders of a table style, read as cellBordersOf reads its edges.
TableBorders tableBordersOf(pugi::xml_node tblBorders) {
    auto edge = [tblBorders](const char* name) {
        return readBorderEdge(xml::child(tblBorders, name));
    };
    return {.Top = edge("top"), .Bottom = edge("bottom"), .Left = edge("left"),
            .Right = edge("right"), .InsideH = edge("insideH"), .InsideV = edge("insideV")};
}

// One w:style of type "table". Its basedOn is recorded, not followed; the style's own
// w:tcPr is not read (conditions carry the cell formatting).
TableStyle decodeTableStyle(pugi::xml_node st, const std::string& id,
                            correctionNotes* notes) {
    TableStyle ts;
    ts.ID = id;
    if (auto n = xml::child(st, "basedOn")) ts.BasedOn = valOf(n);
    if (auto rPr = xml::child(st, "rPr")) ts.Run = rPrToProps(rPr, RunProps{}, notes);
    const pugi::xml_node tblPr = xml::child(st, "tblPr");
    if (auto tblBorders = xml::child(tblPr, "tblBorders")) ts.TableBorders = tableBordersOf(tblBorders);
    auto bandSize = [tblPr](const char* name, std::int64_t& field) {
        if (auto v = xml::intAttr(xml::child(tblPr, name), "val"); v && *v > 0) field = *v;
    };
    bandSize("tblStyleRowBandSize", ts.RowBandSize);
    bandSize("tblStyleColBandSize", ts.ColBandSize);
    for (pugi::xml_node cond : xml::children(st, "tblStylePr")) {
        std::string type(xml::attrValue(cond, "type"));
        if (type.empty()) continue;
        if (type == "firstColumn") type = "firstCol";
        else if (type == "lastColumn") type = "lastCol";
        TableCondPr cp;
        if (auto rPr = xml::child(cond, "rPr")) cp.Run = rPrToProps(rPr, RunProps{}, notes);
        if (auto tcPr = xml::child(cond, "tcPr")) {
            std::string_view fill = xml::attrValue(xml::child(tcPr, "shd"), "fill");
            if (!fill.empty() && fill != "auto") cp.CellShading = fill;
            if (auto tcBorders = xml::child(tcPr, "tcBorders"))
                cp.Borders = cellBordersOf(tcBorders);
        }
        ts.Conditional.insert_or_assign(std::move(type), std::move(cp));
    }
    return ts;
}

// One w:style of type "paragraph", as written (unresolved), with the element its paragraph
// properties are read from when the style is laid over its parent.
struct ParaStyleEntry {
    // Props and HasAlignment, for a style without a parent: its own w:pPr laid over the chain
    // root (left empty for any other, as nothing reads them).
    ParagraphStyle style;
    pugi::xml_node pPr;
};

ParagraphStyle readParagraphStyle(pugi::xml_node st, std::string id,
                                  correctionNotes* notes) {
    ParagraphStyle ps;
    ps.ID = std::move(id);
    auto [basedOn, link, name, aliases, next, uiPriority, hidden, semiHidden, unhideWhenUsed,
          qFormat, locked, rPr] =
        xml::firstChildren(st, "basedOn", "link", "name", "aliases", "next", "uiPriority",
                           "hidden", "semiHidden", "unhideWhenUsed", "qFormat", "locked", "rPr");
    if (basedOn) ps.BasedOn = valOf(basedOn);
    if (link) ps.LinkedCharStyle = valOf(link);
    if (name) ps.Name = valOf(name);
    if (aliases) ps.Aliases = valOf(aliases);
    if (next) ps.NextStyleID = valOf(next);
    ps.IsDefault = xml::onlyTrue(xml::attr(st, "default"));
    ps.IsCustom = xml::onlyTrue(xml::attr(st, "customStyle"));
    if (auto v = int32Attr(uiPriority, "val")) ps.UIPriority = *v;
    ps.Hidden = bool(hidden);
    ps.SemiHidden = bool(semiHidden);
    ps.UnhideWhenUsed = bool(unhideWhenUsed);
    ps.QFormat = bool(qFormat);
    ps.Locked = bool(locked);
    if (rPr) ps.Run = rPrToProps(rPr, RunProps{}, notes);
    return ps;
}

// The child's fields laid over its resolved parent: descriptive fields are the child's; run
// properties merge; the linked character style is the child's where it names one. The
// child's paragraph properties are laid over the parent's by layStylePPr.
ParagraphStyle mergeStyles(const ParagraphStyle& parent, const ParagraphStyle& child) {
    ParagraphStyle m = parent;
    m.ID = child.ID;
    m.BasedOn = child.BasedOn;
    m.Name = child.Name;
    m.Aliases = child.Aliases;
    m.NextStyleID = child.NextStyleID;
    m.IsDefault = child.IsDefault;
    m.IsCustom = child.IsCustom;
    m.UIPriority = child.UIPriority;
    m.Hidden = child.Hidden;
    m.SemiHidden = child.SemiHidden;
    m.UnhideWhenUsed = child.UnhideWhenUsed;
    m.QFormat = child.QFormat;
    m.Locked = child.Locked;
    m.Run = MergeRunProps(parent.Run, child.Run);
    if (!child.LinkedCharStyle.empty()) m.LinkedCharStyle = child.LinkedCharStyle;
    return m;
}

// A character style as written: its parent's id and its own run properties.
struct CharStyleEntry {
    std::string BasedOn;
    RunProps Run;
};

// A working-table entry's own value, the result of a chain that ends at it, and its parent.
const ParagraphStyle& ownValue(const ParaStyleEntry& s) { return s.style; }
const RunProps& ownValue(const CharStyleEntry& s) { return s.Run; }
const std::string& basedOnOf(const ParaStyleEntry& s) { return s.style.BasedOn; }
const std::string& basedOnOf(const CharStyleEntry& s) { return s.BasedOn; }

// Resolves every style of a working table through its basedOn chain into `out` (replacing
// entries of the same id): a style without a parent is itself; any other is merge(resolved
// parent, style). A parent the table lacks (a missing parent, one of another kind or of the
// other part) is `empty`, so the style keeps its own values.
//
// The chain is walked iteratively, so a hostile chain of any length cannot exhaust the stack,
// and every style's result is computed once and reused by every later walk that reaches it,
// so the work is linear in the number of styles. A cycle is resolved once, by the first walk
// that meets it: the style at which the walk entered it resolves through the whole cycle, its
// parent chain cut where it comes back to the style; every other member is then based on that
// result, so each member holds the values of the whole cycle, its own above the others.
template <class Style, class Entry, class Merge>
void resolveAll(const std::map<std::string, Entry>& table, Merge merge, const Style& empty,
                std::map<std::string, Style>& out) {
    std::set<std::string_view> resolved;  // ids of this table already written to `out`
    std::set<std::string_view> onWalk;    // ids on the current walk
    std::vector<std::pair<const std::string*, const Entry*>> chain;
    for (const auto& [id, entry] : table) {
        if (resolved.count(id)) continue;
        chain.clear();
        onWalk.clear();
        const std::string* cur = &id;
        // What the last style of the chain is laid over: `empty`, or a result written earlier
        // (a map node, which stays in place while other entries are written). Read in place
        // rather than copied first, as a style record is large.
        const Style* under = &empty;
        bool fromOwn = false;  // the chain ends at a style with no parent
        std::size_t loopEntry = SIZE_MAX;  // with a cycle: where in `chain` the walk entered it
        while (true) {
            if (resolved.count(*cur)) {
                under = &out.at(*cur);
                break;
            }
            if (!onWalk.insert(*cur).second) {
                loopEntry = 0;
                while (*chain[loopEntry].first != *cur) ++loopEntry;
                break;
            }
            auto it = table.find(*cur);
            if (it == table.end()) break;
            chain.emplace_back(&it->first, &it->second);
            if (basedOnOf(it->second).empty()) {
                fromOwn = true;
                break;
            }
            cur = &basedOnOf(it->second);
        }
        Style result;
        for (std::size_t i = chain.size(); i-- > 0;) {
            const auto& [chainID, style] = chain[i];
            if (i + 1 == chain.size()) result = fromOwn ? ownValue(*style) : merge(*under, *style);
            else result = merge(result, *style);
            if (loopEntry != SIZE_MAX && i > loopEntry) continue;  // a member, written below
            if (i == loopEntry) {
                for (std::size_t m = loopEntry + 1; m < chain.size(); ++m) {
                    out.insert_or_assign(*chain[m].first, merge(result, *chain[m].second));
                    resolved.insert(*chain[m].first);
                }
            }
            resolved.insert(*chainID);
            // The first style of the chain is the last written: its result is not read again.
            if (i == 0) out.insert_or_assign(*chainID, std::move(result));
            else out.insert_or_assign(*chainID, result);
        }
    }
}

}  // namespace

void parseStyles(const zip::Entry& part, Document& doc, correctionNotes* notes) {
    xml::Part xmlPart(part);
    xmlPart.throwIfError();
    pugi::xml_node root = xmlPart.root();
    if (xml::localName(root) != "styles")
        throw Error("root element is " + std::string(xml::localName(root)) + ", not styles");

    pugi::xml_node docDefaults = xml::child(root, "docDefaults");
    doc.Defaults =
        rPrToProps(xml::child(xml::child(docDefaults, "rPrDefault"), "rPr"), RunProps{}, notes);
    doc.ParaDefaults =
        pPrDefaultsFromStyle(xml::child(xml::child(docDefaults, "pPrDefault"), "pPr"), doc);
    if (auto ls = xml::child(root, "latentStyles")) doc.LatentStyles = decodeLatentStyles(ls);

    std::map<std::string, CharStyleEntry> charTable;
    std::map<std::string, ParaStyleEntry> paraTable;
    for (pugi::xml_node st : xml::children(root, "style")) {
        std::string id(xml::attrValue(st, "styleId"));
        if (id.empty()) continue;
        std::string_view type = xml::attrValue(st, "type");
        if (type == "character") {
            CharStyleEntry e;
            if (auto n = xml::child(st, "basedOn")) e.BasedOn = valOf(n);
            e.Run = rPrToProps(xml::child(st, "rPr"), RunProps{}, notes);
            charTable.insert_or_assign(std::move(id), std::move(e));
        } else if (type == "table") {
            TableStyle ts = decodeTableStyle(st, id, notes);
            doc.TableStyles.insert_or_assign(std::move(id), std::move(ts));
        } else if (type == "paragraph") {
            ParaStyleEntry e{readParagraphStyle(st, id, notes), xml::child(st, "pPr")};
            if (e.style.IsDefault) doc.DefaultParagraphStyle = id;
            // Only a style without a parent is its own result (see resolveAll): the paragraph
            // properties of any other style are read over its parent's when it is resolved.
            if (e.style.BasedOn.empty()) {
                e.style.Props = chainRoot(doc);
                layStylePPr(e.pPr, e.style, doc);
            }
            paraTable.insert_or_assign(std::move(id), std::move(e));
        }
    }

    resolveAll(
        charTable,
        [](const RunProps& parent, const CharStyleEntry& child) {
            return MergeRunProps(parent, child.Run);
        },
        RunProps{}, doc.CharStyles);
    // The paragraph properties of a style are its parent's with the style's w:pPr read over
    // them, so each attribute, border edge and tab stop the style leaves out is inherited.
    ParagraphStyle emptyStyle;
    emptyStyle.Props = chainRoot(doc);
    resolveAll(
        paraTable,
        [&doc](const ParagraphStyle& parent, const ParaStyleEntry& child) {
            ParagraphStyle m = mergeStyles(parent, child.style);
            layStylePPr(child.pPr, m, doc);
            return m;
        },
        emptyStyle, doc.Styles);
}

}  // namespace tessaro::docx
