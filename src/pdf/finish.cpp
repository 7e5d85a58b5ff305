// The finishing pass: cairo's PDF is loaded into QPDF, which adds what cairo 1.16 cannot write
// soundly (link annotations, named destinations, the outline, a full information dictionary,
// AES-256 protection, the decode array of an inverted CMYK JPEG), puts the pictures' pixels in
// place, and writes the final file with object streams.
// Use QPDF without its deprecated PointerHolder type.
#define POINTERHOLDER_TRANSITION 4
#include "pdf/finish.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <ostream>
#include <string_view>

#include <fmt/format.h>
#include <openssl/evp.h>
#include <qpdf/Buffer.hh>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include "platform/base/error.h"
#include "platform/zip/whole_stream_deflate.h"

namespace tessaro::pdf {
namespace {

using Obj = QPDFObjectHandle;

class StreamPipeline : public Pipeline {
public:
    explicit StreamPipeline(std::ostream& out) : Pipeline("output", nullptr), out_(out) {}
    void write(unsigned char const* data, size_t len) override {
        out_.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(len));
    }
    void finish() override { out_.flush(); }

private:
    std::ostream& out_;
};

// Two decimals without trailing zeros, as QPDF writes them ("72.5", "0"). QPDF's own formatting
// goes through a string stream per number, which cost more than the rest of the link pass.
Obj real(double v) {
    std::string text = fmt::format("{:.2f}", v);
    while (text.size() > 1 && text.back() == '0') text.pop_back();
    if (text.size() > 1 && text.back() == '.') text.pop_back();
    return Obj::newReal(text);
}

// A URI action holds 7-bit ASCII: bytes outside printable ASCII (UTF-8 of an IRI, spaces,
// controls) are percent-encoded, as RFC 3987 maps an IRI to a URI.
std::string asciiUri(const std::string& uri) {
    std::string out;
    for (unsigned char c : uri) {
        if (c <= 0x20 || c >= 0x7F) {
            out += fmt::format("%{:02X}", c);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// /XYZ destination: the page at `height` from its bottom, left and zoom left unchanged.
Obj destination(const std::vector<Obj>& pages, int page, double height) {
    const std::size_t i = static_cast<std::size_t>(std::clamp(page, 1, static_cast<int>(pages.size())) - 1);
    return Obj::newArray({pages[i], Obj::newName("/XYZ"), Obj::newNull(), real(height), Obj::newNull()});
}

void addInfo(QPDF& q, const InfoEntries& info) {
    Obj dict = Obj::newDictionary();
    const auto put = [&](const char* key, const std::string& value) {
        if (!value.empty()) dict.replaceKey(key, Obj::newUnicodeString(value));
    };
    put("/Title", info.Title);
    put("/Subject", info.Subject);
    put("/Author", info.Author);
    put("/Creator", info.Creator);
    put("/Producer", info.Producer);
    if (!info.CreationDate.empty()) dict.replaceKey("/CreationDate", Obj::newString(info.CreationDate));
    Obj trailer = q.getTrailer();
    if (dict.getKeys().empty()) {
        trailer.removeKey("/Info");
    } else {
        trailer.replaceKey("/Info", q.makeIndirectObject(dict));
    }
}

void addLinks(QPDF& q, const FinishInput& doc, const std::vector<Obj>& pages) {
    for (const Link& link : *doc.Links) {
        if (link.Uri.empty() && doc.Anchors->count(link.Anchor) == 0) continue;  // never defined
        const double pageHeight = doc.PageHeights[static_cast<std::size_t>(link.Page - 1)];
        const double x0 = std::min(link.X, link.X + link.W), x1 = std::max(link.X, link.X + link.W);
        const double y0 = std::min(link.Y, link.Y + link.H), y1 = std::max(link.Y, link.Y + link.H);
        Obj annot = Obj::newDictionary();
        annot.replaceKey("/Type", Obj::newName("/Annot"));
        annot.replaceKey("/Subtype", Obj::newName("/Link"));
        annot.replaceKey("/Rect", Obj::newArray({real(x0), real(pageHeight - y1), real(x1), real(pageHeight - y0)}));
        annot.replaceKey("/Border", Obj::newArray({Obj::newInteger(0), Obj::newInteger(0), Obj::newInteger(0)}));
        if (!link.Uri.empty()) {
            Obj action = Obj::newDictionary();
            action.replaceKey("/S", Obj::newName("/URI"));
            action.replaceKey("/URI", Obj::newString(asciiUri(link.Uri)));
            annot.replaceKey("/A", action);
        } else {
            annot.replaceKey("/Dest", Obj::newString(link.Anchor));
        }
        Obj pageObj = pages[static_cast<std::size_t>(link.Page - 1)];
        annot.replaceKey("/P", pageObj);
        Obj annots = pageObj.getKey("/Annots");
        if (!annots.isArray()) {
            annots = Obj::newArray();
            pageObj.replaceKey("/Annots", annots);
        }
        annots.appendItem(q.makeIndirectObject(annot));
    }
}

// Named destinations in one name-tree node, sorted by name bytes as name trees require.
void addAnchors(QPDF& q, const FinishInput& doc, const std::vector<Obj>& pages) {
    if (doc.Anchors->empty()) return;
    Obj names = Obj::newArray();
    for (const auto& [name, anchor] : *doc.Anchors) {  // std::map: byte order
        names.appendItem(Obj::newString(name));
        names.appendItem(destination(pages, anchor.Page, anchor.Height));
    }
    Obj dests = Obj::newDictionary();
    dests.replaceKey("/Names", names);
    Obj root = q.getRoot();
    Obj nameDict = root.getKey("/Names");
    if (!nameDict.isDictionary()) {
        nameDict = Obj::newDictionary();
        root.replaceKey("/Names", nameDict);
    }
    nameDict.replaceKey("/Dests", q.makeIndirectObject(dests));
}

// Builds the outline items of `ids` under `parent`; returns how many items the subtree holds.
// Every item is open, so /Count is the number of its descendants.
int addOutlineLevel(QPDF& q, const FinishInput& doc, const std::vector<Obj>& pages,
                    const std::vector<int>& ids, Obj parent) {
    std::vector<Obj> items;
    int total = 0;
    for (int id : ids) {
        const OutlineItem& item = (*doc.Outline)[static_cast<std::size_t>(id)];
        Obj obj = q.makeIndirectObject(Obj::newDictionary());
        obj.replaceKey("/Title", Obj::newUnicodeString(item.Title));
        obj.replaceKey("/Parent", parent);
        obj.replaceKey("/Dest", destination(pages, item.Page, item.Height));
        const int below = addOutlineLevel(q, doc, pages, item.Children, obj);
        if (below > 0) obj.replaceKey("/Count", Obj::newInteger(below));
        total += 1 + below;
        items.push_back(obj);
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) items[i].replaceKey("/Prev", items[i - 1]);
        if (i + 1 < items.size()) items[i].replaceKey("/Next", items[i + 1]);
    }
    if (!items.empty()) {
        parent.replaceKey("/First", items.front());
        parent.replaceKey("/Last", items.back());
    }
    return total;
}

void addOutline(QPDF& q, const FinishInput& doc, const std::vector<Obj>& pages) {
    if (doc.OutlineRoots->empty()) return;
    Obj outlines = q.makeIndirectObject(Obj::newDictionary());
    outlines.replaceKey("/Type", Obj::newName("/Outlines"));
    const int count = addOutlineLevel(q, doc, pages, *doc.OutlineRoots, outlines);
    outlines.replaceKey("/Count", Obj::newInteger(count));
    Obj root = q.getRoot();
    root.replaceKey("/Outlines", outlines);
}

bool startsWith(std::string_view text, std::string_view start) {
    return text.size() >= start.size() && text.compare(0, start.size(), start) == 0;
}

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The data of a stream as it lies in `file`, the bytes QPDF parsed: the offset QPDF records for
// a stream is where its data starts. Checked against the keywords around the data; nothing
// when they are not there, and the caller reads the data through QPDF instead.
std::optional<std::string_view> dataInFile(Obj stream, std::string_view file) {
    const long long offset = stream.getParsedOffset();
    Obj length = stream.getDict().getKey("/Length");
    if (offset <= 0 || !length.isInteger() || length.getIntValue() < 0) return std::nullopt;
    const auto at = static_cast<std::size_t>(offset);
    const auto size = static_cast<std::size_t>(length.getIntValue());
    if (at > file.size() || size > file.size() - at) return std::nullopt;
    const std::string_view before = file.substr(0, at);
    const std::string_view after = file.substr(at + size);
    if (!endsWith(before, "stream\n") && !endsWith(before, "stream\r\n")) return std::nullopt;
    if (!startsWith(after, "endstream") && !startsWith(after, "\nendstream") &&
        !startsWith(after, "\r\nendstream"))
        return std::nullopt;
    return file.substr(at, size);
}

// Gives a stream data that outlives the write, written as it is. QPDF reads the bytes in place:
// it would otherwise copy stream data out of cairo's file piece by piece (and inflate and
// deflate Flate data again). QPDF only reads a Buffer given as stream data, so the bytes are
// not written to through the pointer that Buffer's constructor takes.
void setData(Obj stream, std::string_view bytes, const Obj& filter, const Obj& decodeParms) {
    auto* data = reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data()));
    stream.replaceStreamData(std::make_shared<Buffer>(data, bytes.size()), filter, decodeParms);
    stream.setFilterOnWrite(false);
}

// Turns the stand-in image into the picture: its pixels, colour space and, for a picture that
// is not opaque, a soft mask of its alpha.
void embedPixels(QPDF& q, Obj image, const PixelImage& pixels) {
    Obj dict = image.getDict();
    const Obj flate = Obj::newName("/FlateDecode");
    Obj parms = Obj::newNull();
    if (pixels.PngColumns > 0) {
        parms = Obj::newDictionary();
        parms.replaceKey("/Predictor", Obj::newInteger(15));
        parms.replaceKey("/Colors", Obj::newInteger(pixels.Grey ? 1 : 3));
        parms.replaceKey("/BitsPerComponent", Obj::newInteger(8));
        parms.replaceKey("/Columns", Obj::newInteger(pixels.PngColumns));
    }
    setData(image, pixels.Colour, flate, parms);
    dict.replaceKey("/ColorSpace", Obj::newName(pixels.Grey ? "/DeviceGray" : "/DeviceRGB"));
    dict.replaceKey("/BitsPerComponent", Obj::newInteger(pixels.Bits));
    if (pixels.Alpha.empty()) return;
    Obj mask = q.newStream();
    Obj maskDict = mask.getDict();
    maskDict.replaceKey("/Type", Obj::newName("/XObject"));
    maskDict.replaceKey("/Subtype", Obj::newName("/Image"));
    maskDict.replaceKey("/Width", dict.getKey("/Width"));
    maskDict.replaceKey("/Height", dict.getKey("/Height"));
    maskDict.replaceKey("/ColorSpace", Obj::newName("/DeviceGray"));
    maskDict.replaceKey("/BitsPerComponent", Obj::newInteger(pixels.AlphaBits));
    if (dict.hasKey("/Interpolate")) maskDict.replaceKey("/Interpolate", dict.getKey("/Interpolate"));
    setData(mask, pixels.Alpha, flate, Obj::newNull());
    dict.replaceKey("/SMask", mask);
}

// The images cairo wrote from JPEG data: a picture's stand-in gets the picture's pixels, and
// JPEG data embedded as it is is handed to QPDF from the writer's copy. cairo embeds JPEG data
// with the default decode array, under which Adobe's inverted CMYK would print as its
// negative: each image whose bytes are such data gets [1 0 1 0 1 0 1 0].
void finishImages(QPDF& q, const FinishInput& doc, std::string_view file) {
    if (doc.PixelImages.empty() && doc.Jpegs.empty()) return;
    std::map<std::string, const PixelImage*, std::less<>> placeholders;
    std::size_t longest = 0;
    for (const PixelImage& p : doc.PixelImages) {
        placeholders.emplace(p.Placeholder, &p);
        longest = std::max(longest, p.Placeholder.size());
    }
    const bool invertedCmyk = std::any_of(doc.Jpegs.begin(), doc.Jpegs.end(),
                                          [](const EmbeddedJpeg& j) { return j.InvertedCmyk; });
    for (Obj o : q.getAllObjects()) {
        if (!o.isStream()) continue;
        Obj dict = o.getDict();
        if (!dict.getKey("/Subtype").isNameAndEquals("/Image") ||
            !dict.getKey("/Filter").isNameAndEquals("/DCTDecode"))
            continue;
        const bool cmyk = dict.getKey("/ColorSpace").isNameAndEquals("/DeviceCMYK");
        std::shared_ptr<Buffer> copy;
        std::string_view bytes;
        if (const auto inPlace = dataInFile(o, file)) {
            bytes = *inPlace;
        } else {
            // Read through QPDF only what must be told apart: a stand-in is short, and longer
            // data matters only when it may be inverted CMYK.
            Obj length = dict.getKey("/Length");
            const bool small = length.isInteger() && length.getIntValue() <= static_cast<long long>(longest);
            if (!small && !(cmyk && invertedCmyk)) continue;
            copy = o.getRawStreamData();
            bytes = std::string_view(reinterpret_cast<const char*>(copy->getBuffer()), copy->getSize());
        }
        if (const auto it = placeholders.find(bytes); it != placeholders.end()) {
            embedPixels(q, o, *it->second);
            continue;
        }
        const auto jpeg = std::find_if(doc.Jpegs.begin(), doc.Jpegs.end(),
                                       [&](const EmbeddedJpeg& j) { return bytes == *j.Data; });
        if (jpeg == doc.Jpegs.end()) continue;
        if (!copy) setData(o, *jpeg->Data, dict.getKey("/Filter"), dict.getKey("/DecodeParms"));
        if (!cmyk || !jpeg->InvertedCmyk) continue;
        Obj decode = Obj::newArray();
        for (int i = 0; i < 4; ++i) {
            decode.appendItem(Obj::newInteger(1));
            decode.appendItem(Obj::newInteger(0));
        }
        dict.replaceKey("/Decode", decode);
    }
}

// Points every form stand-in at its form, and removes the forms' own pages. Each form page's
// content becomes a form XObject (with the page's resources) whose matrix maps the page onto
// the unit square that the stand-in is painted over, so the form lands where it was placed,
// drawn as cairo drew it on its page.
void placeForms(QPDF& q, const FinishInput& doc, std::vector<Obj>& pages, std::string_view file) {
    if (doc.Forms.empty()) return;
    const std::size_t count = doc.PageHeights.size();
    std::map<std::string, Obj, std::less<>> wrappers;  // by placeholder
    std::size_t longest = 0;
    for (std::size_t i = 0; i < doc.Forms.size(); ++i) {
        const FormStandIn& f = doc.Forms[i];
        Obj page = pages[count + i];
        Obj form = page.getKey("/Contents");  // cairo writes one content stream per page
        if (!form.isStream()) throw Error("form page without content in cairo's output");
        Obj dict = form.getDict();
        dict.replaceKey("/Type", Obj::newName("/XObject"));
        dict.replaceKey("/Subtype", Obj::newName("/Form"));
        dict.replaceKey("/BBox", page.getKey("/MediaBox"));
        const auto integer = [](int v) { return Obj::newInteger(v); };
        dict.replaceKey("/Matrix", Obj::newArray({Obj::newReal(1 / f.Width, 12), integer(0), integer(0),
                                                  Obj::newReal(1 / f.Height, 12), integer(0), integer(0)}));
        dict.replaceKey("/Resources", page.getKey("/Resources"));
        wrappers.emplace(f.Placeholder, form);
        longest = std::max(longest, f.Placeholder.size());
    }
    // What each XObject met stands for: its wrapper, or null when it is no stand-in.
    std::map<QPDFObjGen, Obj> seen;
    const auto wrapperOf = [&](Obj o) {
        const auto [it, fresh] = seen.emplace(o.getObjGen(), Obj::newNull());
        if (!fresh || !o.isStream()) return it->second;
        Obj dict = o.getDict();
        Obj length = dict.getKey("/Length");
        if (!dict.getKey("/Subtype").isNameAndEquals("/Image") ||
            !dict.getKey("/Filter").isNameAndEquals("/DCTDecode") || !length.isInteger() ||
            length.getIntValue() > static_cast<long long>(longest))
            return it->second;
        std::shared_ptr<Buffer> copy;
        std::string_view bytes;
        if (const auto inPlace = dataInFile(o, file)) {
            bytes = *inPlace;
        } else {
            copy = o.getRawStreamData();
            bytes = std::string_view(reinterpret_cast<const char*>(copy->getBuffer()), copy->getSize());
        }
        if (const auto w = wrappers.find(bytes); w != wrappers.end()) it->second = w->second;
        return it->second;
    };
    for (std::size_t p = 0; p < count; ++p) {
        Obj xobjects = pages[p].getKey("/Resources").getKey("/XObject");
        if (!xobjects.isDictionary()) continue;
        for (auto& [name, value] : xobjects.ditems()) {
            Obj wrapper = wrapperOf(value);
            if (!wrapper.isNull()) xobjects.replaceKey(name, wrapper);
        }
    }
    for (std::size_t i = 0; i < doc.Forms.size(); ++i) q.removePage(pages[count + i]);
    pages.resize(count);
}

// The first half of the /ID of an encrypted file: a digest of the content, as unencrypted
// files get from QPDF's deterministic /ID.
std::string contentDigest(const std::string& bytes) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), md, &len, EVP_sha256(), nullptr) != 1) {
        throw Error("digest failed");
    }
    return std::string(reinterpret_cast<const char*>(md), 16);
}

void protect(QPDFWriter& w, const Security& p) {
    const std::uint32_t bits = p.Permissions;
    const auto has = [bits](std::uint32_t bit) { return (bits & bit) != 0; };
    const qpdf_r3_print_e print = !has(4) ? qpdf_r3p_none : has(2048) ? qpdf_r3p_full : qpdf_r3p_low;
    w.setR6EncryptionParameters(p.UserPassword.c_str(), p.OwnerPassword.c_str(),
                                /*accessibility*/ true, /*extract*/ has(16),
                                /*assemble*/ has(1024), /*annotate and form*/ has(32),
                                /*form filling*/ has(256), /*modify other*/ has(8), print,
                                /*encrypt metadata*/ true);
}

}  // namespace

void finishDocument(const FinishInput& doc, const std::string& cairoBytes, std::ostream& out) {
    try {
        QPDF q;
        q.setSuppressWarnings(true);
        zip::takeDeflateFailure();  // a mark left by a conversion that failed earlier
        q.processMemoryFile("cairo output", cairoBytes.data(), cairoBytes.size());
        std::vector<Obj> pages = q.getAllPages();
        if (pages.size() != doc.PageHeights.size() + doc.Forms.size()) {
            throw Error("page count changed in cairo's output");
        }
        placeForms(q, doc, pages, cairoBytes);

        addInfo(q, doc.Info);
        addAnchors(q, doc, pages);
        addLinks(q, doc, pages);
        addOutline(q, doc, pages);
        finishImages(q, doc, cairoBytes);

        StreamPipeline pipeline(out);
        QPDFWriter w(q);
        w.setOutputPipeline(&pipeline);
        w.setObjectStreamMode(qpdf_o_generate);
        if (doc.Protect) {
            // Encryption needs the /ID before anything is written; its first half is kept from
            // the input, so derive it from the content here.
            const std::string id = contentDigest(cairoBytes);
            q.getTrailer().replaceKey("/ID", Obj::newArray({Obj::newString(id), Obj::newString(id)}));
            protect(w, *doc.Protect);
        } else {
            w.setDeterministicID(true);
        }
        w.write();
        if (zip::takeDeflateFailure()) throw Error("deflate: out of memory");
    } catch (const Error&) {
        throw;
    } catch (const std::exception& e) {
        throw Error(fmt::format("qpdf: {}", e.what()));
    }
    if (!out) throw Error("output stream failed");
}

}  // namespace tessaro::pdf
