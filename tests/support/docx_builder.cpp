/*
 * Collects package parts in a map from entry name to text, and relationships as finished XML
 * elements, until bytes() turns both into a zip archive in memory through libzip. withBody seeds
 * the map with the parts of a minimal document, and the setters return the builder so that calls
 * can be chained. The relationships part is put together at writing time, so the order of rel and
 * part calls does not matter.
 */
#include "support/docx_builder.h"

#include <zip.h>

#include <fstream>
#include <stdexcept>

namespace tessaro::test {

const char* const DocxBuilder::kNamespaces =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\" "
    "xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\" "
    "xmlns:v=\"urn:schemas-microsoft-com:vml\" "
    "xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
    "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
    "xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\" "
    "xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\"";

std::string relType(const std::string& kind) {
    return "http://schemas.openxmlformats.org/officeDocument/2006/relationships/" + kind;
}

std::string DocxBuilder::documentXml(const std::string& bodyXml) {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                       "<w:document ") +
           kNamespaces + "><w:body>" + bodyXml + "</w:body></w:document>";
}

DocxBuilder DocxBuilder::withBody(const std::string& bodyXml) {
    DocxBuilder b;
    b.part("[Content_Types].xml",
           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
           "<Default Extension=\"rels\" "
           "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
           "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
           "<Override PartName=\"/word/document.xml\" "
           "ContentType=\"application/"
           "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
           "</Types>");
    b.part("_rels/.rels",
           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" "
           "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
           "officeDocument\" Target=\"word/document.xml\"/></Relationships>");
    b.part("word/document.xml", documentXml(bodyXml));
    return b;
}

DocxBuilder& DocxBuilder::part(const std::string& name, const std::string& content) {
    // The text is stored as given, without a check, so malformed XML reaches the package
    // unchanged.
    parts_[name] = content;
    return *this;
}

DocxBuilder& DocxBuilder::remove(const std::string& name) {
    parts_.erase(name);
    return *this;
}

DocxBuilder& DocxBuilder::rel(const std::string& id, const std::string& type,
                              const std::string& target, bool external) {
    // The values go into the attributes without escaping; a target with an ampersand or a quote
    // must come already escaped.
    std::string r = "<Relationship Id=\"" + id + "\" Type=\"" + type + "\" Target=\"" + target + "\"";
    if (external) r += " TargetMode=\"External\"";
    r += "/>";
    rels_.push_back(r);
    return *this;
}

std::string DocxBuilder::bytes() const {
    // Works on a copy, so the generated relationships part is not kept in the builder and a later
    // rel() still shows up in the next call.
    std::map<std::string, std::string> parts = parts_;
    // A relationships part set through part() takes precedence, and the entries from rel() are
    // then left out.
    if (!rels_.empty() && !parts.count("word/_rels/document.xml.rels")) {
        std::string x =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
        for (const auto& r : rels_) x += r;
        x += "</Relationships>";
        parts["word/_rels/document.xml.rels"] = x;
    }

    zip_error_t err;
    zip_error_init(&err);
    // An empty buffer source that libzip grows itself; ZIP_TRUNCATE below makes it start a new
    // archive there instead of parsing the empty data.
    zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &err);
    if (!src) throw std::runtime_error("zip_source_buffer_create failed");
    zip_t* za = zip_open_from_source(src, ZIP_TRUNCATE, &err);
    if (!za) {
        zip_source_free(src);
        throw std::runtime_error("zip_open_from_source failed");
    }
    // The opened archive owns src and zip_close gives up that reference. The extra one taken here
    // keeps the written bytes readable afterwards, and each exit below has to release it.
    zip_source_keep(src);
    for (const auto& [name, content] : parts) {
        // The final 0 leaves the buffer with us. libzip reads it as late as zip_close, so parts
        // must stay alive and unchanged until then.
        zip_source_t* s = zip_source_buffer(za, content.data(), content.size(), 0);
        if (!s || zip_file_add(za, name.c_str(), s, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            // zip_file_add takes over the source when it succeeds, so it is freed here after a
            // failure.
            if (s) zip_source_free(s);
            zip_discard(za);
            zip_source_free(src);
            throw std::runtime_error("zip_file_add failed for " + name);
        }
    }
    // The compression and writing happen in this call; when it fails, the archive is still open
    // and has to be discarded.
    if (zip_close(za) < 0) {
        zip_discard(za);
        zip_source_free(src);
        throw std::runtime_error("zip_close failed");
    }
    std::string out;
    if (zip_source_open(src) == 0) {
        zip_source_seek(src, 0, SEEK_END);
        zip_int64_t size = zip_source_tell(src);
        zip_source_seek(src, 0, SEEK_SET);
        out.resize(static_cast<std::size_t>(size));
        zip_int64_t got = zip_source_read(src, out.data(), static_cast<zip_uint64_t>(size));
        // An error is reported as a negative count, which would turn into a huge size if cast
        // directly; a short read trims the string.
        out.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
        zip_source_close(src);
    }
    zip_source_free(src);
    return out;
}

void DocxBuilder::save(const std::string& path) const {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    std::string b = bytes();
    f.write(b.data(), static_cast<std::streamsize>(b.size()));
    // A path that could not be opened also ends up here, since a failed open leaves the stream in
    // an error state.
    if (!f) throw std::runtime_error("cannot write " + path);
}

}  // namespace tessaro::test
