/*
 * Cuts imported HTML into text, start, end and self-closing tag tokens, one for each call.
 * htmlTokenizer::next keeps a byte position and a pending raw-text end mark between calls; it
 * finds the end of the next construct, moves the position past it and fills the caller's token,
 * handing attribute text to parseHTMLAttrs. After a script or style start tag the mark makes the
 * following call read up to the closing tag as plain text. Text tokens are views into the input,
 * while names and attribute values are copies.
 */
#include "docx/import/html_tokenizer.h"

#include <array>

#include "platform/base/strings.h"

namespace tessaro::docx {
namespace {

constexpr std::string_view kSpaces = " \t\r\n";

// Void elements: always self-closing, whether or not written with "/>".
bool isVoidTag(std::string_view name) {
    constexpr std::array<std::string_view, 6> kVoid = {"br", "hr", "img", "link", "meta",
                                                       "input"};
    // The comparison is exact, so the name has to arrive in lower case.
    for (std::string_view v : kVoid)
        if (name == v) return true;
    return false;
}

std::string_view dropLeadingSpaces(std::string_view s) {
    std::size_t i = s.find_first_not_of(kSpaces);
    return i == std::string_view::npos ? std::string_view() : s.substr(i);
}

// The first place in `text` where `lowerNeedle` stands in any ASCII letter case; the text's
// size when it stands nowhere.
std::size_t findAsciiCaseless(std::string_view text, std::string_view lowerNeedle) {
    // Only places holding "<" are tried, so the needle must begin with that character.
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        if (text.size() - at < lowerNeedle.size()) break;
        bool same = true;
        for (std::size_t k = 0; k < lowerNeedle.size() && same; ++k) {
            char c = text[at + k];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            same = c == lowerNeedle[k];
        }
        if (same) return at;
    }
    return text.size();
}

}  // namespace

bool htmlTokenizer::next(htmlToken& tok) {
    tok.name.clear();
    tok.text = {};
    tok.attrs.clear();
    while (pos_ < text_.size()) {
        std::string_view rest = text_.substr(pos_);
        if (!rawTextEnd_.empty()) {
            std::size_t end = findAsciiCaseless(rest, rawTextEnd_);
            // The mark is cleared before the result is used, so the closing tag itself is then
            // read as an ordinary end tag. For "<script></script>" the end is 0 and no empty text
            // token is given; without a closing tag the rest of the input becomes the text.
            rawTextEnd_.clear();
            if (end == 0) continue;
            tok.kind = htmlTokenKind::Text;
            tok.text = rest.substr(0, end);
            pos_ += end;
            return true;
        }
        if (rest[0] != '<') {
            std::size_t lt = rest.find('<');
            if (lt == std::string_view::npos) lt = rest.size();
            tok.kind = htmlTokenKind::Text;
            tok.text = rest.substr(0, lt);
            pos_ += lt;
            return true;
        }
        // Tested before the shorter "<!" below, which would end a comment at the first ">" inside
        // it.
        if (rest.starts_with("<!--")) {
            // The search starts behind the four opening characters, so their dashes cannot also
            // serve as the closing ones.
            std::size_t end = rest.find("-->", 4);
            pos_ = end == std::string_view::npos ? text_.size() : pos_ + end + 3;
            continue;
        }
        if (rest.starts_with("<!") || rest.starts_with("<?")) {
            std::size_t end = rest.find('>');
            pos_ = end == std::string_view::npos ? text_.size() : pos_ + end + 1;
            continue;
        }
        std::size_t gt = rest.find('>');
        if (gt == std::string_view::npos) {
            pos_ = text_.size();  // an unterminated tag ends the input
            return false;
        }
        // For "<p>" the ">" is at 2, so the body is "p" and the position moves on by 3 bytes.
        std::string_view body = rest.substr(1, gt - 1);
        pos_ += gt + 1;
        if (body.empty()) continue;

        if (body[0] == '/') {
            std::string_view name = text::trimSpace(body.substr(1));
            name = name.substr(0, name.find_first_of(kSpaces));
            tok.kind = htmlTokenKind::EndTag;
            tok.name = text::asciiLower(name);
            return true;
        }

        bool selfClosing = false;
        if (body.back() == '/') {
            selfClosing = true;
            // "br /" loses the slash and then the space in front of it, which leaves "br".
            body = text::trimSpace(body.substr(0, body.size() - 1));
        }
        std::string_view name = body;
        std::size_t space = body.find_first_of(kSpaces);
        if (space != std::string_view::npos && space > 0) {
            name = body.substr(0, space);
            parseHTMLAttrs(body.substr(space + 1), tok.attrs);
        }
        tok.name = text::asciiLower(name);
        tok.kind = selfClosing || isVoidTag(tok.name) ? htmlTokenKind::SelfClosingTag
                                                      : htmlTokenKind::StartTag;
        if (tok.kind == htmlTokenKind::StartTag && (tok.name == "script" || tok.name == "style"))
            rawTextEnd_ = "</" + tok.name;
        return true;
    }
    return false;
}

void parseHTMLAttrs(std::string_view attrText, htmlAttrs& attrs) {
    std::string_view s = attrText;
    for (;;) {
        s = dropLeadingSpaces(s);
        if (s.empty()) return;
        std::size_t eq = s.find('=');
        std::size_t space = s.find_first_of(kSpaces);
        // An equals sign beyond the next space belongs to a later attribute: in "checked id=x" the
        // space at 7 comes before the "=" at 10, so "checked" stands alone.
        if (eq == std::string_view::npos || space < eq) {
            // A bare attribute.
            attrs.insert_or_assign(text::asciiLower(s.substr(0, space)), std::string());
            if (space == std::string_view::npos) return;
            s = s.substr(space + 1);
            continue;
        }
        std::string name = text::asciiLower(text::trimSpace(s.substr(0, eq)));
        std::string_view value = dropLeadingSpaces(s.substr(eq + 1));
        if (!value.empty() && (value[0] == '"' || value[0] == '\'')) {
            std::size_t close = value.find(value[0], 1);
            if (close == std::string_view::npos) {
                attrs.insert_or_assign(std::move(name), std::string(value.substr(1)));
                return;
            }
            attrs.insert_or_assign(std::move(name), std::string(value.substr(1, close - 1)));
            // Reading goes on right behind the closing quote, so a="1"b="2" gives two attributes
            // even without a space.
            s = value.substr(close + 1);
            continue;
        }
        std::size_t end = value.find_first_of(kSpaces);
        attrs.insert_or_assign(std::move(name), std::string(value.substr(0, end)));
        if (end == std::string_view::npos) return;
        s = value.substr(end + 1);
    }
}

}  // namespace tessaro::docx
