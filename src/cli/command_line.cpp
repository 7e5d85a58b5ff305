/*
 * Ties the command-line flags to the fields of a CommandLine and turns those fields into render
 * options. declareFlags hands the flag set a pointer to a field for each flag, parsing fills the
 * fields through them, and only then does options() give the values the user asked for. The input,
 * the output and the batch settings stay in CommandLine, where the caller reads them directly.
 */
#include "cli/command_line.h"

#include "platform/base/limits.h"

namespace tessaro::cli {

// The returned set points into cl, not into itself: it may be returned by value, but cl must stay
// where it is until parsing is done.
FlagSet declareFlags(CommandLine& cl) {
    FlagSet f;
    f.addString("in", &cl.in, "input .docx path OR directory OR '-' for stdin (required)");
    f.addString("out", &cl.out, "output .pdf path OR directory OR '-' for stdout (required)");
    f.addString("font", &cl.font,
                "path to regular TTF font; when empty, a common system font is auto-detected");
    f.addString("font-bold", &cl.fontBold, "path to bold TTF font (optional)");
    f.addString("font-italic", &cl.fontItalic, "path to italic TTF font (optional)");
    f.addString("font-heading", &cl.fontHeading,
                "path to TTF used for theme-major (heading) runs; e.g. Cambria (optional)");
    f.addString("font-fallback", &cl.fontFallback,
                "path to fallback TTF used for CJK glyphs (optional)");
    f.addString("font-symbol", &cl.fontSymbol,
                "path to TTF that covers ballot-box / arrow / dingbat blocks \u2014 "
                "NotoSansSymbols2 is the canonical choice (optional)");
    // A size the layout could not use is refused here, naming the flag, rather than taken as
    // some other size: at most the largest size a document may give a run.
    f.addFloat("size", &cl.size, "default font size in points", 0, limits::kMaxFontSizePt);
    f.addBool("page-numbers", &cl.pageNumbers,
              "draw 'X / N' page numbers at the bottom of every page");
    f.addBool("recursive", &cl.recursive, "in batch mode, descend into subdirectories");
    f.addBool("keep-going", &cl.keepGoing,
              "in batch mode, continue past per-file errors (exit non-zero if any failed)");
    // No range is given here. The batch clamps the count through workerCount: 0 becomes 1, and 100
    // on a machine with 8 logical processors becomes 16.
    f.addInt("workers", &cl.workers, "in batch mode, parallel worker count");
    f.addBool("lenient", &cl.lenient, "skip broken paragraphs/tables and log instead of failing");
    f.addString("author", &cl.author, "override AUTHOR field / PDF Info Author");
    f.addBool("show-revisions", &cl.showRevisions,
              "render tracked changes (ins underlined, del struck-through, per-author colors) "
              "instead of silently accepting them");
    // Read in two places: the caller prints its "wrote" line from this field, while a batch prints
    // its lines from the Verbose option copied from it.
    f.addBool("v", &cl.verbose, "verbose logging");
    return f;
}

// Copies the fields, so a later change to the CommandLine does not reach options already made.
// PdfToStdout is not set here; the caller sets it when streaming, from the output name.
render::Options CommandLine::options() const {
    render::Options o;
    o.FontRegular = font;
    o.FontBold = fontBold;
    o.FontItalic = fontItalic;
    o.FontHeading = fontHeading;
    o.FontFallback = fontFallback;
    o.FontSymbol = fontSymbol;
    o.DefaultFontSize = size;
    o.PageNumbers = pageNumbers;
    o.Lenient = lenient;
    o.Author = author;
    o.ShowRevisions = showRevisions;
    o.Verbose = verbose;
    return o;
}

}  // namespace tessaro::cli
