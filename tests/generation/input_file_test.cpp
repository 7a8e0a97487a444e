// The input file: what is read, line by line and whole, and every refusal naming the file with
// the system's own words, on real files, folders, pipes and devices.
#include "uflgen/input_file.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "test_support.h"
#include "uflgen/errors.h"

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace uflgen {
namespace {

// Exercises the reading of files by lines and as a whole, together with the two limits that stop
// it: one on the size of the file, given when it is opened, and one on the length of a line, given
// with each read. The helper collects lines until a read reports the end, and checks the line
// number on the way. Regular files are refused for their size on opening, whereas devices and
// pipes are refused only while being read.
std::vector<std::string> LinesOf(const std::string& path, std::size_t maxLength = 1000) {
    InputFile file(path, InputFile::kNoSizeLimit);
    std::vector<std::string> lines;
    for (std::string line; file.ReadLine(line, maxLength);) {
        lines.push_back(line);
        // The number counts from one and already includes the line just returned.
        EXPECT_EQ(file.LineNumber(), lines.size());
    }
    return lines;
}

using InputFileTest = test::WithTempDir;

TEST_F(InputFileTest, GivesLinesWithoutTheirEndsWhateverTheEndsAre) {
    const std::string path = m_dir.File("lines.txt");
    // An empty file has no lines, and a final line end does not start another one, so "\n\n" is
    // two empty lines and not three. A CR is dropped only directly before the LF; elsewhere it
    // belongs to the line.
    const struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nlast", {"a", "last"}},
        {"\n\n", {"", ""}},
        {"cr\rinside\n", {"cr\rinside"}},
        {"\r\n", {""}},
    };
    for (const auto& c : cases) {
        test::WriteFile(path, c.text);
        EXPECT_EQ(LinesOf(path), c.lines) << c.text;
    }
}

TEST_F(InputFileTest, ReadsLinesAcrossItsBufferAndTheWholeFileAlike) {
    // Lines around and beyond the 64 KiB the reader takes at a time.
    std::string text;
    std::vector<std::string> lines;
    // The first line and its LF make exactly 65536 bytes, so its end is the last byte of the first
    // 64 KiB. The line of 200000 bytes spans several buffers.
    for (const std::size_t length : {65535u, 1u, 65536u, 200000u, 0u, 7u}) {
        // Each line repeats its own letter, 'a' for the first, 'b' for the second, so a piece
        // taken from the wrong place shows. The two line ends alternate.
        lines.emplace_back(length, static_cast<char>('a' + lines.size()));
        text += lines.back() + (lines.size() % 2 == 0 ? "\r\n" : "\n");
    }
    const std::string path = m_dir.File("long.txt");
    test::WriteFile(path, text);
    // The limit equals the longest line, which must still pass.
    EXPECT_EQ(LinesOf(path, 200000), lines);
    // A file of exactly the size limit is accepted.
    InputFile file(path, text.size());
    EXPECT_EQ(file.ReadAll(), text);
}

TEST_F(InputFileTest, RefusesALineBeyondItsLimitWithItsNumberAndItsStart) {
    const std::string path = m_dir.File("codes.txt");
    const std::string longLine(5000, 'x');
    // Exactly the limit passes, with or without a CR before the LF; one byte more is refused.
    test::WriteFile(path, "1\n" + std::string(4096, '7') + "\r\n" + std::string(4096, '8') + "\n" + longLine + "\n");
    InputFile file(path, InputFile::kNoSizeLimit);
    std::string line;
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(file.ReadLine(line, 4096));
    EXPECT_EQ(line, std::string(4096, '8'));
    // The message quotes only the first 60 of the 5000 bytes, followed by dots.
    EXPECT_TRUE(test::ThrowsInOutError(
        [&] { (void)file.ReadLine(line, 4096); }, 13,
        "cannot read '" + path + "': line 4 is longer than 4096 bytes: '" + std::string(60, 'x') + "...'"));
    // A last line without a line end is measured too.
    test::WriteFile(path, std::string(4097, 'y'));
    // Opened anew, so that reading starts at the first byte of the rewritten file.
    InputFile last(path, InputFile::kNoSizeLimit);
    EXPECT_THROW((void)last.ReadLine(line, 4096), EReadError);
}

TEST_F(InputFileTest, RefusesWhatCannotBeReadNamingTheFileInTheSystemsWords) {
    const std::string missing = m_dir.File("missing.txt");
    const std::string folder = m_dir.Path().string();
#ifdef _WIN32
    EXPECT_TRUE(
        test::ThrowsInOutError([&] { InputFile(folder, 10); }, 5, "cannot read '" + folder + "': it is a folder"));
    EXPECT_THROW(InputFile(missing, 10), EReadError);
#else
    // The system's words are the same for a missing file and for a missing folder on the way to
    // it; only the codes 2 and 3 tell them apart.
    const struct {
        std::string path;
        int code;
        std::string message;
    } cases[] = {
        {missing, 2, "cannot read '" + missing + "': No such file or directory"},
        {m_dir.File("no/such/folder/x.txt"), 3,
         "cannot read '" + m_dir.File("no/such/folder/x.txt") + "': No such file or directory"},
        {folder, 5, "cannot read '" + folder + "': Is a directory"},
        {folder + "/", 5, "cannot read '" + folder + "/': Is a directory"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(test::ThrowsInOutError([&] { InputFile(c.path, 10); }, c.code, c.message)) << c.path;
        // The check above already requires the failure; this second opening is there to read the
        // path from the exception.
        try {
            InputFile file(c.path, 10);
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Path(), c.path);
        }
    }
#endif
}

TEST_F(InputFileTest, RefusesAFileBeyondItsSizeLimitBeforeReadingIt) {
    const std::string path = m_dir.File("big.txt");
    test::WriteFile(path, std::string(1024, 'x'));
    EXPECT_EQ(InputFile(path, 1024).ReadAll().size(), 1024u);
    // The lambda only opens the file, so the refusal has to come from the constructor. One byte
    // over the limit is enough.
    EXPECT_TRUE(test::ThrowsInOutError([&] { InputFile(path, 1023); }, 223,
                                       "cannot read '" + path + "': the file is larger than the limit of 1023 bytes"));
}

#ifndef _WIN32
TEST(InputFile, StopsReadingAnEndlessDeviceAtItsLimit) {
    // Opening must succeed here, since the refusal is expected from the read below.
    InputFile zero("/dev/zero", InputFile::kSolutionSizeLimit);
    EXPECT_TRUE(test::ThrowsInOutError([&] { (void)zero.ReadAll(); }, 223,
                                       "cannot read '/dev/zero': the file is larger than the limit of 1 MiB"));
    // The device gives zero bytes and never a line end. With no limit on the line, only the size
    // limit can end this read.
    InputFile lines("/dev/zero", 100000);
    std::string line;
    EXPECT_THROW((void)lines.ReadLine(line, InputFile::kNoSizeLimit), EReadError);
}

TEST_F(InputFileTest, CountsWhatAPipeGivesAgainstTheLimit) {
    const std::string path = m_dir.File("fifo");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // The writer's last write fails with EPIPE once the reader has given up, not with a signal.
    struct sigaction ignore {};
    // Keeps the earlier handling of the signal, which belongs to the whole process, so that it can
    // be put back for the tests that follow.
    struct sigaction before {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &before);
    // Opening a pipe for writing waits until someone opens it for reading, so the writer needs a
    // thread of its own: on one thread the two openings would wait for each other.
    std::thread writer([&path] {
        const int fd = ::open(path.c_str(), O_WRONLY);
        const std::string chunk(4096, '1');
        // Far more than the limit; the writer stops when the reader has gone.
        for (int k = 0; k < 64 && ::write(fd, chunk.data(), chunk.size()) > 0; ++k) {
        }
        ::close(fd);
    });
    {
        // Two chunks make 8192 bytes and the third passes 10000, so the read gives up early. The
        // inner scope ends the reader before the join; otherwise the writer could stay blocked on
        // a full pipe and the join would never return.
        InputFile fifo(path, 10000);
        EXPECT_THROW((void)fifo.ReadAll(), EReadError);
    }
    // The writer must have finished before the signal's handling is restored, or its last write
    // could end the process.
    writer.join();
    ::sigaction(SIGPIPE, &before, nullptr);
}
#endif

}  // namespace
}  // namespace uflgen
