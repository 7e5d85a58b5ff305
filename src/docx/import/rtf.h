// RTF chunks reduced to plain text.
#pragma once

#include <string>
#include <string_view>

namespace tessaro::docx {

// The text of an RTF document as UTF-8, byte by byte, trimmed of white space at both ends:
// - "\\", "\{", "\}" give the character; "\'hh" gives the byte hh of the document's code page
//   ("\ansicpgN", 1252 when it names none or one without a converter), neighbouring bytes
//   decoded together so that a double-byte page's characters stay whole;
// - "\uN" gives the character with the UTF-16 unit N (a negative N stands for 65536 + N; a
//   surrogate pair gives one character) and passes over the fallback characters that follow
//   it (as many as "\ucN" of the group or a group around it says, else 1; a
//   character, an escaped symbol or a "\'hh" counts one, and a brace or another control word
//   ends the fallback);
// - control words: par, pard, sect and line give a line feed (never two in a row, none at
//   the start), tab a tab; fonttbl, colortbl, stylesheet, info, pict, header and footer skip
//   the text of their group, and so does "\*" (an ignorable destination: generator, theme
//   data, latent styles and the like), a skipped group's nested groups with it; every other
//   word, with its numeric parameter and one space, gives nothing, so a symbol after a
//   backslash ("\~") is kept while "\-" vanishes;
// - braces open and close groups; carriage returns and line feeds are dropped.
// What par, pard, sect, line and tab write is written even inside a skipped group; text
// (characters, escaped symbols, "\'hh" and "\uN") is not. Bytes of 128 and above that stand
// in the text unescaped are kept as they are.
std::string stripRTF(std::string_view rtf);

}  // namespace tessaro::docx
