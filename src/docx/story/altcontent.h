// Markup-compatibility alternate content (mc:AlternateContent): which branch a reader takes.
// The decoders themselves are declared in decoders.h.
#pragma once

#include <string_view>

namespace tessaro::docx {

// True when every white-space separated prefix of an mc:Choice "Requires" value is one this
// reader understands (compared as written, case included); an empty value is supported.
bool requiresSupported(std::string_view requires_);

}  // namespace tessaro::docx
