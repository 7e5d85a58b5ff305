/*
 * Cuts a field instruction into words or tokens and reads from them the code, the first argument,
 * switch arguments and the parts of HYPERLINK and SET. Two ways of cutting exist side by side:
 * fieldWords splits at Unicode white space and ignores quotes, while splitOutsideQuotes splits at
 * the given characters and keeps a quoted passage together. No state is held between calls, and a
 * reader that finds nothing returns empty text or default members. The views from fieldWords and
 * trimQuotes point into the caller's text.
 */
#include "render/fields/field_args.h"

#include "platform/base/strings.h"
#include "platform/base/utf8.h"

namespace tessaro::render {

// `start` is npos between words, so a run of white space closes a word once and yields no empty
// piece. The text must outlive the returned views.
std::vector<std::string_view> fieldWords(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t start = std::string_view::npos;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto [c, len] = text::decodeUtf8At(text, i);
        if (text::isSpaceCodePoint(c)) {
            if (start != std::string_view::npos) out.push_back(text.substr(start, i - start));
            start = std::string_view::npos;
        } else if (start == std::string_view::npos) {
            start = i;
        }
        i += len;
    }
    if (start != std::string_view::npos) out.push_back(text.substr(start));
    return out;
}

std::string_view trimQuotes(std::string_view s) {
    while (!s.empty() && s.front() == '"') s.remove_prefix(1);
    while (!s.empty() && s.back() == '"') s.remove_suffix(1);
    return s;
}

fieldCode fieldCodeAndArgs(std::string_view instr) {
    const auto words = fieldWords(instr);
    fieldCode out;
    if (words.empty()) return out;
    out.code = text::asciiUpper(words.front());
    for (std::size_t i = 1; i < words.size(); ++i) {
        // Only the switch word itself is skipped, so in DATE \@ "yyyy" the argument becomes yyyy.
        if (words[i].starts_with('\\')) continue;
        const std::string_view bare = trimQuotes(words[i]);
        if (bare.empty()) continue;
        out.arg = std::string(bare);
        break;
    }
    return out;
}

namespace {

// Splits outside double quotes at the separators; `keepQuotes` keeps the quote characters in
// the tokens. Empty tokens are not produced.
std::vector<std::string> splitOutsideQuotes(std::string_view text, std::string_view separators,
                                            bool keepQuotes) {
    std::vector<std::string> out;
    std::string cur;
    bool quoted = false;
    for (const char c : text) {
        if (c == '"') {
            // The state flips at each quote even when the character is dropped: a "b c" d gives a,
            // b c and d. An unclosed quote keeps the rest in one token.
            quoted = !quoted;
            if (keepQuotes) cur += c;
        } else if (!quoted && separators.find(c) != std::string_view::npos) {
            if (!cur.empty()) out.push_back(std::move(cur));
            // A moved-from string has unspecified contents, so it is emptied before reuse.
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(std::move(cur));
    return out;
}

}  // namespace

std::vector<std::string> splitFieldArgs(std::string_view text) {
    return splitOutsideQuotes(text, " \t\n\r", true);
}

std::vector<std::string> tokenizeFieldArgs(std::string_view text) {
    return splitOutsideQuotes(text, " \t", false);
}

bool hasSwitchWord(std::string_view instr, std::string_view word) {
    for (const auto w : fieldWords(instr)) {
        if (w == word) return true;
    }
    return false;
}

std::string readSwitchArgument(std::string_view instr, std::string_view sw, switchArgEnd end) {
    const std::size_t at = instr.find(sw);
    if (at == std::string_view::npos) return {};
    std::string_view rest = instr.substr(at + sw.size());
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    if (rest.starts_with('"')) {
        rest.remove_prefix(1);
        return std::string(rest.substr(0, rest.find('"')));
    }
    // For \b in "\b Total due \f x" this ending gives Total; the other one gives Total due.
    if (end == switchArgEnd::spaceOrBackslash) {
        return std::string(rest.substr(0, rest.find_first_of(" \t\\")));
    }
    return std::string(text::trimSpace(rest.substr(0, rest.find(" \\"))));
}

std::string readQuotedSwitch(std::string_view instr, std::string_view sw) {
    return readSwitchArgument(instr, sw, switchArgEnd::spaceOrBackslash);
}

hyperlinkTarget hyperlinkFieldInstr(std::string_view instr) {
    const auto tokens = splitFieldArgs(text::trimSpace(instr));
    hyperlinkTarget out;
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        const std::string& t = tokens[i];
        if (t == "\\l") {
            // The flag consumes no further token: in HYPERLINK \l "ch1" the next one becomes the
            // target, ch1.
            out.isAnchor = true;
        } else if (t == "\\o") {
            // Stepping over the tooltip keeps it from becoming the target when \o comes first.
            if (i + 1 < tokens.size()) out.tooltip = std::string(trimQuotes(tokens[++i]));
        } else if (t == "\\n" || t == "\\t" || t == "\\m") {
            ++i;
        } else if (t.starts_with('\\')) {
            continue;
        } else if (out.target.empty()) {
            out.target = std::string(trimQuotes(t));
        }
    }
    return out;
}

setAssignment setFieldInstr(std::string_view instr) {
    const std::string_view trimmed = text::trimSpace(instr);
    const auto words = fieldWords(trimmed);
    setAssignment out;
    if (words.size() < 2 || text::asciiUpper(words.front()) != "SET") return out;
    out.name = std::string(words[1]);
    const std::string_view rest =
        text::trimSpace(trimmed.substr(trimmed.find(out.name) + out.name.size()));
    if (rest.starts_with('"')) {
        const std::size_t close = rest.find('"', 1);
        // For "a b" the closing quote is at 4 and the 3 characters between are the value; "" gives
        // an empty one. Without a closing quote the first word is taken, opening quote included.
        if (close != std::string_view::npos) {
            out.value = std::string(rest.substr(1, close - 1));
            return out;
        }
    }
    const auto valueWords = fieldWords(rest);
    if (!valueWords.empty()) out.value = std::string(valueWords.front());
    return out;
}

}  // namespace tessaro::render
