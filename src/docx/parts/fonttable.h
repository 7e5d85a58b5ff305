// The font table's entries and the de-obfuscation of embedded font faces (the first 32 bytes
// of an obfuscated face are XORed with a key derived from the GUID that the embedding element,
// w:embedRegular and its siblings, carries in w:fontKey). parseFontTable itself is declared
// in docx/readers.h.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "docx/package/part_index.h"
#include "docx/parse_state.h"

namespace tessaro::docx {

// Reads the children of one w:font into `font` (Name is the caller's): altName, panose1,
// charset, family and pitch values as written, notTrueType ("1" or "true"), the signature, and
// the four embedded faces through loadEmbeddedFontPart (within `faceBytesLeft`). A repeated
// child replaces the earlier value; nothing nested inside a child is read.
void decodeFontEntry(pugi::xml_node font, model::EmbeddedFont& entry, const documentRels& fontRels,
                     const partIndex& parts, std::uint64_t& faceBytesLeft,
                     correctionNotes* notes);

// The de-obfuscated face of a w:embedRegular, w:embedBold, w:embedItalic or
// w:embedBoldItalic: its r:id resolved through the font table's relationships (relative to
// "word/") to a package part, read whole and de-obfuscated with its w:fontKey. The face is
// charged to `faceBytesLeft`, the bytes the document's faces may still take
// (limits::kMaxEmbeddedFontBytes for all of them), and so is what a read that fails inflated
// first. Null when the id or key is missing or empty, the relationship or part does not exist,
// the part cannot be read or is larger than what is left, or the key is malformed (those
// noted in `notes`).
std::shared_ptr<const std::string> loadEmbeddedFontPart(pugi::xml_node embed,
                                                        const documentRels& fontRels,
                                                        const partIndex& parts,
                                                        std::uint64_t& faceBytesLeft,
                                                        correctionNotes* notes);

// A copy of `face` whose bytes 0..31 (as far as they exist) are XORed with key byte
// i mod 16 of guidToBytes. Obfuscation is its own inverse. Throws Error when the key is
// malformed.
std::string deobfuscateFont(std::string_view face, std::string_view fontKey);

// The obfuscation key of a font key GUID: its 32 hexadecimal digits read as 16 bytes from
// the text's end ("{...-8899-AABBCCDDEEFF}" gives FF EE DD CC BB AA 99 88 ...), from its text
// with or without braces, in either letter case. Throws Error("docx: malformed font GUID")
// unless there are five groups, Error("docx: malformed font GUID component") unless they are
// 8-4-4-4-12 characters long, and an Error naming the character for a bad digit.
std::array<std::uint8_t, 16> guidToBytes(std::string_view fontKey);

// A font-signature word: trimmed, one "0x" then one "0X" prefix dropped, read as hexadecimal
// of at most 32 bits; 0 when empty, malformed or too large.
std::uint32_t parseHex32(std::string_view s);

}  // namespace tessaro::docx
