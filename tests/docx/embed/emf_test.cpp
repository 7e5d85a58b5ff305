// EMF pictures: the bitmap taken from bitmap records, the text of text records, and the
// outline sketch of drawing records.
#include <gtest/gtest.h>

#include <cmath>

#include <fmt/format.h>

#include <span>
#include <utility>
#include <vector>

#include "docx/docx.h"
#include "docx/embed/emf.h"
#include "platform/base/limits.h"
#include "platform/base/source.h"
#include "support/docx_builder.h"
#include "support/metafile_builder.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

using namespace test::metafile;

// The pixels of a bitmap read from a metafile: it comes undecoded, its size stated.
image::Picture decoded(const image::Picture& read) {
    EXPECT_FALSE(read.hasPixels()) << "decoded where it is drawn, not when read";
    const std::string& data = *read.Encoded;
    // Encoded is dereferenced without a check, so only a picture that kept its rows may come here;
    // one reduced to its size by a pixel budget has none.
    image::Picture p = image::decode(std::as_bytes(std::span(data.data(), data.size())));
    EXPECT_EQ(p.Width, read.Width);
    EXPECT_EQ(p.Height, read.Height);
    return p;
}

// "WxH" and the RGBA of the first and last pixels, or "none".
std::string describe(const std::optional<image::Picture>& read) {
    if (!read) return "none";
    const std::optional<image::Picture> p = decoded(*read);
    const auto px = [&](std::size_t i) {
        return fmt::format("{:02X}{:02X}{:02X}{:02X}", p->Rgba[4 * i], p->Rgba[4 * i + 1],
                           p->Rgba[4 * i + 2], p->Rgba[4 * i + 3]);
    };
    // The picture must have at least one pixel: for 1x2 the last index is 1, but an empty one
    // would wrap to the largest size_t.
    const std::size_t last = static_cast<std::size_t>(p->Width) * p->Height - 1;
    return fmt::format("{}x{} {} {}", p->Width, p->Height, px(0), px(last));
}

std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += static_cast<char>(v);
    return s;
}

TEST(EmfPictures, BitmapRecordsChooseTheFirstThatDecodes) {
    // Rows of 24-bit pixels are padded to 4 bytes: a 1-pixel row is B, G, R, pad.
    const std::string red24 = stretchDIBits(dibHeader(1, 1, 24), bytes({0, 0, 255, 0}));
    // One run of a pixel of index 0, then the end-of-bitmap mark. Its only colour is blue, so the
    // red result of the first case shows that this record was passed over.
    const std::string rle8 =
        stretchDIBits(dibHeader(1, 1, 8, 1, 1, {0x0000FF}), bytes({1, 0, 0, 1}));
    // Palette entries are written as 0xRRGGBB. The bytes E0 07 make 0x07E0, which as 5-5-5 holds
    // red 1, green 31 and blue 0; shifted left by 3 they give 08 F8 00. In the 1-bit row, 0x40
    // starts with bits 0 and 1: white, then green. In the 4-bit row, 0x15 is index 1, green, then
    // index 5, which the two entries do not cover.
    struct Case {
        const char* what;
        std::string emf;
        const char* want;
    } cases[] = {
        {"run-length bitmap, then a 24-bit one", header(0, 0, 10, 10) + rle8 + red24,
         "1x1 FF0000FF FF0000FF"},
        {"8 bits with too short a colour table are skipped",
         stretchDIBits(dibHeader(1, 1, 8, 0, 0, {0x00FF00, 0x0000FF}), bytes({1, 0, 0, 0})),
         "none"},
        {"8 bits with biClrUsed 2",
         stretchDIBits(dibHeader(1, 1, 8, 0, 2, {0x00FF00, 0x0000FF}), bytes({1, 0, 0, 0})),
         "1x1 0000FFFF 0000FFFF"},
        {"5-6-5 bit fields are read as 5-5-5",  // 0x07E0: pure green in 5-6-5
         stretchDIBits(dibHeader(1, 1, 16, 3), bytes({0xE0, 0x07, 0, 0})),
         "1x1 08F800FF 08F800FF"},
        {"32 bits with alpha 0 are opaque",
         stretchDIBits(dibHeader(1, 1, 32), bytes({0x10, 0x20, 0x30, 0})),
         "1x1 302010FF 302010FF"},
        {"32 bits keep a non-zero alpha",
         stretchDIBits(dibHeader(1, 1, 32), bytes({0x10, 0x20, 0x30, 0x40})),
         "1x1 30201040 30201040"},
        {"positive height stores rows bottom-up",
         stretchDIBits(dibHeader(1, 2, 24), bytes({0, 0, 255, 0, 255, 0, 0, 0})),
         "1x2 0000FFFF FF0000FF"},
        {"negative height stores rows top-down",
         stretchDIBits(dibHeader(1, -2, 24), bytes({0, 0, 255, 0, 255, 0, 0, 0})),
         "1x2 FF0000FF 0000FFFF"},
        {"1 bit maps bit 1 to the second entry",
         stretchDIBits(dibHeader(2, 1, 1, 0, 2, {0xFFFFFF, 0x00FF00}), bytes({0x40, 0, 0, 0})),
         "2x1 FFFFFFFF 00FF00FF"},
        {"4 bits: an index past the table is opaque black",
         stretchDIBits(dibHeader(2, 1, 4, 0, 2, {0xFFFFFF, 0x00FF00}), bytes({0x15, 0, 0, 0})),
         "2x1 00FF00FF 000000FF"},
        {"pixel data shorter than the rows",
         stretchDIBits(dibHeader(2, 2, 24), bytes({0, 0, 255, 0, 0, 0, 0, 0})), "none"},
        {"width 0", stretchDIBits(dibHeader(0, 1, 24), bytes({0, 0, 0, 0})), "none"},
        {"width past 16384",
         stretchDIBits(dibHeader(16385, 1, 1, 0, 2, {0, 0}), std::string(2052, '\0')),
         "none"},
        {"over 100 megapixels, every row present",  // 16384 x 6104 1-bit rows of 2048 bytes
         stretchDIBits(dibHeader(16384, 6104, 1, 0, 2, {0, 0xFFFFFF}),
                       std::string(std::size_t{2048} * 6104, '\x55')),
         "none"},
        {"24 bits with bit fields", stretchDIBits(dibHeader(1, 1, 24, 3), bytes({0, 0, 0, 0})),
         "none"},
        {"no bitmap record", header(0, 0, 10, 10), "none"},
    };
    // The oversized cases carry all their rows, so only a limit can refuse them: 16385 one-bit
    // pixels take 513 words, or 2052 bytes, and 16384 x 6104 is 100,007,936 pixels. The short case
    // has 8 bytes where two rows of 6, padded to 8, need 16.
    for (const Case& c : cases) EXPECT_EQ(describe(emfBytesToDIBPicture(c.emf)), c.want) << c.what;
}

// Bitmap areas named by offsets that point past the data, or that wrap around when added,
// are passed over without reading outside the metafile.
TEST(EmfPictures, BitmapAreasOutsideTheDataArePassedOver) {
    const std::string good = stretchDIBits(dibHeader(1, 1, 24), bytes({0, 0, 255, 0}));
    struct Case {
        const char* what;
        std::size_t field;  // offset in the record: 48 offBmi, 52 cbBmi, 56 offBits, 60 cbBits
        // In 32 bits the wrapping sums would land inside the record: 0xFFFFFFF0 plus a 40-byte
        // header is 24, and 0xFFFFFFFF plus 4 pixel bytes is 3. A plain comparison of the end
        // would let them through.
        std::uint32_t value;
        const char* want;
    } cases[] = {
        {"header offset wraps", 48, 0xFFFFFFF0u, "none"},
        {"header length wraps", 52, 0xFFFFFFF8u, "none"},
        {"pixel offset wraps", 56, 0xFFFFFFFFu, "none"},
        {"pixel length past the end", 60, 5, "none"},
        {"header shorter than 40 bytes", 52, 39, "none"},
        {"no pixel bytes", 60, 0, "none"},
        {"unchanged", 60, 4, "1x1 FF0000FF FF0000FF"},
    };
    for (const Case& c : cases) {
        // A fresh copy keeps one patched field from carrying over into the next case. The last
        // case writes back the 4 already there, as a control that patching alone does not lose the
        // picture.
        std::string rec = good;
        set32(rec, c.field, c.value);
        EXPECT_EQ(describe(emfBytesToDIBPicture(rec)), c.want) << c.what;
    }
    // A record shorter than its minimum size is passed over.
    std::string shortRec = record(81, std::string(56, '\0'));
    // With its 8 bytes of type and size the short record has 64 and ends right after cbBits. Its
    // size still leads the walk on to the good record.
    EXPECT_EQ(describe(emfBytesToDIBPicture(shortRec + good)), "1x1 FF0000FF FF0000FF");
}

// A bitmap the pixel budget could never hold keeps its size and not its rows; the package
// keeps rows only while the bitmaps of all its metafiles stay within the budget.
TEST(EmfPictures, BitmapsPastTheBudgetKeepOnlyTheirSize) {
    const std::string small = stretchDIBits(dibHeader(2, 2, 24), std::string(16, '\0'));
    // The second argument is the pixel budget, and it is inclusive: 2 x 2 is 4 pixels, so 4 keeps
    // the rows and 3 does not.
    const auto kept = emfBytesToDIBPicture(small, 4);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->Encoded);
    const auto sized = emfBytesToDIBPicture(small, 3);
    ASSERT_TRUE(sized);
    EXPECT_FALSE(sized->Encoded);
    EXPECT_FALSE(sized->hasPixels());
    EXPECT_EQ(sized->Width, 2);
    EXPECT_EQ(sized->Height, 2);

    // Two metafiles of 6000 x 6000 pixels (1 bit each): together past the budget.
    constexpr int kSide = 6000;
    // Ties the test to the limit: one bitmap of 36 million pixels must fit and two, 72 million,
    // must not. A limit outside that range stops the build here.
    static_assert(2ull * kSide * kSide > limits::kMaxConversionPixels &&
                  1ull * kSide * kSide <= limits::kMaxConversionPixels);
    // A 1-bit row is rounded up to whole 32-bit words: (6000 + 31) / 32 is 188 words, or 752
    // bytes. The rows are complete, so only the budget can drop them.
    const std::string big =
        header(0, 0, kSide, kSide) +
        stretchDIBits(dibHeader(kSide, kSide, 1, 0, 2, {0, 0xFFFFFF}),
                      std::string(std::size_t{(kSide + 31) / 32 * 4} * kSide, '\0'));
    const std::string bytes = test::DocxBuilder::withBody("")
                                  .part("word/media/a.emf", big)
                                  .part("word/media/b.emf", big)
                                  .rel("rA", test::relType("image"), "media/a.emf")
                                  .rel("rB", test::relType("image"), "media/b.emf")
                                  .bytes();
    MemorySource source(bytes.data(), bytes.size());
    const auto doc = ParseWithPassword(source, static_cast<std::int64_t>(bytes.size()), "");
    // The picture past the budget still has its entry, so the at() calls below find both keys.
    // Which one keeps its rows depends on the order of reading, here rA first.
    ASSERT_EQ(doc->Images.size(), 2u);
    EXPECT_TRUE(doc->Images.at("rA")->Encoded) << "the first fits the budget";
    EXPECT_FALSE(doc->Images.at("rB")->Encoded) << "the second would pass it";
    EXPECT_EQ(doc->Images.at("rB")->Width, kSide);
}

TEST(EmfPictures, TextRecordsAreJoined) {
    // The wide text starts at byte 76, low byte first, so writing 00 D8 there turns the 'a' into
    // 0xD800. The 'b' after it is no low surrogate, so U+FFFD replaces the first unit alone.
    std::string lone = textRecord("ab");
    lone[76] = '\x00';
    lone[77] = '\xD8';  // a high surrogate without its partner
    // A space goes only between texts that could be read. With offString 80 the 10 bytes of Hello
    // would end at 90, past the record, and 0xFFFFFFFF plus 10 wraps to 9. The damaged record
    // states a size of 3, less than its own type and size fields, so no next record can be found.
    // The expected U+FFFD is split from the b because the hex escape would take it as another
    // digit.
    struct Case {
        const char* what;
        std::string emf;
        const char* text;
    } cases[] = {
        {"two wide records", header(0, 0, 1, 1) + textRecord("Hello") + textRecord("World"),
         "Hello World"},
        {"8-bit record", textRecord("abc", false), "abc"},
        {"offString inside the fixed part is ignored", textRecord("Hello", true, 40) +
                                                           textRecord("kept"),
         "kept"},
        {"string past the record", textRecord("Hello", true, 80), ""},
        {"offString that wraps", textRecord("Hello", true, 0xFFFFFFFFu), ""},
        {"no characters", textRecord(""), ""},
        {"lone surrogate", lone, "\xEF\xBF\xBD" "b"},
        {"a damaged record ends the walk",
         textRecord("one") + record(84, "").substr(0, 4) + bytes({3, 0, 0, 0}) +
             textRecord("two"),
         "one"},
    };
    for (const Case& c : cases) EXPECT_EQ(emfBytesText(c.emf), c.text) << c.what;
}

// A child as "kind points-or-box colour weight".
std::string describe(const VMLShape& s) {
    // Points holds the vertices of polylines and polygons; other kinds are described by their box.
    // An empty Points leaves two spaces in a row, as one case below expects.
    std::string geometry = s.Points;
    if (s.Kind != "polyline" && s.Kind != "polygon")
        geometry = fmt::format("{},{} {}x{}", s.OffsetXPt, s.OffsetYPt, s.WidthPt, s.HeightPt);
    return fmt::format("{} {} {} {}", s.Kind, geometry, s.StrokeColor, s.StrokeWeightPt);
}

std::string describe(const std::shared_ptr<const VMLShape>& g) {
    if (!g) return "none";
    std::string out = fmt::format("{}x{} ({}x{})", g->WidthPt, g->HeightPt, g->CoordSizeW,
                                  g->CoordSizeH);
    for (const VMLShape& c : g->Children) out += "; " + describe(c);
    return out;
}

// The colour has red in its low byte: 0x0000FF comes out as FF0000 and 0xAABBCC as CCBBAA. The
// index is the handle that select() names later.
std::string pen(std::uint32_t index, std::int32_t width, std::uint32_t bgr) {
    return record(38, ints({static_cast<std::int32_t>(index), 5, width, 0,
                            static_cast<std::int32_t>(bgr)}));
}
// An index with the top bit set names a stock object, not a pen made by a record; the cast carries
// that bit through the signed ints().
std::string select(std::uint32_t index) {
    return record(37, ints({static_cast<std::int32_t>(index)}));
}

TEST(EmfPictures, DrawingRecordsBecomeAnOutlineGroup) {
    const std::string hd = header(0, 0, 200, 100);
    const auto pts = [](std::initializer_list<std::pair<int, int>> p) {
        return std::vector<std::pair<int, int>>(p);
    };
    // A Bezier keeps its first point and every third one after it: of 7 points, those at 0, 3 and
    // 6. A line runs from the current point, 0,0 at first, and its end becomes the next start.
    // Corners are ordered before the box is made: 10,10 and 4,12 give 4,10 and 6x2. The widest
    // bounds span 2147483647 + 2147483648 = 4294967295, more than a signed 32-bit value holds.
    // Black at 0.75 is the pen before any is selected.
    struct Case {
        const char* what;
        std::string emf;
        const char* want;
    } cases[] = {
        {"only a header", hd, "none"},
        {"polygon", hd + polyRecord(3, 3, pts({{0, 0}, {10, 0}, {10, 10}}), false),
         "200x100 (200x100); polygon 0,0 10,0 10,10 000000 0.75"},
        {"16-bit polyline with an inflated count",
         hd + polyRecord(87, 1000, pts({{1, 2}, {-3, 4}, {5, -6}}), true),
         "200x100 (200x100); polyline 1,2 -3,4 5,-6 000000 0.75"},
        {"polyline with no points", hd + polyRecord(4, 0, {}, false),
         "200x100 (200x100); polyline  000000 0.75"},
        {"Bezier end points",
         hd + polyRecord(85, 7,
                         pts({{0, 0}, {1, 1}, {2, 2}, {30, 3}, {4, 4}, {5, 5}, {60, 6}}), true),
         "200x100 (200x100); polyline 0,0 30,3 60,6 000000 0.75"},
        {"Bezier of one point", hd + polyRecord(2, 1, pts({{1, 1}}), false), "none"},
        {"line from the start, then chained",
         hd + record(54, ints({10, 20})) + record(54, ints({30, 40})),
         "200x100 (200x100); polyline 0,0 10,20 000000 0.75; polyline 10,20 30,40 000000 0.75"},
        {"move, then line", hd + record(27, ints({5, 5})) + record(54, ints({6, 7})),
         "200x100 (200x100); polyline 5,5 6,7 000000 0.75"},
        {"pens: width 0 is 0.75, a stock object keeps the pen",
         hd + pen(1, 3, 0x0000FF) + pen(2, 0, 0x00FF00) + select(1) +
             record(43, ints({1, 2, 11, 22})) + select(2) + select(0x80000007u) +
             record(42, ints({0, 0, 4, 4})),
         "200x100 (200x100); rect 1,2 10x20 FF0000 3; oval 0,0 4x4 00FF00 0.75"},
        {"a pen re-created under its index replaces it",
         hd + pen(1, 2, 0x112233) + pen(1, 4, 0xAABBCC) + select(1) +
             record(44, ints({0, 0, 1, 1})),
         "200x100 (200x100); roundrect 0,0 1x1 CCBBAA 4"},
        {"arc, chord and pie are whole ellipses",
         hd + record(45, ints({0, 0, 2, 2, 9, 9, 9, 9})) + record(46, ints({0, 0, 2, 2})) +
             record(47, ints({0, 0, 2, 2})),
         "200x100 (200x100); oval 0,0 2x2 000000 0.75; oval 0,0 2x2 000000 0.75; "
         "oval 0,0 2x2 000000 0.75"},
        {"rectangle with right left of left: the box between the corners",
         hd + record(43, ints({10, 10, 4, 12})), "200x100 (200x100); rect 4,10 6x2 000000 0.75"},
        {"bounds without width or height", header(5, 5, 5, 1) + record(43, ints({0, 0, 1, 1})),
         "320x240 (320x240); rect 0,0 1x1 000000 0.75"},
        {"bounds spanning the whole 32-bit range, from their corner",
         header(-2147483647 - 1, 0, 2147483647, 10) + record(43, ints({0, 0, 1, 1})),
         "4294967295x10 (4294967295x10); rect 2147483648,0 1x1 000000 0.75"},
        {"no header", record(43, ints({0, 0, 1, 1})),
         "320x240 (320x240); rect 0,0 1x1 000000 0.75"},
        {"records shorter than their minimum are passed over",
         hd + record(43, ints({0, 0})) + record(3, ints({0, 0, 0, 0})) +
             record(38, ints({1, 0, 5})) + record(54, ints({1})),
         "none"},
    };
    // A metafile that yields no child gives a null group, not an empty one. A polyline with no
    // points still counts as a child, but a Bezier of one point does not.
    for (const Case& c : cases) EXPECT_EQ(describe(emfBytesToVMLShape(c.emf)), c.want) << c.what;
}

// The picture's box is the header's frame: logical coordinates pass through the map mode and
// the window and viewport onto the reference device (here 4 pixels a millimetre), and from
// the frame's corner into the group's space; the group is cut at its box.
TEST(EmfPictures, CoordinatesAreMappedIntoTheFrame) {
    // A frame of 50 x 25 mm from (10 mm, 5 mm): 200 x 100 device pixels from (40, 20).
    const std::string hd = header({0, 0, 0, 0}, {1000, 500, 6000, 3000}, 1000, 1000, 250, 250);
    const auto line = [](std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
        return polyRecord(4, 2, {{x0, y0}, {x1, y1}}, false);
    };
    // Types 9 and 11 set the extents of window and viewport, 10 and 12 their origins.
    const auto pair = [](std::uint32_t type, std::int32_t x, std::int32_t y) {
        return record(type, ints({x, y}));
    };
    // Mode 8 scales each axis by its own ratio of viewport to window extent, while mode 7 holds
    // both to one scale.
    const std::string mapMode8 = record(17, ints({8}));
    // A device coordinate is (logical - window origin) x viewport extent / window extent +
    // viewport origin; the frame's corner 40,20 is then taken off. Anisotropic: (1100 - 100) x 200
    // / 1000 + 40 - 40 = 200. Isotropic: scales 2 and -4 become 2 and -2, so 40,20 goes to 80 - 40
    // = 40 and -40 - 20 = -60. In 0.1 mm units 500 is 50 mm, or 200 pixels. Restoring by -5 with
    // nothing saved changes nothing.
    struct Case {
        const char* what;
        std::string records;
        const char* child;  // describe() of the one child
    } cases[] = {
        {"device units from the frame's corner", line(40, 20, 240, 120),
         "polyline 0,0 200,100 000000 0.75"},
        {"anisotropic: window onto viewport",
         mapMode8 + pair(10, 100, 100) + pair(9, 1000, 500) + pair(12, 40, 20) +
             pair(11, 200, 100) + line(100, 100, 1100, 600),
         "polyline 0,0 200,100 000000 0.75"},
        {"isotropic keeps the smaller scale, and its signs",
         record(17, ints({7})) + pair(9, 100, 100) + pair(11, 200, -400) + line(40, 20, 50, 30),
         "polyline 40,-60 60,-80 000000 0.75"},
        {"0.1 mm units with y up, boxes between their corners",
         record(17, ints({2})) + pair(12, 40, 120) + record(43, ints({0, 0, 500, 250})),
         "rect 0,0 200x100 000000 0.75"},
        {"extents of 0 scale by nothing",
         mapMode8 + pair(9, 0, 0) + pair(11, 0, 5) + line(40, 20, 41, 21),
         "polyline 0,0 1,1 000000 0.75"},
        {"a restored drawing state brings the window back",
         record(33, "") + pair(10, 1000, 1000) + record(34, ints({-1})) + record(34, ints({-5})) +
             line(40, 20, 41, 21),
         "polyline 0,0 1,1 000000 0.75"},
        {"fractions of a device unit keep two places",
         mapMode8 + pair(9, 3, 3) + pair(11, 1, 1) + line(121, 61, 122, 62),
         "polyline 0.33,0.33 0.67,0.67 000000 0.75"},
        {"a pen's width maps like a coordinate: 10 units of 0.2 pixel, a 0.5 mm line",
         mapMode8 + pair(9, 1000, 1000) + pair(11, 200, 200) +
             record(38, ints({1, 0, 10, 0, 0})) + record(37, ints({1})) + line(200, 100, 200, 100),
         "polyline 0,0 0,0 000000 1.42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto g = emfBytesToVMLShape(hd + c.records);
        ASSERT_TRUE(g);
        // The group's space is in device pixels but its box is in points: 50 mm is 200 pixels and
        // about 141.73 points. Both come from the frame, since the header's bounds are all zero.
        EXPECT_DOUBLE_EQ(g->CoordSizeW, 200);
        EXPECT_DOUBLE_EQ(g->CoordSizeH, 100);
        EXPECT_NEAR(g->WidthPt, 50 * 72 / 25.4, 1e-9);
        EXPECT_NEAR(g->HeightPt, 25 * 72 / 25.4, 1e-9);
        EXPECT_TRUE(g->ClipToBox);
        ASSERT_EQ(g->Children.size(), 1u);
        // A copy, so that rounding leaves the group as it was. The pen of 10 units x 0.2 is 2
        // pixels, or 0.5 mm, which is 1.41732 points and compares as 1.42.
        VMLShape child = g->Children[0];
        child.StrokeWeightPt = std::round(child.StrokeWeightPt * 100) / 100;
        EXPECT_EQ(describe(child), c.child);
    }
    // Without a usable frame the bounds are the box, a device unit a point; without those,
    // the children are not cut.
    EXPECT_TRUE(emfBytesToVMLShape(header(0, 0, 10, 10) + line(0, 0, 1, 1))->ClipToBox);
    // Without a header the box is a default, not taken from the drawing, so cutting at it could
    // lose shapes.
    EXPECT_FALSE(emfBytesToVMLShape(line(0, 0, 1, 1))->ClipToBox);
}

// A point count far beyond the record, or a size that runs past the data, is trusted only
// as far as the data goes.
TEST(EmfPictures, CountsAndSizesAreNotTrusted) {
    // The count claims 4,294,967,295 points, and at 8 bytes each their length does not fit 32
    // bits. The two points present in the record are what counts.
    std::string huge = polyRecord(4, 0xFFFFFFFFu, {{1, 1}, {2, 2}}, false);
    EXPECT_EQ(describe(emfBytesToVMLShape(huge)),
              "320x240 (320x240); polyline 1,1 2,2 000000 0.75");
    // Each record is 24 bytes: 8 of type and size, 16 of corners. Added to the second record's
    // start at 24, a size of 0xFFFFFFF0 would wrap to 8, back inside the first; the walk must stop
    // there and keep the first box.
    std::string pastEnd = record(43, ints({0, 0, 1, 1})) + record(43, ints({0, 0, 2, 2}));
    set32(pastEnd, 28, 0xFFFFFFF0u);  // the second record's size
    EXPECT_EQ(describe(emfBytesToVMLShape(pastEnd)),
              "320x240 (320x240); rect 0,0 1x1 000000 0.75");
    std::string tooSmall = record(43, ints({0, 0, 1, 1}));
    set32(tooSmall, 4, 4);  // a size below 8 ends the walk at once
    EXPECT_EQ(describe(emfBytesToVMLShape(tooSmall)), "none");
}

// The metafiles of one document draw their records as shapes within one budget of records and
// points: a picture past what is left keeps its label, is drawn as its outline, and is noted
// as a drop; the cost is counted before any shape is built.
TEST(EmfPictures, DrawingPastTheDocumentsBudgetShowsTheOutline) {
    // Half the budget in points, plus 1 for the record, is just over half of it, so one such
    // picture fits and a second does not.
    std::vector<std::pair<int, int>> zigzag(limits::kMaxEmfDrawingWork / 2);
    for (std::size_t i = 0; i < zigzag.size(); ++i)
        zigzag[i] = {static_cast<int>(i % 100), static_cast<int>(i % 7)};
    const std::string emf =
        header(0, 0, 100, 10) +
        polyRecord(87, static_cast<std::uint32_t>(zigzag.size()), zigzag, true);
    // The record costs 1 on top of its points, and the header costs nothing. A line costs 3, its
    // record and two ends, and a box costs 1.
    EXPECT_EQ(emfDrawingWork(emf), zigzag.size() + 1);
    // A line, a box and a curve of 7 points: its 3 segment ends.
    EXPECT_EQ(emfDrawingWork(record(54, ints({1, 1})) + record(43, ints({0, 0, 1, 1})) +
                             polyRecord(2, 7, std::vector<std::pair<int, int>>(7), false)),
              3u + 1u + 4u);

    test::DocxBuilder docx = test::DocxBuilder::withBody("<w:p/>");
    // The 1 to 3 zero bytes at the end make the parts differ in content. They are too few for
    // another record's type and size, so the cost stays the same.
    for (int i = 1; i <= 3; ++i)
        docx.part("word/media/m" + std::to_string(i) + ".emf", emf + std::string(i, '\0'))
            .rel("rM" + std::to_string(i), test::relType("image"),
                 "media/m" + std::to_string(i) + ".emf");
    const std::string bytes = docx.bytes();
    MemorySource src(bytes.data(), bytes.size());
    correctionNotes notes;
    auto doc = ParseWithPassword(src, static_cast<std::int64_t>(bytes.size()), "", &notes);
    EXPECT_EQ(doc->EMFShapes.size(), 1u);
    EXPECT_EQ(doc->UnsupportedMedia.size(), 3u) << "every picture keeps its label";
    EXPECT_EQ(notes.dropCount(), 2);
    ASSERT_EQ(notes.dropLines().size(), 2u);
    // What is left in this second note is the budget less one picture's cost, not two: the refused
    // m2 used up nothing.
    EXPECT_EQ(notes.dropLines()[1],
              fmt::format("dropped picture word/media/m3.emf: metafile drawing {} records and "
                          "points is past the budget of this document ({} left of {})",
                          zigzag.size() + 1, limits::kMaxEmfDrawingWork - zigzag.size() - 1,
                          limits::kMaxEmfDrawingWork));
}

}  // namespace
}  // namespace tessaro::docx
