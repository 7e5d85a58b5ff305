// Vector graphics and images, checked on the page as poppler renders it.
#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

#include <gmock/gmock.h>
#include <zlib.h>

#include "pdf_test_util.h"
#include "platform/base/error.h"
#include "platform/image/image.h"
#include "support/jpeg_writer.h"

namespace tessaro::pdf {
namespace {

using namespace pdftest;
using namespace ::testing;

constexpr unsigned kWhite = 0xFFFFFF;
constexpr unsigned kRed = 0xFF0000;
constexpr unsigned kBlue = 0x0000FF;

Writer pageWriter() {
    Writer w(Config{200, 200, {}, {}});
    w.addPage();
    return w;
}

test::PdfRaster rendered(const Writer& w) { return test::PdfReader(writeChecked(w)).render(1); }

struct Probe {
    int x, y;
    unsigned color;
};

struct DrawCase {
    const char* name;
    std::function<void(Writer&)> draw;
    std::vector<Probe> probes;
};

class Drawing : public ::testing::TestWithParam<DrawCase> {};

TEST_P(Drawing, LandsWhereExpected) {
    Writer w = pageWriter();
    w.setFillColor({255, 0, 0});
    w.setStrokeColor({0, 0, 255});
    GetParam().draw(w);
    const test::PdfRaster r = rendered(w);
    for (const Probe& p : GetParam().probes) {
        EXPECT_EQ(r.at(p.x, p.y), p.color) << "at " << p.x << "," << p.y;
    }
}

const Point kTriangle[] = {{20, 20}, {180, 20}, {20, 180}};

INSTANTIATE_TEST_SUITE_P(
    Shapes, Drawing,
    Values(
        DrawCase{"filled_rect", [](Writer& w) { w.rect(50, 60, 40, 30, Paint::Fill); },
                 {{70, 75, kRed}, {45, 75, kWhite}, {70, 95, kWhite}}},
        DrawCase{"fill_and_stroke",
                 [](Writer& w) {
                     w.setLineWidth(6);
                     w.rect(50, 50, 100, 100, Paint::FillStroke);
                 },
                 {{100, 100, kRed}, {50, 100, kBlue}, {100, 149, kBlue}, {40, 100, kWhite}}},
        DrawCase{"polygon_closed",
                 [](Writer& w) {
                     w.setLineWidth(4);
                     w.polygon(kTriangle, Paint::Stroke);
                 },
                 // The closing edge from (20,180) back to (20,20) is drawn.
                 {{20, 100, kBlue}, {100, 20, kBlue}, {60, 60, kWhite}}},
        DrawCase{"ellipse_fill", [](Writer& w) { w.ellipse(20, 40, 160, 80, Paint::Fill); },
                 {{100, 80, kRed}, {25, 45, kWhite}, {175, 115, kWhite}, {22, 80, kRed}}},
        DrawCase{"rotation_is_counter_clockwise",
                 [](Writer& w) {
                     // A bar to the right of (100,100), turned 90 degrees, points up.
                     w.rotate(90, 100, 100);
                     w.rect(100, 95, 80, 10, Paint::Fill);
                     w.endRotation();
                     w.rect(10, 10, 5, 5, Paint::Fill);  // after the rotation: unturned
                 },
                 {{100, 50, kRed}, {150, 100, kWhite}, {100, 150, kWhite}, {12, 12, kRed}}},
        DrawCase{"stretch_about_a_point",
                 [](Writer& w) {
                     // A 10 x 10 square at (100, 100) stretched 4 x 2 about (100, 100), then a
                     // rotation nested in it; the stretch's bracket closes both.
                     w.stretch(4, 2, 100, 100);
                     w.rect(100, 100, 10, 10, Paint::Fill);
                     w.rotate(0, 0, 0);
                     w.endRotation();
                     w.endRotation();
                     w.rect(10, 10, 5, 5, Paint::Fill);  // after the stretch: as given
                 },
                 {{135, 115, kRed}, {145, 115, kWhite}, {135, 125, kWhite}, {16, 16, kWhite}}},
        DrawCase{"unusable_stretch_stretches_nothing",
                 [](Writer& w) {
                     w.stretch(0, -1, 100, 100);
                     w.rect(100, 100, 10, 10, Paint::Fill);
                     w.endRotation();
                 },
                 {{105, 105, kRed}, {115, 105, kWhite}, {95, 95, kWhite}}},
        DrawCase{"mirror_about_a_point",
                 [](Writer& w) {
                     // The triangle's corner at (20, 20) mirrored about (100, 100): left to
                     // right it lands top right, both ways bottom right; then unmirrored.
                     w.mirror(true, false, 100, 100);
                     w.polygon(kTriangle, Paint::Fill);
                     w.endRotation();
                     w.mirror(true, true, 100, 100);
                     w.rect(20, 20, 10, 10, Paint::Fill);
                     w.endRotation();
                     w.rect(10, 10, 5, 5, Paint::Fill);
                 },
                 {{170, 30, kRed}, {30, 170, kWhite}, {175, 175, kRed}, {12, 12, kRed},
                  {22, 40, kWhite}}},
        DrawCase{"clip_to_polygon",
                 [](Writer& w) {
                     w.beginClip(kTriangle);
                     w.rect(0, 0, 200, 200, Paint::Fill);
                     w.endClip();
                     w.rect(150, 150, 40, 40, Paint::Fill);  // after the clip: whole
                 },
                 {{40, 40, kRed}, {150, 100, kWhite}, {170, 170, kRed}}},
        DrawCase{"dash_and_removal",
                 [](Writer& w) {
                     w.setLineWidth(4);
                     const double dash[] = {10, 10};
                     w.setDash(dash);
                     w.line(0, 50, 200, 50);
                     w.clearDash();
                     w.line(0, 100, 200, 100);
                 },
                 {{5, 50, kBlue}, {15, 50, kWhite}, {25, 50, kBlue}, {15, 100, kBlue}}}),
    [](const auto& p) { return std::string(p.param.name); });

std::shared_ptr<image::Picture> picture(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                        std::uint8_t a) {
    auto p = std::make_shared<image::Picture>();
    p->Width = w;
    p->Height = h;
    for (int i = 0; i < w * h; ++i) p->Rgba.insert(p->Rgba.end(), {r, g, b, a});
    return p;
}

std::string encodeJpeg(const image::Picture& p) {
    std::vector<std::uint8_t> rgb;
    for (std::size_t i = 0; i < p.Rgba.size(); i += 4) rgb.insert(rgb.end(), &p.Rgba[i], &p.Rgba[i] + 3);
    return test::writeJpeg(p.Width, p.Height, 3, rgb, false, 75);  // libjpeg's default quality
}

TEST(Images, PlacedScaledWithAlpha) {
    Writer w = pageWriter();
    w.setFillColor({0, 0, 255});
    w.rect(0, 0, 200, 100, Paint::Fill);
    w.image(picture(4, 2, 255, 0, 0, 255), 20, 20, 40, 20);       // opaque red
    w.image(picture(2, 2, 255, 0, 0, 0), 100, 20, 40, 40);        // fully transparent
    w.image(picture(2, 2, 255, 0, 0, 128), 20, 120, 40, 40);      // half over white
    const std::string pdf = writeChecked(w);
    test::PdfReader reader(pdf);
    const test::PdfRaster r = reader.render(1);
    EXPECT_EQ(r.at(40, 30), kRed);
    EXPECT_EQ(r.at(15, 30), kBlue);
    EXPECT_EQ(r.at(120, 40), kBlue);  // the transparent picture shows what is beneath
    const unsigned half = r.at(40, 140);
    EXPECT_EQ(half >> 16, 0xFFu);
    EXPECT_NEAR(static_cast<int>((half >> 8) & 0xFF), 127, 3);

    const auto images = reader.images();
    ASSERT_EQ(images.size(), 3u);
    EXPECT_FALSE(images[0].HasSMask);  // opaque pictures carry no mask
    EXPECT_EQ(std::count_if(images.begin(), images.end(), [](auto& i) { return i.HasSMask; }), 2);
}

TEST(Images, OnePictureManyPlacementsIsEmbeddedOnce) {
    Writer w = pageWriter();
    const auto logo = picture(8, 8, 0, 128, 0, 255);
    for (int page = 0; page < 3; ++page) {
        if (page > 0) w.addPage();
        w.image(logo, 10, 10, 20, 20);
        w.image(logo, 50, 10, 40, 40);
    }
    w.image(picture(8, 8, 0, 128, 0, 255), 100, 100, 10, 10);  // equal pixels, another picture
    test::PdfReader reader(writeChecked(w));
    EXPECT_EQ(reader.images().size(), 2u);
}

TEST(Images, UnchangedJpegIsEmbeddedAsItsOwnBytes) {
    auto p = picture(16, 8, 200, 30, 30, 255);
    const std::string jpeg = encodeJpeg(*p);
    p->Jpeg = std::make_shared<const std::string>(jpeg);
    auto damaged = picture(16, 8, 200, 30, 30, 255);
    damaged->Jpeg = std::make_shared<const std::string>("\xFF\xD8 not a jpeg at all");

    // Read without decoding: the JPEG data alone, no pixels.
    const std::string green = encodeJpeg(*picture(16, 8, 30, 200, 30, 255));
    const auto undecoded = std::make_shared<const image::Picture>(
        image::probe(std::make_shared<const std::string>(green)));
    ASSERT_FALSE(undecoded->hasPixels());

    Writer w = pageWriter();
    w.image(p, 10, 10, 160, 80);
    w.image(damaged, 10, 110, 160, 80);
    w.image(undecoded, 175, 10, 20, 20);
    const std::string pdf = writeChecked(w);
    EXPECT_NE(pdf.find(jpeg), std::string::npos);  // byte for byte
    EXPECT_NE(pdf.find(green), std::string::npos);
    test::PdfReader reader(pdf);
    const auto images = reader.images();
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[0].Filter, "/DCTDecode");
    EXPECT_NE(images[1].Filter, "/DCTDecode");  // unusable bytes: the pixels are used
    EXPECT_EQ(images[2].Filter, "/DCTDecode");
    const test::PdfRaster r = reader.render(1);
    EXPECT_NEAR(static_cast<int>(r.at(90, 50) >> 16), 200, 12);
    EXPECT_NEAR(static_cast<int>(r.at(90, 150) >> 16), 200, 2);
    EXPECT_NEAR(static_cast<int>((r.at(185, 20) >> 8) & 0xFF), 200, 12);
}

// Pixels are compressed by the writer and put in place of what cairo embedded: grey, colour
// and alpha show as drawn, in a plain file and in an encrypted one, and every picture placed
// twice is one image.
// PNG rows go in as they are, read through PNG predictors: rows filtered with Sub and Up show
// the colours they encode, in colour and in grey.
TEST(Images, PngRowsAreEmbeddedAsTheirOwnData) {
    const auto pngPicture = [](int w, int h, bool grey, const std::string& filteredRows) {
        auto p = std::make_shared<image::Picture>();
        p->Width = w;
        p->Height = h;
        auto rows = std::make_shared<image::PngRows>();
        rows->Grey = grey;
        rows->Zlib.resize(compressBound(filteredRows.size()));
        uLongf n = rows->Zlib.size();
        compress(reinterpret_cast<Bytef*>(rows->Zlib.data()), &n,
                 reinterpret_cast<const Bytef*>(filteredRows.data()), filteredRows.size());
        rows->Zlib.resize(n);
        p->Png = rows;
        return p;
    };
    // Four pixels a row: red, red, green, green (Sub: each pixel the difference from the one
    // before), then the same row again (Up: all zeros). Two pixels of each, as a reader smooths
    // a picture blown up.
    std::string colour("\x01\xff\x00\x00\x00\x00\x00\x01\xff\x00\x00\x00\x00", 13);
    colour += std::string("\x02", 1) + std::string(12, '\0');
    // Grey 0x80 twice then white twice (Sub), then the same again (Up).
    const std::string grey = std::string("\x01\x80\x00\x7f\x00\x02", 6) + std::string(4, '\0');
    Writer w(Config{200, 100, std::nullopt, {}});
    w.addPage();
    w.image(pngPicture(4, 2, false, colour), 0, 0, 100, 100);
    w.image(pngPicture(4, 2, true, grey), 100, 0, 100, 100);
    const std::string pdf = writeChecked(w, "");
    test::PdfReader reader(pdf, "");
    const auto images = reader.images();
    ASSERT_EQ(images.size(), 2u);
    for (const auto& image : images) EXPECT_EQ(image.Filter, "/FlateDecode");
    const test::PdfRaster r = reader.render(1);
    EXPECT_EQ(r.at(10, 20), kRed);
    EXPECT_EQ(r.at(90, 20), 0x00FF00u);
    EXPECT_EQ(r.at(10, 80), kRed);
    EXPECT_EQ(r.at(90, 80), 0x00FF00u);
    EXPECT_EQ(r.at(110, 20), 0x808080u);
    EXPECT_EQ(r.at(190, 20), kWhite);
    EXPECT_EQ(r.at(110, 80), 0x808080u);
}

TEST(Images, PixelsShowInPlainAndProtectedFiles) {
    const struct {
        const char* name;
        std::optional<Protection> protect;
        const char* password;
    } cases[] = {
        {"plain", std::nullopt, ""},
        {"protected", Protection{"user", "owner", 4}, "user"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Writer w(Config{200, 200, c.protect, {}});
        w.addPage();
        w.setFillColor({0, 0, 255});
        w.rect(0, 0, 200, 200, Paint::Fill);
        const auto grey = picture(4, 4, 128, 128, 128, 255);
        const auto halfRed = picture(4, 4, 255, 0, 0, 128);
        w.image(grey, 10, 10, 80, 80);
        w.image(grey, 110, 110, 20, 20);
        w.image(halfRed, 110, 10, 80, 80);
        // Black and white, 3 x 2 squares of 5 pixels, so 15 pixels to a row (stored one bit
        // each, rows padded to a byte); squares, as a reader smooths a picture blown up.
        auto chequer = picture(15, 10, 255, 255, 255, 255);
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 15; ++x) {
                if ((x / 5 + y / 5 * 3) % 2 == 0) std::fill_n(chequer->Rgba.begin() + (y * 15 + x) * 4, 3, 0);
            }
        }
        w.image(chequer, 10, 110, 60, 40);
        // Alpha that is all or nothing: the left half red, the right half not there.
        auto halfCut = picture(10, 5, 255, 0, 0, 255);
        for (int y = 0; y < 5; ++y) {
            for (int x = 5; x < 10; ++x) halfCut->Rgba[static_cast<std::size_t>((y * 10 + x) * 4 + 3)] = 0;
        }
        w.image(halfCut, 10, 160, 60, 30);
        const std::string pdf = writeChecked(w, c.password);
        test::PdfReader reader(pdf, c.password);
        const auto images = reader.images();
        ASSERT_EQ(images.size(), 4u);
        for (const auto& image : images) EXPECT_EQ(image.Filter, "/FlateDecode");
        const test::PdfRaster r = reader.render(1);
        EXPECT_EQ(r.at(50, 50), 0x808080u);
        EXPECT_EQ(r.at(120, 120), 0x808080u);
        const unsigned blend = r.at(150, 50);  // half red over blue
        EXPECT_NEAR(static_cast<int>(blend >> 16), 128, 3);
        EXPECT_EQ((blend >> 8) & 0xFF, 0u);
        EXPECT_NEAR(static_cast<int>(blend & 0xFF), 127, 3);
        const int chequerX[] = {20, 40, 60};
        for (int x = 0; x < 3; ++x) {
            for (int y = 0; y < 2; ++y) {
                EXPECT_EQ(r.at(chequerX[x], 120 + y * 20), (x + y * 3) % 2 == 0 ? 0u : kWhite) << x << "," << y;
            }
        }
        EXPECT_EQ(r.at(25, 175), kRed);
        EXPECT_EQ(r.at(55, 175), kBlue);
    }
}

// A CMYK JPEG whose left half holds `left` and right half `right`, samples as stored; `adobe`
// writes the APP14 marker that announces Adobe's inverted form.
std::string cmykJpeg(int w, int h, std::array<std::uint8_t, 4> left, std::array<std::uint8_t, 4> right,
                     bool adobe) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const auto& px = x < w / 2 ? left : right;
            pixels.insert(pixels.end(), px.begin(), px.end());
        }
    }
    return test::writeJpeg(w, h, 4, pixels, adobe, 100);
}

// CMYK JPEG data is embedded as it is too; Adobe's inverted form carries the decode array
// that turns it back, so no ink shows white and full black shows black either way, in a plain
// file and in an encrypted one.
TEST(Images, CmykJpegIsEmbeddedWithItsDecodeArray) {
    const struct {
        const char* name;
        bool adobe;
        std::array<std::uint8_t, 4> noInk, black;  // as stored
        std::vector<double> decode;
        std::optional<Protection> protect;
    } cases[] = {
        {"Adobe, inverted", true, {255, 255, 255, 255}, {255, 255, 255, 0}, {1, 0, 1, 0, 1, 0, 1, 0}, {}},
        {"plain", false, {0, 0, 0, 0}, {0, 0, 0, 255}, {}, {}},
        {"Adobe, inverted, protected", true, {255, 255, 255, 255}, {255, 255, 255, 0}, {1, 0, 1, 0, 1, 0, 1, 0},
         Protection{"user", "owner", 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string jpeg = cmykJpeg(16, 16, c.noInk, c.black, c.adobe);
        const auto undecoded = std::make_shared<const image::Picture>(
            image::probe(std::make_shared<const std::string>(jpeg)));
        ASSERT_FALSE(undecoded->hasPixels());
        Writer w(Config{200, 200, c.protect, {}});
        w.addPage();
        w.setFillColor({0, 0, 255});
        w.rect(0, 0, 200, 200, Paint::Fill);
        w.image(undecoded, 20, 20, 160, 80);
        const std::string password = c.protect ? "user" : "";
        const std::string pdf = writeChecked(w, password);
        if (!c.protect) {
            EXPECT_NE(pdf.find(jpeg), std::string::npos);  // byte for byte
        }
        test::PdfReader reader(pdf, password);
        const auto images = reader.images();
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(images[0].Filter, "/DCTDecode");
        EXPECT_EQ(images[0].Decode, c.decode);
        const test::PdfRaster r = reader.render(1);
        EXPECT_EQ(r.at(60, 60), kWhite);
        const unsigned black = r.at(140, 60);  // poppler shows full black ink as a near-black
        for (int shift : {0, 8, 16}) EXPECT_LT((black >> shift) & 0xFF, 0x40u) << std::hex << black;
    }
}

TEST(Images, RefusesUnusablePictures) {
    auto wrongSize = picture(4, 4, 0, 0, 0, 255);
    wrongSize->Rgba.pop_back();
    auto tooWide = std::make_shared<image::Picture>();
    tooWide->Width = 40000;
    tooWide->Height = 1;
    tooWide->Rgba.resize(40000 * 4);
    const auto ok = picture(1, 1, 0, 0, 0, 255);
    const double nan = std::nan("");
    struct Case {
        const char* name;
        std::shared_ptr<const image::Picture> pic;
        double x, y, w, h;
        const char* message;
    };
    const Case cases[] = {
        {"null", nullptr, 0, 0, 10, 10, "no pixels"},
        {"empty", std::make_shared<image::Picture>(), 0, 0, 10, 10, "no pixels"},
        {"wrong size", wrongSize, 0, 0, 10, 10, "does not match"},
        {"too wide", tooWide, 0, 0, 10, 10, "too large"},
        {"zero box", ok, 0, 0, 0, 10, "invalid image box"},
        {"negative box", ok, 0, 0, 10, -1, "invalid image box"},
        {"nan position", ok, nan, 0, 10, 10, "invalid image box"},
    };
    Writer w = pageWriter();
    for (const Case& c : cases) {
        try {
            w.image(c.pic, c.x, c.y, c.w, c.h);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const Error& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.name;
        }
    }
    test::PdfReader reader(writeChecked(w));
    EXPECT_TRUE(reader.images().empty());
}

}  // namespace
}  // namespace tessaro::pdf
