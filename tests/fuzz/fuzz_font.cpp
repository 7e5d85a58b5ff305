// Fuzz target: the bytes of an embedded font, registered with the PDF writer, measured, drawn
// and written, so that whatever the writer's font checks let through reaches cairo's
// subsetter as a document's embedded font would.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "pdf/writer.h"
#include "platform/base/error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tessaro;
    try {
        pdf::Writer writer(pdf::Config{});
        writer.addFontBytes("f", std::string(reinterpret_cast<const char*>(data), size));
        writer.addPage();
        writer.setFont("f", 12);
        writer.setX(20);
        writer.setY(20);
        const std::string text = "Hello, World! 0123456789 \xC3\xA9\xC3\x9F \xE2\x82\xAC \xEF\x80\xA0";
        (void)writer.textWidth(text);
        writer.textCell(text);
        writer.textPath("Ag");
        std::ostringstream out;
        writer.write(out);
    } catch (const Error&) {
    }
    return 0;
}
