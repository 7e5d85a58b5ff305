// Character classes, case mapping and mirroring of single code points, over ICU.
#pragma once

namespace tessaro::unicode {

// True for the letters of Unicode (general categories Lu, Ll, Lt, Lm, Lo).
bool isLetter(char32_t c);

// True for the decimal digits of every script (general category Nd): "0" to "9", "٣", "３".
bool isDecimalDigit(char32_t c);

// True for the punctuation characters of Unicode (general categories Pc, Pd, Ps, Pe, Pi, Pf,
// Po): "." "," "-" "(" "«" "。"; not symbols such as "+" or "$".
bool isPunctuation(char32_t c);

// The simple (one to one) lower-case mapping of `c`; `c` itself when it has none.
char32_t simpleLower(char32_t c);

// The character that shows `c` in right-to-left text, where brackets and other paired signs
// face the other way: ")" for "(", "»" for "«", ">" for "<"; `c` itself when it has no mirror.
char32_t mirrorOf(char32_t c);

}  // namespace tessaro::unicode
