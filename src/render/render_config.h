// What a render pass tells the PDF writer about the document as a whole: protection and
// permissions, document information, and the dates read from the document's properties.
#pragma once

#include <optional>
#include <string_view>

#include "model/document.h"
#include "pdf/writer.h"
#include "render/field_state.h"
#include "render/options.h"

namespace tessaro::render {

// ISO 32000 user-access bits.
inline constexpr std::uint32_t kPermPrint = 4;
inline constexpr std::uint32_t kPermModify = 8;
inline constexpr std::uint32_t kPermCopy = 16;
inline constexpr std::uint32_t kPermAnnotate = 32;

// The protection of the PDF: with a password in the options, those passwords and
// PDFPermissions (an owner password made from the user password when only that is given);
// otherwise the document's enforced editing or write protection, with an empty user password
// and a made-up owner password. Permission value 0 becomes 60 (print, modify, copy,
// annotate). Nothing when neither gives a password.
std::optional<pdf::Protection> protectionFor(const model::Settings& settings, const Options& opts);

// A date of the core properties: RFC 3339 ("2024-01-02T03:04:05Z", "...+02:00", fractions
// allowed), or a bare "2024-01-02" (midnight UTC). Anything else gives the zero date.
DateTime parseDocDate(std::string_view text);

// The clock, with the local zone's offset.
DateTime currentTime();

// The document information: title, subject (keywords when empty), author (the option before
// the property), creator ("Application" custom property, else "tessaro"), producer, and the
// creation date (`now` when the property is empty or unreadable).
pdf::DocInfo documentInfo(const model::Document& doc, const Options& opts, const DateTime& now);

}  // namespace tessaro::render
