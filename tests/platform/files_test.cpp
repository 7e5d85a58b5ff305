#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/error.h"
#include "platform/files/fd_reader.h"
#include "platform/files/fd_writer.h"
#include "platform/files/output_file.h"
#include "platform/files/replacing_file.h"
#include "support/scratch_dir.h"

namespace tessaro::files {
namespace {

namespace fs = std::filesystem;

class Files : public test::ScratchDirTest {
protected:
    std::vector<std::string> listing() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
};

std::string errorOf(const auto& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

TEST_F(Files, FdWriterKeepsTheOrderOfSmallAndLargeWrites) {
    OutputFile file(path("out"));
    FdWriter writer(file.fd(), "out");
    std::ostream out(&writer);
    const std::string big(200'000, 'b');
    out << "head" << big << 'c' << std::string(70'000, 'd');
    writer.finish();
    file.close();
    EXPECT_EQ(read(path("out")), "head" + big + "c" + std::string(70'000, 'd'));
}

TEST_F(Files, FdWriterReportsAFailureThatComesOnlyWithTheLastDrain) {
    const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (fd < 0) GTEST_SKIP() << "no /dev/full";
    FdWriter writer(fd, "the device");
    std::ostream out(&writer);
    out << "small";  // buffered: nothing has failed yet
    EXPECT_TRUE(out.good());
    EXPECT_EQ(errorOf([&] { writer.finish(); }), "write the device: No space left on device");
    ::close(fd);
}

TEST_F(Files, OutputFileTruncatesAndReportsWhatFails) {
    write("old", "previous content");
    {
        OutputFile file(path("old"));
        ASSERT_EQ(::write(file.fd(), "new", 3), 3);
        file.close();
    }
    EXPECT_EQ(read(path("old")), "new");
    EXPECT_EQ(errorOf([&] { OutputFile(path("no/dir/x")); }),
              "create " + path("no/dir/x") + ": No such file or directory");
}

TEST_F(Files, RegularFileIdentity) {
    write("a", "a");
    write("b", "b");
    fs::create_symlink(path("a"), path("link"));
    EXPECT_TRUE(regularFileId(path("a")).has_value());
    EXPECT_EQ(regularFileId(path("a")), regularFileId(path("link")));
    EXPECT_NE(regularFileId(path("a")), regularFileId(path("b")));
    EXPECT_EQ(regularFileId(dir_.string()), std::nullopt);  // a directory
    EXPECT_EQ(regularFileId(path("missing")), std::nullopt);
    const int fd = ::open(path("a").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(regularFileIdOfFd(fd), regularFileId(path("a")));
    ::close(fd);
}

TEST_F(Files, ReplacingFileReplacesTheTargetOnlyOnCommit) {
    write("out.pdf", "previous");
    {
        ReplacingFile file(path("out.pdf"), "pdf");
        file.stream() << "abandoned";
        EXPECT_EQ(listing().size(), 2u);  // the target and the temporary file beside it
    }
    EXPECT_EQ(listing(), std::vector<std::string>{"out.pdf"});
    EXPECT_EQ(read(path("out.pdf")), "previous");

    const mode_t mask = ::umask(022);
    {
        ReplacingFile file(path("new.pdf"), "pdf");
        file.stream() << "fresh" << std::string(100'000, 'x');
        file.commit();
    }
    ::umask(mask);
    EXPECT_EQ(listing(), (std::vector<std::string>{"new.pdf", "out.pdf"}));
    EXPECT_EQ(read(path("new.pdf")), "fresh" + std::string(100'000, 'x'));
    struct stat st {};
    ASSERT_EQ(::stat(path("new.pdf").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);  // 0666 before the umask, as any new output file
}

TEST_F(Files, ReplacingFileFailuresLeaveNothingBehind) {
    EXPECT_EQ(errorOf([&] { ReplacingFile(path("missing/out.pdf"), "pdf"); }),
              "create pdf: No such file or directory");

    // A directory in the target's place: the rename fails, and the directory stays as it was.
    write("taken/inside", "x");
    ReplacingFile file(path("taken"), "pdf");
    file.stream() << "content";
    EXPECT_EQ(errorOf([&] { file.commit(); }), "create pdf: Is a directory");
    EXPECT_EQ(listing(), std::vector<std::string>{"taken"});
    EXPECT_EQ(read(path("taken/inside")), "x");
}

TEST_F(Files, ReadFdWholeStopsAtItsCap) {
    struct Case {
        std::size_t size;
        std::uint64_t cap;
        std::string error;  // empty: the bytes are read whole
    };
    const Case cases[] = {
        {0, 0, ""},
        {100, 100, ""},
        {101, 100, "more than 100 bytes"},
        {200'000, 1 << 20, ""},  // several reads
        {(1 << 20) + 1, 1 << 20, "more than 1 MiB"},
        {3 << 20, 2 << 20, "more than 2 MiB"},  // the rest is not read
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " / " + std::to_string(c.cap));
        std::string bytes(c.size, 'x');
        for (std::size_t i = 0; i < bytes.size(); i += 997) bytes[i] = static_cast<char>(i);
        write("in", bytes);
        const int fd = ::open(path("in").c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        std::string got;
        EXPECT_EQ(errorOf([&] { got = readFdWhole(fd, c.cap); }), c.error);
        if (c.error.empty()) {
            EXPECT_EQ(got, bytes);
        }
        ::close(fd);
    }
}

}  // namespace
}  // namespace tessaro::files
