// Reading a field instruction (the text of its w:instrText runs, or a w:fldSimple "instr"):
// the code word, the arguments, the switches, and the instructions of HYPERLINK and SET.
//
// Conventions: trimming removes Unicode white space; words are the pieces between runs of
// white space; lengths and positions count UTF-8 bytes. Nothing here fails: an instruction
// that does not hold what is asked gives empty results.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessaro::render {

// The code (first word, upper-cased) and the first argument: the first later word that does
// not begin with a backslash and is non-empty once its leading and trailing double quotes are
// removed, with those quotes removed. A quoted argument with spaces yields its first word only.
struct fieldCode {
    std::string code;
    std::string arg;
};
fieldCode fieldCodeAndArgs(std::string_view instr);

// The instruction split at space, tab, line feed and carriage return outside double quotes;
// the quotes are kept in the tokens. No empty tokens.
std::vector<std::string> splitFieldArgs(std::string_view text);

// The instruction split at space and tab outside double quotes; the quotes are dropped. No
// empty tokens (an empty quoted text gives none).
std::vector<std::string> tokenizeFieldArgs(std::string_view text);

// The words of the text (split at Unicode white space).
std::vector<std::string_view> fieldWords(std::string_view text);

// True when one word of the instruction is exactly `word` (e.g. "\h", "\!").
bool hasSwitchWord(std::string_view instr, std::string_view word);

// How an unquoted switch argument ends.
enum class switchArgEnd {
    spaceOrBackslash,  // before the first space, tab or backslash
    spaceBackslash,    // before the first space followed by a backslash, then trimmed
};

// The argument of the switch `sw` (e.g. "\b"): read after its first occurrence (a plain
// substring search), spaces and tabs skipped. Quoted: up to the next double quote, or to the
// end when there is none. Unquoted: as `end` says. Empty when the switch does not occur.
std::string readSwitchArgument(std::string_view instr, std::string_view sw, switchArgEnd end);

// The MERGEFIELD prefix ("\b") and suffix ("\f") reader: readSwitchArgument ending unquoted
// arguments before a space, tab or backslash.
std::string readQuotedSwitch(std::string_view instr, std::string_view sw);

// A HYPERLINK instruction: the target ("\l" makes it a bookmark name) and the "\o" tooltip.
struct hyperlinkTarget {
    std::string target;
    bool isAnchor = false;
    std::string tooltip;
};
hyperlinkTarget hyperlinkFieldInstr(std::string_view instr);

// A SET instruction: the variable name (second word) and its value (the quoted text, or the
// first word, after the name). Any other instruction gives an empty name and value.
struct setAssignment {
    std::string name;
    std::string value;
};
setAssignment setFieldInstr(std::string_view instr);

// `s` without every leading and trailing double quote.
std::string_view trimQuotes(std::string_view s);

}  // namespace tessaro::render
