// Encrypted packages: an OOXML package kept inside an MS-OFFCRYPTO compound-file container.
#pragma once

#include <string>

namespace tessaro::docx {

// The plain package inside an MS-OFFCRYPTO compound-file container. Throws Error when the
// container cannot be read, its encryption is not supported or the password is wrong.
std::string DecryptOOXML(const std::string& container, const std::string& password);

}  // namespace tessaro::docx
