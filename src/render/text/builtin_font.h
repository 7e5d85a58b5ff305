// The sans-serif TrueType font built into the program (Liberation Sans Regular), the regular
// font of last resort when neither the options, the environment nor the system offer one.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace tessaro::render {

// The font file's bytes, compiled into the binary at build time: static storage, valid for the
// life of the program, never read from disk.
std::span<const std::byte> builtinFont();

// The pseudo path that stands for the built-in font wherever a font path is expected. Font
// discovery returns it as its last resort and font loading recognises it; the angle brackets
// keep it apart from every real file path.
inline constexpr std::string_view builtinFontPath = "<builtin:Liberation Sans>";

}  // namespace tessaro::render
