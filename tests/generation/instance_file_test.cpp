// The instance file on disk: bytes, replacement, names, and the failures of this system.
#include "uflgen/instance_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "test_support.h"
#include "uflgen/errors.h"
#include "uflgen/instance_text.h"
#include "uflgen/output_file.h"
#include "uflgen/program_matrix.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace uflgen {
namespace {

using test::ReadFile;
using test::ThrowsInOutError;
using test::WithTempDir;

// Writes instances to real files and compares the bytes on disk with the rendered text, whether
// the matrix is the program's own or one passed in. Failures are provoked through the system
// itself: missing folders, a full device, a file held by another handle, a limit on file size.
// Each must arrive as an exception with the expected code. What others see of a file being written
// or replaced differs between systems, so those tests are split by platform.
class InstanceFile : public WithTempDir {};

TEST_F(InstanceFile, HoldsTheInstanceTextOfTheProgramMatrix) {
    // Fills the program's matrix, which the one-argument write below takes as its source.
    GenerateInstance(332);
    const std::string path = m_dir.File("332.txt");
    WriteInstanceFile(path);
    const std::string bytes = ReadFile(path);
    // The header line has 62 bytes, the 100 clients have ten links each at 16 bytes a line, and an
    // empty line of 2 bytes ends the text: 62 + 16000 + 2 = 16064.
    EXPECT_EQ(bytes.size(), 16064u);
    EXPECT_EQ(bytes, RenderInstanceText(MakeInstance(332)));
    EXPECT_EQ(bytes.substr(0, 62), "    i    j  g[ij]  -  Facility,  Client, Transportation cost\r\n");
    EXPECT_EQ(bytes.substr(62, 48), "   36    1   3\r\n   43    1   1\r\n   45    1   1\r\n");
    // The end of the last link's line, then the empty line.
    EXPECT_EQ(bytes.substr(bytes.size() - 4), "\r\n\r\n");
}

TEST_F(InstanceFile, ReplacesALongerFileCompletely) {
    const std::string path = m_dir.File("old.txt");
    // Far longer than the 16064 bytes of an instance, so a file that was not cut first would keep
    // a tail of x.
    test::WriteFile(path, std::string(100000, 'x'));
    WriteInstanceFile(path, MakeInstance(7));
    EXPECT_EQ(ReadFile(path), RenderInstanceText(MakeInstance(7)));
}

TEST_F(InstanceFile, UsesANameWithoutExtensionAsItIs) {
    const std::string path = m_dir.File("instance");
    WriteInstanceFile(path, MakeInstance(1));
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(path + ".txt"));
    // One entry in the folder also shows that no temporary or backup file stays behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir.Path()), {}), 1);
}

TEST_F(InstanceFile, GivesIdenticalBytesForTwoSavesOfOneCode) {
    GenerateInstance(-332);
    WriteInstanceFile(m_dir.File("a"));
    // Another instance in between, so that the second save depends on generating the code again
    // and not on a matrix left in place.
    GenerateInstance(5);
    GenerateInstance(-332);
    WriteInstanceFile(m_dir.File("b"));
    EXPECT_EQ(ReadFile(m_dir.File("a")), ReadFile(m_dir.File("b")));
}

TEST_F(InstanceFile, WritesAHandMadeMatrixWithLongNumbersInFull) {
    CostMatrix g;
    // Infinite entries are not links and get no line, so just the two entries set below appear.
    g.Fill(InfiniteCost);
    g(1, 1) = -7;
    // The cost column is four wide: -7 is padded to it, while 12345 needs five and is written in
    // full, running into the client number as "10012345".
    g(100, 100) = 12345;
    WriteInstanceFile(m_dir.File("odd.txt"), g);
    EXPECT_EQ(ReadFile(m_dir.File("odd.txt")),
              std::string(kInstanceHeader) + "\r\n    1    1  -7\r\n  100  10012345\r\n\r\n");
}

TEST_F(InstanceFile, ReportsEachFailureOfThisSystemWithItsCode) {
    const struct {
        const char* what;
        std::string path;
        int code;
        const char* message;
    } cases[] = {
        {"a missing folder", m_dir.File("no-such-folder/x.txt"), 3, "Invalid filename"},
        {"a folder as the target", m_dir.Path().string(), 5, "File access denied"},
#ifdef _WIN32
        {"a name the system rejects", m_dir.File("a<b.txt"), 123, "I/O error 123"},
#else
        {"a full disk", "/dev/full", 112, "I/O error 112"},
#endif
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(ThrowsInOutError([&] { WriteInstanceFile(c.path, MakeInstance(332)); }, c.code, c.message))
            << c.what;
    }
}

#ifdef _WIN32

TEST_F(InstanceFile, ReportsAFileHeldWithoutWriteSharingAsError32) {
    const std::string path = m_dir.File("held.txt");
    test::WriteFile(path, "held");
    const std::wstring wide(path.begin(), path.end());
    // A share mode of 0 refuses every other opening of the file while this handle is open.
    HANDLE held = CreateFileW(wide.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(ThrowsInOutError([&] { WriteInstanceFile(path, MakeInstance(1)); }, 32, "I/O error 32"));
    // Closed before the file is read back, because the handle refuses readers as well.
    CloseHandle(held);
    EXPECT_EQ(ReadFile(path), "held") << "nothing is written when the file cannot be created";
}

TEST_F(InstanceFile, LetsOthersReadTheFileWhileItIsOpen) {
    // The writer shares reading: a reader that opens the file meanwhile is not refused.
    const std::string path = m_dir.File("shared.txt");
    uflgen::OutputFile file(path);
    const std::wstring wide(path.begin(), path.end());
    // The reader has to share writing: the file is already open for writing, and a share mode
    // without it would make this call fail whatever the writer allows.
    HANDLE reader = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(reader, INVALID_HANDLE_VALUE);
    if (reader != INVALID_HANDLE_VALUE) CloseHandle(reader);
    file.Close();
}

#else

// Codes returned by the child: 0 = the expected failure was raised; others say what went wrong.
int WriteExpectingFailure(const std::string& path, int expectedCode) {
    // Runs under the size limit, where the outcome travels back as an exit status, so every path
    // ends in a number and no exception leaves the function.
    try {
        WriteInstanceFile(path, MakeInstance(332));
    } catch (const EInOutError& e) {
        // 2 stands for the right kind of failure with another code.
        return e.ErrorCode() == expectedCode ? 0 : 2;
    } catch (...) {
        return 3;
    }
    // Reached only when the write raised nothing.
    return 1;
}

TEST_F(InstanceFile, StopsAtAFileSizeLimitAndLeavesTheFileCutShort) {
    struct Case {
        long limit;
        int expectedCode;
        // The same as the limit in each case, whichever error is raised. A limit of 1000 takes
        // seven buffers of 128 bytes, 896 in all, and then 104 bytes of the eighth; 1024 takes
        // eight whole buffers and refuses the ninth.
        std::size_t expectedSize;
    };
    // At a multiple of 128 the next whole buffer is refused (EFBIG, a full disk); elsewhere the buffer
    // write comes up short, which is reported as the run time's "Disk full".
    const Case cases[] = {{1024, 112, 1024}, {8192, 112, 8192}, {1000, 101, 1000}, {100, 101, 100}};
    for (const Case& c : cases) {
        const std::string path = m_dir.File("limited-" + std::to_string(c.limit));
        const int status =
            test::RunWithFileSizeLimit(c.limit, [&] { return WriteExpectingFailure(path, c.expectedCode); });
        EXPECT_EQ(status, 0) << "limit " << c.limit;
        ASSERT_TRUE(std::filesystem::exists(path)) << "the cut-short file must stay";
        const std::string bytes = ReadFile(path);
        EXPECT_EQ(bytes.size(), c.expectedSize) << "limit " << c.limit;
        // What remains must be the true beginning of the instance text, not merely a file of the
        // right length.
        EXPECT_EQ(bytes, RenderInstanceText(MakeInstance(332)).substr(0, c.expectedSize));
    }
}

TEST_F(InstanceFile, LetsOthersReadTheFileItReplaces) {
    // A reader holding the old file open keeps reading; the name now holds the new instance.
    const std::string path = m_dir.File("shared.txt");
    test::WriteFile(path, "old contents");
    std::FILE* reader = std::fopen(path.c_str(), "rb");
    ASSERT_NE(reader, nullptr);
    WriteInstanceFile(path, MakeInstance(2));
    // The fifth byte stays zero and ends the string after the four that are read.
    char first[5] = {};
    // The stream was opened on the old file, yet it gives the four blanks that begin the header
    // and not "old ": the file is rewritten in place, not swapped for a new one. Nothing was read
    // before the write, so the stream holds no old bytes in its buffer.
    EXPECT_EQ(std::fread(first, 1, 4, reader), 4u);
    std::fclose(reader);
    EXPECT_EQ(std::string(first), "    ");
    EXPECT_EQ(ReadFile(path), RenderInstanceText(MakeInstance(2)));
}

#endif

// The window shows Message(), the code's fixed text; a program using the library gets the file's
// name and the system's words from what() and Path().
TEST_F(InstanceFile, NamesTheFileOfAFailureBesideTheFixedText) {
    // A folder can't be written as a file, which makes the failure certain without any setup.
    const std::string folder = m_dir.Path().string();
    try {
        WriteInstanceFile(folder, MakeInstance(1));
        FAIL() << "a folder was written as a file";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.Path(), folder);
        EXPECT_EQ(e.Message(), IoErrorMessage(e.ErrorCode()));
        EXPECT_EQ(std::string(e.what()), "'" + folder + "': " + e.Message() + " (" + e.SystemMessage() + ")");
        // The comparison above would hold with empty parentheses too, so the system's words are
        // checked separately.
        EXPECT_FALSE(e.SystemMessage().empty());
    }
}

}  // namespace
}  // namespace uflgen
