#include "platform/xml/xml.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

#include "platform/base/error.h"
#include "platform/base/limits.h"

namespace tessaro::xml {
namespace {

// parse_ws_pcdata_single keeps the white space of an element that holds nothing else
// (<w:t xml:space="preserve"> </w:t>) without creating nodes for the indentation between
// elements. DOCTYPE declarations are skipped, not interpreted.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;

// Removes `top` with everything below it, leaves first: pugixml destroys a node's children
// recursively, which a deep subtree would turn into a stack overflow.
void removeSubtree(pugi::xml_node top) {
    pugi::xml_node n = top;
    for (;;) {
        while (pugi::xml_node c = n.first_child()) n = c;
        pugi::xml_node parent = n.parent();
        bool last = n == top;
        parent.remove_child(n);
        if (last) return;
        n = parent;
    }
}

bool named(pugi::xml_node n, std::span<const std::string_view> names) {
    for (std::string_view name : names)
        if (hasLocalName(n.name(), name)) return true;
    return false;
}

// Cuts every element deeper than the nesting limit; inside an element named in `textOfDeepIn`
// the cut element leaves its text in its place. Returns true when an element was cut without
// leaving its text.
bool pruneDeepElements(pugi::xml_node doc, std::span<const std::string_view> textOfDeepIn) {
    bool cut = false;
    int depth = 0;
    int keepDepth = 0;  // depth of the outermost open element named in textOfDeepIn; 0: none
    pugi::xml_node cur = doc.first_child();
    while (cur) {
        if (cur.type() == pugi::node_element) {
            ++depth;
            if (keepDepth == 0 && named(cur, textOfDeepIn)) keepDepth = depth;
            if (depth >= limits::kMaxXmlDepth) {
                for (pugi::xml_node c = cur.first_child(); c;) {
                    pugi::xml_node next = c.next_sibling();
                    if (c.type() == pugi::node_element) {
                        if (keepDepth > 0) {
                            const std::string text = subtreeText(c);
                            if (!text.empty())
                                cur.insert_child_before(pugi::node_pcdata, c).set_value(text.c_str());
                        } else {
                            cut = true;
                        }
                        removeSubtree(c);
                    }
                    c = next;
                }
            }
            if (cur.first_child()) {
                cur = cur.first_child();
                continue;
            }
            if (keepDepth == depth) keepDepth = 0;
            --depth;
        }
        while (cur && cur != doc && !cur.next_sibling()) {
            cur = cur.parent();
            if (cur.type() == pugi::node_element) {
                if (keepDepth == depth) keepDepth = 0;
                --depth;
            }
        }
        if (!cur || cur == doc) break;
        cur = cur.next_sibling();
    }
    return cut;
}

// Whether any node lies deep enough that pruneDeepElements may cut something. pugixml's own
// traversal reaches the nodes directly, where pruneDeepElements calls into the library for
// each step, so the exact walk runs only for the rare part that needs it.
bool mayBeTooDeep(pugi::xml_document& doc) {
    struct Probe : pugi::xml_tree_walker {
        bool deep = false;
        bool for_each(pugi::xml_node&) override {
            // depth() is 0 for the document element; an element's nesting level is one more.
            if (depth() + 1 >= limits::kMaxXmlDepth) deep = true;
            return !deep;
        }
    } probe;
    doc.traverse(probe);
    return probe.deep;
}

std::string lowerFirst(std::string s) {
    if (!s.empty() && s[0] >= 'A' && s[0] <= 'Z' && !(s.size() > 1 && s[1] >= 'A' && s[1] <= 'Z'))
        s[0] = static_cast<char>(s[0] - 'A' + 'a');
    return s;
}

}  // namespace

Part::Part(std::string bytes) : Part(std::move(bytes), {}) {}

Part::Part(std::string bytes, std::span<const std::string_view> textOfDeepIn)
    : text_(std::move(bytes)) {
    pugi::xml_parse_result r =
        doc_.load_buffer_inplace(text_.data(), text_.size(), kParseOptions, pugi::encoding_auto);
    if (!r) {
        error_ = fmt::format("xml: {} at offset {}", lowerFirst(r.description()), r.offset);
    } else if (!doc_.document_element()) {
        error_ = "xml: no root element";
    }
    if (mayBeTooDeep(doc_) && pruneDeepElements(doc_, textOfDeepIn) && error_.empty())
        error_ = fmt::format("xml: elements nested deeper than {} levels", limits::kMaxXmlDepth);
}

std::string subtreeText(pugi::xml_node n) {
    struct Gather {
        std::string out;
        void start(pugi::xml_node) {}
        void end(pugi::xml_node) {}
        void text(std::string_view s) { out += s; }
    } g;
    walk(n, g);
    return std::move(g.out);
}

void Part::throwIfError() const {
    if (!error_.empty()) throw Error(error_);
}

std::string_view localName(std::string_view qualified) {
    auto colon = qualified.rfind(':');
    return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

std::string_view localName(const char* qualified) {
    // The library's string scans test many characters per step, where a loop over the
    // characters would test one.
    const std::size_t n = std::strlen(qualified);
    const void* colon = memrchr(qualified, ':', n);
    if (!colon) return {qualified, n};
    const char* start = static_cast<const char*>(colon) + 1;
    return {start, static_cast<std::size_t>(qualified + n - start)};
}

bool hasLocalName(const char* qualified, std::string_view local) {
    // Compared from the end: a name that ends in `local` right after a colon (or is `local`)
    // has it as its local name, unless `local` itself holds a colon. Most names differ in
    // their last characters, so the comparison mostly stops at once.
    const std::size_t n = std::strlen(qualified);
    const std::size_t l = local.size();
    if (n < l) return false;
    const char* tail = qualified + (n - l);
    if (tail != qualified && tail[-1] != ':') return false;
    for (std::size_t i = l; i-- > 0;)
        if (tail[i] != local[i]) return false;
    return local.find(':') == std::string_view::npos;
}

namespace {

// Fills out[i] with the first item, from `first` on (stepping with `next`, taking those that
// `counts`), whose local name is locals[i]. Which slots are filled is kept in a mask apart from
// the handles, so that the inner loop calls into pugixml only for a match (count is at most
// 64, see attrs and firstChildren).
template <class Item, class Next, class Counts>
void firstByLocalName(Item first, Next next, Counts counts, const std::string_view* locals,
                      Item* out, std::size_t count) {
    std::uint64_t found = 0;
    const std::uint64_t all = count >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
    for (Item item = first; item && found != all; item = next(item)) {
        if (!counts(item)) continue;
        const std::string_view name = localName(item.name());
        for (std::size_t i = 0; i < count; ++i) {
            if ((found >> i & 1) || name != locals[i]) continue;
            out[i] = item;
            found |= std::uint64_t{1} << i;
        }
    }
}

}  // namespace

bool is(pugi::xml_node n, std::string_view local) {
    return n.type() == pugi::node_element && hasLocalName(n.name(), local);
}

pugi::xml_node child(pugi::xml_node n, std::string_view local) {
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        if (is(c, local)) return c;
    return {};
}

void childrenInto(pugi::xml_node n, const std::string_view* locals, pugi::xml_node* out,
                  std::size_t count) {
    firstByLocalName(
        n.first_child(), [](pugi::xml_node c) { return c.next_sibling(); },
        [](pugi::xml_node c) { return c.type() == pugi::node_element; }, locals, out, count);
}

std::vector<pugi::xml_node> children(pugi::xml_node n, std::string_view local) {
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        if (is(c, local)) out.push_back(c);
    return out;
}

pugi::xml_attribute attr(pugi::xml_node n, std::string_view local) {
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
        if (hasLocalName(a.name(), local)) return a;
    return {};
}

void attrsInto(pugi::xml_node n, const std::string_view* locals, pugi::xml_attribute* out,
               std::size_t count) {
    firstByLocalName(
        n.first_attribute(), [](pugi::xml_attribute a) { return a.next_attribute(); },
        [](pugi::xml_attribute) { return true; }, locals, out, count);
}

std::string_view attrValue(pugi::xml_node n, std::string_view local) {
    return attr(n, local).value();
}

bool onOff(pugi::xml_attribute a) {
    std::string_view v = a.value();
    return v.empty() || v == "1" || v == "on" || v == "On" || v == "true" || v == "True";
}

bool onlyTrue(pugi::xml_attribute a) {
    std::string_view v = a.value();
    return v == "1" || v == "true";
}

bool notFalse(pugi::xml_attribute a) {
    std::string_view v = a.value();
    return !(v == "0" || v == "false");
}

std::optional<std::int64_t> parseInt(std::string_view s) {
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    if (s.empty() || s[0] == '+') return std::nullopt;
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<double> parseFloat(std::string_view s) {
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    if (s.empty() || s[0] == '+') return std::nullopt;
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace tessaro::xml
