// The pages a layout pass finds its index entries, citations and headings on, for the
// generated tables of the next pass.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace tessaro::model {
struct Paragraph;
}

namespace tessaro::render {

// One page an index entry or a citation stands on: its place in the file (1-based) and the
// number printed on it ("iv", "1" where a section restarts).
struct pageRef {
    int physical = 0;
    std::string label;
};

// Instruction of an XE or TA field -> the pages it was drawn on, in the order drawn.
using fieldPageTable = std::map<std::string, std::vector<pageRef>>;

// What a table of contents shows of a heading from where it was drawn: the list number before
// its text, with what follows the number ("2.1\t"; empty when it has none), and its page.
struct headingMark {
    std::string number;
    pageRef page;
};

// Heading paragraph of the document -> its mark.
using headingMarkTable = std::map<const model::Paragraph*, headingMark>;

}  // namespace tessaro::render
