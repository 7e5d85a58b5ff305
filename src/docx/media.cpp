/*
 * Turns media parts into what the document keeps of them: a probed raster picture, a one-line
 * label for an EMF or WMF picture, or plain text from chart and diagram XML. A label is built from
 * the name's ending and the leading bytes, which settle the kind, then the size from
 * emfWmfDimensions, then any text inside an EMF. The two text readers walk the XML with a local
 * collector and raise a parse error only after filling the output, so a caller that catches it
 * keeps the partial text.
 */
#include "docx/media.h"

#include <cstring>
#include <span>
#include <vector>

#include <fmt/format.h>

#include "docx/embed/emf.h"
#include "platform/base/error.h"
#include "platform/base/strings.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

// Put together byte by byte, so host byte order and alignment do not matter. The cast through
// int32 restores the sign: FF FF FF FF gives -1.
std::int64_t le32(const unsigned char* p) {
    std::uint32_t v = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                      static_cast<std::uint32_t>(p[2]) << 16 |
                      static_cast<std::uint32_t>(p[3]) << 24;
    return static_cast<std::int32_t>(v);
}

std::int64_t le16(const unsigned char* p) {
    std::uint16_t v = static_cast<std::uint16_t>(p[0] | p[1] << 8);
    return static_cast<std::int16_t>(v);
}

// `b` must hold no more than the 40 bytes of `h`.
bool startsWith(const std::array<unsigned char, 40>& h, std::initializer_list<unsigned char> b) {
    return std::equal(b.begin(), b.end(), h.begin());
}

// The bytes of the EMF header record's signature, " EMF", which stand just past the 40 bytes
// the label reader looks at.
constexpr unsigned char kEmfSignature[4] = {0x20, 0x45, 0x4D, 0x46};

}  // namespace

image::Picture loadImage(const zip::Entry& part) {
    // The bytes are handed over in shared ownership, so they can outlive this call.
    return image::probe(std::make_shared<const std::string>(part.read()));
}

std::optional<MediaSize> emfWmfDimensions(std::string_view kind,
                                          const std::array<unsigned char, 40>& header) {
    std::int64_t left, top, right, bottom;
    if (kind == "EMF") {
        // Left, top, right and bottom of the bounds, which may be negative: from -10 to 90 is a
        // width of 100.
        left = le32(&header[8]);
        top = le32(&header[12]);
        right = le32(&header[16]);
        bottom = le32(&header[20]);
    } else if (kind == "WMF" && header[0] == 0xD7 && header[1] == 0xCD) {
        // Only a placeable WMF has this box, with 16-bit corners; a plain WMF gets no size.
        left = le16(&header[6]);
        top = le16(&header[8]);
        right = le16(&header[10]);
        bottom = le16(&header[12]);
    } else {
        return std::nullopt;
    }
    // 64-bit differences: 32-bit bounds can span more than an int32 holds.
    std::int64_t w = right - left, h = bottom - top;
    // The all-zero header of an unreadable part ends here too, so its label carries no size.
    if (w <= 0 || h <= 0) return std::nullopt;
    return MediaSize{w, h};
}

std::optional<std::string> vectorMediaFormat(std::string_view target, const zip::Entry* part) {
    std::string lower = text::asciiLower(target);
    std::array<unsigned char, 40> header{};
    bool emfSignature = false;
    if (part) {
        try {
            // 44 bytes are the 40 of `header` plus the 4 of the signature. A shorter part leaves
            // the rest of `header` zero and cannot match the signature.
            std::string head = part->readPrefix(44);
            std::memcpy(header.data(), head.data(), std::min(head.size(), header.size()));
            emfSignature = head.size() >= 44 && std::memcmp(head.data() + 40, kEmfSignature, 4) == 0;
        } catch (const Error&) {
            // Unreadable: judged by its name alone.
        }
    }
    std::string kind;
    // The first four bytes are too common to prove an EMF, so the signature must match as well,
    // while the ending is enough alone. EMF is tested first, so a name ending in .emf wins over
    // WMF content.
    if (lower.ends_with(".emf") || (startsWith(header, {0x01, 0x00, 0x00, 0x00}) && emfSignature))
        kind = "EMF";
    else if (lower.ends_with(".wmf") || startsWith(header, {0xD7, 0xCD, 0xC6, 0x9A}) ||
             startsWith(header, {0x01, 0x00, 0x09, 0x00}))
        kind = "WMF";
    else
        return std::nullopt;

    std::string label = kind;
    if (auto size = emfWmfDimensions(kind, header))
        label += fmt::format(" {}×{}", size->Width, size->Height);
    if (kind == "EMF" && part) {
        std::string emfText = extractEMFText(*part);
        if (!emfText.empty()) {
            // The ellipsis takes 3 bytes in UTF-8, so 77 + 3 stays within 80.
            if (emfText.size() > 80) emfText = std::string(text::utf8Prefix(emfText, 77)) + "…";
            label += ": " + emfText;
        }
    }
    return label;
}

void extractChartText(const zip::Entry& part, std::string& text) {
    text.clear();
    xml::Part xmlPart(part);
    struct Collector {
        std::string& out;
        void start(pugi::xml_node) {}
        void end(pugi::xml_node) {}
        void text(std::string_view piece) {
            piece = tessaro::text::trimSpace(piece);
            if (piece.empty()) return;
            if (!out.empty()) out += ' ';
            out += piece;
        }
    } collector{text};
    xml::walk(xmlPart.document(), collector);
    xmlPart.throwIfError();
}

void extractDiagramText(const zip::Entry& part, std::string& text) {
    xml::Part xmlPart(part);
    struct Collector {
        std::string point;
        bool inText = false;
        bool skip = false;
        std::vector<std::string> texts;

        void start(pugi::xml_node n) {
            std::string_view name = xml::localName(n);
            if (name == "pt") {
                point.clear();
                std::string_view type = xml::attrValue(n, "type");
                // Holds until the point ends, so all text inside a presentation or transition
                // point is passed over.
                skip = type == "pres" || type == "parTrans" || type == "sibTrans";
                inText = false;
            } else if (name == "t") {
                inText = true;
            }
        }
        void text(std::string_view s) {
            if (inText && !skip) point += s;
        }
        void end(pugi::xml_node n) {
            std::string_view name = xml::localName(n);
            if (name == "t") {
                // Keeps neighbouring text elements apart: "Plan" and "A" in one point become "Plan
                // A ", and the trim at the point's end drops the last blank.
                if (!point.empty()) point += ' ';
                inText = false;
            } else if (name == "pt") {
                std::string_view t = tessaro::text::trimSpace(point);
                if (!t.empty() && !skip) texts.emplace_back(t);
                point.clear();
                inText = false;
                skip = false;
            }
        }
    } collector;
    xml::walk(xmlPart.document(), collector);
    text.clear();
    for (const auto& t : collector.texts) {
        if (!text.empty()) text += " → ";
        text += t;
    }
    xmlPart.throwIfError();
}

}  // namespace tessaro::docx
