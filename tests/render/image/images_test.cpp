// Pictures: crops, colour effects, flips, sizes and placement, unit by unit and read back
// from converted documents.
#include "render/image/images.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/base/error.h"
#include "platform/base/limits.h"
#include "platform/base/limits.h"
#include "render/drawing_fixture.h"
#include "render/picture_store.h"
#include "render/picture_store.h"

namespace tessaro::render {
namespace {

using namespace drawtest;

// Colours are written 0xRRGGBB, the same form that pixel() and the page raster are compared in.
constexpr unsigned kRed = 0xFF0000, kBlue = 0x0000FF;

// 10 x 4 pixels, column x coloured x * 20 in red, row y coloured y * 50 in green.
std::shared_ptr<image::Picture> ramp() {
    // Each pixel gets a colour of its own, so a single pixel read from a result tells which source
    // pixel it came from. The largest values, 9 * 20 = 180 and 3 * 50 = 150, still fit a byte; a
    // larger ramp with these factors would spill into the next channel.
    return picture(10, 4,
                   [](int x, int y) { return unsigned(x * 20) << 16 | unsigned(y * 50) << 8; });
}

// Cuts are percentages of the source size, turned into whole pixels by truncation. At least one
// row and one column survive: left and right cuts of 60% ask for 6 columns from each side of 10,
// so column 6 alone is kept, and a left cut of 150% stops at column 9, the last one. Negative and
// not-a-number cuts count as zero, while the other sides are still cut.
TEST(CropImage, KeepsTheRectangleLeftByTheCuts) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        double top, bottom, left, right;
        int w, h, firstX, firstY;  // size left and the source pixel now at (0, 0)
    } cases[] = {
        {"left and right quarter", 0, 0, 25, 25, 6, 4, 2, 0},  // trunc(2.5) = 2 from each side
        {"top half", 50, 0, 0, 0, 10, 2, 0, 2},
        {"cuts that meet leave one column", 0, 0, 60, 60, 1, 4, 6, 0},
        {"a 150% left cut leaves the last column", 0, 0, 150, 0, 1, 4, 9, 0},
        {"a 100% bottom and top cut leave the first row", 0, 100, 0, 0, 10, 1, 0, 0},
        {"all four at 100%", 100, 100, 100, 100, 1, 1, 9, 3},
        {"negative cuts cut nothing", -20, 0, -5, 10, 9, 4, 0, 0},
        {"not-a-number cuts nothing", nan, nan, nan, 10, 9, 4, 0, 0},
    };
    const auto src = ramp();
    for (const Case& c : cases) {
        const PicturePtr out = cropImage(src, c.top, c.bottom, c.left, c.right);
        ASSERT_TRUE(out) << c.name;
        EXPECT_EQ(out->Width, c.w) << c.name;
        EXPECT_EQ(out->Height, c.h) << c.name;
        // Four bytes per pixel with no padding between rows: 6 x 4 pixels left means 96 bytes.
        EXPECT_EQ(out->Rgba.size(), static_cast<std::size_t>(c.w * c.h * 4)) << c.name;
        EXPECT_EQ(pixel(*out, 0, 0), pixel(*src, c.firstX, c.firstY)) << c.name;
    }
}

// The pointers are compared, not the pixels, because a copy would cost memory and lose the JPEG
// bytes for nothing.
TEST(CropImage, NothingCutGivesThePictureItself) {
    const auto src = ramp();
    EXPECT_EQ(cropImage(src, 0, 0, 0, 0).get(), src.get());
}

TEST(CropImage, ACropDropsTheJpegBytes) {
    auto src = ramp();
    // The text is not real JPEG data; the test depends on the pointer being set, not on what it
    // holds. A cropped picture that kept these bytes would still carry the whole picture in them.
    src->Jpeg = std::make_shared<const std::string>("jpeg");
    EXPECT_FALSE(cropImage(src, 50, 0, 0, 0)->Jpeg);
}

// A crop of JPEG data is drawn by placing the whole picture and clipping it to the box.
TEST(CropImage, AViewIsDrawnByPlacingAndClippingTheWholePicture) {
    auto src = ramp();
    src->Jpeg = std::make_shared<const std::string>("jpeg");
    // The order of the cuts is top, bottom, left, right: 50% of 4 rows takes 2 from the top and
    // 20% of 10 columns takes 2 from the left.
    const PicturePtr view = cropView(src, 50, 0, 20, 0);  // rows 2-3, columns 2-9
    ASSERT_TRUE(view);
    // The view points back to its source and keeps its offset in source pixels. It holds no pixels
    // itself, so code that needs them has to ask the picture store, as done below.
    EXPECT_EQ(view->CropOf, src);
    EXPECT_EQ(view->Width, 8);
    EXPECT_EQ(view->Height, 2);
    EXPECT_EQ(view->CropLeft, 2);
    EXPECT_EQ(view->CropTop, 2);
    EXPECT_FALSE(view->hasPixels());
    EXPECT_EQ(cropView(src, 0, 0, 0, 0), src) << "nothing cut";

    src->Jpeg.reset();  // the fixture writer cannot read "jpeg": place the pixels
    DrawPass p;
    drawImage(*p.r, view, 100, 100, 80, 20);  // 10 pt per source pixel
    std::string why;
    // The store cuts the pixels out of the source on request. The reason for a failure comes back
    // in the string, which the assertion prints.
    const PicturePtr pixels = p.r->res.pictures->pixels(view, why);
    ASSERT_TRUE(pixels) << why;
    EXPECT_EQ(pixel(*pixels, 0, 0), pixel(*src, 2, 2));
    const std::string bytes = p.bytes();
    const auto at = test::pageDrawing(test::PdfReader(bytes), 1).Images;
    ASSERT_EQ(at.size(), 1u);
    // The whole 10 x 4 picture is placed at 10 pt per pixel, so it measures 100 x 40. Its corner
    // lies two pixels left of and above the box at (100, 100), hence 80 and 80; clipping hides the
    // rest.
    EXPECT_NEAR(at[0].bounds().X, 80, 0.01);
    EXPECT_NEAR(at[0].bounds().Y, 80, 0.01);
    EXPECT_NEAR(at[0].bounds().W, 100, 0.01);
    EXPECT_NEAR(at[0].bounds().H, 40, 0.01);
}

TEST(ImageEffects, ChangeEachPixelAsTheirKindSays) {
    struct Case {
        const char* name;
        model::ImageEffect effect;
        unsigned in, out;
        // Rows that leave this out expect an opaque pixel, so an effect on colour that disturbed
        // the alpha would fail.
        std::uint8_t alphaOut = 255;
    };
    const auto fx = [](const char* kind) {
        model::ImageEffect e;
        e.Kind = kind;
        return e;
    };
    // Takes the effect by value and returns the changed copy, so that a table row can set fields
    // inside its initialiser.
    const auto with = [](model::ImageEffect e, auto set) {
        set(e);
        return e;
    };
    // Channel results are mostly truncated: a 50% tint takes 0x80 to (128 + 255) / 2 = 191.5,
    // stored as 0xBF, and a 50% shade takes 0xFF to 127.5, stored as 0x7F. Threshold 0.9 stands
    // for 229.5, which turns level 200 black. Full contrast doubles the distance from the middle
    // and clamps: 64 becomes 0 and 192 becomes 255. Sepia weighs all three channels, so grey 100
    // gives 135, 120 and 93.
    const Case cases[] = {
        // L = 0.299 * 200 + 0.587 * 100 + 0.114 * 50 = 124.2
        {"grayscale", fx("grayscl"), 0xC86432, 0x7C7C7C},
        {"duotone with black alone: white stays white",
         with(fx("duotone"),
              [](auto& e) {
                  e.FgHex = "000000";
                  e.BgHex = "FFFFFF";
              }),
         0xFFFFFF, 0xFFFFFF},
        {"duotone with black alone: black stays black",
         with(fx("duotone"),
              [](auto& e) {
                  e.FgHex = "000000";
                  e.BgHex = "FFFFFF";
              }),
         0x000000, 0x000000},
        {"duotone: black takes the dark colour",
         with(fx("duotone"),
              [](auto& e) {
                  // For a duotone FgHex is the dark end and BgHex the light end. Swapping them
                  // would turn the picture into its negative.
                  e.FgHex = "0000FF";
                  e.BgHex = "FFFF00";
              }),
         0x000000, 0x0000FF},
        {"duotone: white takes the light colour",
         with(fx("duotone"),
              [](auto& e) {
                  e.FgHex = "0000FF";
                  e.BgHex = "FFFF00";
              }),
         0xFFFFFF, 0xFFFF00},
        {"duotone with unusable colours runs black to white (black)",
         with(fx("duotone"), [](auto& e) { e.FgHex = "zz"; }), 0x000000, 0x000000},
        {"duotone with unusable colours runs black to white (white)",
         with(fx("duotone"), [](auto& e) { e.FgHex = "zz"; }), 0xFFFFFF, 0xFFFFFF},
        {"biLevel at threshold 0 cuts at 128 (white)", fx("biLevel"), 0x818181, 0xFFFFFF},
        {"biLevel at threshold 0 cuts at 128 (black)", fx("biLevel"), 0x7F7F7F, 0x000000},
        {"biLevel at 0.9", with(fx("biLevel"), [](auto& e) { e.Threshold = 0.9; }), 0xC8C8C8,
         0x000000},
        {"tint 50%", with(fx("tint"), [](auto& e) { e.Amount = 50; }), 0x000080, 0x7F7FBF},
        {"shade 50%", with(fx("shade"), [](auto& e) { e.Amount = 50; }), 0xFF8001, 0x7F4000},
        {"sepia", fx("sepia"), 0x646464, 0x87785D},
        {"lum brighter", with(fx("lum"), [](auto& e) { e.Bright = 0.2; }), 0x000000, 0x333333},
        {"lum contrast", with(fx("lum"), [](auto& e) { e.Contrast = 1; }), 0x40C080, 0x00FF80},
        {"hsl turns the hue a third", with(fx("hsl"), [](auto& e) { e.HueDeg = 120; }), 0xFF0000,
         0x00FF00},
        {"hsl drops the saturation", with(fx("hsl"), [](auto& e) { e.Saturation = -1; }), 0xFF0000,
         0x808080},
        {"clrChange hits the exact colour",
         with(fx("clrChange"),
              [](auto& e) {
                  // For clrChange the same two fields mean something else: FgHex is the colour
                  // looked for and BgHex the one put in its place.
                  e.FgHex = "FF0000";
                  e.BgHex = "00FF00";
              }),
         0xFF0000, 0x00FF00},
        {"clrChange misses another colour",
         with(fx("clrChange"),
              [](auto& e) {
                  // The input differs from this colour by one step of red. The match has no
                  // tolerance, so the pixel stays as it was.
                  e.FgHex = "FF0000";
                  e.BgHex = "00FF00";
              }),
         0xFE0000, 0xFE0000},
        {"alphaInv", fx("alphaInv"), 0x123456, 0x123456, 0},
        {"alphaModFix 40%", with(fx("alphaModFix"), [](auto& e) { e.Amount = 40; }), 0x123456,
         0x123456, 102},
        {"alphaModFix 250% acts as 100%", with(fx("alphaModFix"), [](auto& e) { e.Amount = 250; }),
         0x123456, 0x123456, 255},
    };
    for (const Case& c : cases) {
        const auto src = picture(1, 1, [&](int, int) { return c.in; });
        const PicturePtr out = applyImageEffects(src, {c.effect});
        // An effect that is carried out gives a new picture even where the colour comes out the
        // same, as in the duotone rows that keep black black.
        ASSERT_NE(out.get(), src.get()) << c.name;
        EXPECT_EQ(pixel(*out, 0, 0), c.out) << c.name << std::hex << " got " << pixel(*out, 0, 0);
        EXPECT_EQ(out->Rgba[3], c.alphaOut) << c.name;
        EXPECT_EQ(pixel(*src, 0, 0), c.in) << c.name << ": the source is never changed";
    }
}

// Each effect works on the result of the one before it, so a list may not be sorted or regrouped.
TEST(ImageEffects, RunInListOrder) {
    model::ImageEffect tint, bi;
    tint.Kind = "tint";
    tint.Amount = 50;
    bi.Kind = "biLevel";
    const auto red = picture(1, 1, [](int, int) { return 0xFF0000u; });
    // Tinted first, red is light enough (L = 165) to turn white; thresholded first it is black
    // (L = 76) and the tint then greys it.
    EXPECT_EQ(pixel(*applyImageEffects(red, {tint, bi}), 0, 0), 0xFFFFFFu);
    EXPECT_EQ(pixel(*applyImageEffects(red, {bi, tint}), 0, 0), 0x7F7F7Fu);
}

TEST(ImageEffects, ListsThatChangeNoPixelKeepThePicture) {
    model::ImageEffect blur;
    // A blur leaves the pixels as they are, so a list holding nothing else returns the very same
    // picture, just as an empty list does.
    blur.Kind = "blur";
    const auto src = ramp();
    EXPECT_EQ(applyImageEffects(src, {}).get(), src.get());
    EXPECT_EQ(applyImageEffects(src, {blur}).get(), src.get());
}

TEST(ImageEffects, HelpersReadColoursAndLevels) {
    using A4 = std::array<std::uint8_t, 4>;
    // Six valid digits are enough and whatever follows them is ignored; the alpha is then 255.
    // With too few digits or a bad one the whole fallback is returned, its own alpha included, and
    // no digits read so far are mixed in.
    EXPECT_EQ(mustHex("1A2b3Cxx", {1, 2, 3, 4}), (A4{0x1A, 0x2B, 0x3C, 255}));
    EXPECT_EQ(mustHex("12345", {1, 2, 3, 4}), (A4{1, 2, 3, 4}));
    EXPECT_EQ(mustHex("12345G", {1, 2, 3, 4}), (A4{1, 2, 3, 4}));
    using A3 = std::array<std::uint8_t, 3>;
    EXPECT_EQ(adjustLum(0, 128, 255, 0, 0), (A3{0, 128, 255}));
    // Brightness is a share of the full range added to each channel: 1 adds 255 and clamps to
    // white, and -1 does the reverse.
    EXPECT_EQ(adjustLum(0, 128, 255, 1, 0), (A3{255, 255, 255}));
    EXPECT_EQ(adjustLum(0, 128, 255, -1, 0), (A3{0, 0, 0}));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Converting not-a-number to an integer is undefined in C++, so it has to be caught before the
    // cast. The fixed answer is black.
    EXPECT_EQ(adjustLum(10, 20, 30, nan, nan), (A3{0, 0, 0}));
}

TEST(FlipImage, MirrorsEachWay) {
    const auto src = ramp();
    const PicturePtr h = flipImageH(src), v = flipImageV(src);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 10; ++x) {
            // Column x trades places with column 9 - x, and on the next line row y with row 3 - y.
            // Since no two ramp pixels are alike, one misplaced pixel is enough to fail.
            EXPECT_EQ(pixel(*h, x, y), pixel(*src, 9 - x, y));
            EXPECT_EQ(pixel(*v, x, y), pixel(*src, x, 3 - y));
        }
    }
}

TEST(PictureSizes, RelativeSizesFollowTheirReference) {
    DrawPass p;
    renderer& r = *p.r;
    r.page.marL = 90;
    r.page.marR = 54;
    r.page.marT = 36;
    r.page.marB = 18;
    // Deliberately not the page width less the margins, which would be 595.3 - 90 - 54 = 451.3.
    // The 200 expected for half the margin width therefore shows that contentW is what gets read.
    r.page.contentW = 400;
    struct Case {
        const char* from;
        bool horizontal;
        double expect;  // for 50%
    } cases[] = {
        {"page", true, 297.65},      {"page", false, 420.95},
        {"margin", true, 200},       {"margin", false, (841.9 - 36 - 18) / 2},
        {"insideMargin", true, 200}, {"outsideMargin", false, (841.9 - 36 - 18) / 2},
        {"topMargin", true, 18},     {"leftMargin", false, 45},
        {"rightMargin", true, 27},   {"bottomMargin", true, 9},
        {"column", true, 297.65},    {"", false, 420.95},
    };
    for (const Case& c : cases) {
        const auto from = model::fromXml(c.from, model::AnchorFrom::Unset);
        // Percentages come in thousandths, so 50000 is 50%. The four single margins ignore the
        // direction: half of "leftMargin" is 45 even when a height is asked for. "column" and an
        // empty name are measured against the page.
        EXPECT_NEAR(resolvePctSize(r, 50000, from, c.horizontal), c.expect, 1e-9)
            << c.from << (c.horizontal ? " horizontal" : " vertical");
    }
    EXPECT_EQ(resolvePctSize(r, 0, model::AnchorFrom::Page, true), 0);

    const auto small = picture(96, 48, [](int, int) { return 0u; });
    // Pixels count as 96 to the inch and points as 72, so 96 x 48 pixels give 72 x 36 pt.
    const SizePt s = fitImage(r, *small);
    EXPECT_DOUBLE_EQ(s.w, 72);
    EXPECT_DOUBLE_EQ(s.h, 36);
    // 1066 pixels are 799.5 pt, wider than the 400 pt of content, so the width is brought down to
    // 400 and the height shrinks by the same factor, from 75 to about 37.5.
    const auto wide = picture(1066, 100, [](int, int) { return 0u; });
    const SizePt w = fitImage(r, *wide);
    EXPECT_DOUBLE_EQ(w.w, 400);
    EXPECT_NEAR(w.h, 75 * 400 / 799.5, 1e-9);
}

// A mirrored copy is charged to the conversion's pixel allowance when it is made, and later draws
// reuse it. Three horizontal flips and one vertical flip of a 2-pixel picture cost 4 pixels; a
// copy for each draw would cost 8.
TEST(DrawImage, MirroredPicturesAreMadeOncePerConversion) {
    DrawPass p;
    const PicturePtr src = picture(2, 1, [](int x, int) { return x == 0 ? kRed : kBlue; });
    for (int i = 0; i < 3; ++i)
        drawTransformedImage(*p.r, src, true, false, 100, 100 + 50 * i, 40, 20, 0);
    drawTransformedImage(*p.r, src, false, true, 100, 300, 40, 20, 0);
    // Two mirrored copies of two pixels each were made.
    EXPECT_EQ(limits::kMaxConversionPixels - p.r->res.pictures->pixelsLeft(), 4u);
    const test::PdfReader pdf(p.bytes());
    EXPECT_EQ(pdf.images().size(), 2u) << "one mirrored copy per kind of flip";
}

TEST(DrawImage, NullPictureIsAnErrorAndTheRotationIsUndone) {
    DrawPass p;
    // The 30 degree rotation matters here: whatever it opened has to be closed while the exception
    // leaves, or the drawing that follows would be turned with it.
    EXPECT_THROW(drawTransformedImage(*p.r, nullptr, false, false, 0, 0, 10, 10, 30), Error);
    // The rotation was closed: a rectangle drawn now is not turned.
    p.writer.rect(100, 100, 50, 20, pdf::Paint::Fill);
    const auto paths = p.drawing().Paths;
    ASSERT_EQ(paths.size(), 1u);
    // Left turned by 30 degrees, the 50 x 20 rectangle would have bounds of about 53.3 x 42.3.
    EXPECT_NEAR(paths[0].bounds().W, 50, 1e-6);
    EXPECT_NEAR(paths[0].bounds().H, 20, 1e-6);
}

// ---- read back from converted documents ------------------------------------------------

// The placed images of page 1.
std::vector<test::PdfPlacedImage> placed(const std::string& pdf) {
    return test::pageDrawing(test::PdfReader(pdf), 1).Images;
}

// A picture of two halves: red on the left, blue on the right (4 x 2 pixels).
std::string halves() {
    return pngBytes(*picture(4, 2, [](int x, int) { return x < 2 ? kRed : kBlue; }));
}

// Sizes in the document are in EMU, 12700 to the point, so 2540000 is 200 pt. The crop is in
// thousandths of a percent: 50000 on the right removes 2 of the 4 columns.
TEST(PicturesInDocuments, ACroppedPictureShowsTheCropAtTheRunsSize) {
    // 200 x 100 pt, the right half cut away: only red is left, stretched over the whole box.
    const std::string body =
        "<w:p>" +
        inlineDrawing(picGraphic("<a:blip r:embed=\"rId9\"/><a:srcRect r=\"50000\"/>"), 2540000,
                      1270000) +
        "</w:p>";
    const std::string pdf = renderDocx(withPicture(body, halves()));
    const test::PdfReader reader(pdf);
    const auto images = reader.images();
    ASSERT_EQ(images.size(), 1u);
    // The file holds just the 2 x 2 pixels that are left, and these fill the run's full size.
    EXPECT_EQ(images[0].Width, 2);
    EXPECT_EQ(images[0].Height, 2);
    const auto at = placed(pdf);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_NEAR(at[0].bounds().X, 72, 0.01);
    EXPECT_NEAR(at[0].bounds().W, 200, 0.01);
    EXPECT_NEAR(at[0].bounds().H, 100, 0.01);
    const auto raster = reader.render(1);
    const test::PdfBox b = at[0].bounds();
    // Page points serve directly as raster coordinates. The second probe, 180 pt into the box,
    // would be blue if the crop had been ignored.
    EXPECT_EQ(raster.at(static_cast<int>(b.X + 20), static_cast<int>(b.Y + 50)), kRed);
    EXPECT_EQ(raster.at(static_cast<int>(b.X + 180), static_cast<int>(b.Y + 50)), kRed);
}

// The left cut of 150% leaves one column and the negative top cut removes nothing, by the same
// rules as cropImage. The text behind the picture must still appear, so an odd crop does not stop
// the paragraph.
TEST(PicturesInDocuments, ACropOfMoreThanTheWholePictureConverts) {
    const std::string body =
        "<w:p>" +
        inlineDrawing(
            picGraphic("<a:blip r:embed=\"rId9\"/><a:srcRect l=\"150000\" t=\"-20000\"/>")) +
        "<w:r><w:t>after</w:t></w:r></w:p>";
    const std::string pdf = renderDocx(withPicture(body, halves()));
    const test::PdfReader reader(pdf);
    ASSERT_EQ(reader.images().size(), 1u);
    EXPECT_EQ(reader.images()[0].Width, 1);
    EXPECT_NE(reader.text(1).find("after"), std::string::npos);
}

TEST(PicturesInDocuments, GrayscaleAndDuotoneRecolourThePixels) {
    const std::string gray = inlineDrawing(
        picGraphic("<a:blip r:embed=\"rId9\"><a:grayscl/></a:blip>"), 1270000, 635000);
    const std::string duo =
        inlineDrawing(picGraphic("<a:blip r:embed=\"rId9\"><a:duotone><a:srgbClr val=\"000080\"/>"
                                 "<a:srgbClr val=\"FFFF00\"/></a:duotone></a:blip>"),
                      1270000, 635000);
    const std::string pdf =
        renderDocx(withPicture("<w:p>" + gray + "</w:p><w:p>" + duo + "</w:p>", halves()));
    const test::PdfReader reader(pdf);
    const auto at = placed(pdf);
    ASSERT_EQ(at.size(), 2u);
    const auto raster = reader.render(1);
    // Samples at mid-height and at a fraction of the width. 0.25 and 0.75 lie in the middle of the
    // red and the blue half, well away from the edge between them, where a renderer may blend
    // colours.
    const auto probe = [&](const test::PdfPlacedImage& img, double fx) {
        const test::PdfBox b = img.bounds();
        return raster.at(static_cast<int>(b.X + fx * b.W), static_cast<int>(b.Y + b.H / 2));
    };
    // Red: L = 76.245 -> 76 (0x4C); blue: L = 29.07 -> 29 (0x1D).
    EXPECT_EQ(probe(at[0], 0.25), 0x4C4C4Cu);
    EXPECT_EQ(probe(at[0], 0.75), 0x1D1D1Du);
    // Duotone from navy (dark) to yellow (light): l = L / 255.
    const auto duotone = [](double L) {
        const double l = L / 255;
        // Truncates like the code under test. For red, l = 76.245 / 255 = 0.299, which gives 76,
        // 76 and 128 * 0.701 = 89.7, stored as 89.
        const auto ch = [l](int dark, int light) { return unsigned(dark * (1 - l) + light * l); };
        return ch(0, 255) << 16 | ch(0, 255) << 8 | ch(128, 0);
    };
    // The luminance goes in unrounded; rounding it to 76 first could shift a channel by one.
    EXPECT_EQ(probe(at[1], 0.25), duotone(76.245));
    EXPECT_EQ(probe(at[1], 0.75), duotone(29.07));
}

TEST(PicturesInDocuments, FlipsAndRotationTurnThePicture) {
    // 200 x 100 pt at x 72 on the first line.
    const auto drawn = [](const std::string& xfrm) {
        const std::string body =
            "<w:p>" +
            inlineDrawing(picGraphic("<a:blip r:embed=\"rId9\"/>", xfrm), 2540000, 1270000) +
            "</w:p>";
        const std::string pdf = renderDocx(withPicture(body, halves()));
        const test::PdfReader reader(pdf);
        const auto at = placed(pdf);
        // An ASSERT cannot be used in a lambda that returns a value, so a wrong count is recorded
        // here and at() on the next line throws if the list is empty.
        EXPECT_EQ(at.size(), 1u);
        return std::make_pair(at.at(0), reader.render(1));
    };
    {
        // The box keeps its place and size; the two colours change sides.
        const auto [img, raster] = drawn("<a:xfrm flipH=\"1\"/>");
        const test::PdfBox b = img.bounds();
        EXPECT_NEAR(b.W, 200, 0.01);
        EXPECT_EQ(raster.at(static_cast<int>(b.X + 20), static_cast<int>(b.Y + 50)), kBlue);
        EXPECT_EQ(raster.at(static_cast<int>(b.X + 180), static_cast<int>(b.Y + 50)), kRed);
    }
    {
        // A quarter turn clockwise about the box centre (172, 122 on this page, the line's top
        // being 72): a box 100 wide and 200 tall, its left half (red) now on top.
        const auto [img, raster] = drawn("<a:xfrm rot=\"5400000\"/>");
        const test::PdfBox b = img.bounds();
        EXPECT_NEAR(b.W, 100, 0.01);
        EXPECT_NEAR(b.H, 200, 0.01);
        // A rotation turns about the centre, so the centre stays where the unturned box had it
        // while width and height trade places.
        EXPECT_NEAR(b.X + b.W / 2, 172, 0.01);
        EXPECT_NEAR(b.Y + b.H / 2, 122, 0.01);
        // TopLeft is the picture's own corner after the turn, not the corner of the bounds. This
        // tells a clockwise turn from a counter-clockwise one, which would have the same bounds.
        EXPECT_NEAR(img.TopLeft.X, b.X + b.W, 0.01) << "the picture's top now runs down the right";
        EXPECT_NEAR(img.TopLeft.Y, b.Y, 0.01);
        // Both probes are on the vertical centre line, 40 and 160 pt down a box 200 pt tall, one
        // in each half.
        EXPECT_EQ(raster.at(static_cast<int>(b.X + 50), static_cast<int>(b.Y + 40)), kRed);
        EXPECT_EQ(raster.at(static_cast<int>(b.X + 50), static_cast<int>(b.Y + 160)), kBlue);
    }
}

TEST(PicturesInDocuments, ARelativeWidthOfHalfThePage) {
    // The relative width replaces the 100 pt given in the drawing: half of 595.3 is 297.65.
    const std::string sizeRel =
        "<wp14:sizeRelH relativeFrom=\"page\"><wp14:pctWidth>50000</wp14:pctWidth></wp14:sizeRelH>";
    const std::string body =
        "<w:p>" +
        inlineDrawing(picGraphic("<a:blip r:embed=\"rId9\"/>"), 1270000, 635000, sizeRel) +
        "</w:p>";
    const auto at = placed(renderDocx(withPicture(body, halves())));
    ASSERT_EQ(at.size(), 1u);
    EXPECT_NEAR(at[0].bounds().W, 595.3 / 2, 0.01);
    // Without a relative height the 2 to 1 shape decides: 297.65 / 2 = 148.825, and the 50 pt
    // given in the drawing no longer counts.
    EXPECT_NEAR(at[0].bounds().H, 595.3 / 4, 0.01) << "the height keeps the picture's proportions";
}

TEST(PicturesInDocuments, APictureThatDoesNotDecodeShowsItsPlaceholder) {
    const std::string body =
        "<w:p>" + inlineDrawing(picGraphic("<a:blip r:embed=\"rId9\"/>")) + "</w:p>";
    // The data starts with the first four bytes of the PNG signature and then breaks off into
    // plain text, so it looks like a PNG but cannot be decoded.
    const std::string pdf = renderDocx(withPicture(body, "\x89PNG but not really"));
    const test::PdfReader reader(pdf);
    EXPECT_NE(reader.text(1).find("[image]"), std::string::npos);
    // The placeholder is made of text and a grey outlined box, so no image object may end up in
    // the file.
    EXPECT_TRUE(reader.images().empty());
    const auto paths = test::pageDrawing(reader, 1).Paths;
    ASSERT_FALSE(paths.empty());
    EXPECT_NEAR(paths[0].bounds().W, 100, 0.01);
    EXPECT_EQ(paths[0].StrokeRgb, 0x888888u);
}

TEST(PicturesInDocuments, OneProcessingIsMadeOnceAndEachProcessingHasItsOwnPixels) {
    const std::string tinted = inlineDrawing(
        picGraphic("<a:blip r:embed=\"rId9\"><a:tint amt=\"50000\"/></a:blip>"), 254000, 127000);
    const std::string cropped = inlineDrawing(
        picGraphic("<a:blip r:embed=\"rId9\"/><a:srcRect l=\"50000\"/>"), 254000, 127000);
    std::string body;
    // A hundred paragraphs with the same tinted picture over two pages, each kept with the
    // next one (so each is measured again before it is drawn), and one cropped copy.
    for (int i = 0; i < 100; ++i) body += "<w:p><w:pPr><w:keepNext/></w:pPr>" + tinted + "</w:p>";
    body += "<w:p>" + cropped + "</w:p>";
    const std::string pdf = renderDocx(withPicture(body, halves()));
    const test::PdfReader reader(pdf);
    // The drawings have to reach a second page, or the test would say nothing about sharing one
    // image between pages.
    ASSERT_GE(reader.pageCount(), 2);
    const auto images = reader.images();
    ASSERT_EQ(images.size(), 2u) << "one tinted picture, one cropped picture";
    // The widths are added up because the order of the images in the file is not part of the
    // promise.
    EXPECT_EQ(images[0].Width + images[1].Width, 6) << "4 pixels tinted, 2 cropped";
}

}  // namespace
}  // namespace tessaro::render
