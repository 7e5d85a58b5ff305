// JPEG data made in memory with libjpeg, for tests and benchmarks: what the readers and the
// writer get is what a real producer writes. The data is valid by construction; an encoder
// failure aborts the program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tessaro::test {

// A baseline JPEG of width x height from pixels, row by row. components: 1 (grey), 3 (RGB) or
// 4 (CMYK, stored as given); adobe writes the APP14 marker that announces inverted CMYK.
std::string writeJpeg(int width, int height, int components,
                      const std::vector<std::uint8_t>& pixels, bool adobe = false,
                      int quality = 100);

}  // namespace tessaro::test
