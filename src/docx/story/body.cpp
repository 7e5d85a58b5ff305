// The body walk of word/document.xml: blocks into Document::Body and the sections they
// belong to.
//
// The walk visits every element of the part in document order. Elements it handles
// (paragraphs, tables, content controls, alternate content, section properties, imported
// chunks, display equations) are decoded whole; every other element is entered, so block
// wrappers it does not know (custom XML markup around paragraphs, say) are transparent.
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "docx/math/math.h"
#include "docx/parts/readers.h"
#include "docx/story/decoders.h"
#include "docx/story/parse_context.h"
#include "docx/story/tables.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {
namespace {

Alignment equationAlignment(std::string_view jc) {
    if (jc == "left") return Alignment::Left;
    if (jc == "right") return Alignment::Right;
    return Alignment::Center;  // "center", "centerGroup" and no value at all
}

class BodyWalker {
public:
    explicit BodyWalker(parseDocContext& ctx) : ctx_(ctx), doc_(*ctx.doc) {}

    // Walks everything below `top` (not `top` itself) without recursion.
    void walk(pugi::xml_node top) {
        pugi::xml_node cur = top.first_child();
        while (cur) {
            bool enter = cur.type() == pugi::node_element && !handle(cur);
            if (enter && cur.first_child()) {
                cur = cur.first_child();
                continue;
            }
            while (cur != top && !cur.next_sibling()) cur = cur.parent();
            if (cur == top) return;
            cur = cur.next_sibling();
        }
    }

private:
    // Decodes a handled element and returns true; false for an element to be entered.
    bool handle(pugi::xml_node el) {
        std::string_view name = xml::localName(el);
        if (name == "p") {
            Paragraph p = decodeParagraph(el, ctx_);
            bool ends = p.endsSection;
            append(std::move(p));
            if (ends) finalizeSection(ctx_);
        } else if (name == "tbl") {
            append(decodeTable(el, ctx_));
        } else if (name == "sdt") {
            appendAll(decodeBlockSdt(el, ctx_));
        } else if (name == "AlternateContent") {
            appendAll(decodeBlockAltContent(el, ctx_));
        } else if (name == "sectPr") {
            decodeSectPr(el, ctx_);
            finalizeSection(ctx_);
        } else if (name == "altChunk") {
            std::string_view id = xml::attrValue(el, "id");
            if (!id.empty())
                if (auto it = doc_.AltChunks.find(std::string(id)); it != doc_.AltChunks.end())
                    for (const auto& b : it->second) appendShared(b);
        } else if (name == "oMathPara") {
            displayEquation(el);
        } else {
            return false;
        }
        return true;
    }

    void appendShared(std::shared_ptr<Block> b) {
        ctx_.section.Blocks.push_back(b);
        doc_.Body.push_back(std::move(b));
    }
    template <class T>
    void append(T&& block) {
        appendShared(std::make_shared<Block>(std::forward<T>(block)));
    }

    // Blocks of a content control or an alternate-content branch: a paragraph among them
    // that ends its section closes it right after being appended.
    void appendAll(const Blocks& blocks) {
        for (const auto& b : blocks) {
            if (!b) continue;
            appendShared(b);
            if (const auto* p = std::get_if<Paragraph>(b.get()); p && p->endsSection)
                finalizeSection(ctx_);
        }
    }

    // A body-level m:oMathPara becomes a paragraph of one italic equation run in the
    // document's default formatting. It never closes a section.
    void displayEquation(pugi::xml_node el) {
        MathResult m = ExtractMathTree(el);
        if (!m.Tree && m.Linear.empty()) return;
        Paragraph p;
        std::string_view jc = m.Tree && !m.Tree->Align.empty()
                                  ? std::string_view(m.Tree->Align)
                                  : std::string_view(doc_.Settings.MathProps.DefJc);
        p.Alignment = equationAlignment(jc);
        Run r;
        r.Text = std::move(m.Linear);
        r.Math = std::move(m.Tree);
        r.Props = doc_.Defaults;
        r.Props.Italic = true;
        p.Runs.push_back(std::move(r));
        append(std::move(p));
    }

    parseDocContext& ctx_;
    Document& doc_;
};

}  // namespace

void parseDocument(const zip::Entry& part, parseDocContext& ctx) {
    // A main part that does not parse whole fails the conversion: a partly read body is never
    // rendered.
    xml::Part xmlPart(part.read());
    xmlPart.throwIfError();
    BodyWalker(ctx).walk(xmlPart.document());

    Document& doc = *ctx.doc;
    // Blocks after the last section properties form a section of their own, and a body
    // without any section properties is one section.
    if (!ctx.section.Blocks.empty() || doc.Sections.empty()) finalizeSection(ctx);
    const Section& last = doc.Sections.back();
    doc.PageSize = last.PageSize;
    doc.Margins = last.Margins;
    doc.HeaderBlocks = last.HeaderBlocks;
    doc.FooterBlocks = last.FooterBlocks;
}

}  // namespace tessaro::docx
