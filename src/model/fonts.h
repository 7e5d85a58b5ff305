// Font table entries with their embedded faces (word/fontTable.xml).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace tessaro::model {

// The font signature (w:sig), each word read as hexadecimal; 0 when absent or unreadable.
struct FontSig {
    std::uint32_t USB0 = 0;
    std::uint32_t USB1 = 0;
    std::uint32_t USB2 = 0;
    std::uint32_t USB3 = 0;
    std::uint32_t CSB0 = 0;
    std::uint32_t CSB1 = 0;
};

// One w:font. The de-obfuscated faces are shared (null = none or not loadable) because an
// entry with an alternative name is stored twice in Document::EmbeddedFonts.
struct EmbeddedFont {
    std::string Name;
    std::string AltName;
    std::shared_ptr<const std::string> Regular;
    std::shared_ptr<const std::string> Bold;
    std::shared_ptr<const std::string> Italic;
    std::shared_ptr<const std::string> BoldItalic;
    std::string Panose1;
    std::string Charset;
    std::string Family;
    std::string Pitch;
    FontSig Sig;
    bool NotTrueType = false;
};

}  // namespace tessaro::model
