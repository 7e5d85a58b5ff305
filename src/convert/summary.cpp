/*
 * Formats four numbers into one newline-ended line and keeps no state; printing and flushing stay
 * with the caller.
 */
#include "convert/summary.h"

#include <fmt/format.h>

namespace tessaro::convert {

std::string parseSummary(std::size_t blocks, std::size_t images, long widthTwips,
                         long heightTwips) {
    return fmt::format("parsed: {} blocks, {} images, page {}x{} twips\n", blocks, images,
                       widthTwips, heightTwips);
}

}  // namespace tessaro::convert
