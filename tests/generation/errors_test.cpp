// Failure messages, and the mapping of this system's errors onto Windows system error codes.
#include "uflgen/errors.h"

#include <gtest/gtest.h>

#include "uflgen/output_file.h"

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
TEST(WindowsErrorFromErrno, MapsEachErrnoOntoTheCodeOfTheSameMeaning) {
    const std::pair<int, int> cases[] = {
        {ENOENT, 3},  {ENOTDIR, 3},  {ENAMETOOLONG, 3}, {EACCES, 5},   {EPERM, 5},    {EROFS, 5},
        {EISDIR, 5},  {EMFILE, 4},   {ENFILE, 4},       {ENOSPC, 112}, {EDQUOT, 112}, {EFBIG, 112},
        {EBUSY, 32},  {ETXTBSY, 32}, {EIO, 1117},       {EEXIST, 80},  {EINVAL, 87},  {ELOOP, 1921},
        {EBADF, 6},   {ENOMEM, 8},   {EPIPE, 109},      {EXDEV, 17},   {EINTR, 995},  {ENXIO, 55},
        {EAGAIN, 33}, {ENOSYS, 120}, {ETIMEDOUT, 1460}, {EFAULT, 487}, {ESPIPE, 132}, {ENODEV, 55}};
    for (const auto& [errnoValue, code] : cases) {
        EXPECT_EQ(WindowsErrorFromErrno(errnoValue), code) << "errno " << errnoValue;
    }
    // Codes 2, 100, 101 and 106 have fixed texts of other meanings: no unknown errno may land there.
    for (int e = 1; e < 200; ++e) {
        const int code = WindowsErrorFromErrno(e);
        EXPECT_NE(code, 2) << e;
        EXPECT_NE(code, 100) << e;
        EXPECT_NE(code, 101) << e;
        EXPECT_NE(code, 106) << e;
    }
    EXPECT_EQ(WindowsErrorFromErrno(ENOTRECOVERABLE), 31);
}
#endif

}  // namespace
}  // namespace uflgen
