#include "docx/embed/emf.h"

namespace tessaro::docx {

// EMF bitmaps are not extracted until the EMF reader is written.
std::optional<std::string> emfToDIBPng(const zip::Entry&) { return std::nullopt; }

// EMF vector records are not converted until the EMF reader is written.
std::shared_ptr<const VMLShape> emfToVMLShape(const zip::Entry&) { return nullptr; }

// EMF text records are not read until the EMF reader is written.
std::string extractEMFText(const zip::Entry&) { return {}; }

}  // namespace tessaro::docx
