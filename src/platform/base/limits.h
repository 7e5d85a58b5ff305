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

// Longest label that a number format may print (list labels, note marks, page numbers, field
// number switches). Roman numerals, chicago marks and repeated letters grow with the number,
// and numbers come from the document (a list's start value, a sequence reset), so a start of
// nine quintillion would ask for gigabytes; a label that would be longer is printed in decimal
// digits, and a list label built from several numbers is cut at this length.
inline constexpr std::size_t kMaxNumberLabelBytes = 4096;

// Deepest nesting of equation structures that is followed (groups inside groups of an EQ
// field, and equations inside equations). Each level is a recursive call, and the stack of a
// worker thread is finite; real equations nest a handful of levels. Deeper content is shown
// as written.
inline constexpr int kMaxEquationNesting = 256;

// Longest EQ field text that is rewritten into linear form. Each nesting level searches the
// text again, so the work is the length times the depth; real EQ fields are a few hundred
// bytes. A longer text is shown as written.
inline constexpr std::size_t kMaxEquationFieldBytes = 64 * 1024;

}  // namespace tessaro::limits
