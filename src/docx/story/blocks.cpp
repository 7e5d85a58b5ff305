// The block dispatch: one element at a time, the walk entering what it does not handle only
// where the walker asks for it.
#include "docx/story/blocks.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "docx/math/math.h"
#include "docx/story/decoders.h"
#include "docx/story/paragraph_marks.h"
#include "docx/story/parse_context.h"
#include "docx/story/tables.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

void recordPermission(pugi::xml_node permStart, Document& doc) {
    PermissionRange range;
    // When an attribute name occurs twice the last occurrence counts.
    for (pugi::xml_attribute a : permStart.attributes()) {
        std::string_view name = xml::localName(a);
        if (name == "id") range.ID = a.value();
        else if (name == "edGrp") range.EditorGroup = a.value();
        else if (name == "ed") range.Editor = a.value();
    }
    if (range.ID.empty()) return;
    std::string id = range.ID;
    doc.PermissionRanges[id] = std::move(range);
}

class BlockDispatch {
public:
    BlockDispatch(parseDocContext& ctx, const blockWalk& walk, Blocks& out)
        : ctx_(ctx), doc_(*ctx.doc), walk_(walk), out_(out), sectionFrom_(out.size()) {}

    // Visits the children of `top` (not `top` itself) in document order, entering unknown
    // elements without recursion when the walk says so.
    void run(pugi::xml_node top) {
        pugi::xml_node cur = top.first_child();
        while (cur) {
            bool enter = cur.type() == pugi::node_element && !handle(cur) && walk_.enterUnknown;
            if (enter && cur.first_child()) {
                cur = cur.first_child();
                continue;
            }
            while (cur != top && !cur.next_sibling()) cur = cur.parent();
            if (cur == top) break;
            cur = cur.next_sibling();
        }
        if (walk_.closeSections) takeIntoSection();
    }

private:
    // Decodes a handled element and returns true; false for an element to be entered or
    // skipped.
    bool handle(pugi::xml_node el) {
        std::string_view name = xml::localName(el);
        if (name == "p") {
            append(std::make_shared<Block>(decodeParagraph(el, ctx_)));
        } else if (name == "tbl") {
            Blocks table;  // the table, or its paragraphs when nested too deep
            decodeTableBlock(el, ctx_, table);
            for (auto& b : table) append(std::move(b));
        } else if (name == "sdt") {
            for (auto& b : decodeBlockSdt(el, ctx_)) append(std::move(b));
        } else if (name == "AlternateContent") {
            for (auto& b : decodeBlockAltContent(el, ctx_)) append(std::move(b));
        } else if (name == "altChunk") {
            std::string id = relKey(ctx_.session, xml::attrValue(el, "id"));
            if (!id.empty())
                if (auto it = doc_.AltChunks.find(id); it != doc_.AltChunks.end())
                    out_.insert(out_.end(), it->second.begin(), it->second.end());
        } else if (name == "oMathPara" || name == "oMath") {
            displayEquation(el);
        } else if (name == "permStart") {
            if (ctx_.recordPermissions) recordPermission(el, doc_);
        } else if (name == "sectPr" && walk_.closeSections) {
            decodeSectPr(el, ctx_);
            closeSection();
        } else {
            return false;
        }
        return true;
    }

    // Appends a decoded block; in the body, a paragraph that ends its section closes it.
    void append(std::shared_ptr<Block> b) {
        if (!b) return;
        const auto* p = std::get_if<Paragraph>(b.get());
        bool ends = p && p->endsSection;
        out_.push_back(std::move(b));
        if (ends && walk_.closeSections) closeSection();
    }

    void takeIntoSection() {
        ctx_.section.Blocks.insert(ctx_.section.Blocks.end(),
                                   out_.begin() + static_cast<std::ptrdiff_t>(sectionFrom_),
                                   out_.end());
        sectionFrom_ = out_.size();
    }

    void closeSection() {
        takeIntoSection();
        finalizeSection(ctx_);
    }

    // A block-level equation becomes a paragraph of one italic equation run in the document's
    // default formatting. It never closes a section.
    void displayEquation(pugi::xml_node el) {
        MathResult m = ExtractMathTree(el, notesOf(ctx_.session));
        if (!m.Tree && m.Linear.empty()) return;
        Paragraph p;
        p.Alignment = displayEquationAlignment(m.Tree.get(), doc_.Settings.MathProps);
        Run r;
        r.Text = std::move(m.Linear);
        r.editExtra().Math = std::move(m.Tree);
        r.Props = doc_.Defaults;
        r.Props.Italic = true;
        p.Runs.push_back(std::move(r));
        out_.push_back(std::make_shared<Block>(std::move(p)));
    }

    parseDocContext& ctx_;
    Document& doc_;
    const blockWalk& walk_;
    Blocks& out_;
    std::size_t sectionFrom_;  // the first block of out_ not yet given to a section
};

}  // namespace

void decodeBlocks(pugi::xml_node container, parseDocContext& ctx, const blockWalk& walk,
                  Blocks& out) {
    BlockDispatch(ctx, walk, out).run(container);
}

}  // namespace tessaro::docx
