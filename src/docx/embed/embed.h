// Services for encrypted packages, embedded objects, EMF and EPS pictures and imported
// chunks. Entry points whose readers are not written yet return "nothing" or fail cleanly;
// every caller already handles both.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "docx/package/part_index.h"
#include "docx/parse_state.h"
#include "platform/base/source.h"
#include "platform/image/image.h"
#include "platform/zip/zip.h"

namespace tessaro::docx {

// The first `size` bytes of `source`, read at offset 0 in one read; a source shorter than
// `size` gives what it holds. Throws Error "invalid size N" for a size of 0 or less, one
// over the package limit, or the source's read error.
std::string readAllToBytes(const RandomAccessSource& source, std::int64_t size);

// The plain package inside an MS-OFFCRYPTO compound-file container. Throws Error when the
// container cannot be read, its encryption is not supported or the password is wrong.
std::string DecryptOOXML(const std::string& container, const std::string& password);

// Imports the target of every altChunk relationship into AltChunks under its id.
void loadAltChunks(const documentRels& rels, const partIndex& parts, Document& doc);

// The blocks of every section of an embedded word-processing package, in order. Throws Error
// when it does not parse.
Blocks extractEmbeddedDocxBlocks(const zip::Entry& part);

// An embedded workbook as a grid of cell texts. Throws Error when it cannot be read.
ExcelEmbed extractExcelEmbed(const zip::Entry& part);

// A workbook grid as text: trailing all-empty rows dropped; each row's cells up to its last
// non-empty one joined by tabs; rows joined by line feeds. The title is not used.
std::string flattenExcelGrid(const std::string& title,
                             const std::vector<std::vector<std::string>>& cells);

// An embedded document as text: each paragraph's run texts, a line feed before every
// paragraph but the first of the whole text; a table gives, row by row, its cells' texts
// (each flattened on its own) separated by tabs, each row followed by a line feed, and starts
// on a new line when text stands before it.
std::string flattenEmbeddedDocxText(const Blocks& blocks);

// The PNG bytes of the first bitmap record of an EMF picture that converts; nothing when
// there is none or the part cannot be read.
std::optional<std::string> emfToDIBPng(const zip::Entry& part);

// An EMF picture's vector records as a group shape, or null when none convert.
std::shared_ptr<const VMLShape> emfToVMLShape(const zip::Entry& part);

// The texts of an EMF picture's text-output records joined with blanks; empty when there are
// none or the part cannot be read. Never throws.
std::string extractEMFText(const zip::Entry& part);

// The raster preview of an EPS picture; nothing when it has none that decodes.
std::optional<image::Picture> extractEPSPreview(const zip::Entry& part);

}  // namespace tessaro::docx
