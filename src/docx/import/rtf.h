// RTF chunks reduced to plain text.
#pragma once

#include <string>
#include <string_view>

namespace tessaro::docx {

// The text of an RTF document, byte by byte, trimmed of white space at both ends:
// - "\\", "\{", "\}" give the character; "\'hh" gives the byte hh as it is (no code page);
// - control words: par, pard, sect and line give a line feed (never two in a row, none at
//   the start), tab a tab; fonttbl, colortbl, stylesheet, info, pict, header and footer skip
//   the text of their group (one skip mark: a destination inside a skipped group moves it to
//   its own group); every other word, with its numeric parameter and one space, gives
//   nothing, so the replacement character after "\uN" is read as text and a symbol after a
//   backslash ("\*", "\~") is kept while "\-" vanishes;
// - braces open and close groups; carriage returns and line feeds are dropped.
// What the control words write is written even inside a skipped group.
std::string stripRTF(std::string_view rtf);

}  // namespace tessaro::docx
