// Interim versions of the field pre-scans, note labels, page borders, appended listings, table
// drawing and the outline. Each later piece replaces its part of this file.
// They add nothing to the page, except the table drawing, which draws every cell's blocks one
// after another so that a table's text still reaches the PDF.
#include "render/layout.h"
#include "render/listings.h"
#include "render/note_labels.h"
#include "render/outline.h"
#include "render/page_borders.h"
#include "render/prescan.h"
#include "render/table_draw.h"

namespace tessaro::render {

TextMap buildDocProperties(const docx::Document&) { return {}; }
std::vector<tocEntry> collectHeadings(const docx::Document&) { return {}; }
std::map<std::string, std::vector<std::string>> collectStyleParagraphs(const docx::Document&) {
    return {};
}
std::vector<tocEntry> collectTCEntries(const docx::Document&) { return {}; }
std::vector<std::string> collectXEEntries(const docx::Document&) { return {}; }
std::vector<taEntry> collectTAEntries(const docx::Document&) { return {}; }
bool needsForwardPageRefPass(const docx::Document&) { return false; }

std::map<std::string, std::string> buildNoteLabels(const docx::Document&, bool) { return {}; }

void applyPageBorderMargins(renderer&, const docx::PageBorders&) {}

void appendSectionEndnotes(renderer&, const docx::Section&) {}
void appendNotesSection(renderer&, const std::map<std::string, docx::Blocks>&,
                        const std::string&, bool) {}
void appendCommentsSection(renderer&, const docx::Document&) {}
void appendPermissionRangesSection(renderer&, const docx::Document&) {}

void drawTable(renderer& r, const docx::Table& t) {
    for (const auto& row : t.Rows) {
        if (!row) continue;
        for (const auto& cell : row->Cells) {
            if (!cell) continue;
            for (const auto& block : cell->Blocks) {
                if (const auto* nested = std::get_if<docx::Table>(block.get())) {
                    drawTable(r, *nested);
                } else if (const auto* p = std::get_if<docx::Paragraph>(block.get())) {
                    drawParagraph(r, *p);
                }
            }
        }
    }
}

void appendOutline(renderer&, const std::string&, int) {}

}  // namespace tessaro::render
