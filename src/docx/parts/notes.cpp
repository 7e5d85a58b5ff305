// Footnotes and endnotes, and the block walk of note-like stories (notes and text boxes).
#include "docx/parts/readers.h"
#include "docx/story/blocks.h"
#include "docx/story/decoders.h"
#include "docx/story/deep_content.h"
#include "docx/story/paragraph_marks.h"
#include "platform/xml/xml.h"
#include "platform/zip/zip.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

// The note types that are special footnotes or endnotes, keyed by type instead of id.
bool isSeparatorType(std::string_view type) {
    return type == "separator" || type == "continuationSeparator" ||
           type == "continuationNotice";
}

// The deepest last node of a part that did not parse whole: every element that was still
// open when parsing stopped is an ancestor of it.
pugi::xml_node lastParsedNode(const xml::Part& part) {
    pugi::xml_node n = part.document();
    while (n.last_child()) n = n.last_child();
    return n;
}

bool containsNode(pugi::xml_node ancestor, pugi::xml_node n) {
    for (; n; n = n.parent())
        if (n == ancestor) return true;
    return false;
}

struct NotesReader {
    Document& doc;
    std::string_view elementName;
    std::map<std::string, Blocks>& notes;
    pugi::xml_node unfinished;  // the note's content is cut short when it holds this node
    parseDocContext ctx;        // one context for all notes of the part, in turn

    void walk(pugi::xml_node el) {
        for (pugi::xml_node c : el.children()) {
            if (c.type() != pugi::node_element) continue;
            if (xml::localName(c) == elementName) {
                readNote(c);
            } else {
                walk(c);
            }
        }
    }

    void readNote(pugi::xml_node note) {
        std::string id(xml::attrValue(note, "id"));
        std::string type(xml::attrValue(note, "type"));
        Blocks blocks = parseNoteBody(note, ctx);
        // A note that breaks off is not stored, like one whose reader met the broken token.
        if (unfinished && containsNode(note, unfinished)) return;
        if (isSeparatorType(type)) {
            auto& separators =
                elementName == "footnote" ? doc.FootnoteSeparators : doc.EndnoteSeparators;
            separators[type] = std::move(blocks);
        } else if (!id.empty()) {
            notes[id] = std::move(blocks);
        }
    }
};

}  // namespace

Blocks parseNoteBody(pugi::xml_node container, parseDocContext& ctx) {
    Blocks blocks;
    decodeBlocks(container, ctx, blockWalk{.enterUnknown = true}, blocks);
    return blocks;
}

void parseNotes(const zip::Entry& part, Document& doc, std::string_view elementName,
                std::map<std::string, Blocks>& notes, parseSession* session) {
    xml::Part xmlPart(part, kStoryDeepContent);
    noteDeepContentCuts(xmlPart, part.name(), session);
    NotesReader reader{doc, elementName, notes, {}, {}};
    if (!xmlPart.ok()) reader.unfinished = lastParsedNode(xmlPart);
    // A fresh context: a section break inside a note fills only this context's section,
    // which is dropped with it.
    reader.ctx.doc = &doc;
    reader.ctx.session = session;
    reader.ctx.recordPermissions = true;
    reader.walk(xmlPart.document());
    closeOpenBookmarks(reader.ctx);
    xmlPart.throwIfError();
}

}  // namespace tessaro::docx
