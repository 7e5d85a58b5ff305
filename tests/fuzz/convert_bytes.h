// What the package fuzz targets do with a package: read it and write its PDF, in memory.
#pragma once

#include <string_view>

namespace tessaro::fuzz {

// Parses `package` and renders it into a PDF that is thrown away. A clear failure (Error) is
// an ordinary outcome; any other exception leaves, and the fuzzer reports it.
void convertBytes(std::string_view package);

}  // namespace tessaro::fuzz
