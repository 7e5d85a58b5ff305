// EMF pictures: the bitmap, vector records and text an Enhanced Metafile carries.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "docx/parse_state.h"
#include "platform/zip/zip.h"

namespace tessaro::docx {

// The PNG bytes of the first bitmap record of an EMF picture that converts; nothing when
// there is none or the part cannot be read.
std::optional<std::string> emfToDIBPng(const zip::Entry& part);

// An EMF picture's vector records as a group shape, or null when none convert.
std::shared_ptr<const VMLShape> emfToVMLShape(const zip::Entry& part);

// The texts of an EMF picture's text-output records joined with blanks; empty when there are
// none or the part cannot be read. Never throws.
std::string extractEMFText(const zip::Entry& part);

}  // namespace tessaro::docx
