// Recording side of the writer: every public operation checks its values and appends to the
// current page's operation list or to the document's tables. No cairo or QPDF here.
#include "pdf/writer.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cmath>
#include <variant>

#include <fmt/format.h>

#include "pdf/font_files.h"
#include "pdf/writer_impl.h"
#include "platform/base/error.h"
#include "platform/base/limits.h"
#include "platform/base/utf8.h"

namespace tessaro::pdf {
namespace {

// Shared by the constructor and addPage, so a Page is created only with a checked size. Anything
// under one unit in either direction is refused along with unusable numbers.
void checkPageSize(double w, double h) {
    if (!usable(w) || !usable(h) || w < 1 || h < 1) throw Error("invalid page size");
}

// Appends to a page pool and returns the slice; a page's pools stay below 4 GiB.
Span pool(std::string& texts, std::string_view text) {
    // The limit is tested before the append, so a refused text leaves the pool as it was. It is
    // what makes the narrowing casts below lossless.
    if (texts.size() + text.size() > UINT32_MAX) throw Error("page holds too much text");
    // The offset has to be read before the append: with 10 bytes pooled, adding "abc" gives the
    // slice {10, 3}. Offsets stay right when the pool reallocates, which pointers would not.
    const Span s{static_cast<std::uint32_t>(texts.size()), static_cast<std::uint32_t>(text.size())};
    texts.append(text);
    return s;
}

// Same scheme as the text pool, but offset and length count points, not bytes.
Span pool(std::vector<Point>& all, std::span<const Point> points) {
    if (all.size() + points.size() > UINT32_MAX) throw Error("page holds too many points");
    const Span s{static_cast<std::uint32_t>(all.size()), static_cast<std::uint32_t>(points.size())};
    all.insert(all.end(), points.begin(), points.end());
    return s;
}

// The font is parsed first, so a refused font leaves the key as it was.
void registerFont(Writer::Impl& d, const std::string& key, std::shared_ptr<const FontFile> file) {
    // Fonts are only ever appended. Registering a key again points it at a new index, so text
    // already recorded, and the font currently selected, keep the old font until setFont is called
    // again.
    d.fonts.push_back(std::make_unique<Font>(std::move(file)));
    d.fontKeys[key] = static_cast<std::uint32_t>(d.fonts.size() - 1);
}

// Links made while a form is drawn go with it to every page it is placed on.
void addLink(Writer::Impl& d, Link link) {
    (d.openForm ? d.forms[*d.openForm].links : d.links).push_back(std::move(link));
}

// One bad coordinate rejects the whole list. An empty list passes, so callers test the number of
// points themselves.
bool usablePoints(std::span<const Point> points) {
    for (const Point& p : points) {
        if (!usable(p.X) || !usable(p.Y)) return false;
    }
    return true;
}

}  // namespace

// A config without a font store gets one of its own, because addFont and addStaticFontBytes use it
// without testing for null. Passing the same store to several writers lets them share it.
Writer::Writer(const Config& config) : impl_(std::make_unique<Impl>()) {
    checkPageSize(config.PageWidth, config.PageHeight);
    impl_->config = config;
    if (!impl_->config.Fonts) impl_->config.Fonts = std::make_shared<FontFiles>();
}

// Destructor and moves are defaulted here, where Impl is complete: the unique_ptr needs the full
// type to destroy it.
Writer::~Writer() = default;
Writer::Writer(Writer&&) noexcept = default;
Writer& Writer::operator=(Writer&&) noexcept = default;

void Writer::setInfo(DocInfo info) { impl_->info = std::move(info); }

// ---- pages -----------------------------------------------------------------------------------

void Writer::addPage() { addPage(impl_->config.PageWidth, impl_->config.PageHeight); }

// Appends a page and makes it the current one. Font, colours and position are not reset, so they
// carry over from the page before.
void Writer::addPage(double width, double height) {
    checkPageSize(width, height);
    Page page;
    page.Width = width;
    page.Height = height;
    // A page mostly holds about what the page before it holds: sizing its content list and
    // text pool from that saves regrowing them while it is recorded.
    if (!impl_->pages.empty()) {
        const Page& last = impl_->pages.back();
        page.Content.Ops.reserve(last.Content.Ops.size());
        page.Texts.reserve(last.Texts.size());
    }
    impl_->pages.push_back(std::move(page));
    // Page numbers count from 1 and 0 means no page yet, so the new size is also the new page's
    // number.
    impl_->current = static_cast<int>(impl_->pages.size());
    // Layer and stacked piece belong to the page being left. With the depth back at 0, a late
    // endStacked for that page does nothing instead of changing the layer here.
    impl_->layer = Impl::Layer::Content;
    impl_->stacked.reset();
    impl_->stackDepth = 0;
}

int Writer::pageCount() const { return static_cast<int>(impl_->pages.size()); }

int Writer::currentPage() const { return impl_->current; }

// Gives 0 before the first page, where there is nothing to index.
double Writer::pageHeight() const {
    if (impl_->current == 0) return 0;
    return impl_->pages[static_cast<std::size_t>(impl_->current - 1)].Height;
}

// Goes back to an existing page; what is drawn next is appended after what that page already
// holds. As in addPage, layer and stacking start afresh while the drawing state is kept.
void Writer::selectPage(int page) {
    if (page < 1 || page > pageCount()) throw Error("invalid page number");
    impl_->current = page;
    impl_->layer = Impl::Layer::Content;
    impl_->stacked.reset();
    impl_->stackDepth = 0;
}

namespace {

// Adds dx to every x coordinate an operation holds itself; polygon and clip points live in the
// page's pool.
struct shiftX {
    // Every operation type needs an overload, even an empty one, or std::visit does not compile. A
    // new operation therefore forces a decision about how it shifts.
    double dx;
    void operator()(TextCellOp& op) const { op.X += dx; }
    void operator()(TextPathOp& op) const { op.Cell.X += dx; }
    void operator()(LineOp& op) const {
        op.From.X += dx;
        op.To.X += dx;
    }
    void operator()(RectOp& op) const { op.X += dx; }
    void operator()(PolygonOp&) const {}
    void operator()(EllipseOp& op) const { op.X += dx; }
    void operator()(ImageOp& op) const { op.X += dx; }
    // Moving the centre along with the content makes the result move by exactly dx. Mirrored about
    // x = 50, a point at 60 lands on 40; shifted by 10, the point at 70 mirrored about 60 lands on
    // 50.
    void operator()(BeginRotationOp& op) const { op.Center.X += dx; }
    void operator()(EndRotationOp&) const {}
    void operator()(BeginClipOp&) const {}
    void operator()(EndClipOp&) const {}
    // A form's drawing is shared by all its placements, so the shift is kept with this placement
    // and the form itself stays untouched.
    void operator()(FormOp& op) const { op.DX += dx; }
};

}  // namespace

// Moves everything recorded on a page so far, links included; later drawing is not affected. Calls
// add up: 5 and then -2 leaves the page moved by 3. A bad page number throws, while an unusable dx
// is ignored. Anchors need no change because they hold only a page and a height.
void Writer::shiftPage(int page, double dx) {
    if (page < 1 || page > pageCount()) throw Error("invalid page number");
    if (!usable(dx) || dx == 0) return;
    Page& p = impl_->pages[static_cast<std::size_t>(page - 1)];
    const auto shiftList = [dx](OpList& list) {
        for (Op& op : list.Ops) std::visit(shiftX{dx}, op);
    };
    for (OpList* list : {&p.Underlay, &p.Background, &p.Content}) shiftList(*list);
    // Stacked pieces keep their own lists, apart from the page's three layers, so they are walked
    // separately.
    for (auto* side : {&p.Behind, &p.Front}) {
        for (StackedPiece& piece : *side) {
            shiftList(piece.Background);
            shiftList(piece.Content);
        }
    }
    // The pool is shifted once as a whole, which covers the polygons and clips of every layer and
    // stacked piece. Doing it per operation as well would move them twice.
    for (Point& point : p.Points) point.X += dx;
    for (Link& link : impl_->links) {
        if (link.Page == page) link.X += dx;
    }
}

// Without a page the layer stays Content. Layers do not nest: beginning another one replaces this
// one, and either end call returns to Content, not to the layer before.
void Writer::beginBackground() {
    impl_->layer = impl_->current != 0 ? Impl::Layer::Background : Impl::Layer::Content;
}

void Writer::endBackground() { impl_->layer = Impl::Layer::Content; }

void Writer::beginUnderlay() {
    impl_->layer = impl_->current != 0 ? Impl::Layer::Underlay : Impl::Layer::Content;
}

void Writer::endUnderlay() { impl_->layer = Impl::Layer::Content; }

// Opens a piece with its own lists, kept sorted by order among the pieces behind or in front of
// the page. Nested calls only count up, so their drawing goes to the outermost piece.
void Writer::beginStacked(bool behind, std::int64_t order) {
    Impl& d = *impl_;
    // The depth is raised even when no piece is opened (no page, or inside a form), so the
    // matching endStacked still has something to count down.
    if (d.stackDepth++ > 0 || d.current == 0 || d.openForm) return;
    std::vector<StackedPiece>& side =
        behind ? d.pages[static_cast<std::size_t>(d.current - 1)].Behind
               : d.pages[static_cast<std::size_t>(d.current - 1)].Front;
    // After every piece of the same order: those were begun earlier.
    const auto at = std::upper_bound(side.begin(), side.end(), order,
                                     [](std::int64_t o, const StackedPiece& p) { return o < p.Order; });
    // The position is taken before the insert, which invalidates the iterator. With orders 1, 2,
    // 2, 5 a new 2 gets index 3. The index stays right while the piece is open, since nested calls
    // insert nothing.
    const auto index = static_cast<std::size_t>(at - side.begin());
    side.insert(at, StackedPiece{order, {}, {}});
    d.stacked = Impl::StackedRef{behind, index};
    // Saved so that endStacked can resume the layer in use; inside the piece, drawing starts in
    // its content.
    d.layerBeforeStack = d.layer;
    d.layer = Impl::Layer::Content;
}

// Only the outermost end closes the piece, and a surplus end is ignored.
void Writer::endStacked() {
    Impl& d = *impl_;
    if (d.stackDepth == 0 || --d.stackDepth > 0) return;
    // The outermost begin opened no piece and so changed no layer; restoring here would bring back
    // a stale one.
    if (!d.stacked) return;
    d.stacked.reset();
    d.layer = d.layerBeforeStack;
}

// ---- fonts -----------------------------------------------------------------------------------

void Writer::addFont(const std::string& key, const std::string& path) {
    registerFont(*impl_, key, impl_->config.Fonts->file(path));
}

void Writer::addFontBytes(const std::string& key, std::string bytes) {
    addFontBytes(key, std::make_shared<const std::string>(std::move(bytes)));
}

// The bytes must not be null, as they are dereferenced at once. The view points into the shared
// string, and the FontSource takes the shared pointer too, which keeps that string alive as long
// as the font needs it.
void Writer::addFontBytes(const std::string& key, std::shared_ptr<const std::string> bytes) {
    const std::string_view data = *bytes;
    registerFont(*impl_, key,
                 std::make_shared<const FontFile>(FontSource{{}, data, std::move(bytes)}));
}

// Goes through the config's font store as addFont does, whereas addFontBytes builds a new FontFile
// on each call.
void Writer::addStaticFontBytes(const std::string& key, std::string_view bytes) {
    registerFont(*impl_, key, impl_->config.Fonts->staticBytes(bytes));
}

// Both checks come before the font is changed: an unknown key or a bad size throws and leaves the
// previous font and size selected.
void Writer::setFont(const std::string& key, double size) {
    const auto it = impl_->fontKeys.find(key);
    if (it == impl_->fontKeys.end()) throw Error(fmt::format("font not registered: {}", key));
    setFontSize(size);
    impl_->state.font = it->second;
}

void Writer::setFontSize(double size) {
    if (!usable(size)) throw Error("invalid font size");
    impl_->state.fontSize = size;
}

// The font's advance is per unit of font size, so an advance of 2.5 at size 12 gives 30. Character
// spacing is left out; textAdvance adds it.
double Writer::textWidth(std::string_view utf8) const {
    if (!impl_->state.font) return 0;
    return impl_->fonts[*impl_->state.font]->advance(utf8) * impl_->state.fontSize;
}

// Adds the spacing once per character, the last one included, just as recordText moves x: three
// characters with a spacing of 0.5 add 1.5.
double Writer::textAdvance(std::string_view utf8) const {
    const double width = textWidth(utf8);
    if (impl_->state.charSpacing == 0 || !impl_->state.font) return width;
    std::size_t chars = 0;
    // Characters are counted, not bytes: a two-byte letter gets the spacing once.
    for (std::size_t pos = 0; pos < utf8.size(); ++chars) {
        pos += text::decodeUtf8At(utf8, pos).second;
    }
    return width + static_cast<double>(chars) * impl_->state.charSpacing;
}

// An unusable value turns spacing off, where setFontSize would throw.
void Writer::setCharSpacing(double points) {
    impl_->state.charSpacing = usable(points) ? points : 0;
}

// Snapshot of font, size, spacing and text colour for setTextState. Position, stroke and fill are
// not part of it.
Writer::TextState Writer::textState() const {
    TextState t;
    t.font_ = impl_->state.font;
    t.size_ = impl_->state.fontSize;
    t.charSpacing_ = impl_->state.charSpacing;
    t.color_ = impl_->state.textColor;
    return t;
}

void Writer::setTextState(const TextState& t) {
    // Another writer's font may not exist here: no font rather than a stray one.
    const bool known = t.font_ && *t.font_ < impl_->fonts.size();
    impl_->state.font = known ? t.font_ : std::nullopt;
    impl_->state.fontSize = t.size_;
    impl_->state.charSpacing = t.charSpacing_;
    impl_->state.textColor = t.color_;
}

// ---- text ------------------------------------------------------------------------------------

void Writer::setTextColor(Rgb color) { impl_->state.textColor = color; }

namespace {

// Records a text cell (or its outline copy) at the current position and moves x past it.
void recordText(Writer::Impl& d, std::string_view utf8, bool asPath) {
    // Text without a font or page throws, while the line and shape calls below quietly record
    // nothing.
    if (!d.state.font) throw Error("no font selected");
    OpList* list = d.list();
    if (!list) throw Error("no page");
    const Font& font = *d.fonts[*d.state.font];
    // Width and character count come from one pass. Advances of 0.5 and 0.25 at size 10 with a
    // spacing of 1 give 5 + 2.5 + 2 = 9.5.
    double width = 0;
    std::size_t chars = 0;
    for (std::size_t pos = 0; pos < utf8.size(); ++chars) {
        const auto [c, len] = text::decodeUtf8At(utf8, pos);
        width += font.glyph(c).Advance * d.state.fontSize;
        pos += len;
    }
    width += static_cast<double>(chars) * d.state.charSpacing;
    const Writer::Impl::DrawState& st = d.state;
    // Text too small or too large to draw leaves no operation, but x still moves past it, so what
    // follows keeps its place. Empty text records nothing and moves nothing.
    if (chars > 0 && st.fontSize >= kMinExtent && st.fontSize <= limits::kMaxDrawnFontSize) {
        // The cell holds copies of the state and its own slice of the text pool, so later changes
        // of font, colour or position do not reach it.
        const TextCellOp cell{st.x,           st.y,         *st.font, st.fontSize,
                              st.charSpacing, st.textColor, pool(d.page()->Texts, utf8)};
        if (asPath) {
            list->Ops.push_back(TextPathOp{cell});
        } else {
            list->Ops.push_back(cell);
        }
    }
    // If the sum is no longer usable, x stays where it was and the stored position remains valid.
    if (usable(d.state.x + width)) d.state.x += width;
}

}  // namespace

void Writer::textCell(std::string_view utf8) { recordText(*impl_, utf8, false); }

void Writer::textPath(std::string_view utf8) { recordText(*impl_, utf8, true); }

double Writer::x() const { return impl_->state.x; }
double Writer::y() const { return impl_->state.y; }
// An unusable position is ignored and the old one kept; setY does the same.
void Writer::setX(double x) {
    if (usable(x)) impl_->state.x = x;
}
void Writer::setY(double y) {
    if (usable(y)) impl_->state.y = y;
}

// ---- vector graphics -------------------------------------------------------------------------

void Writer::setStrokeColor(Rgb color) { impl_->state.strokeColor = color; }
void Writer::setFillColor(Rgb color) { impl_->state.fillColor = color; }

// Negative and unusable widths become 0 instead of keeping the previous width.
void Writer::setLineWidth(double width) {
    impl_->state.lineWidth = usable(width) && width > 0 ? width : 0;
}

void Writer::line(double x1, double y1, double x2, double y2) {
    OpList* list = impl_->list();
    if (!list || !usable(x1) || !usable(y1) || !usable(x2) || !usable(y2)) return;
    list->Ops.push_back(LineOp{{x1, y1}, {x2, y2}, impl_->stroke()});
}

// Fill colour and stroke are both stored whatever the paint, as they are at this moment; later
// colour changes do not alter the recorded shape.
void Writer::rect(double x, double y, double w, double h, Paint paint) {
    OpList* list = impl_->list();
    if (!list || !usable(x) || !usable(y) || !usable(w) || !usable(h)) return;
    list->Ops.push_back(RectOp{x, y, w, h, paint, impl_->state.fillColor, impl_->stroke()});
}

void Writer::polygon(std::span<const Point> points, Paint paint) {
    OpList* list = impl_->list();
    // Everything is checked before the points are pooled, so a refused polygon leaves none behind.
    // Two points are enough here, while a clip needs three.
    if (!list || points.size() < 2 || !usablePoints(points)) return;
    list->Ops.push_back(PolygonOp{pool(impl_->page()->Points, points), paint,
                                  impl_->state.fillColor, impl_->stroke()});
}

void Writer::ellipse(double x, double y, double w, double h, Paint paint) {
    OpList* list = impl_->list();
    if (!list || !usable(x) || !usable(y) || !usable(w) || !usable(h)) return;
    // The size is compared without its sign: a width of -5 passes, a width of 0 is dropped.
    if (std::abs(w) < kMinExtent || std::abs(h) < kMinExtent) return;
    list->Ops.push_back(EllipseOp{x, y, w, h, paint, impl_->state.fillColor, impl_->stroke()});
}

// Selects a dash pattern by its index in the document's table. A negative or unusable length, an
// empty list or one of zeros only clears the dash; cairo treats negative and all-zero patterns as
// errors.
void Writer::setDash(std::span<const double> lengths) {
    bool anyLength = false;
    for (double v : lengths) {
        if (!usable(v) || v < 0) return clearDash();
        anyLength = anyLength || v > 0;
    }
    if (!anyLength) return clearDash();
    std::vector<double> pattern(lengths.begin(), lengths.end());
    auto& dashes = impl_->dashes;
    // An equal pattern is reused, so setting {3, 1} for each of many lines adds a single entry.
    for (std::size_t i = 0; i < dashes.size(); ++i) {
        if (dashes[i] == pattern) {
            impl_->state.dash = static_cast<std::uint32_t>(i);
            return;
        }
    }
    dashes.push_back(std::move(pattern));
    impl_->state.dash = static_cast<std::uint32_t>(dashes.size() - 1);
}

// Index 0 stands for no dash.
void Writer::clearDash() { impl_->state.dash = 0; }

// Closes the innermost open bracket of `kind` in the current list, and any bracket opened
// inside it, so the list stays balanced for the replay.
static void closeBracket(OpList* list, OpList::Bracket kind) {
    if (!list) return;
    auto& open = list->Open;
    // Searching from the back finds the innermost bracket of this kind. If none is open, the end
    // call is ignored.
    auto it = std::find(open.rbegin(), open.rend(), kind);
    if (it == open.rend()) return;
    // Number of brackets outside the one being closed. For clip, rotation, clip and an ended
    // rotation, the distance to rend is 2 and keep is 1: the inner clip is closed, then the
    // rotation, and the outer clip stays open.
    const std::size_t keep = static_cast<std::size_t>(open.rend() - it) - 1;
    while (open.size() > keep) {
        if (open.back() == OpList::Bracket::Rotation) {
            list->Ops.push_back(EndRotationOp{});
        } else {
            list->Ops.push_back(EndClipOp{});
        }
        open.pop_back();
    }
}

void Writer::rotate(double degrees, double cx, double cy) {
    OpList* list = impl_->list();
    if (!list) return;
    // An unusable rotation still opens a bracket (turning by nothing), so the caller's
    // matching endRotation closes it and not an outer one.
    if (!usable(degrees) || !usable(cx) || !usable(cy)) degrees = 0, cx = 0, cy = 0;
    list->Ops.push_back(BeginRotationOp{degrees, {cx, cy}});
    list->Open.push_back(OpList::Bracket::Rotation);
}

// Shares the operation and the bracket kind of rotate, with an angle of 0, so endRotation closes
// it.
void Writer::stretch(double sx, double sy, double cx, double cy) {
    OpList* list = impl_->list();
    if (!list) return;
    // As with a rotation, an unusable stretch still opens its bracket, stretching by nothing.
    // A factor of 0 would make cairo's matrix singular, an error that blanks what follows.
    const auto factor = [](double f) { return usable(f) && f > 1e-6; };
    if (!factor(sx) || !factor(sy) || !usable(cx) || !usable(cy)) sx = sy = 1, cx = cy = 0;
    list->Ops.push_back(BeginRotationOp{0, {cx, cy}, sx, sy});
    list->Open.push_back(OpList::Bracket::Rotation);
}

// A mirror is a stretch by -1: about cx = 50, x = 60 lands on 40. It is closed by endRotation, and
// an unusable centre opens a bracket that mirrors nothing.
void Writer::mirror(bool horizontally, bool vertically, double cx, double cy) {
    OpList* list = impl_->list();
    if (!list) return;
    if (!usable(cx) || !usable(cy)) horizontally = vertically = false, cx = cy = 0;
    list->Ops.push_back(BeginRotationOp{
        0, {cx, cy}, horizontally ? -1.0 : 1.0, vertically ? -1.0 : 1.0});
    list->Open.push_back(OpList::Bracket::Rotation);
}

void Writer::endRotation() { closeBracket(impl_->list(), OpList::Bracket::Rotation); }

// Clips and rotations share one stack of open brackets per list, so they must be closed in reverse
// order; closing an outer one closes the inner ones too.
void Writer::beginClip(std::span<const Point> polygon) {
    OpList* list = impl_->list();
    if (!list) return;
    BeginClipOp op;
    // An unusable polygon saves the state without clipping: showing the content is the lesser
    // harm than hiding it.
    if (polygon.size() >= 3 && usablePoints(polygon)) op.Polygon = pool(impl_->page()->Points, polygon);
    list->Ops.push_back(op);
    list->Open.push_back(OpList::Bracket::Clip);
}

void Writer::endClip() { closeBracket(impl_->list(), OpList::Bracket::Clip); }

// ---- images ----------------------------------------------------------------------------------

void Writer::image(std::shared_ptr<const image::Picture> picture, double x, double y, double w,
                   double h) {
    // Unlike shapes, a picture that cannot be placed throws, and every check runs before the image
    // tables are touched.
    if (!picture) throw Error("image has no pixels");
    const image::Picture& p = *picture;
    if (p.Width <= 0 || p.Height <= 0) throw Error("image has no pixels");
    if (p.Width > limits::kMaxImageSide || p.Height > limits::kMaxImageSide) {
        throw Error(fmt::format("image of {}x{} pixels is too large", p.Width, p.Height));
    }
    // JPEG data and PNG rows are embedded as they are, so such a picture needs no pixels.
    if (!p.Jpeg && !p.Png && !p.hasPixels()) throw Error("image pixel data does not match its size");
    if (!usable(x) || !usable(y) || !usable(w) || !usable(h) || w < kMinExtent || h < kMinExtent) {
        throw Error("invalid image box");
    }
    OpList* list = impl_->list();
    if (!list) throw Error("no page");
    // Pictures are told apart by address, so one placed on many pages is stored once. The images
    // table holds a shared pointer to each, which keeps an address from being reused by another
    // picture while the writer lives.
    auto [it, added] = impl_->imageIndex.try_emplace(picture.get(),
                                                     static_cast<std::uint32_t>(impl_->images.size()));
    if (added) {
        // Must run before picture is moved from. The two tables are filled in step, as finishInput
        // reads both with the same index.
        impl_->imageJpegs.push_back(embeddedJpeg(*picture));
        impl_->images.push_back(std::move(picture));
    }
    list->Ops.push_back(ImageOp{it->second, x, y, w, h});
}

// ---- forms -----------------------------------------------------------------------------------

int Writer::beginForm() {
    Impl& d = *impl_;
    if (d.current == 0) throw Error("no page");
    if (d.openForm) throw Error("form already open");
    const Page& page = d.pages[static_cast<std::size_t>(d.current - 1)];
    Impl::Form form;
    form.drawing.Width = page.Width;
    form.drawing.Height = page.Height;
    d.forms.push_back(std::move(form));
    d.openForm = d.forms.size() - 1;
    d.layerBeforeForm = d.layer;
    d.layer = Impl::Layer::Content;
    return static_cast<int>(*d.openForm);
}

void Writer::endForm() {
    Impl& d = *impl_;
    if (!d.openForm) return;
    // The drawing state at the form's end is kept so that each placement can leave the writer in
    // it.
    d.forms[*d.openForm].after = d.state;
    d.openForm.reset();
    d.layer = d.layerBeforeForm;
}

// Places a form by reference: the page gets one operation per layer in use, not a copy of the
// drawing.
void Writer::placeForm(int id) {
    Impl& d = *impl_;
    if (d.current == 0) throw Error("no page");
    const auto index = static_cast<std::size_t>(id);
    // An open form cannot be placed in itself. That would be endless recursion, and the link loop
    // below would append to the list it is walking.
    if (id < 0 || index >= d.forms.size() || d.openForm == index) {
        throw Error("unknown form");
    }
    const Impl::Form& form = d.forms[index];
    const Page& from = form.drawing;
    Page* page = d.page();
    // The position in this array is the layer number stored in FormOp, so the order carries
    // meaning: 0 content, 1 background, 2 underlay.
    const std::pair<const OpList*, OpList*> layers[] = {{&from.Content, &page->Content},
                                                        {&from.Background, &page->Background},
                                                        {&from.Underlay, &page->Underlay}};
    for (std::uint8_t layer = 0; layer < 3; ++layer) {
        if (layers[layer].first->Ops.empty()) continue;
        layers[layer].second->Ops.push_back(FormOp{static_cast<std::uint32_t>(id), layer, 0});
    }
    for (Link link : form.links) {
        // The stored link names the page that was current when the form was drawn; each placement
        // needs its own.
        link.Page = d.current;
        addLink(d, std::move(link));  // into the open form when placed inside one
    }
    // Continues as if the form's content had just been drawn here, with its final position, font
    // and colours.
    d.state = form.after;
}

// ---- links and anchors -----------------------------------------------------------------------

void Writer::externalLink(double x, double y, double w, double h, const std::string& uri) {
    if (uri.empty() || impl_->current == 0) return;
    if (!usable(x) || !usable(y) || !usable(w) || !usable(h)) return;
    addLink(*impl_, Link{impl_->current, x, y, w, h, uri, {}});
}

// The name is not looked up here, so a link may come before its anchor is added.
void Writer::internalLink(double x, double y, double w, double h, const std::string& name) {
    if (name.empty() || impl_->current == 0) return;
    if (!usable(x) || !usable(y) || !usable(w) || !usable(h)) return;
    addLink(*impl_, Link{impl_->current, x, y, w, h, {}, name});
}

void Writer::addAnchor(const std::string& name) {
    if (impl_->current == 0) return;
    const Page& page = impl_->pages[static_cast<std::size_t>(impl_->current - 1)];
    const Impl::DrawState& st = impl_->state;
    // y runs down from the top of the page, the anchor's height up from the bottom, raised by the
    // font size to clear the line of text. On a page 800 high, y = 100 at size 12 gives 712.
    // Adding a name again replaces its earlier anchor.
    impl_->anchors[name] = Anchor{impl_->current, page.Height - st.y + st.fontSize};
}

// ---- outline ---------------------------------------------------------------------------------

OutlineId Writer::addOutlineItem(std::string title, int page, double height, OutlineId parent) {
    auto& items = impl_->outline;
    if (parent != kNoOutlineParent && (parent < 0 || parent >= static_cast<int>(items.size()))) {
        throw Error("unknown outline parent");
    }
    const OutlineId id = static_cast<OutlineId>(items.size());
    // An unusable height becomes 0 instead of losing the entry.
    items.push_back(OutlineItem{std::move(title), page, usable(height) ? height : 0, {}});
    if (parent == kNoOutlineParent) {
        impl_->outlineRoots.push_back(id);
    } else {
        items[static_cast<std::size_t>(parent)].Children.push_back(id);
    }
    return id;
}

// ---- output ----------------------------------------------------------------------------------

namespace {

// PDF date text "D:YYYYMMDDHHmmSS+HH'mm'" in the zone the date was given in.
std::string pdfDate(const DateTime& d) {
    using namespace std::chrono;
    // The offset is added before splitting into calendar fields, so the day rolls over with the
    // local time.
    const sys_seconds local = d.Utc + minutes(d.OffsetMinutes);
    // floor, unlike a truncating cast, also finds the start of the day for times before the epoch.
    const sys_days day = floor<days>(local);
    const year_month_day ymd(day);
    const hh_mm_ss hms(local - day);
    std::string out = fmt::format("D:{:04}{:02}{:02}{:02}{:02}{:02}", static_cast<int>(ymd.year()),
                                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                                  hms.hours().count(), hms.minutes().count(), hms.seconds().count());
    if (d.OffsetMinutes == 0) return out + "Z";
    // The sign is printed apart, so hours and minutes come from the absolute value: -210 minutes
    // becomes -03'30'.
    const int off = std::abs(d.OffsetMinutes);
    return out + fmt::format("{}{:02}'{:02}'", d.OffsetMinutes < 0 ? '-' : '+', off / 60, off % 60);
}

// Gathers what the finishing step needs. Links, anchors and outline are passed as pointers into
// the writer, so it must stay alive and unchanged until finishDocument returns.
FinishInput finishInput(const Writer::Impl& d) {
    FinishInput in;
    in.PageHeights.reserve(d.pages.size());
    for (const Page& page : d.pages) in.PageHeights.push_back(page.Height);
    in.Links = &d.links;
    in.Anchors = &d.anchors;
    in.Outline = &d.outline;
    in.OutlineRoots = &d.outlineRoots;
    const DocInfo& info = d.info;
    in.Info = {info.Title, info.Subject, info.Author, info.Creator, info.Producer,
               info.CreationDate ? pdfDate(*info.CreationDate) : std::string()};
    if (const auto& p = d.config.Protect) {
        in.Protect = Security{p->UserPassword, p->OwnerPassword, p->Permissions};
    }
    // Splits the images into those embedded as JPEG data and those written from pixels or PNG
    // rows, each list in the order of first use.
    for (std::size_t i = 0; i < d.images.size(); ++i) {
        const image::Picture& picture = *d.images[i];
        const auto& jpeg = d.imageJpegs[i];
        if (!jpeg) {
            in.PixelImages.push_back(pixelImage(picture, static_cast<std::uint32_t>(i)));
        } else {
            // Adobe's CMYK is stored inverted: see image::JpegInfo.
            in.Jpegs.push_back({picture.Jpeg.get(), jpeg->Components == 4 && jpeg->Adobe});
        }
    }
    return in;
}

}  // namespace

// Pages are rendered completely in memory before the stream is touched, so a failure while
// rendering writes nothing to it. renderPages also fills the list of forms, which is why it must
// run before the input is completed.
void Writer::write(std::ostream& out) const {
    if (impl_->pages.empty()) throw Error("no pages");
    std::vector<FormStandIn> forms;
    const std::string bytes = renderPages(*impl_, forms);
    FinishInput in = finishInput(*impl_);
    in.Forms = std::move(forms);
    finishDocument(in, bytes, out);
}

}  // namespace tessaro::pdf
