// The renderer's settings, filled by the command line and copied by value at every layer, so
// no callee's change reaches its caller.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tessaro::pdf {
class FontFiles;
}

namespace tessaro::render {

// Asked whether to stop: a non-empty message is the reason.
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

    // Polled before each section; a non-empty message ends rendering with that error.
    CancelCheck ctx;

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
    // The parsed font files the conversion measures and draws with, shared by every conversion
    // given the same set, from any thread (a batch's workers): each file is parsed once for
    // them all. Absent: a conversion parses its own, once for all its passes. WithSystemFonts
    // (render/render.h) makes a set.
    std::shared_ptr<pdf::FontFiles> Fonts;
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
