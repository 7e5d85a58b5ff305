// Limits that bound what untrusted input can make the program allocate or recurse into.
// Hitting one is an ordinary error of the part being read, with a clear message.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tessaro::limits {

// Largest decompressed size of one package part. Real documents stay far below; a deflate
// bomb announces small sizes and inflates without end, so the reader stops at this count.
inline constexpr std::uint64_t kMaxPartBytes = 512ull << 20;

// Largest total of decompressed bytes read from one package.
inline constexpr std::uint64_t kMaxPackageBytes = 2ull << 30;

// Deepest element nesting accepted in a part; decoders recurse with the XML tree, and the
// stack of a worker thread is finite.
inline constexpr int kMaxXmlDepth = 256;

// Largest picture, in pixels, that is decoded (10,000 x 10,000). Above it the picture is
// dropped like any picture that fails to decode.
inline constexpr std::uint64_t kMaxPicturePixels = 100'000'000;

// cairo cannot hold a surface wider or taller than this.
inline constexpr int kMaxImageSide = 32767;

// Most blocks and rows that repeated content controls (repeating sections, OpenDoPE repeats)
// may add to one document, each copy counting at least one. Nested repeats multiply, so a few
// small data parts could otherwise ask for billions of copies; copies past the cap are not
// made.
inline constexpr std::int64_t kMaxRepeatBlocks = 1'000'000;

// Most bytes of custom XML that the data-binding queries of one document may walk (each
// query walks every custom XML part, at roughly 250 MB a second). Ten thousand bound values
// over 100 KB of data stay below it; a repeat over a large part with a bound value in each
// copy would otherwise walk terabytes. Queries past the cap find nothing, within seconds.
inline constexpr std::uint64_t kMaxXPathWorkBytes = 1ull << 30;

// Most list levels that abstract numberings may copy from the numbering styles they name.
// Each copy is a full level record, so a small part whose many definitions all borrow one
// definition of many levels would otherwise multiply into gigabytes; real lists have nine
// levels and a few dozen definitions.
inline constexpr std::size_t kMaxBorrowedListLevels = 10'000;

// Most column separators drawn for one section. Word offers at most 45 text columns; a larger
// count from a document only sizes the separator loop, so the loop stops here.
inline constexpr int kMaxColumnSeparators = 45;

// Deepest nesting of tables in tables. Reading, measuring and drawing recurse once per level,
// and the stack of a worker thread is finite; real documents nest a few levels. A table nested
// deeper is read as the paragraphs of its cells, so its text stays.
inline constexpr int kMaxTableNesting = 64;

// Most grid columns a table is laid out in. Word makes at most 63; every row walks the columns
// its cells and skipped columns cover, so a table of many rows over a grid of millions of
// columns (a few bytes of XML for a large gridBefore) would take hours. Cells that start past
// the last column are not drawn.
inline constexpr std::size_t kMaxTableColumns = 1000;

// Largest table length taken from a document, in points: a column width, an indent, a cell
// spacing, margin or skipped width, and the sum of a table's column widths. A page is at most
// 22 inches (1,584 points) wide, so nothing a reader can see is lost; beyond it, positions
// would pass the million points the PDF writer accepts (text there is refused) and a dashed
// edge, drawn segment by segment, would take billions of steps.
inline constexpr double kMaxTableLengthPt = 100'000;

}  // namespace tessaro::limits
