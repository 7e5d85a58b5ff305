/*
 * Sets up the state of one pass and settles where its messages go. The constructor fixes the
 * logger once from the options, and dropped counts and reports through it.
 */
#include "render/renderer.h"

#include <cstdio>
#include <utility>

#include "render/picture_store.h"

namespace tessaro::render {

LogSink effectiveLogger(const Options& opts) {
    if (opts.Logger) return opts.Logger;
    // An empty function rather than a null one, so callers can log without testing.
    if (!opts.Verbose) return [](const std::string&) {};
    // While the PDF itself goes to standard output, diagnostics must not be mixed into it.
    std::FILE* stream = opts.PdfToStdout ? stderr : stdout;
    return [stream](const std::string& line) {
        std::fwrite(line.data(), 1, line.size(), stream);
        std::fputc('\n', stream);
    };
}

// `log` is made from the member `opts`, not from the moved-from parameter; this relies on `opts`
// being declared before `log`.
renderer::renderer(pdf::Writer& writer, const model::Document& document, Options options,
                   fieldVars fieldState)
    : pdf(writer),
      doc(document),
      opts(std::move(options)),
      log(effectiveLogger(opts)),
      fields(std::move(fieldState)) {
    res.pictures = std::make_shared<pictureStore>();
}

void renderer::dropped(const std::string& line) {
    ++drops;
    log(line);
}

const model::Paragraph& documentParagraph(const renderer& r, const model::Paragraph& p) {
    // The lookup goes by address, so a copy of `p` would not be found.
    if (!r.drawing.paragraphSources) return p;
    const auto it = r.drawing.paragraphSources->find(&p);
    return it == r.drawing.paragraphSources->end() ? p : *it->second;
}

}  // namespace tessaro::render
