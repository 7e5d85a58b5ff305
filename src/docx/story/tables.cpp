#include "docx/story/tables.h"

#include <memory>
#include <string_view>
#include <utility>
#include <variant>

#include "docx/story/blocks.h"
#include "docx/story/decoders.h"
#include "docx/story/table_borders.h"
#include "docx/story/table_props.h"
#include "platform/base/limits.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

// Counts one more table around the elements decoded while it lives.
class nestingLevel {
public:
    explicit nestingLevel(int& depth) : depth_(depth) { ++depth_; }
    ~nestingLevel() { --depth_; }
    nestingLevel(const nestingLevel&) = delete;
    nestingLevel& operator=(const nestingLevel&) = delete;

private:
    int& depth_;
};

// The paragraphs inside a table too deeply nested to be read as one, in document order, walked
// without recursion. Alternate content is resolved as among blocks, so only one of its branches
// counts; everything else is searched through. The paragraphs never end a section.
void appendParagraphsOf(pugi::xml_node tbl, parseDocContext& ctx, Blocks& out) {
    auto push = [&out](Paragraph p) {
        p.endsSection = false;
        out.push_back(std::make_shared<Block>(std::move(p)));
    };
    pugi::xml_node cur = tbl.first_child();
    while (cur) {
        bool enter = false;
        if (cur.type() == pugi::node_element) {
            std::string_view name = xml::localName(cur);
            if (name == "p") {
                push(decodeParagraph(cur, ctx));
            } else if (name == "AlternateContent") {
                for (auto& b : decodeBlockAltContent(cur, ctx)) {
                    if (auto* p = std::get_if<Paragraph>(b.get())) push(std::move(*p));
                }
            } else {
                enter = true;
            }
        }
        if (enter && cur.first_child()) {
            cur = cur.first_child();
            continue;
        }
        while (cur != tbl && !cur.next_sibling()) cur = cur.parent();
        if (cur == tbl) break;
        cur = cur.next_sibling();
    }
}

// The cells that content controls and custom-XML elements wrap inside a row, in document
// order (wrappers may nest; the element depth of a part is bounded).
void appendWrappedCells(pugi::xml_node wrapper, parseDocContext& ctx, TableRow& row) {
    for (pugi::xml_node c = wrapper.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        std::string_view name = xml::localName(c);
        if (name == "tc") {
            row.Cells.push_back(std::make_shared<TableCell>(decodeCell(c, ctx)));
        } else if (name == "sdt" || name == "sdtContent" || name == "customXml") {
            appendWrappedCells(c, ctx, row);
        }
    }
}

}  // namespace

Table decodeTable(pugi::xml_node tbl, parseDocContext& ctx) {
    const nestingLevel level(ctx.tableDepth);
    // The block that will hold the table, counted before its rows.
    if (ctx.session != nullptr) ctx.session->chargeModel(sizeof(Block));
    Table t;
    for (pugi::xml_node c = tbl.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        std::string_view name = xml::localName(c);
        if (name == "tr") {
            t.Rows.push_back(std::make_shared<TableRow>(decodeRow(c, ctx)));
        } else if (name == "sdt") {
            for (TableRow& row : decodeSdtRowsInTable(c, ctx))
                t.Rows.push_back(std::make_shared<TableRow>(std::move(row)));
        } else if (name == "tblPr") {
            decodeTblPr(c, t);
        } else if (name == "tblGrid") {
            decodeTblGrid(c, t, notesOf(ctx.session));
        }
    }
    // The style's own table borders go under the table's; its parent style is not consulted.
    if (!t.StyleID.empty() && ctx.doc) {
        if (auto it = ctx.doc->TableStyles.find(t.StyleID); it != ctx.doc->TableStyles.end())
            t.Borders = mergeTableBorders(it->second.TableBorders, t.Borders);
    }
    propagateTableBorders(t);
    return t;
}

TableRow decodeRow(pugi::xml_node tr, parseDocContext& ctx) {
    // A row or cell is a few bytes of XML and hundreds of model: each counts as it is made.
    if (ctx.session != nullptr) ctx.session->chargeModel(sizeof(TableRow));
    TableRow row;
    for (pugi::xml_node c = tr.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        std::string_view name = xml::localName(c);
        if (name == "tc") {
            row.Cells.push_back(std::make_shared<TableCell>(decodeCell(c, ctx)));
        } else if (name == "trPr") {
            decodeTrPr(c, row);
        } else if (name == "tblPrEx") {
            row.TblPrEx = decodeTblPrEx(c);
        } else if (name == "sdt" || name == "customXml") {
            appendWrappedCells(c, ctx, row);
        }
    }
    return row;
}

TableCell decodeCell(pugi::xml_node tc, parseDocContext& ctx) {
    if (ctx.session != nullptr) ctx.session->chargeModel(sizeof(TableCell));
    TableCell cell;
    for (pugi::xml_node c : tc.children()) {
        if (xml::is(c, "tcPr")) decodeTcPr(c, cell);
    }
    decodeBlocks(tc, ctx, blockWalk{}, cell.Blocks);
    return cell;
}

void decodeTableBlock(pugi::xml_node tbl, parseDocContext& ctx, Blocks& out) {
    if (ctx.tableDepth >= limits::kMaxTableNesting) {
        appendParagraphsOf(tbl, ctx, out);
        return;
    }
    out.push_back(std::make_shared<Block>(decodeTable(tbl, ctx)));
}

}  // namespace tessaro::docx
