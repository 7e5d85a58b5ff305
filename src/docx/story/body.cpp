// The body walk of word/document.xml: blocks into Document::Body and the sections they
// belong to.
//
// The walk visits every element of the part in document order through the block dispatch
// (docx/story/blocks.h): the blocks it decodes go to the body, section properties and
// section-ending paragraphs close sections, and every other element is entered, so block
// wrappers it does not know (custom XML markup around paragraphs, say) are transparent.
#include <algorithm>
#include <cctype>
#include <string_view>

#include "docx/story/blocks.h"
#include "docx/story/deep_content.h"
#include "docx/story/paragraph_marks.h"
#include "docx/story/parse_context.h"
#include "platform/xml/xml.h"
#include "platform/zip/zip.h"

namespace tessaro::docx {

using namespace tessaro::model;

namespace {

// The page colour of w:document's w:background: its "color" when that is six hexadecimal
// digits, else none ("auto", a theme colour without one, a damaged value).
std::string backgroundColour(pugi::xml_node document) {
    const std::string_view colour = xml::attrValue(xml::child(document, "background"), "color");
    const bool hex = colour.size() == 6 && std::all_of(colour.begin(), colour.end(), [](char c) {
                         return std::isxdigit(static_cast<unsigned char>(c)) != 0;
                     });
    return hex ? std::string(colour) : std::string();
}

}  // namespace

void parseDocument(const zip::Entry& part, parseDocContext& ctx) {
    // A main part that does not parse whole fails the conversion: a partly read body is never
    // rendered.
    xml::Part xmlPart(part, kStoryDeepContent);
    xmlPart.throwIfError();
    noteDeepContentCuts(xmlPart, part.name(), ctx.session);
    Document& doc = *ctx.doc;
    // Every block goes to the body and, shared, to the section it belongs to.
    decodeBlocks(xmlPart.document(), ctx, blockWalk{.enterUnknown = true, .closeSections = true},
                 doc.Body);
    closeOpenBookmarks(ctx);

    // Blocks after the last section properties form a section of their own, and a body
    // without any section properties is one section.
    if (!ctx.section.Blocks.empty() || doc.Sections.empty()) finalizeSection(ctx);
    // The document has one page colour, which every section shows.
    const std::string background = backgroundColour(xmlPart.root());
    for (Section& s : doc.Sections) s.BackgroundColor = background;
    const Section& last = doc.Sections.back();
    doc.PageSize = last.PageSize;
    doc.Margins = last.Margins;
    doc.HeaderBlocks = last.HeaderBlocks;
    doc.FooterBlocks = last.FooterBlocks;
}

}  // namespace tessaro::docx
