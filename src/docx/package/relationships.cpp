/*
 * Reads relationship entries into the id table and turns their targets into archive entry names.
 * The two steps are independent: parseRels stores targets as written, and a caller passes one to
 * resolveRelTarget with its base folder.
 */
#include "docx/package/relationships.h"

#include <map>

#include "platform/base/error.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

using namespace tessaro::model;

void parseRels(const zip::Entry& part, documentRels& table, std::vector<std::string>* order) {
    xml::Part xmlPart(part);
    xmlPart.throwIfError();
    pugi::xml_node root = xmlPart.root();
    if (xml::localName(root) != "Relationships")
        throw Error("root element is " + std::string(xml::localName(root)) +
                    ", not Relationships");

    // Exact attribute local names; other content is ignored.
    auto value = [](pugi::xml_node n, std::string_view name) -> std::string {
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
            if (xml::localName(a) == name) return a.value();
        return {};
    };
    // Filled completely before the lookups below: lastIndex holds views of the ids stored here,
    // and a later growth could move those strings.
    std::vector<std::pair<std::string, relEntry>> read;
    for (pugi::xml_node n : xml::children(root, "Relationship"))
        read.emplace_back(value(n, "Id"), relEntry{value(n, "Target"), value(n, "Type"),
                                                   value(n, "TargetMode") == "External"});

    // For ids A, B, A this ends as A=2, B=1, so order receives B, then A.
    std::map<std::string_view, std::size_t> lastIndex;
    for (std::size_t i = 0; i < read.size(); ++i) lastIndex[read[i].first] = i;
    if (order)
        for (std::size_t i = 0; i < read.size(); ++i)
            if (lastIndex[read[i].first] == i) order->push_back(read[i].first);
    // Part order matters, since each assignment replaces the previous entry of that id. The
    // entries are moved out, so nothing may read their fields afterwards.
    for (auto& [id, entry] : read) table.insert_or_assign(id, std::move(entry));
}

std::string resolveRelTarget(std::string_view base, std::string_view target) {
    if (target.starts_with('/')) target.remove_prefix(1);
    if (!target.starts_with("../") && target.find("/../") == std::string_view::npos)
        return std::string(base) + std::string(target);

    // The added slash may double the one ending the base; the empty segment is skipped below. Base
    // "word/" with "../media/a.png" gives "word//../media/a.png", then "media/a.png". The segments
    // are views into this string, so it must outlive them.
    std::string joined = std::string(base) + "/" + std::string(target);
    std::vector<std::string_view> segments;
    std::string_view rest = joined;
    while (!rest.empty()) {
        std::size_t slash = rest.find('/');
        std::string_view seg = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (seg.empty() || seg == ".") continue;
        // A kept ".." is never popped by the next one: "word/" with "../../../x" yields "../../x".
        if (seg == ".." && !segments.empty() && segments.back() != "..")
            segments.pop_back();
        else
            segments.push_back(seg);
    }
    std::string out;
    for (std::string_view seg : segments) {
        if (!out.empty()) out += '/';
        out += seg;
    }
    return out;
}

}  // namespace tessaro::docx
