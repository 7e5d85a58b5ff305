// Reads a produced PDF back for tests: text and glyph boxes per page (poppler), and links,
// outline, document information, encryption, fonts and images (QPDF). Coordinates are points
// with the origin at the top-left corner of the page and y growing downwards, as the writer
// takes them. Every reader throws std::runtime_error when the PDF cannot be opened.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tessaro::test {

struct PdfBox {
    double X = 0, Y = 0, W = 0, H = 0;
};

struct PdfWord {
    std::string Text;  // UTF-8
    PdfBox Box;
    std::vector<PdfBox> Glyphs;  // one per character
};

struct PdfLink {
    int Page = 0;  // 1-based page holding the annotation
    PdfBox Rect;
    std::string Uri;       // for URI actions
    std::string Dest;      // for named destinations
    int DestPage = 0;      // the named destination resolved: page (0 when unresolved)
    double DestHeight = 0; //   and height from the bottom of that page
};

struct PdfOutlineItem {
    std::string Title;
    int Page = 0;
    double Height = 0;
    std::vector<PdfOutlineItem> Children;
};

struct PdfEncryption {
    bool Encrypted = false;
    int R = 0;
    int V = 0;
    int P = 0;
    std::string Method;  // "AESv3", "AESv2", "RC4", "none"
};

struct PdfFont {
    std::string BaseFont;
    bool HasToUnicode = false;
    std::size_t EmbeddedBytes = 0;  // decoded length of the embedded font program
};

struct PdfImage {
    int Width = 0;
    int Height = 0;
    std::string Filter;  // e.g. "/DCTDecode", "/FlateDecode"
    bool HasSMask = false;
    std::vector<double> Decode;  // empty without a /Decode array
};

// A page rendered by poppler: one RGB triple per pixel, rows top to bottom.
struct PdfRaster {
    int Width = 0;
    int Height = 0;
    std::vector<unsigned char> Rgb;
    // The colour at pixel (x, y) as 0xRRGGBB.
    unsigned at(int x, int y) const;
};

class PdfReader {
public:
    explicit PdfReader(std::string bytes, const std::string& password = {});
    ~PdfReader();
    PdfReader(const PdfReader&) = delete;
    PdfReader& operator=(const PdfReader&) = delete;

    int pageCount() const;
    // Page size in points (1-based page).
    PdfBox pageBox(int page) const;
    // The page's text in reading order, as poppler extracts it.
    std::string text(int page) const;
    // The page's text in content order, as `pdftotext -raw` prints it: without the merging of
    // overlapping duplicate glyphs by which text() hides a word drawn twice (a fake bold).
    std::string rawText(int page) const;
    std::vector<PdfWord> words(int page) const;
    // The page's lines, top to bottom (words within 1 pt of one height are a line), each its
    // words left to right joined by single spaces.
    std::vector<std::string> lines(int page) const;
    // The page's content stream(s), decoded and joined, with the content of every form XObject
    // it draws put in place of the "Do" that draws it (inside q/Q, after the form's matrix).
    std::string pageContent(int page) const;
    std::vector<PdfLink> links() const;
    std::vector<PdfOutlineItem> outline() const;
    // Document information, keys without the slash, values as UTF-8.
    std::map<std::string, std::string> info() const;
    PdfEncryption encryption() const;
    std::vector<PdfFont> fonts() const;
    // Renders the page at `dpi` (72 gives one pixel per point) on white paper.
    PdfRaster render(int page, double dpi = 72) const;
    // Image XObjects, soft masks excluded.
    std::vector<PdfImage> images() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Runs `qpdf --check` on the bytes (opening an encrypted file with `password`); returns an
// empty string when the file is clean, otherwise the exit status and qpdf's output.
std::string qpdfCheck(const std::string& bytes, const std::string& password = {});

}  // namespace tessaro::test
