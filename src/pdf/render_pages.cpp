// Replay of the recorded pages into a cairo PDF surface. This is the only place that draws
// with cairo; every value reaching it has been checked by the recorder (writer.cpp), because a
// cairo error is sticky and would blank the rest of the document.
#include <cmath>
#include <cstdint>
#include <numbers>
#include <unordered_map>

#include <cairo-pdf.h>
#include <fmt/format.h>

#include "pdf/writer_impl.h"
#include "platform/base/error.h"
#include "platform/base/utf8.h"
#include "platform/zip/whole_stream_deflate.h"

namespace tessaro::pdf {
namespace {

void check(cairo_status_t status, const char* what) {
    if (status != CAIRO_STATUS_SUCCESS) {
        throw Error(fmt::format("cairo {}: {}", what, cairo_status_to_string(status)));
    }
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

class Replay {
public:
    Replay(const Writer::Impl& doc, cairo_t* cr) : doc_(doc), cr_(cr), options_(cairo_font_options_create()) {
        // Unhinted outlines and metrics, so glyphs sit exactly where the layout measured them.
        cairo_font_options_set_hint_style(options_.get(), CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options_.get(), CAIRO_HINT_METRICS_OFF);
        faces_.resize(doc.fonts.size());
    }

    void page(const Page& page) {
        page_ = &page;
        list(page.Underlay);
        pieces(page.Behind);
        list(page.Background);
        list(page.Content);
        pieces(page.Front);
        images_.clear();  // cairo keeps what it still needs; ids dedupe across pages
    }

    // Text cells are collected into runs: consecutive cells in one font, size and colour (the
    // words of a line, and the lines of a paragraph) go to cairo as one glyph run. Each cairo
    // call costs recording and analysis work of its own, so this keeps the write fast; every
    // glyph keeps its own position. Under a clip or a rotation only the cells of one baseline
    // are joined: cairo narrows the clip it writes to a run's extents, and runs that span
    // table cells would change the order in which text extracts.
    void operator()(const TextCellOp& op) {
        runFont_ = op.Font;
        runSize_ = op.Size;
        runTop_ = op.Top;
        runColor_ = op.Color;
        inRun_ = true;
        appendGlyphs(op);
    }

    // The glyphs go to cairo as a path and are filled: no text object, nothing to extract.
    void operator()(const TextPathOp& op) {
        std::vector<cairo_glyph_t>& glyphs = pathGlyphs_;
        glyphs.clear();
        placeGlyphs(op.Cell, [&](const Font::Glyph& g, char32_t, double x, double baseline) {
            glyphs.push_back(cairo_glyph_t{g.Index, x, baseline});
        });
        useFont(op.Cell.Font, op.Cell.Size);
        cairo_new_path(cr_);
        cairo_glyph_path(cr_, glyphs.data(), static_cast<int>(glyphs.size()));
        color(op.Cell.Color);
        cairo_fill(cr_);
    }

    void operator()(const LineOp& op) {
        cairo_move_to(cr_, op.From.X, op.From.Y);
        cairo_line_to(cr_, op.To.X, op.To.Y);
        stroke(op.Stroke);
    }

    void operator()(const RectOp& op) {
        cairo_rectangle(cr_, op.X, op.Y, op.W, op.H);
        paint(op.How, op.Fill, op.Stroke);
    }

    void operator()(const PolygonOp& op) {
        polygonPath(page_->points(op.Points));
        paint(op.How, op.Fill, op.Stroke);
    }

    void operator()(const EllipseOp& op) {
        cairo_save(cr_);
        cairo_translate(cr_, op.X + op.W / 2, op.Y + op.H / 2);
        cairo_scale(cr_, std::abs(op.W) / 2, std::abs(op.H) / 2);
        cairo_new_path(cr_);
        cairo_arc(cr_, 0, 0, 1, 0, 2 * std::numbers::pi);
        cairo_close_path(cr_);
        cairo_restore(cr_);  // the path stays; the stroke is drawn with an unscaled pen
        paint(op.How, op.Fill, op.Stroke);
    }

    void operator()(const ImageOp& op) {
        auto it = images_.find(op.Image);
        if (it == images_.end()) {
            it = images_.emplace(op.Image, pictureSurface(*doc_.images[op.Image], op.Image,
                                                          doc_.imageJpegs[op.Image].has_value()))
                     .first;
        }
        cairo_save(cr_);
        cairo_translate(cr_, op.X, op.Y);
        cairo_scale(cr_, op.W, op.H);  // the surface is the unit square
        cairo_set_source_surface(cr_, it->second.get(), 0, 0);
        cairo_paint(cr_);
        cairo_restore(cr_);
    }

    void operator()(const BeginRotationOp& op) {
        cairo_save(cr_);
        ++depth_;
        // The page's y axis points down, so a counter-clockwise turn is a negative cairo angle.
        cairo_translate(cr_, op.Center.X, op.Center.Y);
        cairo_rotate(cr_, -op.Degrees * std::numbers::pi / 180);
        // Stretches nest: one that would take the whole transformation near singular (an
        // error cairo keeps for the rest of the document) stretches by nothing.
        cairo_matrix_t m;
        cairo_get_matrix(cr_, &m);
        const double det = (m.xx * m.yy - m.xy * m.yx) * op.ScaleX * op.ScaleY;
        if (std::isfinite(det) && std::abs(det) > 1e-12 && std::abs(det) < 1e12)
            cairo_scale(cr_, op.ScaleX, op.ScaleY);
        cairo_translate(cr_, -op.Center.X, -op.Center.Y);
    }

    void operator()(const BeginClipOp& op) {
        cairo_save(cr_);
        ++depth_;
        if (op.Polygon.Size > 0) {
            polygonPath(page_->points(op.Polygon));
            cairo_clip(cr_);
        }
    }

    void operator()(const EndRotationOp&) { end(); }
    void operator()(const EndClipOp&) { end(); }

    // A form's layer is replayed once into a recording surface the size of the page it was
    // drawn on. On the document's pages a stand-in image is painted in its place (see
    // FormStandIn); inside another form the recording itself is.
    void operator()(const FormOp& op) {
        const std::uint64_t key = formKey(op);
        cairo_save(cr_);
        cairo_translate(cr_, op.DX, 0);
        if (!standIns_) {
            cairo_set_source_surface(cr_, recording(op), 0, 0);
        } else {
            auto it = standInSurfaces_.find(key);
            if (it == standInSurfaces_.end()) {
                const Page& drawing = doc_.forms[op.Form].drawing;
                standIns_->push_back(formStandIn(key, drawing.Width, drawing.Height));
                placed_.push_back(op);
                Surface surface = formStandInSurface(standIns_->back(), key);
                it = standInSurfaces_.emplace(key, StandIn{standIns_->size() - 1, std::move(surface)}).first;
            }
            const FormStandIn& form = (*standIns_)[it->second.index];
            cairo_scale(cr_, form.Width, form.Height);  // the stand-in is the unit square
            cairo_set_source_surface(cr_, it->second.surface.get(), 0, 0);
        }
        cairo_paint(cr_);
        cairo_restore(cr_);
    }

    // Replays pages that place forms through stand-ins, appending one to `standIns` for each
    // form layer placed.
    void useStandIns(std::vector<FormStandIn>& standIns) { standIns_ = &standIns; }

    // The form layers placed through stand-ins, in the order of their stand-ins.
    std::size_t formsPlaced() const { return placed_.size(); }

    // Paints the `i`th form layer placed, at the origin of the current page.
    void paintForm(std::size_t i) {
        cairo_set_source_surface(cr_, recording(placed_[i]), 0, 0);
        cairo_paint(cr_);
    }

private:
    const Writer::Impl& doc_;
    const Page* page_ = nullptr;
    cairo_t* cr_;
    FontOptions options_;
    std::vector<FontFacePtr> faces_;
    std::unordered_map<std::uint32_t, Surface> images_;
    std::unordered_map<std::uint64_t, Surface> forms_;  // recordings, by formKey
    std::vector<FormStandIn>* standIns_ = nullptr;       // null: forms are painted as recorded
    struct StandIn {
        std::size_t index;  // in *standIns_
        Surface surface;
    };
    std::unordered_map<std::uint64_t, StandIn> standInSurfaces_;  // by formKey
    std::vector<FormOp> placed_;                         // one per stand-in, in their order
    int depth_ = 0;
    // The text run being collected.
    bool inRun_ = false;
    std::uint32_t runFont_ = 0;
    double runSize_ = 0;
    double runTop_ = 0;
    Rgb runColor_;
    std::string text_;
    std::vector<cairo_glyph_t> glyphs_;
    std::vector<cairo_text_cluster_t> clusters_;
    std::vector<cairo_glyph_t> pathGlyphs_;

    static std::uint64_t formKey(const FormOp& op) { return (std::uint64_t{op.Form} << 2) | op.Layer; }

    cairo_surface_t* recording(const FormOp& op) {
        const std::uint64_t key = formKey(op);
        auto it = forms_.find(key);
        if (it == forms_.end()) it = forms_.emplace(key, recordForm(op)).first;
        return it->second.get();
    }

    Surface recordForm(const FormOp& op) {
        const Page& drawing = doc_.forms[op.Form].drawing;
        const cairo_rectangle_t extents{0, 0, drawing.Width, drawing.Height};
        Surface surface(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents));
        check(cairo_surface_status(surface.get()), "form");
        {
            Context cr(cairo_create(surface.get()));
            Replay replay(doc_, cr.get());
            replay.page_ = &drawing;
            replay.list(op.Layer == 2   ? drawing.Underlay
                        : op.Layer == 1 ? drawing.Background
                                        : drawing.Content);
            check(cairo_status(cr.get()), "form");
        }
        return surface;
    }

    void list(const OpList& ops) {
        for (const Op& op : ops.Ops) {
            const auto* cell = std::get_if<TextCellOp>(&op);
            if (cell && inRun_ && cell->Font == runFont_ && cell->Size == runSize_ &&
                cell->Color == runColor_ && (cell->Top == runTop_ || depth_ == 0)) {
                appendGlyphs(*cell);
                continue;
            }
            flushText();
            std::visit(*this, op);
        }
        flushText();
        while (depth_ > 0) end();  // brackets still open when the page ends
    }

    // The stacked pieces of one side, in their order.
    void pieces(const std::vector<StackedPiece>& side) {
        for (const StackedPiece& piece : side) {
            list(piece.Background);
            list(piece.Content);
        }
    }

    // One cluster per character, so the text extracts from the PDF as it was given. The text
    // handed to cairo must be valid UTF-8 without noncharacters: malformed bytes and
    // noncharacters extract as U+FFFD (the glyph drawn is the font's own for the character).
    void appendGlyphs(const TextCellOp& op) {
        placeGlyphs(op, [&](const Font::Glyph& g, char32_t c, double x, double baseline) {
            const std::size_t before = text_.size();
            text::appendUtf8(text_, text::isNoncharacter(c) ? text::kReplacementChar : c);
            glyphs_.push_back(cairo_glyph_t{g.Index, x, baseline});
            clusters_.push_back(cairo_text_cluster_t{static_cast<int>(text_.size() - before), 1});
        });
    }

    // Calls `place(glyph, character, x, baseline)` for every character of the cell, at the
    // position its advance and the cell's character spacing give it.
    template <class Place>
    void placeGlyphs(const TextCellOp& op, Place place) {
        const Font& font = *doc_.fonts[op.Font];
        const std::string_view utf8 = page_->text(op.Text);
        double x = op.X;
        const double baseline = op.Top + 0.8 * op.Size;
        for (std::size_t pos = 0; pos < utf8.size();) {
            const auto [c, len] = text::decodeUtf8At(utf8, pos);
            pos += len;
            const Font::Glyph g = font.glyph(c);
            place(g, c, x, baseline);
            x += g.Advance * op.Size + op.Spacing;
        }
    }

    void useFont(std::uint32_t font, double size) {
        if (!faces_[font]) faces_[font] = doc_.fonts[font]->makeCairoFace();
        cairo_set_font_face(cr_, faces_[font].get());
        cairo_set_font_size(cr_, size);
        cairo_set_font_options(cr_, options_.get());
    }

    void flushText() {
        if (!inRun_) return;
        inRun_ = false;
        useFont(runFont_, runSize_);
        color(runColor_);
        cairo_show_text_glyphs(cr_, text_.data(), static_cast<int>(text_.size()), glyphs_.data(),
                               static_cast<int>(glyphs_.size()), clusters_.data(),
                               static_cast<int>(clusters_.size()), cairo_text_cluster_flags_t{});
        text_.clear();
        glyphs_.clear();
        clusters_.clear();
    }

    void end() {
        if (depth_ == 0) return;
        cairo_restore(cr_);
        --depth_;
    }

    void color(Rgb c) { cairo_set_source_rgb(cr_, c.R / 255.0, c.G / 255.0, c.B / 255.0); }

    void polygonPath(std::span<const Point> points) {
        cairo_new_path(cr_);
        cairo_move_to(cr_, points[0].X, points[0].Y);
        for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr_, points[i].X, points[i].Y);
        cairo_close_path(cr_);
    }

    void stroke(const StrokeStyle& s) {
        color(s.Color);
        cairo_set_line_width(cr_, s.Width);
        const std::vector<double>& dash = doc_.dashes[s.Dash];
        cairo_set_dash(cr_, dash.data(), static_cast<int>(dash.size()), 0);
        cairo_stroke(cr_);
    }

    void paint(Paint how, Rgb fill, const StrokeStyle& s) {
        if (how == Paint::Stroke) return stroke(s);
        color(fill);
        if (how == Paint::Fill) return cairo_fill(cr_);
        cairo_fill_preserve(cr_);
        stroke(s);
    }
};

}  // namespace

std::string renderPages(const Writer::Impl& doc, std::vector<FormStandIn>& forms) {
    // Room for what cairo will write, so that the bytes are not copied over and over as they
    // grow: JPEG data goes in as it is, and a page of text takes a few kilobytes.
    std::size_t expected = doc.pages.size() * 8192;
    for (const auto& picture : doc.images) {
        if (picture->Jpeg) expected += picture->Jpeg->size();
    }
    std::string bytes;
    bytes.reserve(expected);
    zip::takeDeflateFailure();  // a mark left by a conversion that failed earlier
    const Page& first = doc.pages.front();
    Surface surface(cairo_pdf_surface_create_for_stream(appendBytes, &bytes, first.Width, first.Height));
    check(cairo_surface_status(surface.get()), "surface");
    // A fixed date keeps cairo's output a function of the content; the finishing pass writes
    // the document information that counts.
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATE_DATE, "D:20000101000000Z");
    {
        Context cr(cairo_create(surface.get()));
        Replay replay(doc, cr.get());
        const std::size_t formsBefore = forms.size();
        replay.useStandIns(forms);
        for (const Page& page : doc.pages) {
            cairo_pdf_surface_set_size(surface.get(), page.Width, page.Height);
            replay.page(page);
            cairo_show_page(cr.get());
            check(cairo_status(cr.get()), "page");
        }
        for (std::size_t i = 0; i < replay.formsPlaced(); ++i) {
            const FormStandIn& form = forms[formsBefore + i];
            cairo_pdf_surface_set_size(surface.get(), form.Width, form.Height);
            replay.paintForm(i);
            cairo_show_page(cr.get());
            check(cairo_status(cr.get()), "form page");
        }
    }
    cairo_surface_finish(surface.get());
    check(cairo_surface_status(surface.get()), "finish");
    if (zip::takeDeflateFailure()) throw Error("deflate: out of memory");
    return bytes;
}

}  // namespace tessaro::pdf
