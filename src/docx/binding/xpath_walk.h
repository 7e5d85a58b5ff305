// Internal to the XPath subset (xpath.h): the document-order walk over one part's tree that
// matches a prepared path as a suffix of the open-element stack.
//
// The walk replays the tree as a stream of start-element, character-data and end-element
// events, keeping one frame per open element; it never recurses, so element depth costs heap,
// not stack. Whether a frame matches is decided once, when its element starts: nothing that
// the match reads (names, positions, attributes) changes while the element is open. Whether an
// open element matches one step is decided once too, however many descendants ask it, and the
// conditions of a step read the element's attributes in one pass: a walk costs each element at
// most its attributes once per step plus one test per condition.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <pugixml.hpp>

#include "docx/binding/xpath.h"
#include "docx/binding/xpath_syntax.h"

namespace tessaro::docx::xpath {

// One open element.
struct Frame {
    pugi::xml_node Node;
    std::string_view Name;      // local name
    std::int64_t Position = 1;  // 1-based among same-named siblings (by local name)
    bool Matches = false;
    // Started children per local name; kept only when some step asks for positions.
    std::unordered_map<std::string_view, std::int64_t> ChildPos;
    // Per step of the path, whether this element matches it: 0 not asked yet, 1 yes, 2 no.
    // Kept only for the steps with conditions to test, and empty until one is asked.
    std::vector<std::uint8_t> StepMatch;
};

// The element's attribute of local name `name` (the later of two with one local name);
// namespace declarations are not attributes here.
std::optional<std::string_view> frameAttr(const Frame& frame, std::string_view name);

// Decides whether a path's steps match the innermost frames of a walk's stack. With `prefixes`
// (non-null and non-empty), a step's prefix that the map holds must name the element's
// namespace URI. Keeps references to `steps` and `prefixes`.
class StepMatcher {
public:
    StepMatcher(const std::vector<Step>& steps, const XPathPrefixMap* prefixes);

    // Whether the steps match stack[depth - steps, depth); keeps each frame's answers
    // (Frame::StepMatch), which stay valid while the frame holds the same element.
    bool matchSuffix(std::vector<Frame>& stack, std::size_t depth);

private:
    bool stepMatches(std::size_t i, const Frame& f);

    const std::vector<Step>& steps_;
    const XPathPrefixMap* prefixes_;
    // Per step: the distinct attribute names its conditions read, sorted, and for each
    // condition the index of its name there.
    std::vector<std::vector<std::string_view>> names_;
    std::vector<std::vector<std::size_t>> slots_;
    std::vector<std::optional<std::string_view>> values_;  // of one element, by name index
};

// Replays the part below `root` (a document or an element node). For each element start,
// after its frame is pushed and matched, calls onStart(stack, depth); for each run of
// character data directly inside an element, onText(stack, depth, text). Either callback
// returns true to end the walk. Frame positions are kept when a step needs them or when
// `keepPositions` asks for them.
template <class OnStart, class OnText>
void walkPart(pugi::xml_node root, const std::vector<Step>& steps,
              const XPathPrefixMap* prefixes, bool keepPositions, OnStart onStart,
              OnText onText) {
    bool needPositions = keepPositions;
    for (const Step& s : steps) {
        if (s.Position > 0) needPositions = true;
        for (const Cond& c : s.Conds) {
            if (c.Kind == CondKind::PositionEq) needPositions = true;
        }
    }

    StepMatcher matcher(steps, prefixes);
    std::vector<Frame> stack;  // frames beyond `depth` are kept for reuse
    std::size_t depth = 0;

    auto push = [&](pugi::xml_node node) {
        const std::string_view name = localPart(node.name());
        std::int64_t position = 1;
        if (needPositions && depth > 0) position = ++stack[depth - 1].ChildPos[name];
        if (depth == stack.size()) stack.emplace_back();
        Frame& f = stack[depth++];
        f.Node = node;
        f.Name = name;
        f.Position = position;
        f.ChildPos.clear();
        f.StepMatch.clear();
        f.Matches = matcher.matchSuffix(stack, depth);
    };

    const bool isDocument = root.type() == pugi::node_document;
    pugi::xml_node node = isDocument ? root.first_child() : root;
    while (node) {
        const auto type = node.type();
        bool descend = false;
        if (type == pugi::node_element) {
            push(node);
            if (onStart(stack, depth)) return;
            // A tree parsed with pugi::parse_embed_pcdata keeps leading text as the value.
            if (const char* v = node.value(); *v != '\0' && onText(stack, depth, v)) return;
            descend = static_cast<bool>(node.first_child());
            if (!descend) --depth;
        } else if (type == pugi::node_pcdata || type == pugi::node_cdata) {
            if (depth > 0 && onText(stack, depth, node.value())) return;
        }
        if (descend) {
            node = node.first_child();
            continue;
        }
        // Next node in document order, closing the elements left on the way up.
        while (true) {
            if (!isDocument && node == root) return;
            if (pugi::xml_node next = node.next_sibling()) {
                node = next;
                break;
            }
            node = node.parent();
            if (!node || node == root) return;
            --depth;
        }
    }
}

// The value `path` selects in one part: the first non-blank text directly inside a matching
// element, or the named attribute (trimmed) of the first matching element that has it.
std::optional<std::string> walkXMLForPath(pugi::xml_node root, const Path& path,
                                          const XPathPrefixMap* prefixes);

// The number of elements in one part that `path` selects by local names (only those carrying
// the attribute, when the path names one); 0 for a path without steps.
std::int64_t countMatchesInPart(pugi::xml_node root, const Path& path);

// Charges one walk of `part` along `steps` to the part's budget (XPathPart): its nodes, once
// more per condition, and its attributes once per step with conditions on attributes. False,
// and the budget marked exhausted, when it cannot pay, in which case the walk is not to be
// made.
bool chargeWalk(const XPathPart& part, const std::vector<Step>& steps);

}  // namespace tessaro::docx::xpath
