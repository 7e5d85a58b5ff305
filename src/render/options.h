// The renderer's settings, filled by the command line and copied by value at every layer, so
// no callee's change reaches its caller.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tessaro::model {
struct Paragraph;
}

namespace tessaro::render {

class pictureStore;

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

// Polled before each section; returning a non-empty message ends rendering with that error.
using CancelCheck = std::function<std::string()>;

struct Options {
    // Path of the source document; its base name is the FILENAME field's value. Convert sets
    // it to the input path when empty.
    std::string SourceFilename;
    // Replaces the document's author in the PDF document information and in AUTHOR fields.
    std::string Author;
    // Sink for diagnostic messages. Unset: with Verbose each message is printed as one line on
    // standard output (standard error while the PDF itself goes to standard output).
    std::function<void(const std::string&)> Logger;
    // Progress sink: "section %d/%d" with the fraction done before each section, "done" with 1.
    std::function<void(double, const std::string&)> OnProgress;
    // Skip and log a top-level paragraph or table that fails to render.
    bool Lenient = false;

    // Renderer-internal: callers outside the renderer leave these empty.
    CancelCheck ctx;
    // Bookmark name -> physical page, filled by the layout pass that holds it (the pre-pass
    // fills it; the real pass reads and updates the same table).
    std::shared_ptr<std::map<std::string, int>> prepopulatedBookmarkPages;
    // Bookmark name -> the number printed on its page (the section's numbering and format:
    // "iv", "1"), filled at the end of every pass that holds it, for the next one to read.
    std::shared_ptr<std::map<std::string, std::string>> prepopulatedBookmarkLabels;
    // The pages of every XE and TA field, filled at the end of every pass that holds it, for
    // the indexes and tables of authorities of the next one.
    std::shared_ptr<fieldPageTable> prepopulatedFieldPages;
    // The number and page of every heading drawn, filled by the pass that holds it (the pages
    // numbered as their sections print them at its end), for the tables of contents of the next.
    std::shared_ptr<headingMarkTable> prepopulatedHeadings;
    bool skipWrite = false;
    // The pictures decoded and made so far, shared by the passes of one conversion (made by
    // RenderWriter when empty).
    std::shared_ptr<pictureStore> pictures;

    std::string FontRegular;
    std::string FontBold;
    std::string FontItalic;
    std::string FontHeading;
    std::string FontFallback;
    std::string FontSymbol;
    // Font for the operators, arrows, mathematical alphabets and other characters of
    // equations; empty means the first math font found on the system (none: equations draw
    // those characters like any other text).
    std::string FontMath;
    // Default font size in points; 0 means 11.
    double DefaultFontSize = 0;
    // Draw "X / N" page numbers at the bottom of every page.
    bool PageNumbers = false;
    bool Verbose = false;
    // Show tracked changes instead of accepting them.
    bool ShowRevisions = false;
    std::map<std::string, std::string> MergeData;
    std::vector<std::map<std::string, std::string>> MergeRecords;
    std::string PDFUserPassword;
    std::string PDFOwnerPassword;
    // PDF permission flags used with the passwords; 0 means the renderer's default.
    int PDFPermissions = 0;
    // Owner passwords the renderer makes up when it protects a PDF without being given one:
    // from the document's own protection, this prefix + the protection's algorithm name + "/" +
    // its provider type; from a user password alone, that password + this suffix. They only
    // keep the owner password apart from the user password; a caller who needs a secret owner
    // password sets PDFOwnerPassword. The command line offers no flag for them.
    std::string PDFOwnerPasswordPrefix = "tessaro-owner-pass:";
    std::string PDFOwnerPasswordSuffix = "-owner";
    // Hyphenate even when the document's settings do not ask for it.
    bool AutoHyphenation = false;
    // True while the PDF itself is written to standard output, so the default logger must not
    // write there.
    bool PdfToStdout = false;
};

}  // namespace tessaro::render
