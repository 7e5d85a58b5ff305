// GIF decoding with giflib: the first frame only, read from memory record by record (no
// DGifSlurp, which would decode every frame of an animation).
#include <gif_lib.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/base/error.h"
#include "platform/image/image.h"
#include "platform/image/image_codecs.h"

namespace tessaro::image {

namespace {

struct Reader {
    std::span<const std::byte> data;
    std::size_t pos = 0;
};

int readData(GifFileType* gif, GifByteType* out, int n) {
    auto& r = *static_cast<Reader*>(gif->UserData);
    const std::size_t take =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(n, 0)), r.data.size() - r.pos);
    std::memcpy(out, r.data.data() + r.pos, take);
    r.pos += take;
    return static_cast<int>(take);
}

struct CloseGif {
    void operator()(GifFileType* gif) const {
        int ignored = 0;
        DGifCloseFile(gif, &ignored);
    }
};
using GifHandle = std::unique_ptr<GifFileType, CloseGif>;

[[noreturn]] void fail(int code) {
    const char* reason = GifErrorString(code);
    throw Error(fmt::format("gif: {}", reason ? reason : "damaged data"));
}

// Skips the sub-blocks of an extension, reading the transparent colour index from a graphic
// control extension. Returns -1 when the extension names none.
int readExtension(GifFileType* gif, int transparent) {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) fail(gif->Error);
    if (code == GRAPHICS_EXT_FUNC_CODE && block) {
        GraphicsControlBlock gcb{};
        if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK)
            transparent = gcb.TransparentColor;
    }
    while (block) {
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) fail(gif->Error);
    }
    return transparent;
}

// The file opened and read up to the first frame's image descriptor (gif->Image), with the
// transparent colour index that the extensions before it name (NO_TRANSPARENT_COLOR if none).
struct FirstFrame {
    GifHandle gif;
    int transparent = NO_TRANSPARENT_COLOR;
};

FirstFrame openFirstFrame(Reader& reader) {
    int error = 0;
    FirstFrame f{GifHandle(DGifOpen(&reader, readData, &error))};
    if (!f.gif) fail(error);
    GifFileType* gif = f.gif.get();
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) fail(gif->Error);
        if (type == EXTENSION_RECORD_TYPE) {
            f.transparent = readExtension(gif, f.transparent);
        } else if (type == IMAGE_DESC_RECORD_TYPE) {
            break;
        } else {
            throw Error("gif: no image");
        }
    }
    if (DGifGetImageDesc(gif) == GIF_ERROR) fail(gif->Error);
    const GifImageDesc& frame = gif->Image;
    if (frame.Width <= 0 || frame.Height <= 0 || frame.Left < 0 || frame.Top < 0)
        throw Error("gif: bad frame bounds");
    detail::checkSize("gif", std::uint64_t(frame.Width), std::uint64_t(frame.Height));
    return f;
}

}  // namespace

detail::Size detail::sizeGif(std::span<const std::byte> data) {
    Reader reader{data};
    const FirstFrame f = openFirstFrame(reader);
    return {std::uint64_t(f.gif->Image.Width), std::uint64_t(f.gif->Image.Height)};
}

// The picture is the frame itself: where the frame sits on the logical screen, and how large
// that screen is, are left out (a 1 x 1 frame on a screen of 10,000 x 10,000 is one pixel).
Picture detail::decodeGif(std::span<const std::byte> data) {
    Reader reader{data};
    FirstFrame f = openFirstFrame(reader);
    GifFileType* gif = f.gif.get();
    const GifImageDesc& frame = gif->Image;
    const ColorMapObject* colors = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    if (!colors || !colors->Colors) throw Error("gif: no colour table");
    const std::uint64_t width = std::uint64_t(frame.Width);
    Picture picture = makePicture("gif", width, std::uint64_t(frame.Height));

    // Interlaced frames store rows in four passes: every 8th from 0, every 8th from 4, every
    // 4th from 2, every 2nd from 1.
    static constexpr int kPassStart[] = {0, 4, 2, 1};
    static constexpr int kPassStep[] = {8, 8, 4, 2};
    std::vector<GifPixelType> line(static_cast<std::size_t>(frame.Width));
    auto putRow = [&](int y) {
        if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR) fail(gif->Error);
        std::uint8_t* out = picture.Rgba.data() + std::size_t(y) * width * 4;
        for (int x = 0; x < frame.Width; ++x, out += 4) {
            const int index = line[static_cast<std::size_t>(x)];
            if (index == f.transparent) continue;  // stays transparent black
            if (index < colors->ColorCount) {
                const GifColorType& c = colors->Colors[index];
                out[0] = c.Red;
                out[1] = c.Green;
                out[2] = c.Blue;
            }  // an index past the table is opaque black
            out[3] = 255;
        }
    };
    if (frame.Interlace) {
        for (int pass = 0; pass < 4; ++pass)
            for (int y = kPassStart[pass]; y < frame.Height; y += kPassStep[pass]) putRow(y);
    } else {
        for (int y = 0; y < frame.Height; ++y) putRow(y);
    }
    return picture;
}

}  // namespace tessaro::image
