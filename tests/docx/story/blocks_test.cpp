// Every place a block can stand decodes the same kinds of block the same way: the body, a
// content control's content, an alternate-content branch, a footnote, a header and a text box.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "docx/drawing/drawing.h"
#include "docx/parts/readers.h"
#include "docx/reader_fixture.h"
#include "docx/story/blocks.h"
#include "docx/story/parse_context.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

using readertest::describe;
using readertest::PackagePart;
using readertest::para;
using readertest::partXml;

// Each block: a paragraph as its alignment and its runs (an italic run marked "/i", an
// equation run "/math"), a table as "<table>"; blocks separated by "|".
std::string shapeOf(const Blocks& blocks) {
    std::string s;
    for (const auto& b : blocks) {
        if (!s.empty()) s += "|";
        const auto* p = std::get_if<Paragraph>(b.get());
        if (!p) {
            s += "<table>";
            continue;
        }
        s += std::to_string(static_cast<int>(p->Alignment)) + ":";
        for (const Run& r : p->Runs)
            s += describe({r}) + (r.Props.Italic ? "/i" : "") + (r.extra().Math ? "/math" : "");
    }
    return s;
}

// A document whose altChunk "rIdC" imported two paragraphs.
void addAltChunk(Document& doc) {
    for (const char* t : {"x", "y"}) {
        Paragraph p;
        p.Runs.emplace_back().Text = t;
        doc.AltChunks["rIdC"].push_back(std::make_shared<Block>(std::move(p)));
    }
}

Blocks inBody(const std::string& body, Document& doc) {
    PackagePart part(test::DocxBuilder::withBody(body), "word/document.xml");
    parseDocContext ctx;
    ctx.doc = &doc;
    parseDocument(part.entry(), ctx);
    return doc.Body;
}

Blocks inFootnote(const std::string& content, Document& doc) {
    PackagePart part(test::DocxBuilder::withBody("").part(
                         "word/footnotes.xml",
                         partXml("w:footnotes", "<w:footnote w:id=\"1\">" + content + "</w:footnote>")),
                     "word/footnotes.xml");
    parseNotes(part.entry(), doc, "footnote", doc.Footnotes);
    return doc.Footnotes["1"];
}

Blocks inHeader(const std::string& content, Document& doc) {
    PackagePart part(test::DocxBuilder::withBody("").part("word/header1.xml", partXml("w:hdr", content)),
                     "word/header1.xml");
    return parseHeaderFooter(part.entry(), doc);
}

Blocks inTextBox(const std::string& content, Document& doc) {
    auto drawing = readertest::fragment(
        R"(<w:drawing><wp:inline><wp:extent cx="914400" cy="914400"/><wp:docPr id="1" name="s"/>)"
        R"(<a:graphic><a:graphicData uri="http://schemas.microsoft.com/office/word/2010/wordprocessingShape">)"
        R"(<wps:wsp><wps:spPr><a:prstGeom prst="rect"/></wps:spPr><wps:txbx><w:txbxContent>)" +
        content + "</w:txbxContent></wps:txbx><wps:bodyPr/></wps:wsp></a:graphicData></a:graphic>"
        "</wp:inline></w:drawing>");
    return findDrawingInfo(drawing->root(), doc).textBoxBlocks;
}

std::string sdt(const std::string& content) {
    return "<w:sdt><w:sdtContent>" + content + "</w:sdtContent></w:sdt>";
}

struct Container {
    const char* name;
    std::function<Blocks(const std::string&, Document&)> blocks;
};

const Container kContainers[] = {
    {"body", inBody},
    {"content control", [](const std::string& c, Document& d) { return inBody(sdt(c), d); }},
    {"alternate-content branch",
     [](const std::string& c, Document& d) {
         return inBody("<mc:AlternateContent><mc:Choice Requires=\"x14\">" + c +
                           "</mc:Choice></mc:AlternateContent>",
                       d);
     }},
    {"footnote", inFootnote},
    {"content control in a footnote",
     [](const std::string& c, Document& d) { return inFootnote(sdt(c), d); }},
    {"header", inHeader},
    {"text box", inTextBox},
};

TEST(BlockDispatch, EveryContainerDecodesEveryBlockKindAsTheBodyDoes) {
    struct Kind {
        const char* name;
        std::string xml;
        const char* body;  // what the body makes of it between "a" and "b"; null: not fixed here
    };
    const Kind kinds[] = {
        {"paragraph and table", para("p") + "<w:tbl><w:tr><w:tc>" + para("c") + "</w:tc></w:tr></w:tbl>",
         "0:'a'|0:'p'|<table>|0:'b'"},
        {"content control", sdt(para("s")), "0:'a'|0:'s'|0:'b'"},
        {"alternate content",
         R"(<mc:AlternateContent><mc:Choice Requires="x14">)" + para("new") +
             "</mc:Choice><mc:Fallback>" + para("old") + "</mc:Fallback></mc:AlternateContent>",
         "0:'a'|0:'new'|0:'b'"},
        {"imported chunk", R"(<w:altChunk r:id="rIdC"/><w:altChunk r:id="rIdNone"/>)",
         "0:'a'|0:'x'|0:'y'|0:'b'"},
        // Wherever an equation stands as a block it becomes a one-run paragraph aligned by
        // its own justification, else centred.
        {"display equation",
         R"(<m:oMathPara><m:oMathParaPr><m:jc m:val="right"/></m:oMathParaPr>)"
         R"(<m:oMath><m:r><m:t>x</m:t></m:r></m:oMath></m:oMathPara>)",
         "0:'a'|2:'x'/i/math|0:'b'"},
        {"equation standing as a block", R"(<m:oMath><m:r><m:t>y</m:t></m:r></m:oMath>)",
         "0:'a'|1:'y'/i/math|0:'b'"},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        const std::string content = para("a") + k.xml + para("b");
        Document bodyDoc;
        addAltChunk(bodyDoc);
        const std::string body = shapeOf(inBody(content, bodyDoc));
        if (k.body) {
            EXPECT_EQ(body, k.body);
        }
        for (const Container& c : kContainers) {
            SCOPED_TRACE(c.name);
            Document doc;
            addAltChunk(doc);
            EXPECT_EQ(shapeOf(c.blocks(content, doc)), body);
        }
    }
}

// Permission ranges are recorded by notes and text boxes, wherever a w:permStart stands among
// their blocks, and never by the body or a header.
TEST(BlockDispatch, PermissionRangesOnlyInNotesAndTextBoxes) {
    const std::string perm = R"(<w:permStart w:id="7" w:ed="someone"/>)" + para("p");
    struct Case {
        const char* name;
        std::function<Blocks(const std::string&, Document&)> blocks;
        bool recorded;
    };
    const Case cases[] = {
        {"footnote", inFootnote, true},
        {"content control in a footnote",
         [](const std::string& c, Document& d) { return inFootnote(sdt(c), d); }, true},
        {"text box", inTextBox, true},
        {"header", inHeader, false},
        {"body", inBody, false},
        {"content control in the body", [](const std::string& c, Document& d) { return inBody(sdt(c), d); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc;
        EXPECT_EQ(shapeOf(c.blocks(perm, doc)), "0:'p'");
        EXPECT_EQ(doc.PermissionRanges.count("7"), c.recorded ? 1u : 0u);
    }
}

}  // namespace
}  // namespace tessaro::docx
