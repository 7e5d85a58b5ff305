#include "docx/binding/xpath_walk.h"

#include <algorithm>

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

bool readsAttribute(const Cond& c) {
    return c.Kind == CondKind::Attr || c.Kind == CondKind::Contains ||
           c.Kind == CondKind::StartsWith;
}

// Whether `c` holds for an element whose attribute of the condition's name is `value`
// (nullopt: the element has none), at `position` among its same-named siblings.
bool condHolds(const Cond& c, std::optional<std::string_view> value, std::int64_t position) {
    switch (c.Kind) {
        case CondKind::Attr:
            return value.value_or(std::string_view()) == c.Val;
        case CondKind::Contains:
            return value.value_or(std::string_view()).find(c.Val) != std::string_view::npos;
        case CondKind::StartsWith:
            return value.value_or(std::string_view()).starts_with(c.Val);
        case CondKind::PositionEq:
            return position == c.PosN;
        case CondKind::Last:   // accepted, never narrows
        case CondKind::Child:  // accepted, never narrows
            return true;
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

StepMatcher::StepMatcher(const std::vector<Step>& steps, const XPathPrefixMap* prefixes)
    : steps_(steps), prefixes_(prefixes != nullptr && !prefixes->empty() ? prefixes : nullptr) {
    names_.resize(steps.size());
    slots_.resize(steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        std::vector<std::string_view>& names = names_[i];
        for (const Cond& c : steps[i].Conds)
            if (readsAttribute(c)) names.push_back(c.Name);
        std::sort(names.begin(), names.end());
        names.erase(std::unique(names.begin(), names.end()), names.end());
        for (const Cond& c : steps[i].Conds) {
            const auto at = std::lower_bound(names.begin(), names.end(), c.Name);
            slots_[i].push_back(readsAttribute(c) ? static_cast<std::size_t>(at - names.begin())
                                                  : 0);
        }
    }
}

bool StepMatcher::stepMatches(std::size_t i, const Frame& f) {
    // The name and the position are checked by the caller.
    const Step& s = steps_[i];
    if (prefixes_ != nullptr && !s.Prefix.empty()) {
        // Only a prefix the map knows is checked; an unmapped one tests nothing.
        if (auto it = prefixes_->find(s.Prefix);
            it != prefixes_->end() && elementNamespace(f.Node) != it->second) {
            return false;
        }
    }
    // The attributes the conditions read, in one pass; the later of two with one local name.
    const std::vector<std::string_view>& names = names_[i];
    values_.assign(names.size(), std::nullopt);
    if (!names.empty()) {
        for (pugi::xml_attribute a : f.Node.attributes()) {
            const std::string_view qname = a.name();
            if (isNamespaceDecl(qname)) continue;
            const std::string_view local = localPart(qname);
            auto at = std::lower_bound(names.begin(), names.end(), local);
            if (at != names.end() && *at == local) values_[at - names.begin()] = a.value();
        }
    }
    for (std::size_t k = 0; k < s.Conds.size(); ++k) {
        const Cond& c = s.Conds[k];
        const auto value = readsAttribute(c) ? values_[slots_[i][k]] : std::nullopt;
        if (condHolds(c, value, f.Position) == c.Negated) return false;
    }
    return true;
}

bool StepMatcher::matchSuffix(std::vector<Frame>& stack, std::size_t depth) {
    const std::size_t n = steps_.size();
    if (depth < n) return false;
    // Innermost first: the last step is usually the most selective.
    for (std::size_t i = n; i-- > 0;) {
        Frame& f = stack[depth - n + i];
        // A name or position that differs settles it at once, and a step without conditions
        // or a namespace to check needs nothing more; only the others keep their answer.
        const Step& s = steps_[i];
        if (f.Name != s.Name || (s.Position > 0 && f.Position != s.Position)) return false;
        if (s.Conds.empty() && (prefixes_ == nullptr || s.Prefix.empty())) continue;
        // The last step is asked about an element only when it starts.
        if (i + 1 == n) {
            if (!stepMatches(i, f)) return false;
            continue;
        }
        if (f.StepMatch.size() != n) f.StepMatch.assign(n, 0);
        std::uint8_t& known = f.StepMatch[i];
        if (known == 0) known = stepMatches(i, f) ? 1 : 2;
        if (known != 1) return false;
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
    for (const Step& s : steps) {
        cost += part.Nodes * s.Conds.size();
        if (std::any_of(s.Conds.begin(), s.Conds.end(), readsAttribute)) cost += part.Attributes;
    }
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
