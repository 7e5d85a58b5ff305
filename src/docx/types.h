// The document model: the in-memory form of one parsed package.
#pragma once

namespace tessaro::docx {

struct Document {};

}  // namespace tessaro::docx
