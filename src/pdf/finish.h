// The finishing pass: what it reads of the recorded document, and its entry point.
//
// This header and finish.cpp build as C++17 (see src/CMakeLists.txt): QPDF 11.3's JSON.hh,
// which every QPDF header includes, does not compile as C++20 with clang 14 (it instantiates
// std::vector<JSON>'s constexpr destructor while JSON is still incomplete). So nothing here
// may need C++20; the writer (writer.cpp) turns its records into these plain ones.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tessaro::pdf {

struct Link {
    int Page = 0;  // 1-based
    double X = 0, Y = 0, W = 0, H = 0;
    std::string Uri;     // external link when non-empty
    std::string Anchor;  // otherwise the named anchor
};

struct Anchor {
    int Page = 0;
    double Height = 0;  // from the bottom of the page
};

struct OutlineItem {
    std::string Title;
    int Page = 0;
    double Height = 0;
    std::vector<int> Children;  // indexes into the outline's items
};

// The document information entries; empty texts are left out. CreationDate is PDF date text
// ("D:20240102030405Z"), empty for none.
struct InfoEntries {
    std::string Title;
    std::string Subject;
    std::string Author;
    std::string Creator;
    std::string Producer;
    std::string CreationDate;
};

// Password protection as the writer's Config states it (see Protection in writer.h).
struct Security {
    std::string UserPassword;
    std::string OwnerPassword;
    std::uint32_t Permissions = 0;
};

// A picture's pixels, embedded in place of the stand-in JPEG data that cairo was given for
// them: cairo 1.16 compresses pixels with zlib at its default level, three times slower than
// the writer does, so cairo places the picture and the pixels are compressed once, here.
struct PixelImage {
    std::string Placeholder;  // the stand-in data, unique to the picture
    bool Grey = false;        // one sample per pixel, else red, green, blue
    int Bits = 8;             // bits per sample: 8, or 1 for a black-and-white picture
    std::string Colour;       // the samples, rows top to bottom, as a zlib stream
    // When above 0: Colour holds PNG rows of this many pixels, each behind its filter type
    // byte (read with PNG predictors), as a PNG's IDAT data holds them.
    int PngColumns = 0;
    int AlphaBits = 8;        // 8, or 1 when every pixel is either opaque or transparent
    std::string Alpha;        // one alpha sample per pixel as a zlib stream; empty when opaque
    // (Rows of 1-bit samples are padded to a whole byte.)
};

// JPEG data that cairo embedded as it is, as an image's stream. The pass hands QPDF these bytes
// for that stream instead of letting it copy them out of cairo's file, piece by piece.
struct EmbeddedJpeg {
    const std::string* Data = nullptr;  // the writer's, never null
    // The four components are stored inverted (0 is full ink), as Adobe's encoders write CMYK:
    // the image gets the decode array that inverts them back.
    bool InvertedCmyk = false;
};

// A form's layer as cairo wrote it: painted once, alone, on a page of its own after the
// document's pages, and on the document's pages as a stand-in image (one blank pixel stretched
// over the form's Width x Height, with this JPEG data) that the finishing pass points at the
// form. cairo analyses everything painted from a recording once per page it is painted on, so
// a header of many words placed on thousands of pages would be analysed thousands of times.
struct FormStandIn {
    std::string Placeholder;  // the stand-in image's data, unique to the form's layer
    double Width = 0;         // the form's extent, in points
    double Height = 0;
};

// What the finishing pass adds to cairo's file. The pointers refer to the writer's own tables
// and are never null.
struct FinishInput {
    std::vector<double> PageHeights;  // in points, one per page in order
    const std::vector<Link>* Links = nullptr;
    const std::map<std::string, Anchor>* Anchors = nullptr;
    const std::vector<OutlineItem>* Outline = nullptr;
    const std::vector<int>* OutlineRoots = nullptr;
    InfoEntries Info;
    std::optional<Security> Protect;  // absent: not encrypted
    std::vector<EmbeddedJpeg> Jpegs;
    std::vector<PixelImage> PixelImages;
    std::vector<FormStandIn> Forms;  // in the order of their pages after PageHeights' pages
};

// Loads cairo's bytes into QPDF, adds links, named destinations, the outline, document
// information, the pictures' pixels (PixelImage), decode arrays for inverted CMYK JPEG data
// and protection, and writes the result to `out`. Throws Error ("qpdf: ...", or
// "page count changed in cairo's output", "output stream failed").
void finishDocument(const FinishInput& doc, const std::string& cairoBytes, std::ostream& out);

}  // namespace tessaro::pdf
