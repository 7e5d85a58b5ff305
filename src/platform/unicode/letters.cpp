#include "platform/unicode/letters.h"

#include <unicode/uchar.h>

namespace tessaro::unicode {

namespace {

// ICU takes and returns signed code points; values outside Unicode stay as they are.
bool inRange(char32_t c) { return c <= 0x10FFFF; }

}  // namespace

bool isLetter(char32_t c) { return inRange(c) && u_isalpha(static_cast<UChar32>(c)) != 0; }

bool isDecimalDigit(char32_t c) {
    return inRange(c) && u_charType(static_cast<UChar32>(c)) == U_DECIMAL_DIGIT_NUMBER;
}

bool isPunctuation(char32_t c) { return inRange(c) && u_ispunct(static_cast<UChar32>(c)) != 0; }

char32_t simpleLower(char32_t c) {
    return inRange(c) ? static_cast<char32_t>(u_tolower(static_cast<UChar32>(c))) : c;
}

char32_t mirrorOf(char32_t c) {
    return inRange(c) ? static_cast<char32_t>(u_charMirror(static_cast<UChar32>(c))) : c;
}

}  // namespace tessaro::unicode
