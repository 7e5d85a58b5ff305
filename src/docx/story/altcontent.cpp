// mc:AlternateContent at run and at block level.
//
// Inside paragraphs and runs an mc:Choice is taken only when its Requires prefixes are all
// understood; its branch is read by a reduced run reader that keeps pictures, text-box text
// and diagrams, so a Choice holding only a shape falls through to the next branch. Among
// blocks every Choice is tried, whatever it requires. In both, the first Choice that yields
// something wins, else the last mc:Fallback.
#include "docx/story/altcontent.h"

#include <array>
#include <memory>
#include <utility>

#include "docx/drawing/drawing.h"
#include "docx/story/blocks.h"
#include "docx/story/decoders.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {
namespace {

// The namespace prefixes a Choice may require of this reader.
constexpr std::array<std::string_view, 19> kSupportedPrefixes = {
    "w14", "w15", "w16", "w16cid", "w16se", "w16cex", "w16sdtdh", "wp14", "wp", "wps",
    "wpg", "wpc", "wpi", "v",   "o",   "a",    "r",    "m",       "pic"};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

const Document& documentOrEmpty(const Document* doc) {
    static const Document empty;
    return doc ? *doc : empty;
}

// The runs of one w:drawing met in a Choice or Fallback: its picture, its text-box text in
// italics, or its diagram. Shapes, groups and charts give nothing here.
void appendDrawing(const drawingInfo& d, const Document& doc, const RunProps& base,
                   std::vector<Run>& out) {
    if (!d.imageID.empty()) {
        Run r;
        r.Props = base;
        r.editExtra().ImageID = d.imageID;
        r.editExtra().ImageWidthPt = d.widthPt;
        r.editExtra().ImageHeightPt = d.heightPt;
        r.editExtra().CropTopPct = d.cropTopPct;
        r.editExtra().CropBottomPct = d.cropBottomPct;
        r.editExtra().CropLeftPct = d.cropLeftPct;
        r.editExtra().CropRightPct = d.cropRightPct;
        r.editExtra().ImageAnchored = d.anchored;
        r.editExtra().AnchorAlignH = d.alignH;
        r.editExtra().AnchorAlignV = d.alignV;
        r.editExtra().AnchorOffsetXPt = static_cast<double>(d.offsetHEMU) / 12700.0;
        r.editExtra().AnchorOffsetYPt = static_cast<double>(d.offsetVEMU) / 12700.0;
        r.editExtra().AnchorWrap = d.wrapKind;
        r.editExtra().AnchorWrapPolygon = d.wrapPolygon;
        r.editExtra().AnchorSimplePosUsed = d.simplePos;
        r.editExtra().AnchorSimplePosXPt = d.simplePosXPt;
        r.editExtra().AnchorSimplePosYPt = d.simplePosYPt;
        out.push_back(std::move(r));
    }
    RunProps italic = base;
    italic.Italic = true;
    if (!d.textBoxText.empty()) {
        Run r;
        r.Text = d.textBoxText;
        r.Props = italic;
        out.push_back(std::move(r));
    }
    if (d.imageID.empty() && !d.diagramID.empty()) {
        if (auto it = doc.DiagramShapes.find(d.diagramID); it != doc.DiagramShapes.end() && it->second) {
            auto shape = std::make_shared<VMLShape>(*it->second);
            shape->WidthPt = d.widthPt > 0 ? d.widthPt : 320;
            shape->HeightPt = d.heightPt > 0 ? d.heightPt : 200;
            Run r;
            r.Props = base;
            r.editExtra().VMLShape = std::move(shape);
            out.push_back(std::move(r));
        } else if (auto t = doc.Diagrams.find(d.diagramID);
                   t != doc.Diagrams.end() && !t->second.empty()) {
            Run r;
            r.Text = "[Diagram: " + t->second + "]";
            r.Props = italic;
            out.push_back(std::move(r));
        }
    }
}

// The runs of one mc:Choice or mc:Fallback inside a paragraph or run.
std::vector<Run> decodeRunAltBranch(pugi::xml_node branch, const Document* doc,
                                    const RunProps& base, parseSession* session) {
    std::vector<Run> out;
    for (pugi::xml_node c = branch.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        std::string_view name = xml::localName(c);
        if (name == "r") {
            std::vector<Run> runs = decodeRun(c, doc, base, session);
            out.insert(out.end(), std::make_move_iterator(runs.begin()),
                       std::make_move_iterator(runs.end()));
        } else if (name == "pict") {
            pictInfo info = findPictInfo(c, doc, session);
            if (!info.imageID.empty()) {
                Run r;
                r.Props = base;
                r.editExtra().ImageID = std::move(info.imageID);
                r.editExtra().ImageWidthPt = info.widthPt;
                r.editExtra().ImageHeightPt = info.heightPt;
                out.push_back(std::move(r));
            }
        } else if (name == "drawing") {
            const Document& d = documentOrEmpty(doc);
            appendDrawing(findDrawingInfo(c, d, session), d, base, out);
        } else if (name == "AlternateContent") {
            std::vector<Run> runs = decodeRunAltContent(c, doc, base, session);
            out.insert(out.end(), std::make_move_iterator(runs.begin()),
                       std::make_move_iterator(runs.end()));
        }
    }
    return out;
}

// The blocks of one mc:Choice or mc:Fallback among blocks: what the block dispatch makes of
// its children, other elements skipped.
Blocks decodeBlockAltBranch(pugi::xml_node branch, parseDocContext& ctx) {
    Blocks out;
    decodeBlocks(branch, ctx, blockWalk{}, out);
    return out;
}

// The "Requires" attribute of a Choice, found by local name.
std::string_view requiresOf(pugi::xml_node choice) { return xml::attrValue(choice, "Requires"); }

}  // namespace

bool requiresSupported(std::string_view value) {
    std::size_t i = 0;
    while (i < value.size()) {
        while (i < value.size() && isSpace(value[i])) ++i;
        std::size_t start = i;
        while (i < value.size() && !isSpace(value[i])) ++i;
        if (i == start) break;
        std::string_view prefix = value.substr(start, i - start);
        bool known = false;
        for (std::string_view s : kSupportedPrefixes) known = known || s == prefix;
        if (!known) return false;
    }
    return true;
}

std::vector<Run> decodeRunAltContent(pugi::xml_node ac, const Document* doc, RunProps base,
                                     parseSession* session) {
    std::vector<Run> fallback;
    for (pugi::xml_node c = ac.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        std::string_view name = xml::localName(c);
        if (name == "Choice") {
            if (!requiresSupported(requiresOf(c))) continue;
            std::vector<Run> runs = decodeRunAltBranch(c, doc, base, session);
            if (!runs.empty()) return runs;
        } else if (name == "Fallback") {
            fallback = decodeRunAltBranch(c, doc, base, session);
        }
    }
    return fallback;
}

Blocks decodeBlockAltContent(pugi::xml_node ac, parseDocContext& ctx) {
    Blocks fallback;
    for (pugi::xml_node c = ac.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        std::string_view name = xml::localName(c);
        if (name == "Choice") {
            Blocks blocks = decodeBlockAltBranch(c, ctx);
            if (!blocks.empty()) return blocks;
        } else if (name == "Fallback") {
            fallback = decodeBlockAltBranch(c, ctx);
        }
    }
    return fallback;
}

}  // namespace tessaro::docx
