#include "docx/binding/xpath_walk.h"

namespace tessaro::docx::xpath {

namespace {

constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";

bool isNamespaceDecl(std::string_view attrName) {
    return attrName == "xmlns" || attrName.starts_with("xmlns:");
}

// The namespace URI of an element, from the xmlns declarations in scope. An undeclared prefix
// gives the empty URI.
std::string_view elementNamespace(pugi::xml_node element) {
    const std::string_view qname = element.name();
    const auto colon = qname.find(':');
    const std::string_view prefix =
        colon == std::string_view::npos ? std::string_view() : qname.substr(0, colon);
    if (prefix == "xml") return kXmlNamespace;
    for (pugi::xml_node n = element; n.type() == pugi::node_element; n = n.parent()) {
        for (pugi::xml_attribute a : n.attributes()) {
            const std::string_view name = a.name();
            if (prefix.empty() ? name == "xmlns"
                               : (name.size() == prefix.size() + 6 && name.starts_with("xmlns:") &&
                                  name.substr(6) == prefix)) {
                return a.value();
            }
        }
    }
    return {};
}

bool condHolds(const Cond& c, const Frame& f) {
    switch (c.Kind) {
        case CondKind::Attr:
            return frameAttr(f, c.Name).value_or(std::string_view()) == c.Val;
        case CondKind::Contains:
            return frameAttr(f, c.Name).value_or(std::string_view()).find(c.Val) !=
                   std::string_view::npos;
        case CondKind::StartsWith:
            return frameAttr(f, c.Name).value_or(std::string_view()).starts_with(c.Val);
        case CondKind::PositionEq:
            return f.Position == c.PosN;
        case CondKind::Last:   // accepted, never narrows
        case CondKind::Child:  // accepted, never narrows
            return true;
    }
    return true;
}

bool stepMatches(const Step& s, const Frame& f, const XPathPrefixMap* prefixes) {
    if (f.Name != s.Name) return false;
    if (prefixes != nullptr && !s.Prefix.empty()) {
        // Only a prefix the map knows is checked; an unmapped one tests nothing.
        if (auto it = prefixes->find(s.Prefix);
            it != prefixes->end() && elementNamespace(f.Node) != it->second) {
            return false;
        }
    }
    if (s.Position > 0 && f.Position != s.Position) return false;
    for (const Cond& c : s.Conds) {
        if (condHolds(c, f) == c.Negated) return false;
    }
    return true;
}

}  // namespace

std::optional<std::string_view> frameAttr(const Frame& frame, std::string_view name) {
    std::optional<std::string_view> found;
    for (pugi::xml_attribute a : frame.Node.attributes()) {
        const std::string_view qname = a.name();
        if (!isNamespaceDecl(qname) && localPart(qname) == name) found = a.value();
    }
    return found;
}

bool matchSuffix(const std::vector<Frame>& stack, std::size_t depth,
                 const std::vector<Step>& steps, const XPathPrefixMap* prefixes) {
    const std::size_t n = steps.size();
    if (depth < n) return false;
    if (prefixes != nullptr && prefixes->empty()) prefixes = nullptr;
    // Innermost first: the last step is usually the most selective.
    for (std::size_t i = n; i-- > 0;) {
        if (!stepMatches(steps[i], stack[depth - n + i], prefixes)) return false;
    }
    return true;
}

std::optional<std::string> walkXMLForPath(pugi::xml_node root, const Path& path,
                                          const XPathPrefixMap* prefixes) {
    std::optional<std::string> result;
    const bool wantAttr = !path.AttrName.empty();
    walkPart(
        root, path.Steps, prefixes, false,
        [&](const std::vector<Frame>& stack, std::size_t depth) {
            const Frame& top = stack[depth - 1];
            if (!wantAttr || !top.Matches) return false;
            // A matching element without the attribute does not end the search.
            auto v = frameAttr(top, path.AttrName);
            if (!v) return false;
            result.emplace(trimSpace(*v));
            return true;
        },
        [&](const std::vector<Frame>& stack, std::size_t depth, std::string_view text) {
            if (wantAttr || !stack[depth - 1].Matches) return false;
            text = trimSpace(text);
            if (text.empty()) return false;
            result.emplace(text);
            return true;
        });
    return result;
}

bool chargeWalk(const XPathPart& part, const std::vector<Step>& steps) {
    if (part.Budget == nullptr) return true;
    std::uint64_t cost = part.Nodes;
    for (const Step& s : steps) cost += part.Nodes * s.Conds.size();
    if (part.Budget->Exhausted || cost > part.Budget->Left) {
        part.Budget->Exhausted = true;
        return false;
    }
    part.Budget->Left -= cost;
    return true;
}

std::int64_t countMatchesInPart(pugi::xml_node root, const Path& path) {
    if (path.Steps.empty()) return 0;
    std::int64_t count = 0;
    walkPart(
        root, path.Steps, nullptr, false,
        [&](const std::vector<Frame>& stack, std::size_t depth) {
            const Frame& top = stack[depth - 1];
            if (top.Matches && (path.AttrName.empty() || frameAttr(top, path.AttrName))) ++count;
            return false;
        },
        [](const std::vector<Frame>&, std::size_t, std::string_view) { return false; });
    return count;
}

}  // namespace tessaro::docx::xpath
