// The companion parts of the comments: threading and resolution (commentsExtended.xml,
// threadedComments.xml), durable ids (commentsIds.xml, commentsExtensible.xml) and people
// (people.xml).
//
// The four thread readers merge into Document::CommentsExtended in the loader's order, keyed
// by the paragraph id of a comment's first paragraph, so a record keeps the parent and the
// finished mark of the extended part unless the threaded part names a known parent or marks
// the thread done, and its durable id comes from the ids part unless the extensible part
// gives one. "done" counts only as exactly "1" or "true".
#include <map>
#include <string>
#include <string_view>

#include "docx/package/part_scan.h"
#include "docx/parts/readers.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

using xml::attrValue;

// Calls `fn` for every element of the part with this local name, wherever it stands; the
// element's content is not looked into. Keeps what `fn` stored when the part breaks off, then
// reports the break.
template <class Fn>
void forEachNamed(const zip::Entry& part, std::string_view local, Fn&& fn) {
    xml::Part x(part);
    scanElements(x.document(), [&](pugi::xml_node el) {
        if (!xml::is(el, local)) return false;
        fn(el);
        return true;
    });
    x.throwIfError();
}

}  // namespace

void parseCommentsExtended(const zip::Entry& part, Document& doc) {
    forEachNamed(part, "commentEx", [&](pugi::xml_node el) {
        std::string paraId(attrValue(el, "paraId"));
        if (paraId.empty()) return;
        CommentExtended rec;
        rec.ParaID = paraId;
        rec.ParentParaID = attrValue(el, "paraIdParent");
        rec.Done = xml::onlyTrue(xml::attr(el, "done"));
        doc.CommentsExtended[paraId] = std::move(rec);  // the later element wins whole
    });
}

void parseCommentsIds(const zip::Entry& part, Document& doc) {
    forEachNamed(part, "commentId", [&](pugi::xml_node el) {
        std::string paraId(attrValue(el, "paraId"));
        if (paraId.empty()) return;
        CommentExtended& rec = doc.CommentsExtended[paraId];
        rec.ParaID = paraId;
        rec.DurableID = attrValue(el, "durableId");
    });
}

void parseThreadedComments(const zip::Entry& part, Document& doc) {
    // Threaded comments name comments by comment id; the records are keyed by paragraph id.
    std::map<std::string, std::string> paraIdOf;
    for (const auto& [id, meta] : doc.CommentMeta)
        if (!meta.ParaID.empty()) paraIdOf[id] = meta.ParaID;
    auto translate = [&](const std::string& id) -> const std::string* {
        auto it = paraIdOf.find(id);
        return it == paraIdOf.end() ? nullptr : &it->second;
    };

    forEachNamed(part, "threadedComment", [&](pugi::xml_node el) {
        std::string id(attrValue(el, "id"));
        std::string parent(attrValue(el, "parent"));
        const std::string* known = translate(id);
        std::string key = known ? *known : id;
        if (key.empty()) return;  // records are only ever stored under a key
        CommentExtended& rec = doc.CommentsExtended[key];
        rec.ParaID = key;
        if (!parent.empty()) {
            if (const std::string* p = translate(parent))
                rec.ParentParaID = *p;
            else if (rec.ParentParaID.empty())
                rec.ParentParaID = parent;
        }
        if (xml::onlyTrue(xml::attr(el, "done"))) rec.Done = true;
    });
}

void parseCommentsExtensible(const zip::Entry& part, Document& doc) {
    forEachNamed(part, "commentExtensible", [&](pugi::xml_node el) {
        std::string paraId(attrValue(el, "paraId"));
        std::string durableId(attrValue(el, "durableId"));
        const std::string& key = paraId.empty() ? durableId : paraId;
        if (key.empty()) return;
        CommentExtended& rec = doc.CommentsExtended[key];
        rec.ParaID = key;
        if (!durableId.empty()) rec.DurableID = durableId;
    });
}

void parsePeople(const zip::Entry& part, Document& doc) {
    forEachNamed(part, "person", [&](pugi::xml_node el) {
        Person person;
        person.Name = attrValue(el, "author");
        scanElements(el, [&](pugi::xml_node c) {
            if (!xml::is(c, "presenceInfo")) return false;
            person.ProviderID = attrValue(c, "providerId");
            person.Email = attrValue(c, "userId");
            return true;
        });
        if (person.Name.empty()) return;
        person.ID = person.Name;
        doc.PeopleByID[person.Name] = std::move(person);
    });
}

}  // namespace tessaro::docx
