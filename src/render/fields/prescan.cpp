// Document pre-scans: nothing is collected yet (the lists stay empty); the forward-reference
// test, INCLUDETEXT's plain text and the LISTNUM start switch are complete.
#include "render/fields/prescan.h"

#include <charconv>

#include "platform/base/strings.h"
#include "render/fields/field_args.h"

namespace tessaro::render {

TextMap buildDocProperties(const model::Document&) { return {}; }
std::vector<tocEntry> collectHeadings(const model::Document&) { return {}; }
std::map<std::string, std::vector<std::string>> collectStyleParagraphs(const model::Document&) {
    return {};
}
std::vector<tocEntry> collectTCEntries(const model::Document&) { return {}; }
std::vector<std::string> collectXEEntries(const model::Document&) { return {}; }
std::vector<taEntry> collectTAEntries(const model::Document&) { return {}; }

namespace {

bool refersForward(const std::string& instr) {
    const std::string upper = text::asciiUpper(instr);
    return upper.find("PAGEREF") != std::string::npos || upper.find(" TOC ") != std::string::npos ||
           text::asciiUpper(text::trimSpace(instr)).starts_with("TOC");
}

bool blocksReferForward(const model::Blocks& blocks) {
    for (const auto& block : blocks) {
        if (!block) continue;
        if (const auto* p = std::get_if<model::Paragraph>(block.get())) {
            for (const auto& run : p->Runs) {
                if (!run.InstrText.empty() && refersForward(run.InstrText)) return true;
            }
        } else if (const auto* t = std::get_if<model::Table>(block.get())) {
            for (const auto& row : t->Rows) {
                if (!row) continue;
                for (const auto& cell : row->Cells) {
                    if (cell && blocksReferForward(cell->Blocks)) return true;
                }
            }
        }
    }
    return false;
}

std::string tablePlainText(const model::Table& t) {
    std::string out;
    for (std::size_t r = 0; r < t.Rows.size(); ++r) {
        if (r > 0) out += '\n';
        if (!t.Rows[r]) continue;
        const auto& cells = t.Rows[r]->Cells;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            if (c > 0) out += '\t';
            if (cells[c]) out += blocksPlainText(cells[c]->Blocks);
        }
    }
    return out;
}

}  // namespace

bool needsForwardPageRefPass(const model::Document& doc) {
    for (const auto& s : doc.Sections) {
        for (const model::Blocks* blocks :
             {&s.Blocks, &s.HeaderBlocks, &s.FooterBlocks, &s.HeaderFirstBlocks,
              &s.FooterFirstBlocks, &s.HeaderEvenBlocks, &s.FooterEvenBlocks}) {
            if (blocksReferForward(*blocks)) return true;
        }
    }
    return blocksReferForward(doc.Body) || blocksReferForward(doc.HeaderBlocks) ||
           blocksReferForward(doc.FooterBlocks);
}

std::string blocksPlainText(const model::Blocks& blocks) {
    std::string out;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (i > 0) out += '\n';
        if (!blocks[i]) continue;
        if (const auto* p = std::get_if<model::Paragraph>(blocks[i].get())) {
            for (const auto& run : p->Runs) out += run.Text;
        } else if (const auto* t = std::get_if<model::Table>(blocks[i].get())) {
            out += tablePlainText(*t);
        }
    }
    return out;
}

std::optional<std::int64_t> listNumStart(std::string_view instr) {
    const auto words = fieldWords(instr);
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        if (words[i] != "\\s") continue;
        std::string_view w = words[i + 1];
        if (w.starts_with('+')) w.remove_prefix(1);
        std::int64_t v = 0;
        const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
        if (!w.empty() && ec == std::errc{} && end == w.data() + w.size()) return v;
    }
    return std::nullopt;
}

}  // namespace tessaro::render
