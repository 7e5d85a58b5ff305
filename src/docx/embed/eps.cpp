#include "docx/embed/eps.h"

namespace tessaro::docx {

// EPS previews are not extracted until the EPS reader is written.
std::optional<image::Picture> extractEPSPreview(const zip::Entry&) { return std::nullopt; }

}  // namespace tessaro::docx
