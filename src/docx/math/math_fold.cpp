/*
 * Turns OMML property elements into fields of equation nodes in two steps. First applyMathLeaf
 * writes a leaf's value into the node of the element it stands in, picking the field by that
 * node's Kind; then foldMathProperties carries what a container's transient node gathered into the
 * construct around it. The leaves of a container therefore have to be applied before it is folded.
 * Column justifications climb one level per fold, from m:mcPr through m:mc, m:mcs and m:mPr to the
 * matrix. Nothing is kept between calls: the nodes and the caller's MathColumnSpec hold the state.
 */
#include "docx/math/math_fold.h"

#include <algorithm>
#include <array>
#include <optional>
#include <type_traits>

#include "platform/base/limits.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {
namespace {

using model::MathNode;
using namespace std::string_view_literals;

// Names are matched without regard to the parent, so a leaf in an unexpected place still counts as
// a property. A leaf handled further down has to be listed here as well, or the reader would take
// it for an ordinary element.
constexpr std::array kLeafNames = {
    "sty"sv,      "scr"sv,      "nor"sv,        "jc"sv,         "chr"sv,       "begChr"sv,
    "endChr"sv,   "sepChr"sv,   "pos"sv,        "type"sv,       "grow"sv,      "shp"sv,
    "limLoc"sv,   "subHide"sv,  "supHide"sv,    "degHide"sv,    "argSz"sv,     "mcJc"sv,
    "count"sv,    "rSpRule"sv,  "cSpRule"sv,    "plcHide"sv,    "maxDist"sv,   "objDist"sv,
    "show"sv,     "zeroWid"sv,  "zeroAsc"sv,    "zeroDesc"sv,   "transp"sv,    "hideTop"sv,
    "hideBot"sv,  "hideLeft"sv, "hideRight"sv,  "strikeH"sv,    "strikeV"sv,   "strikeBLTR"sv,
    "strikeTLBR"sv, "aln"sv,    "brk"sv,        "diff"sv,       "noBreak"sv,   "opEmu"sv,
};

// The four matrix levels mcPr, mc, mcs and mPr all stand here because columns are handed up
// through each of them; a gap in that chain would lose them.
constexpr std::array kContainerNames = {
    "rPr"sv,   "dPr"sv,        "fPr"sv,    "naryPr"sv,      "accPr"sv,       "barPr"sv,
    "groupChrPr"sv, "radPr"sv, "argPr"sv,  "boxPr"sv,       "borderBoxPr"sv, "phantPr"sv,
    "eqArrPr"sv, "oMathParaPr"sv, "mcPr"sv, "mc"sv,         "mcs"sv,         "mPr"sv,
};

template <std::size_t N>
bool among(const std::array<std::string_view, N>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The last attribute named val (any prefix): when an element carries several, the last one
// read decides.
std::optional<std::string_view> lastVal(pugi::xml_node el) {
    // Stays without a value when there is no val, which differs from a val that is present but
    // empty; the delimiter leaves rely on that difference. The view points into the XML document
    // and is good only while that lives.
    std::optional<std::string_view> v;
    for (pugi::xml_attribute a : el.attributes())
        if (xml::localName(a) == "val") v = a.value();
    return v;
}

// For leaves where a missing val and an empty one mean the same.
std::string_view valOrEmpty(pugi::xml_node el) { return lastVal(el).value_or(""); }

// The character of m:chr, m:begChr, m:endChr, m:sepChr: the element's character data, or,
// without any, its last non-empty val.
std::string characterOf(pugi::xml_node el) {
    std::string text;
    for (pugi::xml_node c : el.children())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) text += c.value();
    if (!text.empty()) return text;
    // Unlike in lastVal, an empty val does not displace an earlier filled one: "(" followed by an
    // empty val under another prefix still gives "(".
    for (pugi::xml_attribute a : el.attributes())
        if (xml::localName(a) == "val" && *a.value() != '\0') text = a.value();
    return text;
}

// On unless a val says "0", "off" or "false".
bool onUnlessOff(pugi::xml_node el) {
    // A leaf without a val is on, and so is one with an unknown word such as "yes".
    std::optional<std::string_view> v = lastVal(el);
    return !(v && (*v == "0" || *v == "off" || *v == "false"));
}

// A val that does not parse leaves the field with its earlier value.
void setInt(std::int64_t& field, pugi::xml_node el) {
    if (std::optional<std::int64_t> v = xml::parseInt(valOrEmpty(el))) field = *v;
}

// Folding can switch a flag on but not off: with two m:rPr in one run, a flag set by the first
// survives a second that lacks it.
void raise(bool& to, bool from) { to = to || from; }
// The ifSet overloads take empty text, 0 or an enum's zero value as "not given", because a
// transient node keeps no record of which leaves it met. If the parent's ArgSz is -1 and the
// container's is 0, the parent keeps -1.
void ifSet(std::string& to, const std::string& from) {
    if (!from.empty()) to = from;
}
void ifSet(std::int64_t& to, std::int64_t from) {
    if (from != 0) to = from;
}
template <class E>
    requires std::is_enum_v<E>
void ifSet(E& to, E from) {
    if (from != E{}) to = from;
}

void appendColumns(MathNode& parent, const MathNode& props) {
    for (const model::MatrixColJc jc : props.MatrixColJc) {
        // Tested before each push, so the total over several folds stays within the limit. With
        // one place left and three columns coming, the first is kept and the other two are
        // dropped.
        if (parent.MatrixColJc.size() >= limits::kMaxMatrixColumnJustifications) return;
        parent.MatrixColJc.push_back(jc);
    }
}

// The leaves read in any container: delimiter characters and the strike lines of a border
// box. Returns whether `name` is one of them.
bool applyCharOrStrike(std::string_view name, pugi::xml_node leaf, MathNode& p) {
    if (name == "begChr") {
        p.BegChar = characterOf(leaf);
        // Set only for a val that is present but empty, so that "no opening character" can be told
        // from "none stated"; in both cases BegChar itself is empty.
        p.BegCharNone = p.BegChar.empty() && lastVal(leaf).has_value();
    } else if (name == "endChr") {
        p.EndChar = characterOf(leaf);
        p.EndCharNone = p.EndChar.empty() && lastVal(leaf).has_value();
    } else if (name == "sepChr") {
        p.SepChar = characterOf(leaf);
    } else if (name == "strikeH") {
        p.StrikeH = true;
    } else if (name == "strikeV") {
        p.StrikeV = true;
    } else if (name == "strikeBLTR") {
        p.StrikeBLTR = true;
    } else if (name == "strikeTLBR") {
        p.StrikeTLBR = true;
    } else {
        return false;
    }
    return true;
}

// The leaves of run properties (m:rPr) and of an equation paragraph (m:oMathParaPr).
void applyTextLeaf(std::string_view in, std::string_view name, pugi::xml_node leaf, MathNode& p) {
    if (in == "rPr") {
        if (name == "sty") {
            // The four values are separate flags: "bi" sets StyleBI alone, not StyleB and StyleI.
            // No branch clears a flag, so two m:sty leaves with different values leave both flags
            // set.
            const std::string_view v = valOrEmpty(leaf);
            if (v == "b") p.StyleB = true;
            if (v == "i") p.StyleI = true;
            if (v == "p") p.StyleP = true;
            if (v == "bi") p.StyleBI = true;
        } else if (name == "scr") {
            p.Script = valOrEmpty(leaf);
        } else if (name == "nor") {
            p.Nor = true;
        }
    } else if (in == "oMathParaPr") {
        if (name == "jc") p.Align = valOrEmpty(leaf);
    }
}

// The leaves of the operators: n-ary, accent and group character, bar, fraction, delimiter,
// radical and argument properties.
void applyOperatorLeaf(std::string_view in, std::string_view name, pugi::xml_node leaf,
                       MathNode& p) {
    if (in == "naryPr") {
        if (name == "chr") {
            p.NaryChar = characterOf(leaf);
        } else if (name == "limLoc") {
            p.NaryLimLoc = model::fromXmlGiven(valOrEmpty(leaf), model::LimLoc::UndOvr);
        } else if (name == "subHide" || name == "supHide") {
            const std::optional<std::string_view> v = lastVal(leaf);
            // Stricter than onUnlessOff: an element without attributes is on, but once it has one,
            // only a last val of 1, true or on counts, so "yes" is off here. The result is
            // assigned, so a later leaf in the same m:naryPr can switch it off again.
            const bool on = leaf.first_attribute().empty() ||
                            (v && (*v == "1" || *v == "true" || *v == "on"));
            (name == "subHide" ? p.NarySubHide : p.NarySupHide) = on;
        }
    } else if (in == "accPr" || in == "groupChrPr") {
        if (name == "chr") p.AccChar = characterOf(leaf);
        // Accents share this branch for their character only; m:pos is read for group characters,
        // where "bot" sets the flag and other values leave it alone.
        if (name == "pos" && in == "groupChrPr" && valOrEmpty(leaf) == "bot") p.AccUnder = true;
    } else if (in == "barPr") {
        if (name == "pos" && valOrEmpty(leaf) == "bot") p.AccUnder = true;
    } else if (in == "fPr") {
        if (name == "type")
            p.FracType = model::fromXmlGiven(valOrEmpty(leaf), model::FracType::Bar);
    } else if (in == "dPr") {
        if (name == "grow") p.DGrow = onUnlessOff(leaf);
        if (name == "shp")
            p.DShape = model::fromXmlGiven(valOrEmpty(leaf), model::DelimShape::Centered);
    } else if (in == "radPr") {
        if (name == "degHide") p.DegHide = onUnlessOff(leaf);
    } else if (in == "argPr") {
        if (name == "argSz") setInt(p.ArgSz, leaf);
    }
}

// The leaves of arrays: matrix columns (m:mcPr), matrices and equation arrays.
void applyArrayLeaf(std::string_view in, std::string_view name, pugi::xml_node leaf, MathNode& p,
                    MathColumnSpec& columns) {
    if (in == "mcPr") {
        if (name == "mcJc") {
            // Kept in `columns` and not in the node because m:count may come before or after
            // m:mcJc; the copies can be made only when both have been read.
            columns.jc = model::fromXml(valOrEmpty(leaf), model::MatrixColJc::Center);
        } else if (name == "count") {
            const std::optional<std::int64_t> v = xml::parseInt(valOrEmpty(leaf));
            // Zero, negative and unreadable counts become 1, so the described column is still
            // there: "3" gives 3, "0" and "-2" give 1. No upper bound is applied here;
            // appendColumns limits what reaches the parent.
            columns.count = v && *v > 0 ? *v : 1;
        }
    } else if (in == "mPr") {
        if (name == "rSpRule") setInt(p.MatRowSpRule, leaf);
        if (name == "cSpRule") setInt(p.MatColSpRule, leaf);
        if (name == "plcHide") p.MatPlcHide = true;
    } else if (in == "eqArrPr") {
        if (name == "rSpRule") setInt(p.EqRowSpRule, leaf);
        if (name == "maxDist") p.EqMaxDist = true;
        if (name == "objDist") p.EqObjDist = true;
    }
}

// The leaves of boxes: phantom, border box and box properties.
void applyBoxLeaf(std::string_view in, std::string_view name, pugi::xml_node leaf, MathNode& p) {
    if (in == "phantPr") {
        if (name == "show") p.PhShow = true;
        if (name == "zeroWid") p.PhZeroWid = true;
        if (name == "zeroAsc") p.PhZeroAsc = true;
        if (name == "zeroDesc") p.PhZeroDesc = true;
        if (name == "transp") p.PhTransp = true;
    } else if (in == "borderBoxPr") {
        if (name == "hideTop") p.HideTop = true;
        if (name == "hideBot") p.HideBot = true;
        if (name == "hideLeft") p.HideLeft = true;
        if (name == "hideRight") p.HideRight = true;
    } else if (in == "boxPr") {
        // Kept as the text of its val, not turned into a flag.
        if (name == "aln") p.BoxAln = valOrEmpty(leaf);
        if (name == "brk") setInt(p.BoxBrk, leaf);
        if (name == "diff") p.BoxDiff = true;
        if (name == "noBreak") p.BoxNoBreak = true;
        if (name == "opEmu") p.OpEmu = true;
    }
}

}  // namespace

bool isMathLeafProperty(std::string_view localName) { return among(kLeafNames, localName); }

bool isMathPropertyContainer(std::string_view localName) {
    return among(kContainerNames, localName);
}

void applyMathLeaf(pugi::xml_node leaf, MathNode& p, MathColumnSpec& columns) {
    const std::string_view name = xml::localName(leaf);
    const std::string_view in = p.Kind;
    // Tried first and under whatever parent. A stray m:begChr in m:fPr is written to that
    // transient node but goes no further, since only the m:dPr fold carries delimiter characters
    // on and only the m:borderBoxPr fold carries strikes.
    if (applyCharOrStrike(name, leaf, p)) return;
    // Each of the four handlers tests the parent's Kind, and no Kind is tested by two of them, so
    // at most one acts and their order does not matter. A leaf whose parent matches none is
    // dropped without effect.
    applyTextLeaf(in, name, leaf, p);
    applyOperatorLeaf(in, name, leaf, p);
    applyArrayLeaf(in, name, leaf, p, columns);
    applyBoxLeaf(in, name, leaf, p);
}

// `c` is the container's transient node and `p` the node around it, which may itself be a
// container, as when m:mc is folded into m:mcs.
void foldMathProperties(std::string_view name, const MathNode& c, MathNode& p) {
    if (name == "rPr") {
        raise(p.Nor, c.Nor);
        raise(p.StyleB, c.StyleB);
        raise(p.StyleI, c.StyleI);
        raise(p.StyleBI, c.StyleBI);
        raise(p.StyleP, c.StyleP);
        ifSet(p.Script, c.Script);
    } else if (name == "dPr") {
        // Copied even when empty, because empty text together with its None flag has a meaning of
        // its own. Characters and flags come from the same m:dPr, so a second one replaces the
        // first as a whole instead of mixing with it.
        p.BegChar = c.BegChar;
        p.EndChar = c.EndChar;
        p.BegCharNone = c.BegCharNone;
        p.EndCharNone = c.EndCharNone;
        p.SepChar = c.SepChar;
        raise(p.DGrow, c.DGrow);
        ifSet(p.DShape, c.DShape);
    } else if (name == "fPr") {
        ifSet(p.FracType, c.FracType);
    } else if (name == "naryPr") {
        // A plain copy: an m:naryPr without m:chr leaves NaryChar empty, also where an earlier one
        // had filled it.
        p.NaryChar = c.NaryChar;
        ifSet(p.NaryLimLoc, c.NaryLimLoc);
        raise(p.NarySupHide, c.NarySupHide);
        raise(p.NarySubHide, c.NarySubHide);
    } else if (name == "accPr") {
        p.AccChar = c.AccChar;
    } else if (name == "barPr") {
        raise(p.AccUnder, c.AccUnder);
    } else if (name == "groupChrPr") {
        // Unlike for m:accPr, a container without m:chr keeps the character already in the parent.
        ifSet(p.AccChar, c.AccChar);
        raise(p.AccUnder, c.AccUnder);
    } else if (name == "radPr") {
        raise(p.DegHide, c.DegHide);
    } else if (name == "argPr") {
        ifSet(p.ArgSz, c.ArgSz);
    } else if (name == "boxPr") {
        raise(p.OpEmu, c.OpEmu);
        raise(p.BoxNoBreak, c.BoxNoBreak);
        raise(p.BoxDiff, c.BoxDiff);
        ifSet(p.BoxBrk, c.BoxBrk);
        ifSet(p.BoxAln, c.BoxAln);
    } else if (name == "borderBoxPr") {
        raise(p.HideTop, c.HideTop);
        raise(p.HideBot, c.HideBot);
        raise(p.HideLeft, c.HideLeft);
        raise(p.HideRight, c.HideRight);
        raise(p.StrikeH, c.StrikeH);
        raise(p.StrikeV, c.StrikeV);
        raise(p.StrikeBLTR, c.StrikeBLTR);
        raise(p.StrikeTLBR, c.StrikeTLBR);
    } else if (name == "phantPr") {
        raise(p.PhShow, c.PhShow);
        raise(p.PhZeroWid, c.PhZeroWid);
        raise(p.PhZeroAsc, c.PhZeroAsc);
        raise(p.PhZeroDesc, c.PhZeroDesc);
        raise(p.PhTransp, c.PhTransp);
    } else if (name == "eqArrPr") {
        raise(p.EqMaxDist, c.EqMaxDist);
        raise(p.EqObjDist, c.EqObjDist);
        ifSet(p.EqRowSpRule, c.EqRowSpRule);
    } else if (name == "oMathParaPr") {
        ifSet(p.Align, c.Align);
    } else if (name == "mcPr" || name == "mc" || name == "mcs" || name == "mPr") {
        // Columns arrive in the order of the folds: an m:mc with two centred columns, then one
        // with a single left column, give center, center, left.
        appendColumns(p, c);
    }
}

}  // namespace tessaro::docx
