/*
 * Encodes one square of random pixels as a PNG part and repeats a drawing that refers to it on
 * each page, so further pages add XML but no picture data.
 */
#include "support/large_docx.h"

#include <cmath>
#include <random>

#include "platform/image/image.h"
#include "support/docx_builder.h"

namespace tessaro::test {

std::string largePictureDocx(std::size_t pictureBytes, int pages) {
    // Four bytes a pixel, all random: the PNG is a little larger than its pixels.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(pictureBytes) / 4)));
    image::Picture noise;
    noise.Width = side;
    noise.Height = side;
    // The cast makes the product a size_t before it can overflow an int. For 1000000 bytes the
    // side is 500, and 500 * 500 * 4 gives them back.
    noise.Rgba.resize(static_cast<std::size_t>(side) * side * 4);
    // The fixed seed makes the noise the same on each run.
    std::mt19937 rng(11);
    for (auto& b : noise.Rgba) b = static_cast<std::uint8_t>(rng() & 0xFF);

    const std::string picture =
        "<w:r><w:drawing><wp:inline><wp:extent cx=\"1905000\" cy=\"1905000\"/>"
        "<wp:docPr id=\"1\" name=\"noise\"/><a:graphic><a:graphicData><pic:pic><pic:blipFill>"
        "<a:blip r:embed=\"rIdPic\"/></pic:blipFill><pic:spPr/></pic:pic></a:graphicData>"
        "</a:graphic></wp:inline></w:drawing></w:r>";
    std::string body;
    for (int p = 1; p <= pages; ++p) {
        body += "<w:p><w:r><w:t>Page " + std::to_string(p) + " of the large document.</w:t></w:r>" +
                picture + "</w:p>";
        // No break after the last page, which would add an empty one.
        if (p < pages) body += "<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>";
    }
    return DocxBuilder::withBody(body)
        .rel("rIdPic", relType("image"), "media/noise.png")
        .part("word/media/noise.png", image::encodePng(noise))
        .bytes();
}

}  // namespace tessaro::test
