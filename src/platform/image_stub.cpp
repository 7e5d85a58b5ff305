// Temporary stand-in for the raster picture codecs until they are merged; delete this file
// then. Every call fails the way an undecodable picture does.
#include "platform/error.h"
#include "platform/image.h"

namespace tessaro::image {

Format sniffFormat(std::span<const std::byte>) { return Format::Unknown; }
Picture decode(std::span<const std::byte>) { throw Error("image: not implemented"); }
Picture decodeDib(std::span<const std::byte>) { throw Error("image: not implemented"); }
Picture rasterizeSvg(std::span<const std::byte>) { throw Error("image: not implemented"); }
std::string encodePng(const Picture&) { throw Error("image: not implemented"); }

}  // namespace tessaro::image
