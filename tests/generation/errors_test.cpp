// Failure messages as users read them, and the mapping of this system's errors onto Windows system
// error codes.
#include "uflgen/errors.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "test_support.h"
#include "uflgen/output_file.h"
#include "uflgen/system_error.h"

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace uflgen {
namespace {

// The messages as a user meets them: each from a real failure of this system, not from the codes.
TEST(EInOutError, ReadsForARealFailureAsTheWindowShowsIt) {
    const test::TempDir dir;
    const struct {
        const char* what;
        std::function<void()> fail;
        int code;
        std::string message;
    } cases[] = {
        {"a missing folder", [&] { OutputFile file(dir.File("no/such/x.txt")); }, 3, "Invalid filename"},
        {"a folder", [&] { OutputFile file(dir.Path().string()); }, 5, "File access denied"},
#ifndef _WIN32
        {"a full disk", [] { OutputFile("/dev/full").Write("x", 1); }, 112, "I/O error 112"},
#endif
    };
    for (const auto& c : cases) EXPECT_TRUE(test::ThrowsInOutError(c.fail, c.code, c.message)) << c.what;
}

#ifndef _WIN32
TEST(EInOutError, ReadsTooManyOpenFilesWhenTheProcessHasNoDescriptorLeft) {
    // In a child whose descriptor limit leaves none free: the failure of the next open.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // One failure before the limit: the undefined-behaviour checker looks a thrown type up once,
        // through a descriptor of its own, which the child will not have afterwards.
        try {
            OutputFile warmUp("/nonexistent-folder/x");
        } catch (const EInOutError&) {
        }
        const rlimit none{3, 3};
        int status = 1;
        if (::setrlimit(RLIMIT_NOFILE, &none) == 0) {
            for (int fd = 3; fd < 1024; ++fd) ::close(fd);
            try {
                OutputFile file("/dev/null");
            } catch (const EInOutError& e) {
                status = e.ErrorCode() == 4 && e.Message() == "Too many open files" ? 0 : 2;
            }
        }
        ::_exit(status);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
#endif

TEST(EReadError, NamesTheFileAndGivesTheSystemsTextOrTheCodesWhenThereIsNone) {
    const EReadError withText("x.txt", "'x.txt'", 2, "No such file or directory");
    EXPECT_EQ(withText.Message(), "cannot read 'x.txt': No such file or directory");
    EXPECT_EQ(withText.Path(), "x.txt");
    EXPECT_EQ(withText.ErrorCode(), 2);
    EXPECT_EQ(withText.SystemMessage(), "No such file or directory");
    EXPECT_EQ(EReadError("", "standard input", 5, "").Message(), "cannot read standard input: File access denied");
}

#ifndef _WIN32
TEST(WindowsErrorFromErrno, GivesTheWindowsCodesOfTheFailuresUsersMeet) {
    // What the window shows for the failures of creating and writing a file on this system.
    const std::pair<int, const char*> cases[] = {
        {ENOENT, "Invalid filename"},                                // a folder of the path is missing
        {ENOTDIR, "Invalid filename"},                               // a file where a folder should be
        {EACCES, "File access denied"},                              // no write permission
        {EROFS, "File access denied"},                               // a read-only file system
        {EISDIR, "File access denied"},                              // the name is a folder
        {EMFILE, "Too many open files"}, {ENOSPC, "I/O error 112"},  // a full disk, as on Windows
        {EFBIG, "I/O error 112"},                                    // a file-size limit counts as a full disk
        {EBUSY, "I/O error 32"},                                     // held by another process: a sharing violation
    };
    for (const auto& [errnoValue, message] : cases) {
        EXPECT_EQ(IoErrorMessage(WindowsErrorFromErrno(errnoValue)), message) << "errno " << errnoValue;
    }
}

TEST(WindowsErrorFromErrno, NeverLandsOnACodeWhoseFixedTextMeansSomethingElse) {
    // Codes 2, 100, 101 and 106 have fixed texts of other meanings: no errno may land there.
    for (int e = 1; e < 200; ++e) {
        const int code = WindowsErrorFromErrno(e);
        EXPECT_NE(code, 2) << e;
        EXPECT_NE(code, 100) << e;
        EXPECT_NE(code, 101) << e;
        EXPECT_NE(code, 106) << e;
    }
    EXPECT_EQ(WindowsErrorFromErrno(ENOTRECOVERABLE), 31);
}

TEST(SystemError, CarriesTheMappedCodeAndTheSystemsOwnDescription) {
    const EInOutError error = SystemError(ENOSPC);
    EXPECT_EQ(error.ErrorCode(), 112);
    EXPECT_EQ(error.Message(), "I/O error 112");
    EXPECT_EQ(error.SystemMessage(), "No space left on device");
    errno = ENOTDIR;
    EXPECT_EQ(LastSystemError().SystemMessage(), "Not a directory");
}
#endif

}  // namespace
}  // namespace uflgen
