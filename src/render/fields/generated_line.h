// One line of a table the document generates from its own content: an entry of a table of
// contents, an index, a table of authorities or a bibliography, or a category heading of a
// table of authorities. The field's result becomes one paragraph per line (regenerate.h), in
// the built-in style the line names; a table the layout cannot give paragraphs of its own shows
// its lines in one paragraph, one below another (fields.h).
#pragma once

#include <string>

#include "model/para_props.h"

namespace tessaro::render {

struct generatedLine {
    // The built-in paragraph style the line takes, by its name in lower case: "toc 1" to
    // "toc 9", "table of figures", "index 1", "index 2", "toa heading", "table of
    // authorities", "bibliography".
    std::string style;
    int level = 1;  // 1-9: how deep the line stands in its table
    // What stands before the text: a heading's list number and what follows it ("2.1\t").
    std::string number;
    std::string text;
    // The pages the line refers to ("4", "iv", "2, 5"); empty: none shown.
    std::string pages;
    // Between the text and the pages. Empty: the pages stand right-aligned at the right margin
    // and `leader` fills the gap (Unset: the leader of the style's own right-aligned tab stop,
    // else dots).
    std::string separator;
    model::TabLeader leader = model::TabLeader::Unset;
    std::string anchor;  // the bookmark the line links to; empty: no link
};

}  // namespace tessaro::render
