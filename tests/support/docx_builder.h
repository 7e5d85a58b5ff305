// Builds a .docx package in memory from part texts, so a test shows the XML it feeds.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace tessaro::test {

class DocxBuilder {
public:
    // A package with [Content_Types].xml, _rels/.rels and a word/document.xml whose body is
    // `bodyXml` (the children of w:body, without the element itself).
    static DocxBuilder withBody(const std::string& bodyXml);

    // Sets (or replaces) a part by its entry name, e.g. "word/styles.xml".
    DocxBuilder& part(const std::string& name, const std::string& content);
    // Removes a part.
    DocxBuilder& remove(const std::string& name);
    // Adds a relationship to word/_rels/document.xml.rels.
    DocxBuilder& rel(const std::string& id, const std::string& type, const std::string& target,
                     bool external = false);

    // The package bytes (stored entries are deflated, in name order).
    std::string bytes() const;
    // Writes the package to `path`.
    void save(const std::string& path) const;

    // The namespace declarations used by the document wrappers.
    static const char* const kNamespaces;
    // Wraps body children into a whole document.xml.
    static std::string documentXml(const std::string& bodyXml);

private:
    std::map<std::string, std::string> parts_;
    std::vector<std::string> rels_;
};

// Full relationship type URIs for the common kinds: rel type "image" ->
// "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image".
std::string relType(const std::string& kind);

}  // namespace tessaro::test
