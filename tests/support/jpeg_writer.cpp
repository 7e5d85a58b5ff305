/*
 * Compresses one pixel array into a JPEG string through libjpeg's memory destination, following
 * the call order the library requires.
 */
#include "jpeg_writer.h"

#include <cstdio>
#include <cstdlib>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

namespace tessaro::test {

std::string writeJpeg(int width, int height, int components,
                      const std::vector<std::uint8_t>& pixels, bool adobe, int quality) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);  // sample data is valid; libjpeg's default exits on error
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    // The defaults depend on in_color_space, so it is set first; they would overwrite the colour
    // space and quality chosen below.
    jpeg_set_defaults(&cinfo);
    if (components == 4) {
        jpeg_set_colorspace(&cinfo, JCS_CMYK);
        cinfo.write_Adobe_marker = adobe ? TRUE : FALSE;
    }
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // Rows are packed without padding: at 10 RGB pixels a row, row 2 starts at byte 60.
        JSAMPROW row = const_cast<JSAMPROW>(pixels.data()) +
                       std::size_t(cinfo.next_scanline) * std::size_t(width * components);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::string out(reinterpret_cast<char*>(buffer), size);
    // libjpeg allocates this buffer with malloc and leaves it to the caller, even after the
    // compressor is destroyed.
    std::free(buffer);
    return out;
}

}  // namespace tessaro::test
