/*
 * Recognises MIME multipart payloads and takes the web page out of them. isMHTMLPayload tests a
 * lower-cased payload; extractMHTMLHTMLPart takes the payload as read, gets the boundary through
 * boundaryOf, walks the pieces between delimiters and returns the first part whose header names
 * HTML, undoing the transfer encoding before chunkText handles the characters. Header tests run on
 * lower-cased copies, while the boundary and the body keep their original letters.
 */
#include "docx/import/mhtml.h"

#include "docx/import/chunk_text.h"
#include "platform/base/base64.h"
#include "platform/base/strings.h"

namespace tessaro::docx {
namespace {

// How far into a payload without a MIME-Version or Content-Type start the multipart type is
// looked for.
constexpr std::size_t kMultipartSniffBytes = 512;

bool contains(std::string_view s, std::string_view what) {
    return s.find(what) != std::string_view::npos;
}

// The boundary named by the first "boundary=" of the payload, or empty.
std::string_view boundaryOf(std::string_view payload, std::string_view lowered) {
    // Found in the lower-cased copy but cut from the original at the same index, since delimiters
    // are matched with their letter case; 9 is the length of "boundary=". From boundary="AbC";
    // comes AbC.
    std::size_t at = lowered.find("boundary=");
    if (at == std::string_view::npos) return {};
    std::string_view rest = payload.substr(at + 9);
    if (rest.starts_with('"')) rest.remove_prefix(1);
    return rest.substr(0, rest.find_first_of("\"; \r\n"));
}

}  // namespace

bool isMHTMLPayload(std::string_view lowered) {
    // A payload with this start is settled here: the later tests are not reached.
    if (lowered.starts_with("mime-version:")) return contains(lowered, "multipart/");
    if (lowered.starts_with("content-type:") && contains(lowered, "multipart/related"))
        return true;
    return contains(lowered.substr(0, kMultipartSniffBytes), "content-type: multipart/related");
}

std::optional<std::string> extractMHTMLHTMLPart(std::string_view payload) {
    const std::string lowered = text::asciiLower(payload);
    std::string_view boundary = boundaryOf(payload, lowered);
    // An empty boundary would leave "--" as the delimiter and split the payload at any double
    // dash.
    if (boundary.empty()) return std::nullopt;
    const std::string delimiter = "--" + std::string(boundary);

    bool first = true;
    std::size_t pos = 0;
    for (;;) {
        std::size_t next = payload.find(delimiter, pos);
        std::string_view piece = payload.substr(pos, next == std::string_view::npos
                                                         ? std::string_view::npos
                                                         : next - pos);
        // A piece starts right behind its delimiter, so its header begins with the rest of that
        // line. A piece without a blank line has no body and is passed over.
        std::size_t sep = piece.find("\r\n\r\n");
        std::size_t sepLen = 4;
        if (sep == std::string_view::npos) {
            sep = piece.find("\n\n");
            sepLen = 2;
        }
        if (sep != std::string_view::npos) {
            std::string header = text::asciiLower(piece.substr(0, sep));
            // The text before the first delimiter is the message's own header when it names
            // the multipart type (often with type="text/html"): not a part to import.
            bool messageHeader = first && contains(header, "multipart/");
            if (!messageHeader && contains(header, "text/html")) {
                std::string_view body = piece.substr(sep + sepLen);
                if (contains(header, "content-transfer-encoding: quoted-printable"))
                    return chunkText(decodeQuotedPrintable(body), header);
                if (contains(header, "content-transfer-encoding: base64"))
                    return chunkText(text::decodeBase64(body), header);
                return chunkText(std::string(body), header);
            }
        }
        if (next == std::string_view::npos) return std::nullopt;
        pos = next + delimiter.size();
        first = false;
    }
}

std::string decodeQuotedPrintable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '=') {
            // At the last byte i + 1 equals the size, which substr accepts, giving an empty view;
            // the "=" is then copied.
            std::string_view rest = text.substr(i + 1);
            if (rest.starts_with('\n')) {
                i += 1;
                continue;
            }
            if (rest.starts_with("\r\n")) {
                i += 2;
                continue;
            }
            if (rest.size() >= 2) {
                int hi = text::hexDigit(rest[0]);
                int lo = text::hexDigit(rest[1]);
                if (hi >= 0 && lo >= 0) {
                    // For "=3D" the digits 3 and 13 give 61, the "=" sign, which is not read again
                    // as the start of an escape.
                    out += static_cast<char>(hi * 16 + lo);
                    i += 2;
                    continue;
                }
            }
        }
        out += c;
    }
    return out;
}

}  // namespace tessaro::docx
