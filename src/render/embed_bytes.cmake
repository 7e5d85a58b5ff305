# Turns a binary file into a C++ source that defines one function returning its bytes.
# Run as a script at build time:
#   cmake -DINPUT=<file> -DOUTPUT=<file.cpp> -DFUNCTION=<name> -DHEADER=<include> -P embed_bytes.cmake
# The function lives in namespace tessaro::render and has the signature
#   std::span<const std::byte> <name>()
# The generated file is written only when its text changes, so an unchanged input does not
# rebuild what depends on it.
foreach(var INPUT OUTPUT FUNCTION HEADER)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "embed_bytes.cmake: ${var} is not set")
  endif()
endforeach()

file(SIZE "${INPUT}" size)
if(size EQUAL 0)
  message(FATAL_ERROR "embed_bytes.cmake: ${INPUT} is empty")
endif()
file(READ "${INPUT}" hex HEX)
# Two hex digits per byte; 20 bytes per line keeps the lines short for editors and diffs.
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," hex "${hex}")
string(REGEX REPLACE "((0x..,){20})" "\\1\n" hex "${hex}")

get_filename_component(input_name "${INPUT}" NAME)
set(text "// Generated at build time from ${input_name} by embed_bytes.cmake; do not edit.
#include \"${HEADER}\"

namespace tessaro::render {
namespace {
constexpr unsigned char kBytes[${size}] = {
${hex}
};
}  // namespace

std::span<const std::byte> ${FUNCTION}() {
    return std::as_bytes(std::span<const unsigned char>(kBytes));
}

}  // namespace tessaro::render
")
file(CONFIGURE OUTPUT "${OUTPUT}" CONTENT "${text}" @ONLY)
