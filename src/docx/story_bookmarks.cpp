#include "docx/story_bookmarks.h"

#include "platform/xml.h"

namespace tessaro::docx {

std::string openBookmark(pugi::xml_node bookmarkStart, parseDocContext& ctx) {
    std::string name(xml::attrValue(bookmarkStart, "name"));
    if (name.empty()) return name;
    ctx.bookmarkIDs[std::string(xml::attrValue(bookmarkStart, "id"))] = name;
    ctx.openBookmarks.insert(name);
    return name;
}

void closeBookmark(pugi::xml_node bookmarkEnd, parseDocContext& ctx) {
    auto it = ctx.bookmarkIDs.find(std::string(xml::attrValue(bookmarkEnd, "id")));
    if (it != ctx.bookmarkIDs.end()) ctx.openBookmarks.erase(it->second);
}

void gatherBookmarkText(parseDocContext& ctx, const std::vector<Run>& runs, std::size_t from) {
    if (ctx.openBookmarks.empty() || ctx.doc == nullptr) return;
    std::string text;
    for (std::size_t i = from; i < runs.size(); ++i) text += runs[i].Text;
    if (text.empty()) return;
    for (const std::string& name : ctx.openBookmarks) ctx.doc->Bookmarks[name] += text;
}

}  // namespace tessaro::docx
