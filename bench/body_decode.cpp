// Paragraph and run decoding throughput: a body of formatted paragraphs, parsed once, then
// every w:p decoded (run properties, text, tabs, a field and a bookmark per paragraph); and
// bookmarks left open over the rest of the body, whose gathered text must grow with the
// document, not with bookmarks x text.
#include <sys/resource.h>

#include <string>

#include <benchmark/benchmark.h>

#include "docx/story/decoders.h"
#include "docx/story/paragraph_marks.h"
#include "platform/xml/xml.h"

namespace {

// Two generators write WordprocessingML as text, and each benchmark parses its text once, before
// the timed loop, so that an iteration pays only for decoding. An iteration starts with a new
// Document and context and passes the children of w:body to decodeParagraph in document order. The
// second benchmark also hangs a parseSession on the context: it carries the open bookmarks' state
// from paragraph to paragraph, is finished by closeOpenBookmarks and then yields the byte count
// that is reported.
std::string bodyXml(int paragraphs) {
    std::string xml =
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<w:body>";
    for (int i = 0; i < paragraphs; ++i) {
        xml += "<w:p><w:bookmarkStart w:id=\"" + std::to_string(i) + "\" w:name=\"_Toc" +
               std::to_string(i) + "\"/>";
        for (int r = 0; r < 4; ++r)
            xml += "<w:r><w:rPr><w:rFonts w:ascii=\"Calibri\" w:hAnsi=\"Calibri\"/><w:b/>"
                   "<w:color w:val=\"1F3864\" w:themeColor=\"accent1\" w:themeShade=\"80\"/>"
                   "<w:sz w:val=\"22\"/><w:lang w:val=\"en-US\"/></w:rPr>"
                   "<w:t xml:space=\"preserve\">Some words of running text </w:t><w:tab/></w:r>";
        // The field is spread over five runs (begin, instruction, separate, cached result, end),
        // so a paragraph has nine w:r elements with the four formatted ones. The bookmark end
        // repeats the id of the start, which closes each bookmark within its own paragraph.
        xml += "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> PAGE "
               "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>"
               "<w:r><w:t>1</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>"
               "<w:bookmarkEnd w:id=\"" + std::to_string(i) + "\"/></w:p>";
    }
    return xml + "</w:body></w:document>";
}

void BM_DecodeParagraphs(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    tessaro::xml::Part part(bodyXml(n));
    pugi::xml_node body = part.root().first_child();
    for (auto _ : state) {
        // Made anew in each iteration, so nothing that decoding adds to the document piles up and
        // slows later iterations.
        tessaro::model::Document doc;
        tessaro::docx::parseDocContext ctx;
        ctx.doc = &doc;
        std::size_t runs = 0;
        for (pugi::xml_node p : body.children())
            runs += tessaro::docx::decodeParagraph(p, ctx).Runs.size();
        benchmark::DoNotOptimize(runs);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DecodeParagraphs)->Arg(1000)->Unit(benchmark::kMillisecond);

// `n` bookmarks opened in the first paragraph and never closed, then `n` paragraphs of 100
// characters.
std::string openBookmarksXml(int n) {
    std::string xml =
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<w:body><w:p>";
    // No end mark is written for these ids, so all n bookmarks span all the text that follows. For
    // n = 2000 that is 200,000 characters; a separate copy for each bookmark would take 400
    // million bytes, and four times that for n = 4000.
    for (int i = 0; i < n; ++i)
        xml += "<w:bookmarkStart w:id=\"" + std::to_string(i) + "\" w:name=\"b" +
               std::to_string(i) + "\"/>";
    xml += "</w:p>";
    for (int i = 0; i < n; ++i)
        xml += "<w:p><w:r><w:t>" + std::string(100, 'y') + "</w:t></w:r></w:p>";
    return xml + "</w:body></w:document>";
}

void BM_DecodeOpenBookmarks(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    tessaro::xml::Part part(openBookmarksXml(n));
    pugi::xml_node body = part.root().first_child();
    std::size_t kept = 0;
    for (auto _ : state) {
        tessaro::model::Document doc;
        // The context only points to the document and the session, so both must live until
        // closeOpenBookmarks has returned. A new session also starts the byte count afresh.
        tessaro::docx::parseSession session;
        tessaro::docx::parseDocContext ctx;
        ctx.doc = &doc;
        ctx.session = &session;
        for (pugi::xml_node p : body.children()) tessaro::docx::decodeParagraph(p, ctx);
        // Nothing in the XML ends these bookmarks, so this has to come after the last paragraph
        // and before the count is read.
        tessaro::docx::closeOpenBookmarks(ctx);
        kept = session.bookmarkTextBytes;
        benchmark::DoNotOptimize(kept);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["kept_MiB"] = static_cast<double>(kept) / (1 << 20);
    // ru_maxrss is in KiB on Linux and is the peak of the whole process: it never falls, so the
    // figure for 4000 also covers the runs before it.
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_DecodeOpenBookmarks)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
