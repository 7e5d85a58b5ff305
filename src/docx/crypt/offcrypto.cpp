#include "docx/crypt/offcrypto.h"

#include "platform/base/error.h"

namespace tessaro::docx {

// No decryption until the compound-file and MS-OFFCRYPTO readers are written.
std::string DecryptOOXML(const std::string&, const std::string&) {
    throw Error("encryption not supported");
}

}  // namespace tessaro::docx
