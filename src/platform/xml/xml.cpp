#include "platform/xml/xml.h"

#include <charconv>
#include <cmath>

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

// Cuts every element deeper than the nesting limit. Returns true when something was cut.
bool pruneDeepElements(pugi::xml_node doc) {
    bool cut = false;
    int depth = 0;
    pugi::xml_node cur = doc.first_child();
    while (cur) {
        if (cur.type() == pugi::node_element) {
            ++depth;
            if (depth >= limits::kMaxXmlDepth) {
                for (pugi::xml_node c = cur.first_child(); c;) {
                    pugi::xml_node next = c.next_sibling();
                    if (c.type() == pugi::node_element) {
                        removeSubtree(c);
                        cut = true;
                    }
                    c = next;
                }
            }
            if (cur.first_child()) {
                cur = cur.first_child();
                continue;
            }
            --depth;
        }
        while (cur && cur != doc && !cur.next_sibling()) {
            cur = cur.parent();
            if (cur.type() == pugi::node_element) --depth;
        }
        if (!cur || cur == doc) break;
        cur = cur.next_sibling();
    }
    return cut;
}

std::string lowerFirst(std::string s) {
    if (!s.empty() && s[0] >= 'A' && s[0] <= 'Z' && !(s.size() > 1 && s[1] >= 'A' && s[1] <= 'Z'))
        s[0] = static_cast<char>(s[0] - 'A' + 'a');
    return s;
}

}  // namespace

Part::Part(std::string bytes) : text_(std::move(bytes)) {
    pugi::xml_parse_result r =
        doc_.load_buffer_inplace(text_.data(), text_.size(), kParseOptions, pugi::encoding_auto);
    if (!r) {
        error_ = fmt::format("xml: {} at offset {}", lowerFirst(r.description()), r.offset);
    } else if (!doc_.document_element()) {
        error_ = "xml: no root element";
    }
    if (pruneDeepElements(doc_) && error_.empty())
        error_ = fmt::format("xml: elements nested deeper than {} levels", limits::kMaxXmlDepth);
}

void Part::throwIfError() const {
    if (!error_.empty()) throw Error(error_);
}

std::string_view localName(std::string_view qualified) {
    auto colon = qualified.rfind(':');
    return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

std::string_view localName(const char* qualified) {
    const char* start = qualified;
    const char* p = qualified;
    for (; *p; ++p)
        if (*p == ':') start = p + 1;
    return {start, static_cast<std::size_t>(p - start)};
}

bool hasLocalName(const char* qualified, std::string_view local) {
    // Try each candidate start (the name's beginning, then after each colon) and leave it at
    // the first character that differs.
    const char* s = qualified;
    for (;;) {
        std::size_t i = 0;
        while (i < local.size() && s[i] != '\0' && s[i] == local[i]) ++i;
        if (i == local.size() && s[i] == '\0')
            return local.find(':') == std::string_view::npos;
        const char* p = s + i;
        while (*p && *p != ':') ++p;
        if (!*p) return false;
        s = p + 1;
    }
}

bool is(pugi::xml_node n, std::string_view local) {
    return n.type() == pugi::node_element && hasLocalName(n.name(), local);
}

pugi::xml_node child(pugi::xml_node n, std::string_view local) {
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        if (is(c, local)) return c;
    return {};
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
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
        std::string_view name = localName(a.name());
        for (std::size_t i = 0; i < count; ++i)
            if (!out[i] && name == locals[i]) out[i] = a;
    }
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
