// A large package for size-bound tests and benchmarks: many pages of text and one picture of
// noise, which no compression shrinks, so the package is at least the picture's size.
#pragma once

#include <cstddef>
#include <string>

namespace tessaro::test {

// A .docx of `pages` pages (a paragraph and a page break each, every page showing the
// picture) whose PNG picture, relationship id "rIdPic", holds at least `pictureBytes` bytes.
std::string largePictureDocx(std::size_t pictureBytes, int pages);

}  // namespace tessaro::test
