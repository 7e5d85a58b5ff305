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

// Most hash rounds an Agile-encrypted package may ask for when its password key is made.
// Office writes 100,000; the format's own ceiling is 10,000,000 (a few seconds of SHA-512).
// The count is read from the file and could otherwise be 4,294,967,295: hours of CPU.
inline constexpr std::uint64_t kMaxAgileSpinCount = 10'000'000;

// Deepest nesting of embedded word-processing packages that is parsed (a document embedding a
// document embedding a document). Each level is a whole package parse; real documents embed
// one level, rarely two. A package nested deeper shows as an object that did not parse.
inline constexpr int kMaxEmbeddedPackageNesting = 3;

// Deepest nesting of tables built from imported HTML. The layout draws a cell's tables by
// recursion; HTML nests tables with no bound of its own, and a few bytes of "<table><td>"
// per level would otherwise reach any depth. Deeper table tags only end paragraphs.
inline constexpr int kMaxTableNesting = 64;

// Most bytes of cell text kept from one embedded workbook, which is shown as one run of text.
// Cells of shared strings repeat one stored text, so a small sheet whose 5,000 cells all name
// one long shared string would otherwise hold it 5,000 times over; a real grid of 100 x 50
// cells stays far below. Reading the sheet stops at the cap.
inline constexpr std::size_t kMaxEmbeddedGridBytes = 1 << 20;

// Most bytes that embedded documents and workbooks may add to one conversion, the packages
// nested in it included: the grids and block lists stored for their relationships (one part
// can be named by any number of them) and the texts their objects show (one relationship by
// any number of objects, and an embedded document shows the objects embedded in it, so text
// multiplies with every level). 8 MiB is some 6,000 pages of text, far more than real
// documents embed, and what a small package can make the layout do stays a few seconds; past
// the cap an object shows its picture or placeholder.
inline constexpr std::uint64_t kMaxEmbeddedContentBytes = 8ull << 20;

}  // namespace tessaro::limits
