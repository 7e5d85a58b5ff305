#include "docx/embed/embed.h"

#include <variant>

#include <fmt/format.h>

#include "platform/base/error.h"
#include "platform/base/limits.h"

namespace tessaro::docx {

std::string readAllToBytes(const RandomAccessSource& source, std::int64_t size) {
    if (size <= 0) throw Error(fmt::format("invalid size {}", size));
    // The container becomes one in-memory copy: bound it like a whole package.
    if (static_cast<std::uint64_t>(size) > limits::kMaxPackageBytes)
        throw Error(fmt::format("container larger than {} MiB", limits::kMaxPackageBytes >> 20));
    std::string out(static_cast<std::size_t>(size), '\0');
    out.resize(source.readAt(0, out.data(), out.size()));
    return out;
}

// No decryption until the compound-file and MS-OFFCRYPTO readers are written.
std::string DecryptOOXML(const std::string&, const std::string&) {
    throw Error("encryption not supported");
}

// altChunk imports are not read until the chunk importers are written.
void loadAltChunks(const documentRels&, const partIndex&, Document&) {}

// Embedded documents show nothing until the embedded-document reader is written.
Blocks extractEmbeddedDocxBlocks(const zip::Entry&) { return {}; }

// Embedded workbooks show nothing until the workbook reader is written.
ExcelEmbed extractExcelEmbed(const zip::Entry&) { return {}; }

std::string flattenExcelGrid(const std::string&, const std::vector<std::vector<std::string>>& cells) {
    auto lastNonEmpty = [](const std::vector<std::string>& row) {
        std::size_t n = row.size();
        while (n > 0 && row[n - 1].empty()) --n;
        return n;
    };
    std::size_t rows = cells.size();
    while (rows > 0 && lastNonEmpty(cells[rows - 1]) == 0) --rows;
    std::string out;
    for (std::size_t r = 0; r < rows; ++r) {
        if (r > 0) out += '\n';
        std::size_t n = lastNonEmpty(cells[r]);
        for (std::size_t c = 0; c < n; ++c) {
            if (c > 0) out += '\t';
            out += cells[r][c];
        }
    }
    return out;
}

namespace {

void flattenInto(const Blocks& blocks, std::string& out, bool& firstParagraph) {
    for (const auto& block : blocks) {
        if (!block) continue;
        if (const auto* p = std::get_if<Paragraph>(block.get())) {
            if (!firstParagraph) out += '\n';
            firstParagraph = false;
            for (const Run& r : p->Runs) out += r.Text;
        } else if (const auto* t = std::get_if<Table>(block.get())) {
            // A table starts on a line of its own, so a paragraph before it keeps its last
            // word apart from the first cell.
            if (!out.empty() && out.back() != '\n') out += '\n';
            for (const auto& row : t->Rows) {
                if (!row) continue;
                for (std::size_t i = 0; i < row->Cells.size(); ++i) {
                    if (i > 0) out += '\t';
                    if (row->Cells[i]) out += flattenEmbeddedDocxText(row->Cells[i]->Blocks);
                }
                out += '\n';
            }
        }
    }
}

}  // namespace

std::string flattenEmbeddedDocxText(const Blocks& blocks) {
    std::string out;
    bool first = true;
    flattenInto(blocks, out, first);
    return out;
}

// EMF bitmaps are not extracted until the EMF reader is written.
std::optional<std::string> emfToDIBPng(const zip::Entry&) { return std::nullopt; }

// EMF vector records are not converted until the EMF reader is written.
std::shared_ptr<const VMLShape> emfToVMLShape(const zip::Entry&) { return nullptr; }

// EMF text records are not read until the EMF reader is written.
std::string extractEMFText(const zip::Entry&) { return {}; }

// EPS previews are not extracted until the EPS reader is written.
std::optional<image::Picture> extractEPSPreview(const zip::Entry&) { return std::nullopt; }

}  // namespace tessaro::docx
