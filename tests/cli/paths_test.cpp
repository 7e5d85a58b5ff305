// Path text, output names and the duration text of the verbose batch line.
#include "cli/paths.h"

#include <gtest/gtest.h>

#include "cli/duration.h"

namespace tessaro::cli {
namespace {

// Tables of inputs and wanted texts check the path helpers and the duration formatter. The tests
// create none of the paths they name, so the results have to follow from the text alone.
TEST(Paths, WithExt) {
    // Only a dot in the last path component starts an extension: "dir.v2/file" gains ".pdf" and
    // its directory keeps its name. Of several dots the last one counts, and ".docx" is all
    // extension.
    const std::pair<const char*, const char*> cases[] = {
        {"a.docx", "a.pdf"},
        {"B.DOCX", "B.pdf"},
        {"sub/c.DocX", "sub/c.pdf"},
        {"noext", "noext.pdf"},
        {"a.b.docx", "a.b.pdf"},
        {"dir.v2/file", "dir.v2/file.pdf"},
        {".docx", ".pdf"},
        {"", ".pdf"},
    };
    for (auto [in, want] : cases) EXPECT_EQ(withExt(in, ".pdf"), want) << in;
}

TEST(Paths, CleanJoinAndRelative) {
    // A ".." cancels the component before it. With nothing left to cancel it stays in a relative
    // path, so "a/../.." gives "..", but it vanishes at the root.
    const std::pair<const char*, const char*> clean[] = {
        {"", "."},          {".", "."},       {"a//b/", "a/b"},   {"./a/./b", "a/b"},
        {"a/../b", "b"},    {"../a", "../a"}, {"a/../..", ".."}, {"/..", "/"},
        {"/a/b/../../c", "/c"}, {"//x", "/x"},
    };
    for (auto [in, want] : clean) EXPECT_EQ(cleanPath(in), want) << in;

    // The joined path is cleaned too, which removes the doubled slash and the leading "./".
    EXPECT_EQ(joinPath("in/", "sub/a.docx"), "in/sub/a.docx");
    EXPECT_EQ(joinPath("./in", "a.docx"), "in/a.docx");
    EXPECT_EQ(joinPath(".", "a.pdf"), "a.pdf");
    EXPECT_EQ(dirName("out/sub/a.pdf"), "out/sub");
    EXPECT_EQ(dirName("a.pdf"), ".");
    EXPECT_EQ(dirName("/a.pdf"), "/");

    // A path outside the root falls back to its file name. "inner/a.docx" begins with the letters
    // of "in" but is not below it, so a match must end at a separator.
    const std::tuple<const char*, const char*, const char*> rel[] = {
        {"in", "in/a.docx", "a.docx"},
        {"./in/", "in/sub/c.docx", "sub/c.docx"},
        {".", "a.docx", "a.docx"},
        {"/", "/x/a.docx", "x/a.docx"},
        {"in", "elsewhere/a.docx", "a.docx"},
        {"in", "inner/a.docx", "a.docx"},
    };
    for (auto [root, p, want] : rel) EXPECT_EQ(relativePath(root, p), want) << root << " " << p;
}

TEST(Duration, Text) {
    using namespace std::chrono;
    // Below one second a single unit with a fraction is used. From one second on, the smaller
    // units are kept even when zero, as in "1h0m0.001s".
    const std::pair<nanoseconds, const char*> cases[] = {
        {nanoseconds(0), "0s"},
        {nanoseconds(7), "7ns"},
        {nanoseconds(1500), "1.5\u00b5s"},
        {milliseconds(350), "350ms"},
        {microseconds(1250), "1.25ms"},
        {milliseconds(1000), "1s"},
        {milliseconds(1500), "1.5s"},
        {milliseconds(61200), "1m1.2s"},
        {seconds(60), "1m0s"},
        {seconds(3600) + milliseconds(1), "1h0m0.001s"},
        {-milliseconds(1500), "-1.5s"},
    };
    for (auto [d, want] : cases) EXPECT_EQ(formatDuration(d), want) << d.count();

    // Halves round away from zero: 349.5 ms gives 350 and -1.5 ms gives -2.
    EXPECT_EQ(roundToMillisecond(microseconds(349'499)), milliseconds(349));
    EXPECT_EQ(roundToMillisecond(microseconds(349'500)), milliseconds(350));
    EXPECT_EQ(roundToMillisecond(-microseconds(1'500)), -milliseconds(2));
    EXPECT_EQ(formatDuration(roundToMillisecond(microseconds(1'234'567))), "1.235s");
}

}  // namespace
}  // namespace tessaro::cli
