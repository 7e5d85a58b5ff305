// The conversion's pictures: decoded when shown, once, within one pixel budget.
#include "render/picture_store.h"

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>

#include "platform/base/limits.h"
#include "platform/image/image.h"
#include "render/drawing_fixture.h"
#include "render/image/images.h"

namespace tessaro::render {
namespace {

using namespace drawtest;
using PicturePtr = pictureStore::PicturePtr;

// A w x h picture read from PNG data but not decoded.
PicturePtr undecodedPng(int w, int h, unsigned colour = 0x00FF00) {
    const std::string png = pngBytes(*picture(w, h, [colour](int, int) { return colour; }));
    return std::make_shared<const image::Picture>(
        image::probe(std::make_shared<const std::string>(png)));
}

PicturePtr undecodedSvg(const std::string& svg) {
    return std::make_shared<const image::Picture>(
        image::probeSvg(std::make_shared<const std::string>(svg)));
}

TEST(PictureStore, DecodesOnFirstUseOnceWithinTheBudget) {
    pictureStore store(100);
    const PicturePtr a = undecodedPng(8, 8);      // 64 pixels
    const PicturePtr b = undecodedPng(6, 6);      // 36 pixels
    const PicturePtr c = undecodedPng(1, 1);      // 1 pixel: past what is left
    const PicturePtr decoded = picture(50, 50, [](int, int) { return 0u; });
    auto jpeg = std::make_shared<image::Picture>();
    jpeg->Width = jpeg->Height = 400;
    jpeg->Jpeg = std::make_shared<const std::string>("jpeg data");

    std::string why;
    const PicturePtr shownA = store.shown(a, 10, 10, why);
    ASSERT_TRUE(shownA) << why;
    EXPECT_TRUE(shownA->hasPixels());
    EXPECT_EQ(shownA->Width, 8);
    EXPECT_EQ(store.pixelsLeft(), 36u);
    EXPECT_EQ(store.shown(a, 99, 99, why), shownA) << "decoded once, whatever the box";
    EXPECT_EQ(store.pixels(a, why), shownA);
    EXPECT_EQ(store.pixelsLeft(), 36u);

    // Pictures the writer takes as they are cost nothing.
    EXPECT_EQ(store.shown(jpeg, 10, 10, why), jpeg);
    EXPECT_EQ(store.shown(decoded, 10, 10, why), decoded);
    EXPECT_EQ(store.pixelsLeft(), 36u);

    EXPECT_TRUE(store.shown(b, 10, 10, why));
    EXPECT_EQ(store.pixelsLeft(), 0u);
    EXPECT_FALSE(store.shown(c, 10, 10, why));
    EXPECT_NE(why.find("pixel budget"), std::string::npos) << why;

    // A damaged picture fails once and stays failed, with its reason.
    pictureStore fresh;
    auto damaged = std::make_shared<image::Picture>(*undecodedPng(4, 4));
    auto bytes = std::make_shared<std::string>(*damaged->Encoded);
    bytes->resize(bytes->size() - 20);
    damaged->Encoded = bytes;
    EXPECT_FALSE(fresh.pixels(damaged, why));
    EXPECT_NE(why.find("png"), std::string::npos) << why;
    std::string again;
    EXPECT_FALSE(fresh.pixels(damaged, again));
    EXPECT_EQ(again, why);
}

TEST(PictureStore, SvgIsRasterisedAtTheSizeItIsDrawn) {
    const PicturePtr svg = undecodedSvg(
        "<svg xmlns='http://www.w3.org/2000/svg' width='2000' height='1000'>"
        "<rect width='2000' height='1000' fill='red'/></svg>");
    ASSERT_EQ(svg->Width, 4000);  // its own raster: twice its size
    const struct {
        const char* name;
        double w, h;  // points
        int width, height;
    } cases[] = {
        {"a 90 x 45 pt box: twice its CSS pixels", 90, 45, 240, 120},
        {"fractions round up", 90.1, 45, 241, 120},
        {"a box larger than the picture: its own raster", 9000, 9000, 4000, 2000},
        {"an unusable box: its own raster", 0, -1, 4000, 2000},
    };
    pictureStore store;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        const PicturePtr shown = store.shown(svg, c.w, c.h, why);
        ASSERT_TRUE(shown) << why;
        EXPECT_EQ(shown->Width, c.width);
        EXPECT_EQ(shown->Height, c.height);
    }
}

// Every SVG drawn takes the elements it draws from one budget per conversion, before librsvg
// is called: pictures that each fit may not all be drawn.
TEST(PictureStore, SvgElementsShareOneBudget) {
    // Three levels of ten <use>: 3,223 elements from a few hundred bytes, each picture within
    // the budget alone.
    std::string defs = "<defs><g id='a0'><rect width='1' height='1'/></g>";
    for (int i = 1; i <= 3; ++i) {
        defs += "<g id='a" + std::to_string(i) + "'>";
        for (int j = 0; j < 10; ++j) defs += "<use href='#a" + std::to_string(i - 1) + "'/>";
        defs += "</g>";
    }
    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>" +
                            defs + "</defs><use href='#a3'/></svg>";
    const double each = image::svgWork(std::as_bytes(std::span(svg.data(), svg.size()))).elements;
    ASSERT_EQ(each, 3223);
    const std::uint64_t kBudget = 10'000;  // three such pictures, not four

    pictureStore store(limits::kMaxConversionPixels, kBudget);
    std::string why;
    for (int i = 0; i < 3; ++i) {
        // Each picture its own data, as distinct media parts would be.
        const PicturePtr p = undecodedSvg(svg + "<!--" + std::to_string(i) + "-->");
        EXPECT_TRUE(store.shown(p, 10, 10, why)) << why;
    }
    const PicturePtr last = undecodedSvg(svg + "<!-- last -->");
    EXPECT_FALSE(store.shown(last, 10, 10, why));
    EXPECT_EQ(why,
              "SVG picture drawing 3223 elements is past the SVG budget of this document (331 "
              "elements left of 10000)");
}

TEST(PictureStore, DerivedPicturesAreMadeOnceAndCharged) {
    pictureStore store(30);
    const PicturePtr src = picture(4, 4, [](int, int) { return 0u; });
    int made = 0;
    const auto make = [&] {
        ++made;
        return picture(4, 4, [](int, int) { return 1u; });
    };
    std::string why;
    const PicturePtr first = store.derived(src, "tint", 4, 4, make, why);
    ASSERT_TRUE(first);
    EXPECT_EQ(store.derived(src, "tint", 4, 4, make, why), first);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(store.pixelsLeft(), 14u);
    EXPECT_FALSE(store.derived(src, "shade", 4, 4, make, why)) << "16 pixels, 14 left";
    EXPECT_EQ(made, 1);
}

// A picture past the budget does not stop the document: its box is outlined instead, and
// the reason is logged.
TEST(PictureStore, APicturePastTheBudgetIsDrawnAsAPlaceholder) {
    DrawPass p;
    std::string log;
    p.r->log = [&log](const std::string& line) { log += line + "\n"; };
    p.r->res.pictures = std::make_shared<pictureStore>(10);
    drawImage(*p.r, undecodedPng(2, 2), 100, 100, 50, 50);        // fits
    drawImage(*p.r, undecodedPng(4, 4), 100, 200, 80, 40);        // past the budget
    drawTransformedImage(*p.r, undecodedPng(3, 3), true, false, 100, 300, 30, 30, 0);
    const test::PdfReader pdf(p.bytes());
    EXPECT_EQ(pdf.images().size(), 1u);
    const auto paths = p.drawing().Paths;
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_NEAR(paths[0].bounds().W, 80, 1e-6);
    EXPECT_NEAR(paths[0].bounds().H, 40, 1e-6);
    EXPECT_NE(log.find("picture not drawn"), std::string::npos) << log;
}

}  // namespace
}  // namespace tessaro::render
