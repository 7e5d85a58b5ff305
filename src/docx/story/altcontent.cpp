// mc:AlternateContent at run and at block level.
//
// Inside paragraphs and runs an mc:Choice is taken only when its Requires prefixes are all
// understood; its branch is read as the content of a run (pictures, shapes, groups, text
// boxes, charts, diagrams, VML and objects alike). Among blocks every Choice is tried,
// whatever it requires. In both, the first Choice that yields something wins, else the last
// mc:Fallback.
#include "docx/drawing/text_box_story.h"

#include <array>
#include <memory>
#include <utility>

#include "docx/story/blocks.h"
#include "docx/story/decoders.h"
#include "docx/story/run_objects.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

// The namespace prefixes a Choice may require of this reader; "cx" to "cx8" are the extended
// charts (waterfall, treemap, sunburst, funnel, ...).
constexpr std::array<std::string_view, 28> kSupportedPrefixes = {
    "w14", "w15", "w16", "w16cid", "w16se", "w16cex", "w16sdtdh", "wp14", "wp", "wps",
    "wpg", "wpc", "wpi", "v",   "o",   "a",    "r",    "m",       "pic", "cx",
    "cx1", "cx2", "cx3", "cx4", "cx5", "cx6", "cx7", "cx8"};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The runs of one mc:Choice or mc:Fallback inside a paragraph or run: its runs, and its
// pictures, shapes, objects, drawings and ink read exactly as they are read inside a run.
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
        } else if (name == "AlternateContent") {
            std::vector<Run> runs = decodeRunAltContent(c, doc, base, session);
            out.insert(out.end(), std::make_move_iterator(runs.begin()),
                       std::make_move_iterator(runs.end()));
        } else {
            appendRunObject(c, doc, base, session, out);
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
