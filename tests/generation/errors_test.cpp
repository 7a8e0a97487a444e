// Failure messages, and the mapping of this system's errors onto Windows system error codes.
#include "uflgen/errors.h"

#include <gtest/gtest.h>

#include "uflgen/system_error.h"

#ifndef _WIN32
#include <cerrno>
#endif

namespace uflgen {
namespace {

TEST(IoErrorMessage, GivesTheFixedTextsAndTheNumberedFormOtherwise) {
    const std::pair<int, const char*> cases[] = {{2, "File not found"},
                                                 {3, "Invalid filename"},
                                                 {4, "Too many open files"},
                                                 {5, "File access denied"},
                                                 {100, "Read beyond end of file"},
                                                 {101, "Disk full"},
                                                 {106, "Invalid numeric input"},
                                                 {32, "I/O error 32"},
                                                 {112, "I/O error 112"},
                                                 {0, "I/O error 0"},
                                                 {1117, "I/O error 1117"},
                                                 {-1, "I/O error -1"}};
    for (const auto& [code, text] : cases) {
        EXPECT_EQ(IoErrorMessage(code), text) << code;
        const EInOutError error(code);
        EXPECT_EQ(error.ErrorCode(), code);
        EXPECT_STREQ(error.what(), text);
    }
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
