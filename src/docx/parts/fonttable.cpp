// word/fontTable.xml: the fonts a document names, with their embedded faces.
//
// Embedded faces come from the package and are untrusted bytes: they are only de-obfuscated
// here, never interpreted; the font loader validates them before use. A face that cannot be
// loaded is simply absent and never stops the conversion.
#include "docx/parts/fonttable.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "docx/package/part_scan.h"
#include "docx/package/read_notes.h"
#include "docx/package/relationships.h"
#include "docx/parts/readers.h"
#include "platform/base/error.h"
#include "platform/base/limits.h"
#include "platform/base/strings.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

// Appends the bytes of an even-length hexadecimal text.
void appendHex(std::string_view hex, std::vector<std::uint8_t>& out) {
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        int hi = text::hexDigit(hex[i]);
        int lo = text::hexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) {
            auto bad = static_cast<unsigned char>(hi < 0 ? hex[i] : hex[i + 1]);
            throw Error(fmt::format("docx: invalid byte {:#04x} in font GUID", bad));
        }
        out.push_back(static_cast<std::uint8_t>(hi << 4 | lo));
    }
}

// The obfuscation covers the first 32 bytes only, byte i XORed with key byte i mod 16; it is
// its own inverse.
void deobfuscateInPlace(std::string& face, const std::array<std::uint8_t, 16>& key) {
    for (std::size_t i = 0; i < 32 && i < face.size(); ++i)
        face[i] = static_cast<char>(static_cast<std::uint8_t>(face[i]) ^ key[i % 16]);
}

// Which embedding child fills which face.
std::shared_ptr<const std::string>* faceSlot(EmbeddedFont& f, std::string_view name) {
    if (name == "embedRegular") return &f.Regular;
    if (name == "embedBold") return &f.Bold;
    if (name == "embedItalic") return &f.Italic;
    if (name == "embedBoldItalic") return &f.BoldItalic;
    return nullptr;
}

// An entry worth keeping: it carries a face or describes the font well enough to match it.
bool worthStoring(const EmbeddedFont& f) {
    return f.Regular || f.Bold || f.Italic || f.BoldItalic || !f.Panose1.empty() ||
           !f.Charset.empty() || !f.Family.empty() || !f.Pitch.empty();
}

}  // namespace

std::uint32_t parseHex32(std::string_view s) {
    s = text::trimSpace(s);
    if (s.starts_with("0x")) s.remove_prefix(2);
    if (s.starts_with("0X")) s.remove_prefix(2);
    return text::parseHexNumber(s).value_or(0);
}

std::array<std::uint8_t, 16> guidToBytes(std::string_view fontKey) {
    std::string_view s = text::trimSpace(fontKey);
    if (s.starts_with('{')) s.remove_prefix(1);
    if (s.ends_with('}')) s.remove_suffix(1);

    std::vector<std::string_view> groups;
    for (std::size_t start = 0;;) {
        std::size_t dash = s.find('-', start);
        groups.push_back(s.substr(start, dash == std::string_view::npos ? dash : dash - start));
        if (dash == std::string_view::npos) break;
        start = dash + 1;
    }
    if (groups.size() != 5) throw Error("docx: malformed font GUID");
    constexpr std::size_t kLengths[5] = {8, 4, 4, 4, 12};
    for (std::size_t i = 0; i < 5; ++i)
        if (groups[i].size() != kLengths[i]) throw Error("docx: malformed font GUID component");

    std::vector<std::uint8_t> written;
    for (std::string_view g : groups) appendHex(g, written);
    // The key reads the 32 digits as bytes from the text's end: its first byte is the last
    // two digits. This is the order Word obfuscates with; the GUID's memory order (its first
    // three groups little-endian) is not.
    std::array<std::uint8_t, 16> key{};
    for (std::size_t i = 0; i < key.size(); ++i) key[i] = written[written.size() - 1 - i];
    return key;
}

std::string deobfuscateFont(std::string_view face, std::string_view fontKey) {
    std::string out(face);
    deobfuscateInPlace(out, guidToBytes(fontKey));
    return out;
}

std::shared_ptr<const std::string> loadEmbeddedFontPart(pugi::xml_node embed,
                                                        const documentRels& fontRels,
                                                        const partIndex& parts,
                                                        std::uint64_t& faceBytesLeft,
                                                        correctionNotes* notes) {
    std::string_view id = xml::attrValue(embed, "id");
    std::string_view fontKey = xml::attrValue(embed, "fontKey");
    // A face without its key cannot be recovered.
    if (id.empty() || fontKey.empty()) return nullptr;
    auto rel = fontRels.find(std::string(id));
    if (rel == fontRels.end()) return nullptr;
    const zip::Entry* part = parts.find(resolveRelTarget("word/", rel->second.Target));
    if (!part) return nullptr;
    try {
        // The key first: a face with a malformed key is not worth reading. The face is
        // de-obfuscated in the buffer it was read into, as faces can be megabytes.
        std::array<std::uint8_t, 16> key = guidToBytes(fontKey);
        if (faceBytesLeft == 0)
            throw Error(fmt::format("the embedded fonts already hold {} MiB",
                                    limits::kMaxEmbeddedFontBytes >> 20));
        const std::uint64_t inflatedBefore = parts.archive.budget()->spent();
        std::string face;
        try {
            face = part->read(faceBytesLeft);
        } catch (const Error&) {
            // What was inflated before the read failed counts too: faces larger than what is
            // left, one after another, would otherwise each inflate that much again.
            faceBytesLeft -= std::min(faceBytesLeft,
                                      parts.archive.budget()->spent() - inflatedBefore);
            throw;
        }
        faceBytesLeft -= face.size();
        deobfuscateInPlace(face, key);
        return std::make_shared<const std::string>(std::move(face));
    } catch (const Error& e) {
        // Unreadable part or malformed key: the face is absent. No text is lost (another font
        // draws it), so this is logged as a substitution rather than counted as a drop.
        noteCorrection(notes, "embedded font " + part->name() + " unreadable (" + e.what() +
                                  "): its text drawn in another font");
        return nullptr;
    }
}

void decodeFontEntry(pugi::xml_node font, EmbeddedFont& entry, const documentRels& fontRels,
                     const partIndex& parts, std::uint64_t& faceBytesLeft,
                     correctionNotes* notes) {
    for (pugi::xml_node c : font.children()) {
        if (c.type() != pugi::node_element) continue;
        std::string_view name = xml::localName(c);
        std::string_view val = xml::attrValue(c, "val");
        if (name == "altName") {
            entry.AltName = val;
        } else if (name == "panose1") {
            entry.Panose1 = val;
        } else if (name == "charset") {
            entry.Charset = val;
        } else if (name == "family") {
            entry.Family = val;
        } else if (name == "pitch") {
            entry.Pitch = val;
        } else if (name == "notTrueType") {
            entry.NotTrueType = xml::onlyTrue(xml::attr(c, "val"));
        } else if (name == "sig") {
            entry.Sig = FontSig{parseHex32(xml::attrValue(c, "usb0")),
                                parseHex32(xml::attrValue(c, "usb1")),
                                parseHex32(xml::attrValue(c, "usb2")),
                                parseHex32(xml::attrValue(c, "usb3")),
                                parseHex32(xml::attrValue(c, "csb0")),
                                parseHex32(xml::attrValue(c, "csb1"))};
        } else if (auto* slot = faceSlot(entry, name)) {
            *slot = loadEmbeddedFontPart(c, fontRels, parts, faceBytesLeft, notes);
        }
    }
}

void parseFontTable(const zip::Entry& part, const documentRels& fontRels, const partIndex& parts,
                    Document& doc, correctionNotes* notes) {
    xml::Part x(part);
    std::uint64_t faceBytesLeft = limits::kMaxEmbeddedFontBytes;
    scanElements(x.document(), [&](pugi::xml_node el) {
        if (!xml::is(el, "font")) return false;
        std::string_view name = xml::attrValue(el, "name");
        if (name.empty()) return true;  // skipped with everything inside it
        EmbeddedFont entry;
        entry.Name = name;
        decodeFontEntry(el, entry, fontRels, parts, faceBytesLeft, notes);
        if (worthStoring(entry)) {
            // Both keys share the faces (they are held by shared pointer).
            std::string alt = entry.AltName;
            doc.EmbeddedFonts[entry.Name] = entry;
            if (!alt.empty()) doc.EmbeddedFonts[alt] = std::move(entry);
        }
        return true;
    });
    x.throwIfError();
}

}  // namespace tessaro::docx
