// Folder and name operations of the file layer: making folders, putting a finished file in place,
// removing a file; failures raised as EInOutError with the system's own description.
#pragma once

#include <string>

namespace uflgen {

/// Whether the character separates the parts of a path: "/", and on Windows also "\\".
[[nodiscard]] bool IsPathSeparator(char c) noexcept;

/// Makes the folder and every missing folder above it (UTF-8 path). An existing folder is fine; an
/// existing file of that name fails with the system's "not a directory" error. Throws EInOutError
/// with the system's error for the part that could not be made.
void MakeDirectories(const std::string& path);

/// Gives the file from the name to, replacing a file of that name in one step, so that readers see
/// either the old file or the whole new one. Throws EInOutError.
void RenameOver(const std::string& from, const std::string& to);

/// Removes the file; a file that is not there is no failure. Never throws: meant for clean-up while
/// another failure is on its way. Returns whether the name is gone.
bool RemoveFileNoThrow(const std::string& path) noexcept;

#ifdef _WIN32
/// The UTF-8 path as the system's wide-character calls take it.
[[nodiscard]] std::wstring WidePath(const std::string& path);
#endif

}  // namespace uflgen
