// Use QPDF without its deprecated PointerHolder type.
#define POINTERHOLDER_TRANSITION 4

#include "support/pdf_reader.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <stdexcept>

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-image.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>

namespace tessaro::test {
namespace {

using Obj = QPDFObjectHandle;

std::string utf8(const poppler::ustring& s) {
    const poppler::byte_array bytes = s.to_utf8();
    return std::string(bytes.begin(), bytes.end());
}

// A missing or non-numeric entry counts as 0, so callers can read geometry without checking each
// element.
double number(Obj o) { return o.isNumber() ? o.getNumericValue() : 0; }

// Flattens a name tree: leaves hold /Names with keys and values in turn, inner nodes hold /Kids.
// The depth limit ends the walk if /Kids leads back to a parent.
void collectNames(Obj node, std::map<std::string, Obj>& out, int depth = 0) {
    if (!node.isDictionary() || depth > 32) return;
    Obj names = node.getKey("/Names");
    if (names.isArray()) {
        for (int i = 0; i + 1 < names.getArrayNItems(); i += 2) {
            Obj dest = names.getArrayItem(i + 1);
            // A value is either the destination array itself or a dictionary holding it under /D;
            // both are stored as the array.
            if (dest.isDictionary()) dest = dest.getKey("/D");
            out[names.getArrayItem(i).getStringValue()] = dest;
        }
    }
    Obj kids = node.getKey("/Kids");
    if (kids.isArray()) {
        for (int i = 0; i < kids.getArrayNItems(); ++i) collectNames(kids.getArrayItem(i), out, depth + 1);
    }
}

std::string streamText(Obj stream) {
    auto data = stream.getStreamData(qpdf_dl_generalized);
    return std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
}

// The content with each "/Name Do" of a form XObject among `resources` replaced by the form's
// own content (its forms inlined in turn), bracketed by q/Q with the form's matrix: the drawing
// reads as if it were on the page. Image XObjects keep their "Do".
std::string inlineForms(const std::string& content, Obj resources, int depth = 0) {
    Obj xobjects = resources.isDictionary() ? resources.getKey("/XObject") : Obj();
    // The depth limit stops a form that draws itself; past it, the Do stays as it is. A form
    // without its own /Resources is copied with no search for further forms.
    if (!xobjects.isDictionary() || depth > 8) return content;
    static const std::regex use(R"(/([^\s/\[\]<>()]+)\s+Do\b)");
    std::string out;
    std::size_t from = 0;
    for (auto it = std::sregex_iterator(content.begin(), content.end(), use);
         it != std::sregex_iterator(); ++it) {
        Obj form = xobjects.getKey("/" + (*it)[1].str());
        // `from` is not moved here, so an image's Do stays in the text that the next append
        // copies.
        if (!form.isStream() || !form.getDict().getKey("/Subtype").isNameAndEquals("/Form")) continue;
        // "A /Fm0 Do B" becomes A, q, the matrix with cm, the form's content, Q, B, so the form's
        // state changes end before B.
        out.append(content, from, static_cast<std::size_t>(it->position()) - from);
        out += "q\n";
        Obj matrix = form.getDict().getKey("/Matrix");
        if (matrix.isArray() && matrix.getArrayNItems() == 6) {
            for (int i = 0; i < 6; ++i) out += std::to_string(number(matrix.getArrayItem(i))) + ' ';
            out += "cm\n";
        }
        // Names inside the form are looked up in its own /Resources, since the same name may mean
        // another object on the page.
        out += inlineForms(streamText(form), form.getDict().getKey("/Resources"), depth + 1);
        out += "\nQ\n";
        from = static_cast<std::size_t>(it->position() + it->length());
    }
    out.append(content, from);
    return out;
}

}  // namespace

// Holds the same bytes open in two libraries: qpdf for the object structure, poppler for text and
// rendering. Both read `bytes` in place, so it must not change after loading, and it is declared
// first to be destroyed last.
struct PdfReader::Impl {
    std::string bytes;
    mutable QPDF qpdf;
    std::unique_ptr<poppler::document> poppler;
    mutable std::vector<Obj> pages;

    // Compares object ids, since separate handles can refer to the same page object. Gives the
    // 1-based number, or 0 when the target is not a page of this document.
    int pageNumber(Obj page) const {
        for (std::size_t i = 0; i < pages.size(); ++i) {
            if (pages[i].getObjGen() == page.getObjGen()) return static_cast<int>(i + 1);
        }
        return 0;
    }
    double pageHeight(int page) const {
        Obj box = pages[static_cast<std::size_t>(page - 1)].getKey("/MediaBox");
        return number(box.getArrayItem(3)) - number(box.getArrayItem(1));
    }
};

PdfReader::PdfReader(std::string bytes, const std::string& password) : impl_(std::make_unique<Impl>()) {
    impl_->bytes = std::move(bytes);
    impl_->qpdf.setSuppressWarnings(true);
    // qpdf throws on a file or password it cannot accept; poppler returns null or a locked
    // document, so that is checked below. poppler gets the password both as owner and as user
    // password.
    impl_->qpdf.processMemoryFile("pdf", impl_->bytes.data(), impl_->bytes.size(),
                                  password.empty() ? nullptr : password.c_str());
    impl_->pages = impl_->qpdf.getAllPages();
    impl_->poppler.reset(poppler::document::load_from_raw_data(
        impl_->bytes.data(), static_cast<int>(impl_->bytes.size()), password, password));
    if (!impl_->poppler || impl_->poppler->is_locked()) throw std::runtime_error("poppler cannot open the PDF");
}

PdfReader::~PdfReader() = default;

int PdfReader::pageCount() const { return static_cast<int>(impl_->pages.size()); }

PdfBox PdfReader::pageBox(int page) const {
    // at() throws std::out_of_range for a page past the end, and for page 0, whose index wraps to
    // a huge value. A box of [10 10 605 852] gives width 595 and height 842.
    Obj box = impl_->pages.at(static_cast<std::size_t>(page - 1)).getKey("/MediaBox");
    return {0, 0, number(box.getArrayItem(2)) - number(box.getArrayItem(0)),
            number(box.getArrayItem(3)) - number(box.getArrayItem(1))};
}

std::string PdfReader::text(int page) const {
    // poppler counts pages from 0, returns null for a page it cannot create, and leaves the page
    // object to the caller to delete.
    std::unique_ptr<poppler::page> p(impl_->poppler->create_page(page - 1));
    if (!p) throw std::runtime_error("no such page");
    return utf8(p->text());
}

std::string PdfReader::rawText(int page) const {
    std::unique_ptr<poppler::page> p(impl_->poppler->create_page(page - 1));
    if (!p) throw std::runtime_error("no such page");
    // An empty rectangle means the whole page. Raw order follows the content stream, while text()
    // uses poppler's default layout.
    return utf8(p->text(poppler::rectf(), poppler::page::raw_order_layout));
}

// Sorts words by top edge, then by left edge where the tops differ by at most 1 point, and joins
// each such row. Words at (50, 100), (20, 100.6) and (20, 114) give two lines: the second word
// with the first, then the third.
std::vector<std::string> PdfReader::lines(int page) const {
    auto ws = words(page);
    std::stable_sort(ws.begin(), ws.end(), [](const PdfWord& a, const PdfWord& b) {
        return std::abs(a.Box.Y - b.Box.Y) > 1 ? a.Box.Y < b.Box.Y : a.Box.X < b.Box.X;
    });
    std::vector<std::string> out;
    // Starts well off the page so that the first word opens a line, which out.back() needs.
    double y = -100;
    for (const auto& w : ws) {
        if (std::abs(w.Box.Y - y) > 1) {
            out.emplace_back();
            y = w.Box.Y;
        } else {
            out.back() += ' ';
        }
        out.back() += w.Text;
    }
    return out;
}

std::vector<PdfWord> PdfReader::words(int page) const {
    std::unique_ptr<poppler::page> p(impl_->poppler->create_page(page - 1));
    if (!p) throw std::runtime_error("no such page");
    std::vector<PdfWord> out;
    for (const poppler::text_box& box : p->text_list()) {
        PdfWord w;
        w.Text = utf8(box.text());
        const poppler::rectf r = box.bbox();
        w.Box = {r.x(), r.y(), r.width(), r.height()};
        // One box for each ustring unit, not for each UTF-8 byte: é adds one glyph box but two
        // bytes to Text.
        for (std::size_t i = 0; i < box.text().size(); ++i) {
            const poppler::rectf g = box.char_bbox(i);
            w.Glyphs.push_back({g.x(), g.y(), g.width(), g.height()});
        }
        out.push_back(std::move(w));
    }
    return out;
}

std::string PdfReader::pageContent(int page) const {
    Obj pageObj = impl_->pages.at(static_cast<std::size_t>(page - 1));
    Obj contents = pageObj.getKey("/Contents");
    std::vector<Obj> streams;
    if (contents.isStream()) streams.push_back(contents);
    if (contents.isArray()) {
        for (int i = 0; i < contents.getArrayNItems(); ++i) streams.push_back(contents.getArrayItem(i));
    }
    std::string out;
    for (Obj s : streams) {
        out += streamText(s);
        // Array parts may be split between tokens; without the newline, 10 at the end of one and
        // 20 at the start of the next would read as 1020.
        out += '\n';
    }
    return inlineForms(out, pageObj.getKey("/Resources"));
}

unsigned PdfRaster::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width || y >= Height) throw std::out_of_range("pixel outside the raster");
    // Three bytes a pixel, row by row from the top: on a raster 100 wide, (2, 1) starts at (100 +
    // 2) * 3 = 306.
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)) * 3;
    return (unsigned{Rgb[i]} << 16) | (unsigned{Rgb[i + 1]} << 8) | Rgb[i + 2];
}

PdfRaster PdfReader::render(int page, double dpi) const {
    std::unique_ptr<poppler::page> p(impl_->poppler->create_page(page - 1));
    if (!p) throw std::runtime_error("no such page");
    poppler::page_renderer renderer;
    renderer.set_image_format(poppler::image::format_argb32);
    renderer.set_paper_color(0xFFFFFFFF);
    const poppler::image img = renderer.render_page(p.get(), dpi, dpi);
    if (!img.is_valid()) throw std::runtime_error("poppler cannot render the page");
    PdfRaster r;
    r.Width = img.width();
    r.Height = img.height();
    r.Rgb.reserve(static_cast<std::size_t>(r.Width) * static_cast<std::size_t>(r.Height) * 3);
    for (int y = 0; y < r.Height; ++y) {
        // format_argb32 rows hold 32-bit words 0xAARRGGBB in native (little-endian) order.
        const auto* row = reinterpret_cast<const unsigned char*>(img.const_data()) +
                          static_cast<std::size_t>(y) * static_cast<std::size_t>(img.bytes_per_row());
        for (int x = 0; x < r.Width; ++x) {
            // 0xFF336699 lies in memory as 99 66 33 FF, so bytes 2, 1, 0 give 33 66 99. The alpha
            // byte is dropped.
            r.Rgb.push_back(row[x * 4 + 2]);
            r.Rgb.push_back(row[x * 4 + 1]);
            r.Rgb.push_back(row[x * 4 + 0]);
        }
    }
    return r;
}

std::vector<PdfLink> PdfReader::links() const {
    std::map<std::string, Obj> names;
    Obj nameDict = impl_->qpdf.getRoot().getKey("/Names");
    if (nameDict.isDictionary()) collectNames(nameDict.getKey("/Dests"), names);
    std::vector<PdfLink> out;
    for (int page = 1; page <= pageCount(); ++page) {
        Obj annots = impl_->pages[static_cast<std::size_t>(page - 1)].getKey("/Annots");
        if (!annots.isArray()) continue;
        const double height = impl_->pageHeight(page);
        for (int i = 0; i < annots.getArrayNItems(); ++i) {
            Obj a = annots.getArrayItem(i);
            if (!a.isDictionary() || !a.getKey("/Subtype").isNameAndEquals("/Link")) continue;
            PdfLink link;
            link.Page = page;
            Obj r = a.getKey("/Rect");
            const double x0 = number(r.getArrayItem(0)), y0 = number(r.getArrayItem(1));
            const double x1 = number(r.getArrayItem(2)), y1 = number(r.getArrayItem(3));
            // Flips the rectangle to a top-left origin: on an 842-point page [72 700 172 720]
            // becomes X 72, Y 122, 100 wide and 20 high.
            link.Rect = {x0, height - y1, x1 - x0, y1 - y0};
            Obj action = a.getKey("/A");
            if (action.isDictionary() && action.getKey("/URI").isString()) {
                link.Uri = action.getKey("/URI").getStringValue();
            }
            Obj dest = a.getKey("/Dest");
            if (dest.isString()) {
                link.Dest = dest.getStringValue();
                // An unknown name leaves page and height at their defaults. In [page /XYZ left top
                // zoom], item 3 is the top, kept as PDF gives it, measured upwards.
                if (auto it = names.find(link.Dest); it != names.end() && it->second.isArray()) {
                    link.DestPage = impl_->pageNumber(it->second.getArrayItem(0));
                    link.DestHeight = number(it->second.getArrayItem(3));
                }
            }
            out.push_back(std::move(link));
        }
    }
    return out;
}

std::vector<PdfOutlineItem> PdfReader::outline() const {
    const Impl& impl = *impl_;
    // A lambda cannot name itself, so it is passed to itself as the first argument to recurse into
    // the children.
    const auto level = [&impl](auto& self, std::vector<QPDFOutlineObjectHelper> items)
        -> std::vector<PdfOutlineItem> {
        std::vector<PdfOutlineItem> out;
        for (QPDFOutlineObjectHelper& item : items) {
            PdfOutlineItem o;
            o.Title = item.getTitle();
            o.Page = impl.pageNumber(item.getDestPage());
            Obj dest = item.getDest();
            // A /Fit destination has two items and so no height to read; /XYZ has five, with the
            // top at index 3.
            if (dest.isArray() && dest.getArrayNItems() >= 4) o.Height = number(dest.getArrayItem(3));
            o.Children = self(self, item.getKids());
            out.push_back(std::move(o));
        }
        return out;
    };
    QPDFOutlineDocumentHelper helper(impl_->qpdf);
    return level(level, helper.getTopLevelOutlines());
}

std::map<std::string, std::string> PdfReader::info() const {
    std::map<std::string, std::string> out;
    Obj info = impl_->qpdf.getTrailer().getKey("/Info");
    if (!info.isDictionary()) return out;
    for (const std::string& key : info.getKeys()) {
        Obj v = info.getKey(key);
        // Drops the slash, so /Title is found as Title. Entries that are not strings, such as the
        // name /Trapped, are left out.
        if (v.isString()) out[key.substr(1)] = v.getUTF8Value();
    }
    return out;
}

PdfEncryption PdfReader::encryption() const {
    PdfEncryption e;
    QPDF::encryption_method_e stream = QPDF::e_none, string = QPDF::e_none, file = QPDF::e_none;
    // Fills its arguments by reference. Method reports the cipher for streams, and without
    // encryption `stream` keeps its initial e_none.
    e.Encrypted = impl_->qpdf.isEncrypted(e.R, e.P, e.V, stream, string, file);
    switch (stream) {
    case QPDF::e_aesv3: e.Method = "AESv3"; break;
    case QPDF::e_aes: e.Method = "AESv2"; break;
    case QPDF::e_rc4: e.Method = "RC4"; break;
    default: e.Method = "none"; break;
    }
    return e;
}

std::vector<PdfFont> PdfReader::fonts() const {
    std::vector<PdfFont> out;
    for (Obj o : impl_->qpdf.getAllObjects()) {
        if (!o.isDictionary() || !o.getKey("/Type").isNameAndEquals("/Font")) continue;
        Obj subtype = o.getKey("/Subtype");
        // The descendant of a Type0 font is itself a /Font object with a CIDFont subtype; this
        // test keeps it from being listed as a second font. Its descriptor is read below on behalf
        // of the Type0 font.
        if (!subtype.isNameAndEquals("/Type0") && !subtype.isNameAndEquals("/TrueType")) continue;
        PdfFont f;
        f.BaseFont = o.getKey("/BaseFont").isName() ? o.getKey("/BaseFont").getName() : "";
        f.HasToUnicode = o.getKey("/ToUnicode").isStream();
        Obj descriptorOwner = o;
        if (subtype.isNameAndEquals("/Type0")) descriptorOwner = o.getKey("/DescendantFonts").getArrayItem(0);
        Obj fd = descriptorOwner.getKey("/FontDescriptor");
        for (const char* key : {"/FontFile2", "/FontFile3", "/FontFile"}) {
            if (fd.isDictionary() && fd.getKey(key).isStream()) {
                // The size after decoding, not the compressed length in the file.
                f.EmbeddedBytes = fd.getKey(key).getStreamData(qpdf_dl_generalized)->getSize();
            }
        }
        out.push_back(std::move(f));
    }
    return out;
}

std::vector<PdfImage> PdfReader::images() const {
    std::vector<Obj> all = impl_->qpdf.getAllObjects();
    // A soft mask is an image object too and may come before its owner, so the masks are gathered
    // in a first pass and skipped in the second.
    std::set<QPDFObjGen> masks;
    for (Obj o : all) {
        if (o.isStream() && o.getDict().getKey("/SMask").isStream()) {
            masks.insert(o.getDict().getKey("/SMask").getObjGen());
        }
    }
    std::vector<PdfImage> out;
    for (Obj o : all) {
        if (!o.isStream() || masks.count(o.getObjGen()) > 0) continue;
        Obj d = o.getDict();
        if (!d.getKey("/Subtype").isNameAndEquals("/Image")) continue;
        PdfImage img;
        img.Width = static_cast<int>(number(d.getKey("/Width")));
        img.Height = static_cast<int>(number(d.getKey("/Height")));
        Obj filter = d.getKey("/Filter");
        if (filter.isName()) img.Filter = filter.getName();
        if (filter.isArray() && filter.getArrayNItems() > 0) img.Filter = filter.getArrayItem(0).getName();
        img.HasSMask = d.getKey("/SMask").isStream();
        Obj decode = d.getKey("/Decode");
        if (decode.isArray()) {
            for (Obj v : decode.getArrayAsVector()) img.Decode.push_back(number(v));
        }
        out.push_back(img);
    }
    return out;
}

namespace {
// Inside single quotes the shell takes each character literally except the quote, which is written
// by closing, escaping and reopening: it's becomes 'it'\''s'.
std::string shellQuote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'') {
            out += "'\\''";
        } else {
            out += c;
        }
    }
    return out + "'";
}
}  // namespace

// Runs the qpdf program on a temporary copy of the bytes. An empty result means the check passed;
// otherwise it holds the reason or qpdf's output.
std::string qpdfCheck(const std::string& bytes, const std::string& password) {
    char path[] = "/tmp/tessaro-check-XXXXXX";
    const int fd = ::mkstemp(path);
    if (fd < 0) return "cannot create a temporary file";
    ::close(fd);
    {
        // The unnamed stream closes at the end of this statement, so the data is written out
        // before qpdf opens the file.
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string output;
    std::string command = "qpdf --check ";
    if (!password.empty()) command += shellQuote("--password=" + password) + " ";
    command += shellQuote(path) + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        ::unlink(path);
        return "cannot run qpdf";
    }
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe)) output.append(buf, n);
    const int status = ::pclose(pipe);
    ::unlink(path);
    // pclose gives a wait status, not an exit code; -1 stands for a command that did not exit
    // normally.
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // The output is searched as well, so a warning fails the check even with exit code 0.
    if (code == 0 && output.find("WARNING") == std::string::npos) return {};
    return "qpdf --check exit " + std::to_string(code) + ":\n" + output;
}

}  // namespace tessaro::test
