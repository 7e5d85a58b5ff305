// EPS pictures: the raster preview of a DOS EPS file.
#include <gtest/gtest.h>

#include "docx/embed/eps.h"
#include "support/metafile_builder.h"

namespace tessaro::docx {
namespace {

using namespace test::metafile;

TEST(EpsPictures, PreviewIsFoundAndDecoded) {
    const std::string png =
        image::encodePng(image::Picture{3, 2, std::vector<std::uint8_t>(24, 0xC0), {}});
    const auto n = static_cast<std::uint32_t>(png.size());
    const std::string ps = "%!PS-Adobe-3.0 EPSF-3.0\n";
    // dosEps takes the offset and length stated in the header, then the bytes that follow it. The
    // header is 30 bytes, so offset 30 is the first byte behind it. In the wrapping case
    // 0xFFFFFFFF + 31 is 30 in 32 bits, which would look like an end inside the file.
    struct Case {
        const char* what;
        std::string file;
        int width;  // 0: no preview
    } cases[] = {
        {"preview ending exactly at the end", dosEps(30, n, png), 3},
        {"preview after the PostScript", dosEps(30 + static_cast<std::uint32_t>(ps.size()), n,
                                                ps + png),
         3},
        {"preview one byte past the end", dosEps(30, n + 1, png), 0},
        {"only a WMF preview", dosEps(0, 0, png), 0},
        {"length 0", dosEps(30, 0, png), 0},
        {"offset + length wraps around", dosEps(0xFFFFFFFFu, 31, png), 0},
        {"plain PostScript", ps + png, 0},
        {"29 bytes with the magic", dosEps(30, n, "").substr(0, 29), 0},
        {"header alone", dosEps(30, 1, ""), 0},
        {"preview that does not decode", dosEps(30, 4, "junk"), 0},
    };
    for (const Case& c : cases) {
        const auto picture = extractEPSPreviewBytes(c.file);
        // A missing preview compares as width 0, so one number covers both outcomes; the 3 is the
        // width of the picture encoded above.
        EXPECT_EQ(picture ? picture->Width : 0, c.width) << c.what;
    }
}

}  // namespace
}  // namespace tessaro::docx
