#include "platform/image/svg_work.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/error.h"
#include "platform/base/limits.h"
#include "platform/xml/xml.h"

namespace tessaro::image {

namespace {

// Counts past this are all the same: far beyond any budget, and still exact in a double.
constexpr double kCountCeiling = 1e15;

// Elements whose content is drawn only where something names them (or never): their content
// counts through the references, not where it stands.
bool drawnWhereNamed(std::string_view name) {
    static constexpr std::string_view kNames[] = {
        "defs",   "symbol", "clipPath",       "mask",           "pattern",
        "marker", "filter", "linearGradient", "radialGradient",
    };
    for (std::string_view n : kNames)
        if (name == n) return true;
    return false;
}

double filterWeight(pugi::xml_node n, std::string_view name) {
    if (name == "feMorphology") return 24;  // measured: 20 blurs and more
    if (name == "feDiffuseLighting" || name == "feSpecularLighting") return 4;
    if (name == "feTurbulence") {
        const double octaves = xml::parseFloat(xml::attrValue(n, "numOctaves")).value_or(1);
        if (octaves > limits::kMaxSvgTurbulenceOctaves)
            throw Error(fmt::format("svg: feTurbulence of {} octaves", octaves));
        return std::max(1.0, octaves / 2);
    }
    if (name == "feConvolveMatrix") {
        // "order" is one or two numbers; the kernel has their product of entries.
        std::string_view order = xml::attrValue(n, "order");
        const double first =
            xml::parseFloat(order.substr(0, order.find_first_of(" ,"))).value_or(3);
        return std::clamp(first * first / 9, 1.0, 1e9);
    }
    return 1;
}

// The elements in document order, each with what drawing it draws too: its child elements
// and the elements its references name.
class ElementGraph {
public:
    explicit ElementGraph(pugi::xml_node document) {
        struct Walker {
            ElementGraph& g;
            std::vector<int> open;  // the elements around the current one
            void start(pugi::xml_node n) {
                const int index = static_cast<int>(g.edges_.size());
                g.edges_.emplace_back();
                if (!open.empty() && !drawnWhereNamed(xml::localName(n)))
                    g.edges_[static_cast<std::size_t>(open.back())].push_back(index);
                open.push_back(index);
                g.readReferences(n, index);
            }
            void end(pugi::xml_node) { open.pop_back(); }
            void text(std::string_view) {}
        } walker{*this, {}};
        xml::walk(document, walker);
        for (auto& [from, id] : references_) {
            auto it = ids_.find(id);
            if (it != ids_.end()) edges_[static_cast<std::size_t>(from)].push_back(it->second);
        }
    }

    // Elements drawn from the first (the root) down, references followed.
    double drawn() const {
        if (edges_.empty()) return 0;
        enum : char { kNew, kOpen, kDone };
        std::vector<char> state(edges_.size(), kNew);
        std::vector<double> count(edges_.size(), 0);
        // Depth first without recursion: a frame is an element and its next edge.
        std::vector<std::pair<int, std::size_t>> stack{{0, 0}};
        state[0] = kOpen;
        while (!stack.empty()) {
            auto& [v, next] = stack.back();
            const auto& out = edges_[static_cast<std::size_t>(v)];
            if (next < out.size()) {
                const int w = out[next++];
                // An element still open is one this one lies inside: the reference loops.
                if (state[static_cast<std::size_t>(w)] == kNew) {
                    state[static_cast<std::size_t>(w)] = kOpen;
                    stack.emplace_back(w, 0);
                }
                continue;
            }
            double n = 1;
            for (int w : out)
                if (state[static_cast<std::size_t>(w)] == kDone) n += count[static_cast<std::size_t>(w)];
            count[static_cast<std::size_t>(v)] = std::min(n, kCountCeiling);
            state[static_cast<std::size_t>(v)] = kDone;
            stack.pop_back();
        }
        return count[0];
    }

private:
    // Records the id of element `index` and the ids its attributes name: "#id" in an href,
    // "url(#id)" in any attribute (fill, stroke, clip-path, mask, filter, markers, style).
    void readReferences(pugi::xml_node n, int index) {
        for (pugi::xml_attribute a : n.attributes()) {
            const std::string_view name = xml::localName(a);
            const std::string_view value = a.value();
            if (name == "id") {
                ids_.try_emplace(std::string(value), index);
            } else if (name == "href") {
                if (value.starts_with('#')) references_.emplace_back(index, value.substr(1));
            } else {
                for (std::size_t at = value.find("url(#"); at != std::string_view::npos;
                     at = value.find("url(#", at + 1)) {
                    const std::size_t start = at + 5;
                    const std::size_t close = value.find(')', start);
                    if (close == std::string_view::npos) break;
                    references_.emplace_back(index, value.substr(start, close - start));
                }
            }
        }
    }

    std::vector<std::vector<int>> edges_;
    std::map<std::string, int, std::less<>> ids_;  // the first element of each id
    std::vector<std::pair<int, std::string>> references_;
};

}  // namespace

SvgWork svgWork(std::span<const std::byte> data) {
    xml::Part part(std::string(reinterpret_cast<const char*>(data.data()), data.size()));
    double primitives = 0;
    double users = 0;
    struct Walker {
        double& primitives;
        double& users;
        void start(pugi::xml_node n) {
            const std::string_view name = xml::localName(n);
            // A <use> or a style sheet may apply a filter too, so each counts as such an
            // element.
            if (name == "use" || name == "style" || !xml::attrValue(n, "filter").empty() ||
                xml::attrValue(n, "style").find("filter") != std::string_view::npos) {
                users += 1;
            }
            if (!name.starts_with("fe") || !xml::is(n.parent(), "filter")) return;
            primitives += filterWeight(n, name);
        }
        void end(pugi::xml_node) {}
        void text(std::string_view) {}
    } walker{primitives, users};
    xml::walk(part.document(), walker);
    SvgWork work;
    work.filterPasses = primitives * std::max(1.0, users);
    work.elements = ElementGraph(part.document()).drawn();
    return work;
}

}  // namespace tessaro::image
