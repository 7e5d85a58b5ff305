// Character classes and case mapping of single code points, over ICU.
#pragma once

namespace tessaro::unicode {

// True for the letters of Unicode (general categories Lu, Ll, Lt, Lm, Lo).
bool isLetter(char32_t c);

// The simple (one to one) lower-case mapping of `c`; `c` itself when it has none.
char32_t simpleLower(char32_t c);

}  // namespace tessaro::unicode
