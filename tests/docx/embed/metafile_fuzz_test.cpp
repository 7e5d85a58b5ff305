// Damaged EMF and EPS pictures: every truncation, byte flips at every position and huge
// 32-bit values in every field of a metafile and an EPS file that use each record the readers
// know. Each reader must return (a picture, a group, text or nothing) without reading outside
// the data; the sanitizer build checks the "without".
#include <gtest/gtest.h>

#include <functional>
#include <span>

#include "docx/embed/emf.h"
#include "docx/embed/eps.h"
#include "support/metafile_builder.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

using namespace test::metafile;

std::string seedEmf() {
    const std::vector<std::pair<int, int>> tri{{0, 0}, {40, 0}, {40, 30}};
    const std::vector<std::pair<int, int>> curve{{0, 0}, {1, 1}, {2, 2}, {30, 3}};
    std::string bits(4, '\0');
    bits[0] = '\x01';
    return header(0, 0, 100, 80) +
           record(38, ints({1, 0, 2, 0, 0x0000FF})) + record(37, ints({1})) +
           polyRecord(3, 3, tri, false) + polyRecord(86, 3, tri, true) +
           polyRecord(4, 3, tri, false) + polyRecord(87, 3, tri, true) +
           polyRecord(2, 4, curve, false) + polyRecord(85, 4, curve, true) +
           record(27, ints({5, 5})) + record(54, ints({9, 9})) +
           record(42, ints({0, 0, 10, 10})) + record(43, ints({1, 1, 5, 5})) +
           record(44, ints({2, 2, 6, 6, 1, 1})) + record(47, ints({0, 0, 3, 3, 0, 0, 3, 3})) +
           textRecord("Hi") + textRecord("there", false) +
           stretchDIBits(dibHeader(2, 2, 8, 0, 2, {0xFF0000, 0x00FF00}),
                         bits + std::string(4, '\x01')) +
           record(14, ints({0, 0, 0}));  // EMR_EOF
}

std::string seedEps() {
    const std::string png =
        image::encodePng(image::Picture{2, 2, std::vector<std::uint8_t>(16, 0x80), {}});
    return dosEps(30, static_cast<std::uint32_t>(png.size()), png);
}

// Calls `read` on every damaged form of `seed`.
void eachDamagedForm(const std::string& seed, const std::function<void(const std::string&)>& read) {
    for (std::size_t n = 0; n <= seed.size(); ++n) read(seed.substr(0, n));
    for (std::size_t i = 0; i < seed.size(); ++i) {
        for (unsigned char v : {0x00, 0xFF, 0x80, 0x7F}) {
            std::string d = seed;
            d[i] = static_cast<char>(v);
            read(d);
        }
        std::string flipped = seed;
        flipped[i] = static_cast<char>(flipped[i] ^ 0x01);
        read(flipped);
    }
    for (std::size_t i = 0; i + 4 <= seed.size(); i += 2)
        for (std::uint32_t v : {0xFFFFFFFFu, 0x80000000u, 0x7FFFFFFFu, 0x40000000u, 0x4000u}) {
            std::string d = seed;
            set32(d, i, v);
            read(d);
        }
}

TEST(DamagedPictures, MetafilesNeverReadOutsideTheirData) {
    const std::string seed = seedEmf();
    // The seed itself shows every reader at work.
    ASSERT_TRUE(emfBytesToDIBPicture(seed));
    ASSERT_TRUE(emfBytesToVMLShape(seed));
    ASSERT_EQ(emfBytesText(seed), "Hi there");
    std::size_t pictures = 0;
    eachDamagedForm(seed, [&](const std::string& emf) {
        if (auto read = emfBytesToDIBPicture(emf)) {
            ++pictures;
            // What was read decodes to what it said.
            const std::string& data = *read->Encoded;
            const image::Picture p =
                image::decode(std::as_bytes(std::span(data.data(), data.size())));
            EXPECT_EQ(p.Width, read->Width);
            EXPECT_EQ(p.Height, read->Height);
            EXPECT_EQ(p.Rgba.size(), std::size_t{4} * p.Width * p.Height);
        }
        if (auto g = emfBytesToVMLShape(emf)) {
            EXPECT_EQ(g->Kind, "group");
            EXPECT_GT(g->CoordSizeW, 0);
            EXPECT_GT(g->CoordSizeH, 0);
        }
        (void)emfBytesText(emf);
    });
    EXPECT_GT(pictures, 0u);
}

TEST(DamagedPictures, EpsFilesNeverReadOutsideTheirData) {
    const std::string seed = seedEps();
    ASSERT_TRUE(extractEPSPreviewBytes(seed));
    eachDamagedForm(seed, [&](const std::string& eps) {
        if (auto p = extractEPSPreviewBytes(eps)) {
            EXPECT_EQ(p->Rgba.size(), std::size_t{4} * p->Width * p->Height);
        }
    });
}

}  // namespace
}  // namespace tessaro::docx
