// MHTML chunks (a MIME multipart message holding a web page) and quoted-printable text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessaro::docx {

// Whether a payload, already trimmed of white space and lower-cased, is a MIME multipart
// message: one that starts with "mime-version:" and names "multipart/" anywhere; one that
// starts with "content-type:" and names "multipart/related" anywhere; or one whose first 512
// bytes hold "content-type: multipart/related".
bool isMHTMLPayload(std::string_view lowered);

// The HTML part of a MIME multipart payload (as read, any letter case): the body of the first
// part whose header names "text/html", decoded by its "content-transfer-encoding:
// quoted-printable" or "... base64" header (leniently; anything else is taken as it is).
// The boundary comes from the first "boundary=" (optionally quoted, ending at a quote,
// semicolon, space, CR or LF); a part's header ends at its first blank line (CRLF CRLF, else
// LF LF) and its body runs to the next delimiter. The text in front of the first delimiter
// counts as a part unless its header names "multipart/" (then it is the message's own
// header). Nothing when there is no boundary or no such part. The decoded body is read as
// text by chunkText with the part's header, so a UTF-16 body (marked, or named by a charset
// in the header) comes back as UTF-8, and a binary one is an Error.
std::optional<std::string> extractMHTMLHTMLPart(std::string_view payload);

// Quoted-printable decoding: "=" with a line break (LF or CRLF) is dropped, "=" with two
// hexadecimal digits (either case) gives that byte, anything else is copied unchanged.
std::string decodeQuotedPrintable(std::string_view text);

}  // namespace tessaro::docx
