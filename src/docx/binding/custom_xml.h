// Custom XML data parts: loading them from the package, their bibliography sources, and the
// parsed trees that data-binding queries search.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "docx/binding/xpath.h"
#include "docx/package/part_index.h"
#include "docx/parse_state.h"
#include "platform/base/limits.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

// Every custom XML part, parsed once, in the order of Document::CustomXMLRoots, together with
// the document-wide budgets of data-binding work: elements copied by repeated content, and bytes
// of custom XML walked by queries. A part that is not well-formed is searched as far as it
// parsed.
class customXMLStore {
public:
    explicit customXMLStore(const std::vector<model::CustomXMLPart>& parts);
    customXMLStore(const customXMLStore&) = delete;
    customXMLStore& operator=(const customXMLStore&) = delete;

    std::size_t size() const { return parts_.size(); }

    // The parts for one query, sharing the document's budget of walks (XPathPart,
    // limits::kMaxXPathWorkNodes): no parts at all, so the query finds nothing, once it is
    // spent. Repeats run queries per copy, sums walk once per match, and a large data part
    // walked so would otherwise take hours.
    std::span<const XPathPart> queryParts();

    // Elements of repeated content the document may still copy (limits::kMaxRepeatElements
    // in all), and taking `n` of them for one copy: false, and none left after, when fewer
    // than `n` are left, in which case the copy is not made.
    std::int64_t repeatElementsLeft() const;
    bool takeRepeatElements(std::int64_t n);

private:
    std::vector<std::unique_ptr<xml::Part>> trees_;
    std::vector<std::string> ids_;
    std::vector<XPathPart> parts_;  // views into trees_ and ids_
    std::int64_t repeatElements_ = 0;
    XPathBudget budget_{limits::kMaxXPathWorkNodes};
};

// The store of the story `ctx` decodes: the parse session's when it still matches the
// document's CustomXMLRoots, else a fresh one (built on every call: a story decoded without
// a session pays a parse per query).
std::shared_ptr<customXMLStore> customXMLStoreOf(const parseDocContext& ctx);

// True for the relationship types of custom XML parts and their properties ("customXml"
// anywhere in the type, letter case as written).
bool isCustomXMLRel(std::string_view type);

// The properties companion of a custom XML part: customXml/item1.xml gives
// customXml/itemProps1.xml. A name whose file name does not begin with "item", or that has no
// folder, is its own companion.
std::string storePropsCompanion(std::string_view partName);

// The trimmed "itemID" of the first ds:datastoreItem in the companion of `partName`; empty
// when the companion is missing, unreadable or without one (an unreadable one noted as a
// drop in `notes`).
std::string readStoreItemGUID(const partIndex& parts, std::string_view partName,
                              correctionNotes* notes);

// Adds every b:Source with a non-empty Tag in `bytes` to doc.Bibliography (a later source
// with the same tag replaces the earlier). Malformed XML keeps the sources complete before
// the fault.
void parseBibliography(std::string_view bytes, model::Document& doc);

// The custom XML data parts reached through the main part's relationships; a part that cannot
// be read is skipped and noted as a drop in `notes`.
void loadCustomXMLParts(const documentRels& rels, const partIndex& parts, model::Document& doc,
                        correctionNotes* notes);

}  // namespace tessaro::docx
