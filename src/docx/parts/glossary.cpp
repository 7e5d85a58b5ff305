// The glossary document (word/glossary/document.xml): every named building block (w:docPart)
// reduced to plain text, by name, for placeholders and building-block fields.
//
// A building block's text is the character data of its w:t elements, with a line feed between
// paragraphs and for each w:br and a tab for each w:tab, trimmed at both ends. Malformed XML
// ends the reading quietly: the blocks before the fault stay, and the block being read at
// the fault is kept with an empty text when its name was already read.
#include <string>
#include <utility>

#include "docx/package/partial_xml.h"
#include "docx/parts/readers.h"
#include "docx/story/deep_content.h"
#include "platform/base/strings.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

// The name (w:docPartPr/w:name "val", the last such attribute) and text of one w:docPart.
std::pair<std::string, std::string> decodeGlossaryDocPart(pugi::xml_node docPart) {
    std::string name;
    std::string text;
    pugi::xml_node cur = docPart.first_child();
    while (cur) {
        bool enter = false;
        if (cur.type() == pugi::node_element) {
            std::string_view local = xml::localName(cur);
            if (local == "p") {
                if (!text.empty()) text += '\n';
                enter = true;
            } else if (local == "t") {
                text += xml::subtreeText(cur);
            } else if (local == "br") {
                text += '\n';
            } else if (local == "tab") {
                text += '\t';
                enter = true;
            } else if (local == "name") {
                // Only the building block's own name: a child of its properties element.
                if (cur.parent().parent() == docPart)
                    for (pugi::xml_attribute a : cur.attributes())
                        if (xml::localName(a) == "val") name = a.value();
                enter = true;
            } else {
                enter = true;
            }
        }
        if (enter && cur.first_child()) {
            cur = cur.first_child();
            continue;
        }
        while (cur != docPart && !cur.next_sibling()) cur = cur.parent();
        if (cur == docPart) break;
        cur = cur.next_sibling();
    }
    return {std::move(name), std::string(text::trimSpace(text))};
}

}  // namespace

void parseGlossaryPart(const zip::Entry& entry, Document& doc) {
    xml::Part part(entry, kStoryDeepContent);
    // Building blocks at any depth; one inside another is part of the outer one's content.
    pugi::xml_node top = part.document();
    pugi::xml_node cur = top.first_child();
    while (cur) {
        if (cur.type() == pugi::node_element && xml::localName(cur) == "docPart") {
            auto [name, text] = decodeGlossaryDocPart(cur);
            if (cutShort(part, cur)) text.clear();
            if (!name.empty()) doc.Glossary[name] = std::move(text);
        } else if (cur.first_child()) {
            cur = cur.first_child();
            continue;
        }
        while (cur && cur != top && !cur.next_sibling()) cur = cur.parent();
        if (!cur || cur == top) break;
        cur = cur.next_sibling();
    }
}

}  // namespace tessaro::docx
