#include "docx/embed_services.h"

#include <fmt/format.h>

#include "platform/error.h"
#include "platform/limits.h"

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

// EMF bitmaps are not extracted until the EMF reader is written.
std::optional<std::string> emfToDIBPng(const zip::Entry&) { return std::nullopt; }

// EMF vector records are not converted until the EMF reader is written.
std::shared_ptr<const VMLShape> emfToVMLShape(const zip::Entry&) { return nullptr; }

// EMF text records are not read until the EMF reader is written.
std::string extractEMFText(const zip::Entry&) { return {}; }

// EPS previews are not extracted until the EPS reader is written.
std::optional<image::Picture> extractEPSPreview(const zip::Entry&) { return std::nullopt; }

std::string flattenEmbeddedDocxText(const Blocks& blocks) {
    std::string out;
    bool firstParagraph = true;
    for (const auto& block : blocks) {
        if (!block) continue;
        if (const auto* p = std::get_if<Paragraph>(block.get())) {
            if (!firstParagraph) out += '\n';
            firstParagraph = false;
            for (const Run& r : p->Runs) out += r.Text;
        } else if (const auto* t = std::get_if<Table>(block.get())) {
            for (const auto& row : t->Rows) {
                if (!row) continue;
                bool firstCell = true;
                for (const auto& cell : row->Cells) {
                    if (!firstCell) out += '\t';
                    firstCell = false;
                    if (cell) out += flattenEmbeddedDocxText(cell->Blocks);
                }
                out += '\n';
            }
        }
    }
    return out;
}

}  // namespace tessaro::docx
