// Fuzz target: the bytes of a picture, decoded as the renderer decodes media parts (raster
// formats by their header, else SVG when the data starts like markup, else a bare DIB as in
// metafiles), then placed on a PDF page and written, as a document's picture would be.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <sstream>

#include "pdf/writer.h"
#include "platform/base/error.h"
#include "platform/image/image.h"

namespace {

bool looksLikeMarkup(std::span<const std::byte> data) {
    for (std::byte b : data) {
        const auto c = static_cast<unsigned char>(b);
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == 0xEF || c == 0xBB || c == 0xBF) {
            continue;  // white space and a UTF-8 byte order mark
        }
        return c == '<';
    }
    return false;
}

tessaro::image::Picture decodeAny(std::span<const std::byte> data) {
    using namespace tessaro::image;
    if (sniffFormat(data) != Format::Unknown) return decode(data);
    if (looksLikeMarkup(data)) return rasterizeSvg(data);
    return decodeDib(data);
}

// Writing a picture costs time in proportion to its pixels; past this the fuzzer would spend
// its time compressing, not exploring.
constexpr std::int64_t kMaxWrittenPixels = 1 << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tessaro;
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
    try {
        auto picture = std::make_shared<const image::Picture>(decodeAny(bytes));
        if (std::int64_t{picture->Width} * picture->Height > kMaxWrittenPixels) return 0;
        pdf::Writer writer(pdf::Config{});
        writer.addPage();
        writer.image(picture, 10, 10, 200, 100);
        std::ostringstream out;
        writer.write(out);
    } catch (const Error&) {
    }
    return 0;
}
