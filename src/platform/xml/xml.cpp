#include "platform/xml/xml.h"

#include <charconv>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "platform/base/error.h"
#include "platform/base/limits.h"
#include "platform/zip/zip.h"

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

bool hasElementChild(pugi::xml_node n) {
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) return true;
    return false;
}

// What pruneDeepElements did.
struct pruned {
    bool cut = false;          // an element was cut outside every named element
    std::size_t keptText = 0;  // keepText elements whose deep content became text
    std::size_t dropped = 0;   // drop elements removed whole
};

// Cuts every element deeper than the nesting limit. The innermost open element named in
// `deep` decides what a cut costs: inside a keepText element the cut element leaves its text in
// its place; inside a drop element that whole element is removed; outside both the cut is
// reported (pruned::cut).
pruned pruneDeepElements(pugi::xml_node doc, const DeepContent& deep) {
    // An open element named in `deep`, innermost last.
    struct mark {
        pugi::xml_node node;
        int depth = 0;
        bool drop = false;
        bool cut = false;  // a keepText element that has lost deep structure
    };
    std::vector<mark> marks;
    pruned out;
    int depth = 0;
    // Closes the element `n` whose content has been walked.
    const auto leave = [&](pugi::xml_node n) {
        if (n.type() != pugi::node_element) return;
        if (!marks.empty() && marks.back().depth == depth) marks.pop_back();
        --depth;
    };
    // The node after the subtree of `n`, closing the ancestors finished on the way; empty at
    // the end of the document.
    const auto after = [&](pugi::xml_node n) {
        while (n && n != doc && !n.next_sibling()) {
            n = n.parent();
            if (n != doc) leave(n);
        }
        return !n || n == doc ? pugi::xml_node() : n.next_sibling();
    };
    pugi::xml_node cur = doc.first_child();
    while (cur) {
        if (cur.type() == pugi::node_element) {
            ++depth;
            if (named(cur, deep.keepText)) marks.push_back({cur, depth, false});
            else if (named(cur, deep.drop)) marks.push_back({cur, depth, true});
            if (depth >= limits::kMaxXmlDepth && hasElementChild(cur)) {
                if (!marks.empty() && marks.back().drop) {
                    const pugi::xml_node gone = marks.back().node;
                    depth = marks.back().depth;
                    marks.pop_back();
                    --depth;  // the walk stands after `gone`, at its parent's depth
                    cur = after(gone);
                    removeSubtree(gone);
                    ++out.dropped;
                    continue;
                }
                for (pugi::xml_node c = cur.first_child(); c;) {
                    pugi::xml_node next = c.next_sibling();
                    if (c.type() == pugi::node_element) {
                        if (!marks.empty()) {
                            const std::string text = subtreeText(c);
                            if (!text.empty()) {
                                cur.insert_child_before(pugi::node_pcdata, c)
                                    .set_value(text.c_str());
                            }
                            if (!std::exchange(marks.back().cut, true)) ++out.keptText;
                        } else {
                            out.cut = true;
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
            leave(cur);
        }
        cur = after(cur);
    }
    return out;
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

// ---- The tree budget
//
// pugixml takes its memory from two process-wide functions. They are set once, before the
// first part is parsed, to malloc and free with a count: while a Part parses, its thread has a
// budget, and an allocation past it fails, which pugixml reports as an ordinary parse error
// keeping the tree so far. Outside a parse nothing is counted. Memory is not credited back
// when freed: parsing frees next to nothing.
thread_local std::uint64_t treeBytesLeft = 0;
thread_local bool treeCounted = false;
thread_local bool treeRefused = false;

void* allocateCounted(std::size_t size) {
    if (treeCounted) {
        if (size > treeBytesLeft) {
            treeRefused = true;
            return nullptr;
        }
        treeBytesLeft -= size;
    }
    return std::malloc(size);
}

void deallocateCounted(void* p) { std::free(p); }

// The budget of one parse on this thread, in force for the object's life.
class TreeBudget {
public:
    explicit TreeBudget(std::uint64_t bytes) {
        static const bool installed = [] {
            pugi::set_memory_management_functions(allocateCounted, deallocateCounted);
            return true;
        }();
        (void)installed;
        treeBytesLeft = bytes;
        treeCounted = true;
        treeRefused = false;
    }
    ~TreeBudget() { treeCounted = false; }
    TreeBudget(const TreeBudget&) = delete;
    TreeBudget& operator=(const TreeBudget&) = delete;

    bool refused() const { return treeRefused; }
};

std::string lowerFirst(std::string s) {
    if (!s.empty() && s[0] >= 'A' && s[0] <= 'Z' && !(s.size() > 1 && s[1] >= 'A' && s[1] <= 'Z'))
        s[0] = static_cast<char>(s[0] - 'A' + 'a');
    return s;
}

}  // namespace

Part::Part(const zip::Entry& entry, DeepContent deep)
    : Part(entry.read(limits::kMaxXmlPartBytes), deep) {}

Part::Part(std::string bytes, DeepContent deep, std::uint64_t maxTreeBytes)
    : text_(std::move(bytes)) {
    if (text_.size() > limits::kMaxXmlPartBytes) {
        error_ = fmt::format("xml: part larger than {} MiB", limits::kMaxXmlPartBytes >> 20);
        text_ = {};
        return;
    }
    {
        TreeBudget budget(maxTreeBytes);
        pugi::xml_parse_result r = doc_.load_buffer_inplace(text_.data(), text_.size(),
                                                            kParseOptions, pugi::encoding_auto);
        if (budget.refused()) {
            error_ = fmt::format("xml: part too large: its tree needs more than {} MiB",
                                 maxTreeBytes >> 20);
        } else if (!r) {
            error_ = fmt::format("xml: {} at offset {}", lowerFirst(r.description()), r.offset);
        } else if (!doc_.document_element()) {
            error_ = "xml: no root element";
        }
    }
    if (!mayBeTooDeep(doc_)) return;
    const pruned p = pruneDeepElements(doc_, deep);
    deepKeptAsText_ = p.keptText;
    deepDropped_ = p.dropped;
    if (p.cut && error_.empty())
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
