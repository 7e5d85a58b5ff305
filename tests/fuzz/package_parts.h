// The structured fuzz input: a package written as its parts, one after another, so that
// mutations land in the XML instead of in ZIP headers and deflate streams.
//
// Format: every part starts with a NUL byte, then its entry name up to the first newline, then
// its bytes up to the next NUL (or the end). Bytes before the first NUL are ignored. XML holds
// no NUL, so only binary parts (pictures, fonts) are ever cut; seeds leave those out.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace tessaro::fuzz {

// The parts of a structured input, by entry name (a later part of the same name wins).
std::map<std::string, std::string> splitParts(std::string_view input);

// The structured form of `parts`: the inverse of splitParts for parts without NUL bytes.
std::string joinParts(const std::map<std::string, std::string>& parts);

// A ZIP archive holding `parts` uncompressed (method "stored"), in map order.
std::string storedZip(const std::map<std::string, std::string>& parts);

}  // namespace tessaro::fuzz
