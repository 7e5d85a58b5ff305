// The sans-serif TrueType fonts built into the program (Liberation Sans Regular, Bold and
// Italic): the regular font of last resort when neither the options, the environment nor the
// system offer one, with the bold and italic faces of its family.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace tessaro::render {

// The font files' bytes, compiled into the binary at build time: static storage, valid for
// the life of the program, never read from disk.
std::span<const std::byte> builtinFont();
std::span<const std::byte> builtinBoldFont();
std::span<const std::byte> builtinItalicFont();

// The pseudo paths that stand for the built-in faces wherever a font path is expected. Font
// discovery returns them as its last resort and font loading recognises them; the angle
// brackets keep them apart from every real file path.
inline constexpr std::string_view builtinFontPath = "<builtin:Liberation Sans>";
inline constexpr std::string_view builtinBoldFontPath = "<builtin:Liberation Sans Bold>";
inline constexpr std::string_view builtinItalicFontPath = "<builtin:Liberation Sans Italic>";

// The bytes of the built-in face that `path` stands for; empty for every other path.
std::span<const std::byte> builtinFontFor(std::string_view path);

}  // namespace tessaro::render
