// Limits that bound what untrusted input can make the program allocate, loop over or recurse
// into. Every such bound lives here, with its reason. Hitting one is an ordinary error of the
// part being read, with a clear message, or drops the excess where the comment says so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tessaro::limits {

// ---- Packages and parts

// Largest decompressed size of one package part. Real documents stay far below; a deflate
// bomb announces small sizes and inflates without end, so the reader stops at this count.
inline constexpr std::uint64_t kMaxPartBytes = 512ull << 20;

// Largest total of decompressed bytes read from one package, and largest package read from
// standard input (which announces no size, so a stream without an end would fill memory).
inline constexpr std::uint64_t kMaxPackageBytes = 2ull << 30;

// The share of the process's memory limit (ulimit -v or -d, when one is set) that a package
// read from standard input may take, as a divisor: a quarter. The package is held whole while
// it is converted, and inflating, parsing and laying it out take several times its size
// besides, so a larger one could only run out of memory part-way (3 GB of zeros under a 2 GiB
// limit did). Past it the read stops with a clear error.
inline constexpr std::uint64_t kStdinShareOfMemoryLimit = 4;

// Largest package part read as XML, and largest XML text parsed. The parsed tree of a part is
// held whole while it is read, and costs from twice its text (ordinary markup) to some twenty
// times (runs of empty elements), so a part of the general part cap could need gigabytes. The
// largest main part of the test corpus is 12 MiB; Word's own documents stay below 32 MiB of
// text. A larger part fails like a damaged one ("xml: part larger than 128 MiB").
inline constexpr std::uint64_t kMaxXmlPartBytes = 128ull << 20;

// Most bytes the parser may allocate for the tree of one XML part (its nodes and attributes;
// the names and texts stay in the part's own bytes). Dense markup costs far more tree than
// text: 128 MiB of empty paragraphs would need 1.4 GB. The corpus's largest part needs about
// 40 MiB. A part past it fails like a damaged one ("xml: part too large: its tree needs more
// than 384 MiB"), keeping what was parsed.
inline constexpr std::uint64_t kMaxXmlTreeBytes = 384ull << 20;

// Deepest element nesting accepted in a part; decoders recurse with the XML tree, and the
// stack of a worker thread is finite.
inline constexpr int kMaxXmlDepth = 256;

// Deepest nesting of embedded packages that are opened (a document embedded in a document
// embedded in a document). Each level is a whole package parse (its inflated bytes count
// against the conversion's one decompression budget), and a package that embeds a copy of
// itself would recurse without end. Real documents embed one level, rarely two; a package
// nested deeper is not opened.
inline constexpr int kMaxEmbedNesting = 3;

// ---- Pictures

// Largest picture, in pixels, that is decoded (10,000 x 10,000). Above it the picture is
// dropped like any picture that fails to decode.
inline constexpr std::uint64_t kMaxPicturePixels = 100'000'000;

// Most pixels that the pictures of one conversion may decode together: decoded rasters,
// rasterised SVGs, cropped, mirrored and recoloured copies, each counted once however often
// it is drawn (JPEG data embedded as it is decodes nothing). The pixels are held until the
// PDF is written, four bytes each, and cairo copies each into a surface while writing, so
// this keeps a conversion within about 512 MiB of pictures however many a package holds, far
// from a 2 GiB address-space limit; real documents stay far below (the largest of the test
// corpus decodes about ten million). A picture past the budget is drawn as its placeholder,
// with a log line.
inline constexpr std::uint64_t kMaxConversionPixels = 64ull << 20;

// cairo cannot hold a surface wider or taller than this.
inline constexpr int kMaxImageSide = 32767;

// Largest side of the raster an SVG picture is drawn into. An SVG states whatever size it
// likes, and it is drawn at twice that size so it stays sharp when scaled up on the page; at
// this side one raster holds at most 64 MiB. Larger pictures are drawn at this side.
inline constexpr int kMaxSvgRasterSide = 4096;

// Most raster pixels that the filter passes of one SVG may sweep. librsvg runs each filter
// primitive over the raster of every element that uses it, at about 0.15 microseconds a pixel
// for a blur of any radius and 20 times that for a morphology; a raster of 4096 x 4096 with one
// blur took 2.5 seconds. An SVG with filters is rasterised smaller (its proportions kept) so
// that all its passes together sweep at most this many pixels: well under a second.
inline constexpr double kMaxSvgFilterPixels = 2.0 * (1 << 20);

// Most SVG elements the pictures of one conversion may draw, each <use> and url(#id) reference
// counting what it names again (image::svgWork). librsvg takes about 1.6 microseconds a drawn
// element, however small, and nested references multiply them: six levels of ten <use> each
// are three million elements from a few hundred bytes, and twenty such pictures took a minute.
// Detailed real drawings (maps, plans) hold some tens of thousands. The budget is under two
// seconds of librsvg; a picture past what is left of it is not drawn: it shows its
// placeholder, with a log line.
inline constexpr std::uint64_t kMaxSvgElementsDrawn = 1'000'000;

// Most octaves of an SVG feTurbulence. Its work is the raster times the octaves, and each
// octave doubles the frequency, so beyond a handful nothing visible is added; librsvg takes
// whatever count is written (a billion octaves would run for days). An SVG asking for more
// is not drawn.
inline constexpr int kMaxSvgTurbulenceOctaves = 10;

// Most scans of a progressive JPEG. Each scan runs again over the whole coefficient buffer;
// real encoders write about ten, so thousands of tiny scans only burn time. The picture fails
// to decode past it.
inline constexpr int kMaxJpegScans = 1000;

// Largest side of a device-independent bitmap (BMP files and the bitmaps inside metafiles);
// bitmaps beyond it are damaged, not real, and fail to decode.
inline constexpr std::int64_t kMaxDibSide = 16384;

// ---- The model

// Most bytes of model that the paragraphs, runs and tables of one package may take, as the
// reader counts them (each paragraph and run record, with the text and side record a run holds,
// each table, row and cell record). A few bytes of XML make a record of some hundreds of bytes
// (an empty w:p, a w:br in a run of a thousand, an empty w:tc), so a package within the byte caps could otherwise ask for tens of gigabytes.
// Real documents of thousands of pages take some hundreds of megabytes; past the limit the
// parse fails with a clear error rather than exhausting memory. The layout then holds about
// as much again (lines, pages), so the whole conversion stays within about a gigabyte: 700,000
// empty paragraphs, 963 MB of model, took 1.1 GB before the layout had finished.
inline constexpr std::uint64_t kMaxModelBytes = 512ull << 20;

// ---- Data binding

// Most XML elements that repeated content controls (repeating sections, OpenDoPE repeats)
// may copy into one document, each copy counting the elements of the content it repeats (at
// least one) and its text (below). Nested repeats multiply, so a few small data parts could
// otherwise ask for billions of copies, and every copied run costs the model and the layout
// some kilobytes: a run of one w:t is two elements, and 100,000 elements of such runs take
// about 150 MB, of runs of many w:t each about 280 MB. A repeat of a thousand table rows of a
// dozen cells stays below. Copies past the cap are not made (noted for the log).
inline constexpr std::int64_t kMaxRepeatElements = 100'000;

// Bytes of text in repeated content that count as one element of the repeat budget. The layout
// makes a word of every few bytes, each costing time and memory like an element: 64 KiB of
// text repeated 2,000 times from a 2 kB package took 3.4 GB. At this rate the budget copies at
// most 6 MiB of text, a few seconds of layout.
inline constexpr std::uint64_t kRepeatTextBytesPerElement = 64;

// Most XML nodes that the data-binding queries of one document may visit (a query walks every
// custom XML part, a sum once per match, each condition of a path costing one more walk; some
// ten million nodes a second). Ten thousand bound values over a part of 2,000 elements stay
// below it; a repeat over a large part with a bound value in each copy, or a sum over
// thousands of matches, would otherwise walk for hours. Queries past the cap find nothing,
// within seconds.
inline constexpr std::uint64_t kMaxXPathWorkNodes = 20'000'000;

// Deepest nesting of function calls in a data-binding XPath (not(not(...)),
// concat(substring(...), ...)); each level is one recursion of the evaluator. No binding in a
// real document nests more than a handful. A call nested deeper evaluates to the empty value,
// not to "not found".
inline constexpr int kMaxXPathNesting = 32;

// Longest year, month or day text that a date control's format shows. The format may repeat
// a token thousands of times, and each copy of a year of a million digits would be a
// megabyte; a date whose parts are longer than this is not a date and is shown as written.
inline constexpr std::size_t kMaxDateFieldChars = 9;

// ---- Bookmarks

// Most bytes of text kept for one bookmark, and for all bookmarks of one document. Only
// fields read a bookmark's text (a reference shows a caption, a number or a heading), while
// bookmarks left open, or nested, would each keep the rest of their story: a few thousand of
// them in a small package would otherwise keep gigabytes. Text past a cap is not kept.
inline constexpr std::size_t kMaxBookmarkTextBytes = 64 << 10;
inline constexpr std::size_t kMaxBookmarkTextTotalBytes = 16 << 20;

// ---- Lists

// Most list levels that abstract numberings may copy from the numbering styles they name.
// Each copy is a full level record, so a small part whose many definitions all borrow one
// definition of many levels would otherwise multiply into gigabytes; real lists have nine
// levels and a few dozen definitions.
inline constexpr std::size_t kMaxBorrowedListLevels = 10'000;

// Longest label that a number format may print (list labels, note marks, page numbers, field
// number switches). Roman numerals, chicago marks and repeated letters grow with the number,
// and numbers come from the document (a list's start value, a sequence reset), so a start of
// nine quintillion would ask for gigabytes; a label that would be longer is printed in decimal
// digits, and a list label built from several numbers is cut at this length.
inline constexpr std::size_t kMaxNumberLabelBytes = 4096;

// ---- Tables

//
// A 512 MiB document part holds some 17 million rows of one empty cell each (about 30 bytes of
// XML per row), and every row costs the model and the layout hundreds of bytes; the bounds
// below keep one table within what layout can hold and walk in seconds.

// Deepest nesting of tables in tables that is laid out as tables. The layout recurses once per
// level with a cell's layout state on the stack; the XML depth cap alone would still allow
// about 80 levels (w:tbl, w:tr and w:tc per level). Real documents nest two or three. A table
// nested deeper (read from a package or built from imported HTML) becomes its cells' text as
// paragraphs.
inline constexpr int kMaxTableNesting = 64;

// Most text boxes laid out one inside another (a text box among the runs of a text box's
// paragraph, in its turn holding one ...). Each level is laid out more than once (to measure
// it for its anchor or its fit to the text, then to draw it), so the work grows
// exponentially with the depth the XML allows; Word's own text boxes do not nest, groups and
// alternate content give two or three. The content of a text box nested deeper is not drawn.
inline constexpr int kMaxShapeTextNesting = 6;

// Most columns of a table's grid (its w:gridCol entries, or the columns its rows' cells and
// spans cover). Word makes at most 63 columns; across the widest page Word allows (22 inches)
// a thousand columns are 1.6 points each, too narrow for a character. Columns past it are
// dropped.
inline constexpr std::size_t kMaxGridColumns = 1000;

// Largest table length taken from a document, in points: a column width, an indent, a cell
// spacing, margin or skipped width, and the sum of a table's column widths. A page is at most
// 22 inches (1,584 points) wide, so nothing a reader can see is lost; beyond it, positions
// would pass the million points the PDF writer accepts (text there is refused) and a dashed
// edge, drawn segment by segment, would take billions of steps.
inline constexpr double kMaxTableLengthPt = 100'000;

// ---- Equations

// Deepest nesting of equation elements (a fraction in the numerator of a fraction in ...)
// that the equation reader, the linear equation text, the equation layout and the EQ field
// follow: each recurses once per level, and the stack of a worker thread is finite. Content
// below the cap is kept as its plain text. Real equations nest a few dozen levels at most.
inline constexpr int kMaxEquationNesting = 256;

// Most column justifications (m:mcJc, repeated m:count times) kept for one matrix. A count
// is written as a number, so one small element could otherwise ask for billions of entries;
// entries past a matrix's real columns are never used, and Word makes matrices of at most 64
// columns.
inline constexpr std::size_t kMaxMatrixColumnJustifications = 1024;

// Longest EQ field text that is rewritten into linear form. Each nesting level searches the
// text again, so the work is the length times the depth; real EQ fields are a few hundred
// bytes. A longer text is shown as written.
inline constexpr std::size_t kMaxEquationFieldBytes = 64 * 1024;

// ---- Layout and the PDF writer

// Largest font size, in points, taken from a document (w:sz, w:szCs); Word's own largest is
// 1,638. A run of 1e9 points would put its line beyond any coordinate the PDF writer accepts
// and fail the whole document; larger sizes are taken as this one.
inline constexpr double kMaxFontSizePt = 1638;

// Largest page width and height, in points: the PDF limit of 200 inches. Larger page sizes are
// taken as this one (a page is the unit every per-page loop runs over).
inline constexpr double kMaxPageSidePt = 14'400;

// Smallest page width and height, in points: the tenth of an inch Word allows. The PDF writer
// refuses a page under a point, which would lose the whole document; smaller sides are taken
// as this one.
inline constexpr double kMinPageSidePt = 7.2;

// Most pages of one document. Every page is held until the file is written (its drawing,
// then its PDF objects: about 12 kB even for an empty page), so page breaks alone, a few bytes
// each in the package, would otherwise grow memory without bound. 50,000 pages is ten times
// the longest real documents and stays within about 600 MB; the page after it fails the
// conversion with a one-line error.
inline constexpr int kMaxPages = 50'000;

// The failure of a document that needs more than kMaxPages pages, whether the reader counts
// that many page breaks or the layout reaches the limit.
inline std::string tooManyPagesMessage() {
    return "too many pages (more than " + std::to_string(kMaxPages) + ")";
}

// Largest side of a drawing's box (wp:extent), in points. Nothing larger than the largest page
// can be seen; a picture 1e15 EMU tall would be refused by the PDF writer and fail the whole
// document. Larger sides are taken as this one.
inline constexpr double kMaxDrawingSidePt = kMaxPageSidePt;

// Smallest side of a drawing's box above 0, in points (127 EMU). The PDF writer refuses to
// scale a picture into a box under a ten-thousandth of a point, so a picture 1 EMU wide would
// fail the whole document; a side this small is invisible either way. Smaller sides are taken
// as this one.
inline constexpr double kMinDrawingSidePt = 0.01;

// Most column separators drawn for one section. Word offers at most 45 text columns; a larger
// count from a document only sizes the separator loop, so the loop stops here.
inline constexpr int kMaxColumnSeparators = 45;

// Coordinates, sizes and lengths beyond this many points are refused by the PDF writer like
// non-finite ones: cairo turns them into fixed-point overflows or singular matrices, and an
// error inside cairo is sticky (it would blank the rest of the file). A million points is
// about 350 metres.
inline constexpr double kMaxCoordinate = 1e6;

// Text above this size, in points, is measured but not drawn: FreeType refuses sizes beyond
// 65,535 pixels per em, and cairo would keep that error. 10,000 points is a glyph over 3
// metres tall.
inline constexpr double kMaxDrawnFontSize = 10'000;

// Most bytes of leader characters drawn for one tab. A leader fills at most one line, but a tab
// stop from the document may lie far beyond the page and a font's leader character may be
// very narrow; 4,096 bytes (2,048 middle dots) still fill the widest page Word offers
// (22 inches) with a character 0.8 pt wide.
inline constexpr std::size_t kMaxLeaderBytes = 4096;

// Most vertices of a wrap outline that lines are fitted against. Every line beside the object
// crosses each edge five times; Word writes a few dozen vertices, so a longer outline is
// replaced by the object's box rather than making every line cost millions of steps.
inline constexpr std::size_t kMaxWrapPolygonVertices = 4096;

// Most float wrap bands in force at once. Every line (and every word while a line is filled)
// is fitted against each; a page holds a few dozen wrapped objects at most, and a band whose
// object the text has passed is dropped at the next paragraph anyway.
inline constexpr std::size_t kMaxFloatBands = 64;

// ---- Drawings

// Most line segments that one DrawingML arc (a:arcTo) is flattened into. Arcs are written
// as segments of under 5 degrees; the largest sweep an ECMA-376 angle can state (2^31 - 1
// sixty-thousandths of a degree, about 99 turns) needs 7,160, and a sweep read as a decimal
// number ("1e300") would otherwise ask for any count.
inline constexpr int kMaxArcSegments = 7160;

// Most bytes of custom geometry path text that the drawings of one document may hold. A few
// bytes of a:arcTo can ask for thousands of segments (about 115 kB of text each), so a small
// part could otherwise fill gigabytes; a freeform shape holds a few kilobytes, so this is a
// thousand complex shapes. Past the budget a path is cut at its last whole command and later
// paths are empty.
inline constexpr std::uint64_t kMaxCustomPathBytes = 16ull << 20;

// Most steps (lines, dot grid points, rows) that one pattern fill takes. Patterns are drawn as
// marks every few points over the part of the shape that lies on the page, and a page may be
// up to a million points wide: a dot grid of 2.5 points over such a page has 1.6e11 points. A
// full A3 page of the densest dots takes about 160,000 steps; marks past the cap are not
// drawn.
inline constexpr std::int64_t kMaxPatternMarks = 200'000;

// Most points kept from the ink parts of one document. Ink is drawn as one path through all
// points of a part; a real page of handwriting holds a few tens of thousands, while a part of
// hundreds of megabytes could hold a hundred million (gigabytes of points and path text).
// Points past the budget are dropped.
inline constexpr std::size_t kMaxInkPoints = 1'000'000;

// Most child shapes of one group built by the reader: the drawing records of an EMF picture,
// the shapes of a SmartArt drawing part, the boxes and lines of a diagram laid out from its
// node texts, the shapes of a DrawingML group or canvas with its nested groups. Each child is a whole shape record (near a kilobyte) drawn on its own, and a
// metafile of tiny records or a data part of empty nodes could ask for tens of millions;
// real pictures and diagrams hold hundreds, detailed technical drawings some thousands.
// Records, shapes or nodes past the cap are not read.
inline constexpr std::size_t kMaxGroupChildren = 100'000;

// Most drawing records and points (docx::emfDrawingWork) that the metafile pictures of one
// document may draw as shapes. A point of a 16-bit record is 4 bytes of the part but some 12
// bytes of points text and a stroked segment of the page, about 1.3 kB until the PDF is
// written: a polyline of 4,000,000 points (98 kB of package) took 1.7 GB and failed. The
// metafiles of the test corpus draw at most some 10,000; this many stay within about 350 MB
// and a few seconds. A picture past what is left is drawn as its outline, with a log line.
inline constexpr std::uint64_t kMaxEmfDrawingWork = 250'000;

// Object indexes an EMF picture's pens are kept under. A metafile's header counts its object
// table in 16 bits, so no real picture selects an index beyond; every record could otherwise
// create a pen under an index of its own.
inline constexpr std::uint32_t kMaxEmfObjects = 65'536;

// Saved drawing states (EMR_SAVEDC) an EMF picture's reader keeps at once. Each is a small
// record, but every record of a metafile could save one; real pictures nest a handful.
// Saves past the cap are not kept (a later restore then finds fewer states).
inline constexpr std::size_t kMaxEmfSavedStates = 1'024;

// ---- Charts

// Most series kept from one chart part. Spreadsheet charts hold at most 255 series; every
// series costs a record, a legend entry and a pass over the categories when drawn, and a
// series of a name alone is some 40 bytes of XML. Series past the cap are dropped.
inline constexpr std::size_t kMaxChartSeries = 1024;

// Most values one chart keeps over all its series, and most category texts it keeps. A chart
// 7 inches wide gives 100,000 points half a hundredth of a point each, far finer than any
// page shows; values and categories past the cap are dropped.
inline constexpr std::size_t kMaxChartPoints = 100'000;

// Most chart points (values and categories) that the charts of one render pass may draw. A
// stored chart is shared by every drawing that names it, so a few hundred bytes of XML per
// drawing could otherwise make the layout draw the same large chart hundreds of thousands of
// times; a million points are a thousand charts of a thousand points. Past the budget a
// chart shows its frame, title and legend without its plot.
inline constexpr std::uint64_t kMaxChartPointsDrawn = 1'000'000;

// ---- Encrypted packages

// Most hash rounds an Agile-encrypted package may ask for when its password key is made.
// Office writes 100,000; the format's own ceiling is 10,000,000 (a few seconds of SHA-512).
// The count is read from the file and could otherwise be 4,294,967,295: hours of CPU.
inline constexpr std::uint64_t kMaxAgileSpinCount = 10'000'000;

// ---- Embedded objects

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

// Deepest nesting of formatting elements (b, i, span, font, ...), styled blocks and lists that
// an imported HTML chunk follows. Each open one keeps a copy of the run properties (some
// hundreds of bytes) or a list level, so a chunk of a few megabytes of "<b>" would otherwise
// hold gigabytes (three million took 4 GB and minutes); real HTML nests some dozens. Deeper
// elements of these kinds add no level: their formatting lasts until the element at this depth
// ends, and list items take the deepest list followed.
inline constexpr std::size_t kMaxHtmlNesting = 256;

// Deepest RTF group whose own "\ucN" setting an imported RTF chunk remembers: each open group
// keeps one, and a chunk of a few hundred megabytes of "{" would otherwise keep hundreds of
// millions. Real RTF nests some dozens of groups; deeper groups share the setting of the
// group at this depth.
inline constexpr std::size_t kMaxRtfGroupSettings = 1024;

// ---- Fields

// Deepest nesting of a table formula: brackets, signs and function calls ("((((1))))",
// "- - -1", "SUM(ABS(...))"), each one recursion of the evaluator. Real formulas nest a few
// levels; a formula nested deeper fails and its field keeps the result stored with it.
inline constexpr int kMaxFormulaNesting = 200;

// ---- Fonts

// Most bytes of embedded font faces one document keeps, all faces together. Faces are held
// whole for the conversion (the PDF embeds the glyphs used); the largest real faces, of fonts
// for Chinese, Japanese or Korean, are some 20 MiB, so the four faces of such a family stay
// below, while faces as large as a part may be would otherwise hold gigabytes (four of 500 MiB
// from a 2 MB package ran out of memory). A face past what is left is not read, and what its
// read inflated before it stopped is charged too, so the faces of one document inflate at most
// this much (about two seconds): its text is drawn in another font.
inline constexpr std::uint64_t kMaxEmbeddedFontBytes = 128ull << 20;

// Font files one set of parsed fonts keeps (a conversion's, or a batch's for all its workers):
// the regular, bold, italic, heading, fallback, symbol and math fonts that the options and the
// system search name, a few per set. A set that is handed ever new font files (a changed file
// counts as new) keeps the first ones and parses the others for each writer.
inline constexpr std::size_t kMaxSharedFontFiles = 64;

}  // namespace tessaro::limits
