// Custom XML data parts reached through the main part's relationships, their store item ids,
// the bibliography sources among them and the OpenDoPE xpaths parts.
#include "docx/binding/custom_xml.h"

#include <algorithm>
#include <utility>

#include "docx/binding/opendope.h"
#include "docx/package/partial_xml.h"
#include "docx/package/read_notes.h"
#include "docx/package/relationships.h"
#include "platform/base/error.h"
#include "platform/base/limits.h"
#include "platform/base/strings.h"

namespace tessaro::docx {

using namespace tessaro::model;

namespace {

// What one walk of the tree below `root` visits: its nodes with the root (at least one, so
// that even an empty part is walked a bounded number of times), and their attributes.
struct TreeSize {
    std::uint64_t nodes = 1;
    std::uint64_t attributes = 0;
};

// The traversal starts below `root`, so the root is counted by the initial 1 of `nodes`, and its
// own attributes are not counted; the document node passed in has none. For <a x="1"><b/></a> this
// gives 3 nodes (document, a, b) and 1 attribute.
TreeSize treeSize(pugi::xml_node root) {
    struct Counter : pugi::xml_tree_walker {
        TreeSize size;
        bool for_each(pugi::xml_node& n) override {
            ++size.nodes;
            for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
                ++size.attributes;
            return true;
        }
    } counter;
    root.traverse(counter);
    return counter.size;
}

}  // namespace

customXMLStore::customXMLStore(const std::vector<CustomXMLPart>& parts) {
    trees_.reserve(parts.size());
    ids_.reserve(parts.size());
    parts_.reserve(parts.size());
    for (const CustomXMLPart& p : parts) {
        trees_.push_back(std::make_unique<xml::Part>(p.Data));
        ids_.push_back(p.StoreItemID);
    }
    // Views are taken once both vectors are complete, so no reallocation can move them.
    for (std::size_t i = 0; i < trees_.size(); ++i) {
        const pugi::xml_node root = trees_[i]->document();
        const TreeSize size = treeSize(root);
        // Each entry points to the one `budget_`, so the limit holds for the store as a whole, and
        // the store must stay at its address while the entries are in use.
        parts_.push_back(XPathPart{root, ids_[i], size.nodes, &budget_, size.attributes});
    }
}

std::span<const XPathPart> customXMLStore::queryParts() {
    // A spent budget makes the document look as if it had no custom XML parts, so later queries
    // have nothing to walk.
    if (budget_.Exhausted) return {};
    return parts_;
}

std::int64_t customXMLStore::repeatElementsLeft() const {
    return limits::kMaxRepeatElements - repeatElements_;
}

// Grants all of `n` or nothing. A refusal also uses up what was left: with 10 left, asking for 11
// fails, and so does asking for 1 afterwards. Comparing with the remainder, rather than adding
// first, keeps the sum from overflowing.
bool customXMLStore::takeRepeatElements(std::int64_t n) {
    if (n > repeatElementsLeft()) {
        repeatElements_ = limits::kMaxRepeatElements;
        return false;
    }
    repeatElements_ += n;
    return true;
}

std::shared_ptr<customXMLStore> customXMLStoreOf(const parseDocContext& ctx) {
    const Document& doc = *ctx.doc;
    // The session's store serves only while it has as many parts as the document; loading appends
    // parts, so a differing count means it was built from another state of the list. The store
    // made otherwise is not put into the session, and it counts its budget and repeats on its own.
    if (ctx.session && ctx.session->customXML &&
        ctx.session->customXML->size() == doc.CustomXMLRoots.size())
        return ctx.session->customXML;
    return std::make_shared<customXMLStore>(doc.CustomXMLRoots);
}

bool isCustomXMLRel(std::string_view type) {
    // A substring test accepts the relationship type under both the transitional and the strict
    // namespace.
    return type.find("customXml") != std::string_view::npos;
}

// The companion is found by naming convention, not through the part's own relationships:
// "customXml/item1.xml" gives "customXml/itemProps1.xml". A name that does not fit the pattern
// comes back unchanged, so the caller then searches the data part itself.
std::string storePropsCompanion(std::string_view partName) {
    std::size_t slash = partName.rfind('/');
    if (slash == std::string_view::npos) return std::string(partName);
    std::string_view file = partName.substr(slash + 1);
    if (!file.starts_with("item")) return std::string(partName);
    return std::string(partName.substr(0, slash + 1)) + "itemProps" +
           std::string(file.substr(4));
}

std::string readStoreItemGUID(const partIndex& parts, std::string_view partName,
                              correctionNotes* notes) {
    const zip::Entry* e = parts.find(storePropsCompanion(partName));
    // A missing companion is no error and leaves no note, unlike one that cannot be read.
    if (!e) return {};
    std::string bytes;
    try {
        bytes = e->read(limits::kMaxXmlPartBytes);
    } catch (const Error& err) {
        // An unreadable companion leaves the id empty: controls bound through it keep their
        // own text.
        noteDrop(notes, "custom XML properties " + e->name(), err.what());
        return {};
    }
    xml::Part part(std::move(bytes));
    std::string id;
    bool found = false;
    struct Visitor {
        // References, because the walk is given a temporary visitor and the results must outlive
        // it.
        std::string& id;
        bool& found;
        void start(pugi::xml_node el) {
            if (found || xml::localName(el) != "datastoreItem") return;
            // Set before the attribute is read, so the first datastoreItem decides even when its
            // itemID is missing.
            found = true;
            id = std::string(text::trimSpace(xml::attrValue(el, "itemID")));
        }
        void text(std::string_view) {}
        void end(pugi::xml_node) {}
    };
    xml::walk(part.document(), Visitor{id, found});
    return id;
}

namespace {

// Reads one b:Source into `src`.
class SourceReader {
public:
    explicit SourceReader(BibSource& src) : src_(src) {}

    void start(pugi::xml_node el) {
        current_ = xml::localName(el);
        // Each Person switches this on again after the previous one's end switched it off. The
        // role is not kept: names under Editor join the same Authors list.
        if (current_ == "NameList" || current_ == "Person" || current_ == "Author" ||
            current_ == "Editor")
            person_ = true;
    }
    void end(pugi::xml_node el) {
        std::string_view name = xml::localName(el);
        if (name == "NameList" || name == "Person") person_ = false;
    }
    // Last opens a new author and later name parts go in front of it, so Last must come first in a
    // Person: "Doe", then "Jane", gives "Jane Doe". A repeated plain field keeps its last
    // non-blank text.
    void text(std::string_view chars) {
        std::string_view t = text::trimSpace(chars);
        if (t.empty()) return;
        if (std::string* field = fieldFor(current_)) {
            *field = std::string(t);
        } else if (person_ && current_ == "Last") {
            src_.Authors.emplace_back(t);
        } else if (person_ && (current_ == "First" || current_ == "Middle")) {
            if (src_.Authors.empty())
                src_.Authors.emplace_back(t);
            else
                src_.Authors.back() = std::string(t) + " " + src_.Authors.back();
        }
    }

private:
    // Null means that the element is no plain field, which lets text() try it as part of a name.
    std::string* fieldFor(std::string_view name) {
        if (name == "Tag") return &src_.Tag;
        if (name == "SourceType") return &src_.SourceType;
        if (name == "Title") return &src_.Title;
        if (name == "Year") return &src_.Year;
        if (name == "Publisher") return &src_.Publisher;
        if (name == "City") return &src_.City;
        if (name == "JournalName") return &src_.JournalName;
        if (name == "Pages") return &src_.Pages;
        if (name == "URL") return &src_.URL;
        return nullptr;
    }

    BibSource& src_;
    // The element opened last; an end tag does not reset it.
    std::string_view current_;
    bool person_ = false;
};

}  // namespace

void parseBibliography(std::string_view bytes, Document& doc) {
    xml::Part part{std::string(bytes)};
    // Sources are found at any depth; a Source inside another is part of the outer one.
    pugi::xml_node cur = part.document().first_child();
    while (cur) {
        if (cur.type() == pugi::node_element && xml::localName(cur) == "Source") {
            if (cutShort(part, cur)) return;  // the source being read at the fault is dropped
            BibSource src;
            xml::walk(cur, SourceReader(src));
            // The tag is the key, so a source without one is dropped and a repeated tag replaces
            // the earlier source. The key is read before the assignment moves `src` away.
            if (!src.Tag.empty()) doc.Bibliography[src.Tag] = std::move(src);
        } else if (cur.first_child()) {
            // Descending and climbing by hand instead of recursing keeps deep nesting off the call
            // stack.
            cur = cur.first_child();
            continue;
        }
        while (cur && !cur.next_sibling()) cur = cur.parent();
        // The climb stopped at the nearest node with a next sibling, or at null once it passed the
        // document, which ends the loop.
        if (cur) cur = cur.next_sibling();
    }
}

void loadCustomXMLParts(const documentRels& rels, const partIndex& parts, Document& doc,
                        correctionNotes* notes) {
    for (const auto& [id, rel] : rels) {
        if (!isCustomXMLRel(rel.Type)) continue;
        std::string name = resolveRelTarget("word/", rel.Target);
        const zip::Entry* e = parts.find(name);
        if (!e) {
            // The second try reads the target as a path from the package root:
            // "/customXml/item1.xml" is looked up as "customXml/item1.xml". `name` keeps the
            // spelling that matched, so the companion is sought beside it.
            std::string_view t = rel.Target;
            if (t.starts_with('/')) t.remove_prefix(1);
            name = std::string(t);
            e = parts.find(name);
        }
        if (!e) continue;
        std::string bytes;
        try {
            bytes = e->read(limits::kMaxXmlPartBytes);
        } catch (const Error& err) {
            noteDrop(notes, "custom XML " + name, err.what());  // the part is skipped
            continue;
        }
        CustomXMLPart part{name, std::move(bytes), readStoreItemGUID(parts, name, notes)};
        // A plain text search spares other parts a second parse. The two tests are independent,
        // and an xpath id met again replaces the earlier one.
        if (part.Data.find("/officeDocument/2006/bibliography") != std::string::npos)
            parseBibliography(part.Data, doc);
        // OpenDoPE's own namespace is http://opendope.org/xpaths, which the shorter
        // "opendope/xpaths" test alone would never find.
        if (part.Data.find("opendope/xpaths") != std::string::npos ||
            part.Data.find("opendope.org/xpaths") != std::string::npos)
            for (auto& [xid, xpath] : parseOpenDoPEXPaths(part.Data))
                doc.OpenDoPEXPaths[xid] = std::move(xpath);
        // Comes last because the move empties `part`, whose data the searches above still read.
        doc.CustomXMLRoots.push_back(std::move(part));
    }
}

}  // namespace tessaro::docx
