/*
 * Exercises descriptor writing, file identity, whole-file replacement and capped reading on real
 * files in a scratch directory. A ReplacingFile is constructed, filled through stream() and then
 * committed; the tests also drop it early, make each step fail and have its temporary files
 * removed as on a signal. Exact directory listings prove that no temporary file stays, so they
 * rely on the directory holding nothing else. errorOf turns a thrown Error into text for
 * comparison.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/error.h"
#include "platform/files/fd_reader.h"
#include "platform/files/fd_writer.h"
#include "platform/files/file_id.h"
#include "platform/files/replacing_file.h"
#include "support/scratch_dir.h"

namespace tessaro::files {
namespace {

namespace fs = std::filesystem;

class Files : public test::ScratchDirTest {
protected:
    // Names are sorted because directory_iterator promises no order. Entries of subdirectories are
    // not listed, so "taken/inside" shows up as "taken".
    std::vector<std::string> listing() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// An empty result means that no Error was thrown; exceptions of other types pass through to the
// caller.
std::string errorOf(const auto& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

TEST_F(Files, FdWriterKeepsTheOrderOfSmallAndLargeWrites) {
    const int fd = ::open(path("out").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    FdWriter writer(fd, "out");
    std::ostream out(&writer);
    const std::string big(200'000, 'b');
    // Small pieces stand before and between the large ones: if a large block went out ahead of
    // bytes still buffered, "head" or "c" would land in the wrong place.
    out << "head" << big << 'c' << std::string(70'000, 'd');
    writer.finish();
    ::close(fd);
    EXPECT_EQ(read(path("out")), "head" + big + "c" + std::string(70'000, 'd'));
}

TEST_F(Files, FdWriterReportsAFailureThatComesOnlyWithTheLastDrain) {
    // Linux fails each write to this device with ENOSPC, though opening it succeeds.
    const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (fd < 0) GTEST_SKIP() << "no /dev/full";
    FdWriter writer(fd, "the device");
    std::ostream out(&writer);
    out << "small";  // buffered: nothing has failed yet
    EXPECT_TRUE(out.good());
    EXPECT_EQ(errorOf([&] { writer.finish(); }), "write the device: No space left on device");
    ::close(fd);
}

TEST_F(Files, RegularFileIdentity) {
    write("a", "a");
    write("b", "b");
    fs::create_symlink(path("a"), path("link"));
    // Checked first because two empty optionals compare equal, so the next line alone would also
    // pass if both lookups failed.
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
        // The file is still open here; leaving the block without commit() is what must remove the
        // temporary one.
        EXPECT_EQ(listing().size(), 2u);  // the target and the temporary file beside it
    }
    EXPECT_EQ(listing(), std::vector<std::string>{"out.pdf"});
    EXPECT_EQ(read(path("out.pdf")), "previous");

    // The umask belongs to the whole process, so it is set to a known value and put back
    // afterwards. 0666 without the bits of 022 gives the 0644 expected below.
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
              "create pdf: " + path("missing/out.pdf") + ": No such file or directory");

    // A directory in the target's place is refused before anything is written.
    write("taken/inside", "x");
    // With an empty kind the message goes straight from "create" to the path.
    EXPECT_EQ(errorOf([&] { ReplacingFile(path("taken"), ""); }),
              "create " + path("taken") + ": Is a directory");
    EXPECT_EQ(listing(), std::vector<std::string>{"taken"});
    EXPECT_EQ(read(path("taken/inside")), "x");

    // The rename fails when a directory takes the target's place meanwhile.
    ReplacingFile file(path("later"), "pdf");
    file.stream() << "content";
    write("later/inside", "y");
    EXPECT_EQ(errorOf([&] { file.commit(); }),
              "create pdf: " + path("later") + ": Is a directory");
    // file is still in scope, so the failed commit itself, and not the destructor, has removed the
    // temporary file.
    EXPECT_EQ(listing(), (std::vector<std::string>{"later", "taken"}));
}

// What an output path names decides how it is written: files are replaced whole, links are
// followed and kept, and a FIFO (like a device) is written into, never replaced.
TEST_F(Files, ReplacingFileFollowsLinksAndWritesIntoAFifo) {
    write("real.pdf", "old");
    fs::create_symlink("real.pdf", path("link.pdf"));
    // This link is absolute while link.pdf is relative; a relative target counts from the link's
    // own directory, not from the working directory.
    fs::create_symlink(path("link.pdf"), path("chain.pdf"));
    fs::create_symlink("made.pdf", path("dangling.pdf"));
    fs::create_symlink("loop2.pdf", path("loop1.pdf"));
    fs::create_symlink("loop1.pdf", path("loop2.pdf"));
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0644), 0);
    struct Case {
        const char* given;
        const char* written;  // the file that holds the content afterwards
        bool direct;
    };
    const Case cases[] = {
        {"real.pdf", "real.pdf", false},
        {"link.pdf", "real.pdf", false},
        {"chain.pdf", "real.pdf", false},
        {"dangling.pdf", "made.pdf", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        ReplacingFile file(path(c.given), "pdf");
        EXPECT_EQ(file.direct(), c.direct);
        // The first three rows all end in real.pdf, so the content carries the given name to tell
        // each write from the one before.
        file.stream() << "new " << c.given;
        file.commit();
        EXPECT_EQ(read(path(c.written)), std::string("new ") + c.given);
    }
    // Renaming onto the link itself would have left a regular file in its place.
    EXPECT_TRUE(fs::is_symlink(path("link.pdf")));
    EXPECT_TRUE(fs::is_symlink(path("chain.pdf")));
    EXPECT_TRUE(fs::is_symlink(path("dangling.pdf")));
    EXPECT_EQ(errorOf([&] { ReplacingFile(path("loop1.pdf"), "pdf"); }),
              "create pdf: " + path("loop1.pdf") + ": Too many levels of symbolic links");

    std::string received;
    // Opening a FIFO blocks until the other end is open too, so the reader needs its own thread.
    std::thread reader([&] { received = read(path("fifo")); });
    {
        ReplacingFile file(path("fifo"), "pdf");
        EXPECT_TRUE(file.direct());
        file.stream() << "through the pipe";
        file.commit();
    }
    // The writer's block has ended by now: the reader sees the end of file only once the last
    // writer has closed. received may be read only after the join.
    reader.join();
    EXPECT_EQ(received, "through the pipe");
    struct stat st {};
    ASSERT_EQ(::lstat(path("fifo").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A signal handler removes the temporary files of outputs still being written; those already
// committed stay. Run in a child process: afterwards no temporary file of that process is known
// any more.
TEST_F(Files, TemporaryFilesGoOnASignal) {
    // Three entries are expected before the removal: done.pdf and two temporary files, as a.pdf
    // and b.pdf do not exist before a commit. Both checks go into the exit status because failed
    // expectations in the child would not reach the parent.
    EXPECT_EXIT(
        {
            ReplacingFile done(path("done.pdf"), "pdf");
            done.stream() << "complete";
            done.commit();
            ReplacingFile first(path("a.pdf"), "pdf");
            ReplacingFile second(path("b.pdf"), "pdf");
            first.stream() << "partial";
            const bool before = listing().size() == 3;
            removeTemporaryFilesOnSignal();
            std::_Exit(before && listing() == std::vector<std::string>{"done.pdf"} ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(Files, ReadFdWholeStopsAtItsCap) {
    struct Case {
        std::size_t size;
        std::uint64_t cap;
        std::string error;  // empty: the bytes are read whole
    };
    // A size equal to the cap passes and one byte more is refused. The message names the cap, in
    // MiB for the caps of 1 << 20 and 2 << 20.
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
        // Marks every 997th byte with the low byte of its position (0, 229, 202 and so on), so a
        // chunk lost, repeated or swapped between reads changes the result.
        for (std::size_t i = 0; i < bytes.size(); i += 997) bytes[i] = static_cast<char>(i);
        write("in", bytes);
        const int fd = ::open(path("in").c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        std::string got;
        EXPECT_EQ(errorOf([&] { got = readFdWhole(fd, c.cap).str(); }), c.error);
        // After a refusal nothing was assigned to got, so there is nothing to compare.
        if (c.error.empty()) {
            EXPECT_EQ(got, bytes);
        }
        ::close(fd);
    }
}

}  // namespace
}  // namespace tessaro::files
