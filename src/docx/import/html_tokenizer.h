// A small, forgiving HTML tokenizer for imported chunks: character data and tags, nothing
// more. It knows no document type, no raw-text elements (the content of script and style is
// tokenized like any text) and no error recovery beyond its own rules; it never fails.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace tessaro::docx {

// Attribute name (lower case) -> value as written (letter case kept, entities not decoded).
using htmlAttrs = std::map<std::string, std::string, std::less<>>;

enum class htmlTokenKind {
    Text,
    StartTag,
    EndTag,
    SelfClosingTag,  // a start tag immediately followed by its end tag
};

struct htmlToken {
    htmlTokenKind kind = htmlTokenKind::Text;
    std::string name;       // tag name in lower case; empty for text
    std::string_view text;  // text tokens: the raw characters (entities not decoded), a view
                            // into the tokenizer's input; empty for tags
    htmlAttrs attrs;        // tags: the attributes (an end tag has none); empty for text
};

class htmlTokenizer {
public:
    // `text` is only read and must outlive the tokenizer and its text tokens.
    explicit htmlTokenizer(std::string_view text) : text_(text) {}

    // Fills `tok` with the next token; false when the input is used up. Rules:
    // - character data runs up to the next "<" (or the end);
    // - "<!--" skips past the next "-->", "<!" and "<?" past the next ">" (to the end when
    //   there is none), giving no token;
    // - any other "<" starts a tag ending at the next ">"; without one the input ends there
    //   and the rest is lost; "<>" gives no token;
    // - "</name ...>": an end tag named by the body's first word, trimmed and lower-cased;
    // - otherwise a start tag, self-closing when its body ends with "/" or it is a void tag
    //   (br, hr, img, link, meta, input); its name ends at the first space, tab, CR or LF and
    //   the rest is its attribute text (a body that starts with white space is all name);
    // - after a "script" or "style" start tag, everything up to the matching end tag (its
    //   name in any letter case) is one text token, as HTML reads those elements: a "<" in a
    //   program or a style sheet starts no tag.
    bool next(htmlToken& tok);

    // The read position, a byte index into the input.
    std::size_t position() const { return pos_; }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    std::string rawTextEnd_;  // "</script" or "</style" while inside one; else empty
};

// Adds the attributes of `attrText` to `attrs`: bare names (empty value), name=value,
// name="value" and name='value' (an unclosed quote runs to the end). Names are lower-cased;
// a later attribute of the same name replaces an earlier one.
void parseHTMLAttrs(std::string_view attrText, htmlAttrs& attrs);

}  // namespace tessaro::docx
