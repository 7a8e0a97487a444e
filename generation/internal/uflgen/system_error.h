// The system's failures as EInOutError: its error number mapped onto the Windows system error codes
// that the messages are keyed on, together with the system's own description.
#pragma once

#include "uflgen/errors.h"

namespace uflgen {

#ifndef _WIN32
/// Maps a POSIX errno onto the Windows system error code of the same meaning; 31 (a general
/// failure) for an errno without one.
[[nodiscard]] int WindowsErrorFromErrno(int errnoValue) noexcept;
#endif

/// The failure of a system call from its native error number (errno on POSIX, GetLastError() on
/// Windows): the mapped code and the system's description of that number.
[[nodiscard]] EInOutError SystemError(int nativeError);

/// SystemError of the number the last failed system call left (errno or GetLastError()).
[[nodiscard]] EInOutError LastSystemError();

}  // namespace uflgen
