// The PDF writer: pages of drawing operations, TrueType fonts, links, anchors, an outline,
// document information and protection, serialised in one go by `write`.
//
// Coordinates are PDF points (1/72 inch) with the origin at the top-left corner of the page and
// y growing downwards. Drawing state (current position, font and size, character spacing, text,
// stroke and fill colours, line width, dash pattern) persists until it is changed, across pages
// and page selections, and applies to the current page at the moment of each call.
//
// Nothing here touches cairo or QPDF before `write`: every page keeps its own list of drawing
// operations, so a writer that is never written (the layout's pre-pass) only records and measures
// (text is measured with FreeType). Every value is checked when it is recorded; a bad value is
// either refused with an Error (text cells, images, pages, fonts: operations whose failure the
// caller reports) or the operation is skipped (vector drawing, whose callers ignore failures).
// Below, "non-finite" also covers magnitudes beyond 1,000,000 points, which no page reaches.
//
// A Writer is used from one thread at a time; separate writers share nothing but the parsed
// font files their configurations name (Config::Fonts), which are safe to share.
#pragma once

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tessaro::image {
struct Picture;
}

namespace tessaro::pdf {

class FontFiles;

struct Rgb {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct Point {
    double X = 0;
    double Y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// How a closed figure is painted: outline only ("D"), filled only ("F"), or both ("FD").
enum class Paint { Stroke, Fill, FillStroke };

// Password protection, always written with AES-256 (revision 6 of the standard security
// handler). An empty user password opens the file without a prompt; the permissions then bind
// the viewer. `Permissions` holds the user-access bits of the /P entry as ISO 32000 numbers them
// (4 print, 8 modify, 16 copy, 32 annotate, 256 fill forms, 1024 assemble, 2048 high-quality
// print); exactly the bits among these that are set are granted. Extraction for accessibility
// (512) is always granted: ISO 32000-2 deprecates refusing it, and QPDF always sets it.
struct Protection {
    std::string UserPassword;
    std::string OwnerPassword;
    std::uint32_t Permissions = 0;
};

// A moment with the zone offset it was written in (the PDF date keeps the offset).
struct DateTime {
    std::chrono::sys_seconds Utc{};
    int OffsetMinutes = 0;
};

// Document information dictionary. Texts are UTF-8; empty texts are left out of the file, as is
// an absent creation date.
struct DocInfo {
    std::string Title;
    std::string Subject;
    std::string Author;
    std::string Creator;
    std::string Producer;
    std::optional<DateTime> CreationDate;
};

struct Config {
    // Size of pages added without an explicit size, in points (1 to 1,000,000 each).
    double PageWidth = 595.3;
    double PageHeight = 841.9;
    // Absent: the file is not encrypted.
    std::optional<Protection> Protect;
    // The parsed font files addFont and addStaticFontBytes take their fonts from, shared with
    // every other writer given the same set (on any thread). Absent: the writer parses its own.
    std::shared_ptr<FontFiles> Fonts;
};

// Identifies an outline item; kNoOutlineParent makes a top-level item.
using OutlineId = int;
inline constexpr OutlineId kNoOutlineParent = -1;

class Writer {
public:
    // Throws Error("invalid page size") for an unusable default page size.
    explicit Writer(const Config& config);
    ~Writer();
    Writer(Writer&&) noexcept;
    Writer& operator=(Writer&&) noexcept;
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // ---- document information ----------------------------------------------------------------
    void setInfo(DocInfo info);

    // ---- pages -----------------------------------------------------------------------------
    // Appends a page of the default size (or of width x height points) and makes it current.
    // Throws Error("invalid page size") unless both sides lie between 1 and 1,000,000 points.
    void addPage();
    void addPage(double width, double height);
    // Number of pages added so far.
    int pageCount() const;
    // 1-based number of the current page; 0 before the first page.
    int currentPage() const;
    // Height in points of the current page; 0 before the first page.
    double pageHeight() const;
    // Makes an existing page current again, so later drawing lands on it (1-based). Throws
    // Error("invalid page number") when no such page exists.
    void selectPage(int page);
    // Moves everything drawn on `page` so far, in every layer, and the page's link rectangles
    // `dx` points to the right (to the left when negative); what is drawn on it afterwards
    // stays where it is drawn. Throws Error("invalid page number") when no such page exists;
    // a dx that is not finite (or beyond a million points) is ignored.
    void shiftPage(int page, double dx);
    // Between beginBackground and endBackground, everything drawn on the current page is put
    // beneath what the page already holds (and above what earlier background drawing put
    // there). Changing pages ends background drawing.
    void beginBackground();
    void endBackground();
    // Between beginUnderlay and endUnderlay, drawing on the current page goes beneath
    // everything else on it, background drawing included (and above earlier underlay drawing):
    // the page's own fill colour, which is known only once the page is finished. Changing
    // pages ends underlay drawing.
    void beginUnderlay();
    void endUnderlay();
    // Between beginStacked and endStacked, drawing on the current page goes into a piece of its
    // own: beneath the page's background drawing (`behind`; above its underlay) or over
    // everything the page's content holds, drawn before or after. The pieces of one side are
    // drawn in ascending `order`, equal orders in the order they were begun. Inside a piece,
    // background drawing goes beneath the piece's own drawing only. A stacking bracket opened
    // inside another goes on in the outer piece; inside a form drawing goes to the form as if
    // no bracket were open. Changing pages ends stacked drawing, and endStacked without an
    // open bracket does nothing.
    void beginStacked(bool behind, std::int64_t order);
    void endStacked();

    // ---- fonts -----------------------------------------------------------------------------
    // Registers a TrueType (or OpenType) font under `key`, replacing a font of the same key. A
    // collection contributes its first face. The path must name a regular file. Throws Error
    // with FreeType's reason when the data is not a font FreeType can read, or when a table that
    // cairo's subsetter trusts is damaged; such data never reaches cairo or the PDF.
    // A font file is parsed once for every writer of the configuration's font set (as long as
    // the file stays unchanged); bytes are parsed for this writer alone.
    void addFont(const std::string& key, const std::string& path);
    void addFontBytes(const std::string& key, std::string bytes);
    // The same for bytes held elsewhere too (a document's embedded face, which every pass of a
    // conversion registers): shared, never copied.
    void addFontBytes(const std::string& key, std::shared_ptr<const std::string> bytes);
    // The same for bytes of static storage duration (a font compiled into the program): parsed
    // once for the configuration's font set, never copied.
    void addStaticFontBytes(const std::string& key, std::string_view bytes);
    // Makes the font of `key` current at `size` points. Throws Error("font not registered: KEY")
    // for an unknown key and Error("invalid font size") for a size that is not finite (or
    // beyond a million points). Text at a size that is not positive, or above 10,000 points, is
    // measured (with that size) but not drawn.
    void setFont(const std::string& key, double size);
    // Changes the size of the current font, keeping the font. Errors as for setFont.
    void setFontSize(double size);
    // Width in points of UTF-8 text in the current font and size: the sum of the glyphs'
    // advances (no kerning, no character spacing). 0 without a current font. Invalid UTF-8
    // sequences count as U+FFFD; characters the font lacks count with its missing glyph.
    double textWidth(std::string_view utf8) const;
    // How far textCell would move x for this text: textWidth plus the current character
    // spacing after every character.
    double textAdvance(std::string_view utf8) const;
    // Extra space in points added after every character of the text cells that follow (may be
    // negative). Values that are not finite, or beyond a million points, are taken as 0.
    void setCharSpacing(double points);
    // The current font (or none), size, character spacing and text colour as one value, which
    // setTextState makes current again: a caller that measures text in another font puts the
    // font it found back. Meant for this writer's own states (a font index this writer does not
    // have leaves no font current).
    class TextState {
        friend class Writer;
        std::optional<std::uint32_t> font_;
        double size_ = 0;
        double charSpacing_ = 0;
        Rgb color_;
    };
    TextState textState() const;
    void setTextState(const TextState& state);

    // ---- text ------------------------------------------------------------------------------
    void setTextColor(Rgb color);
    // Draws UTF-8 text with the current font, size, character spacing and text colour. The
    // current position is the text's top-left corner; the baseline lies 0.8 x the font size
    // below it. Afterwards x has moved to the right end of the text (advances plus character
    // spacing); y is unchanged. Throws Error without a current font or without a current page.
    void textCell(std::string_view utf8);
    // Draws the text exactly as textCell would (same position, font, size, spacing, colour,
    // same move of x and same errors), but as filled glyph outlines that are not part of the
    // page's text: for decorative copies (a fake bold, a shadow) of text already drawn as a
    // cell, so that extraction and search find each word once.
    void textPath(std::string_view utf8);
    double x() const;
    double y() const;
    // Non-finite values leave the coordinate unchanged.
    void setX(double x);
    void setY(double y);

    // ---- vector graphics (skipped without a page or with non-finite values) ----------------
    void setStrokeColor(Rgb color);
    void setFillColor(Rgb color);
    // Negative or non-finite widths are taken as 0 (the thinnest line a device can show).
    void setLineWidth(double width);
    void line(double x1, double y1, double x2, double y2);
    // Rectangle with top-left corner (x, y), width w and height h.
    void rect(double x, double y, double w, double h, Paint paint);
    // Closed polygon: the last point is joined to the first. Fewer than two points draw nothing.
    void polygon(std::span<const Point> points, Paint paint);
    // Ellipse inscribed in the box with top-left corner (x, y), width w and height h.
    void ellipse(double x, double y, double w, double h, Paint paint);
    // Dash pattern of alternating on and off lengths in points, phase 0, for the strokes that
    // follow. An empty pattern, or one with a negative, non-finite or all-zero length, is solid.
    void setDash(std::span<const double> lengths);
    void clearDash();
    // Rotates what follows by `degrees` about (cx, cy); positive angles turn counter-clockwise on
    // the page. Rotations nest; endRotation undoes the most recent one still open on the
    // current page (and does nothing when none is open).
    void rotate(double degrees, double cx, double cy);
    // Stretches what follows by sx horizontally and sy vertically about (cx, cy): a bracket
    // like a rotation, nested with them and closed by endRotation. Factors that are not
    // positive and finite stretch by nothing.
    void stretch(double sx, double sy, double cx, double cy);
    // Mirrors what follows left to right about the vertical line through (cx, cy) when
    // `horizontally`, top to bottom about the horizontal one when `vertically`: a bracket like
    // a rotation, nested with them and closed by endRotation. An unusable centre mirrors
    // nothing.
    void mirror(bool horizontally, bool vertically, double cx, double cy);
    void endRotation();
    // Saves the graphics state and clips what follows to the closed polygon; endClip restores
    // the clip as it was (nothing else: colours, line width, dash and font stay as last set).
    // Calls nest with rotations like brackets. endClip without an open clip does nothing.
    void beginClip(std::span<const Point> polygon);
    void endClip();

    // ---- images ----------------------------------------------------------------------------
    // Places a picture with its top-left corner at (x, y), scaled to w x h points. Alpha is
    // kept. A picture that carries JPEG data (image::Picture::Jpeg) or PNG rows
    // (image::Picture::Png) is embedded as those bytes and needs no pixels. The same picture
    // object placed many times is embedded once: identity is the object, which the writer
    // holds until it is destroyed. Throws Error when the picture has neither pixels nor such
    // data, a side above limits::kMaxImageSide, pixel
    // data of the wrong size, or when the box is not finite or not positive, or there is no
    // current page.
    void image(std::shared_ptr<const image::Picture> picture, double x, double y, double w,
               double h);

    // ---- links and anchors -----------------------------------------------------------------
    // A clickable rectangle (top-left corner, width, height) on the current page opening `uri`.
    // Bytes outside printable ASCII are percent-encoded in the file (UTF-8 IRIs become URIs).
    // Skipped for an empty URI, a non-finite rectangle or without a current page.
    void externalLink(double x, double y, double w, double h, const std::string& uri);
    // A clickable rectangle jumping to the named anchor `name`, which may be defined later. A
    // link whose anchor is never defined is left out of the file.
    void internalLink(double x, double y, double w, double h, const std::string& name);
    // Defines the anchor `name` at the current page and position: the destination's height,
    // measured from the bottom of the page, is page height - y + the current font size. A later
    // definition of the same name replaces the earlier one. Skipped without a current page.
    void addAnchor(const std::string& name);

    // ---- outline ---------------------------------------------------------------------------
    // Adds an outline (bookmark) item that opens `page` (1-based) at `height` points measured
    // from the bottom of the page, as the last child of `parent` (or as a top-level item).
    // Children keep their order of creation. Throws Error for an unknown parent; a page number
    // outside the pages the file has when written is taken as the nearest page.
    OutlineId addOutlineItem(std::string title, int page, double height,
                             OutlineId parent = kNoOutlineParent);

    // ---- forms -----------------------------------------------------------------------------
    // A form is drawing made once and placed on any number of pages, stored once in the file
    // (a header that reads the same on every page). Between beginForm and endForm everything
    // drawn goes into a new form instead of the current page, each layer (content, background,
    // underlay) into the form's own; the current page stays current, for the sizes and anchors
    // drawing asks of it. Links made meanwhile belong to the form: they are added to each page
    // it is placed on. Returns the form's id. Throws Error("no page") without a current page and
    // Error("form already open") while another form is being drawn.
    int beginForm();
    // Ends the form being drawn (nothing without one) and restores the layer that was current
    // at beginForm. The drawing state stays as the form's drawing left it.
    void endForm();
    // Places form `id` on the current page: each of its layers into the page's matching layer,
    // at the point reached there, where the form was drawn; its links are added to the page.
    // Afterwards the drawing state (font, size, spacing, colours, line width, dash, position)
    // is as the form's drawing left it, as if it had been drawn here. Throws Error("no page")
    // without a current page, Error("unknown form") for an id beginForm did not return or
    // for a form still open.
    void placeForm(int id);

    // ---- output ----------------------------------------------------------------------------
    // Serialises the whole document: pages in order with their fonts (embedded as subsets with
    // Unicode maps) and images, link annotations, named destinations, the outline, document
    // information and protection, with object streams. The same content gives the same bytes
    // unless the file is encrypted (encryption salts are random). Throws Error when there are
    // no pages, when a library fails, or when the stream fails. May be called more than once.
    void write(std::ostream& out) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace tessaro::pdf
