// Messages of the I/O failure codes.
#include "uflgen/errors.h"

#include <utility>

namespace uflgen {

// Turns an error code into the short text a plain EInOutError shows; the system's description is
// stored beside it, not shown in it. EReadError builds its own message and falls back on this text
// only without a description.
std::string IoErrorMessage(int errorCode) {
    switch (errorCode) {
        case 2:
            return "File not found";
        case 3:
            return "Invalid filename";
        case 4:
            return "Too many open files";
        case 5:
            return "File access denied";
        case kErrorReadBeyondEnd:
            return "Read beyond end of file";
        case kErrorDiskFull:
            return "Disk full";
        case kErrorInvalidNumericInput:
            return "Invalid numeric input";
        default:
            // No code is refused: 995, for one, gives "I/O error 995".
            return "I/O error " + std::to_string(errorCode);
    }
}

EInOutError::EInOutError(int errorCode, std::string systemMessage)
    : Exception(IoErrorMessage(errorCode)), m_errorCode(errorCode), m_systemMessage(std::move(systemMessage)) {}

EInOutError::EInOutError(int errorCode, std::string systemMessage, const std::string& message)
    : Exception(message), m_errorCode(errorCode), m_systemMessage(std::move(systemMessage)) {}

// systemMessage is copied to the base, not moved, because the message argument reads it too and
// arguments have no fixed evaluation order. Code 5 with an empty systemMessage ends in "File
// access denied".
EReadError::EReadError(std::string path, const std::string& shownName, int errorCode, std::string systemMessage,
                       int nativeError)
    : EInOutError(
          errorCode, systemMessage,
          "cannot read " + shownName + ": " + (systemMessage.empty() ? IoErrorMessage(errorCode) : systemMessage)),
      m_path(std::move(path)),
      m_nativeError(nativeError) {}

}  // namespace uflgen
