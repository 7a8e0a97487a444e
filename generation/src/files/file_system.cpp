// Both systems' calls behind MakeDirectories, RenameOver and RemoveFileNoThrow. (Not "ReplaceFile":
// windows.h makes that name a macro.)
#include "uflgen/file_system.h"

#include "native_api.h"
#include "uflgen/system_error.h"

#ifdef _WIN32
#include <filesystem>
#endif

namespace uflgen {

bool IsPathSeparator(char c) noexcept {
#ifdef _WIN32
    return c == '/' || c == '\\';
#else
    return c == '/';
#endif
}

namespace {

// The path without its last part and the separators before it; empty when nothing is above it.
std::string ParentOf(const std::string& path) {
    std::size_t end = path.size();
    while (end > 0 && IsPathSeparator(path[end - 1])) --end;
    while (end > 0 && !IsPathSeparator(path[end - 1])) --end;
    while (end > 1 && IsPathSeparator(path[end - 1])) --end;
    return path.substr(0, end);
}

#ifdef _WIN32
// 0 when the folder was made or is there, else the system's error number.
int MakeOneDirectory(const std::string& path) {
    const std::wstring wide = WidePath(path);
    if (CreateDirectoryW(wide.c_str(), nullptr)) return 0;
    const int error = static_cast<int>(GetLastError());
    if (error != ERROR_ALREADY_EXISTS) return error;
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return 0;
    return ERROR_DIRECTORY;
}
constexpr int kPathMissing = ERROR_PATH_NOT_FOUND;
#else
int MakeOneDirectory(const std::string& path) {
    if (::mkdir(path.c_str(), 0777) == 0) return 0;
    const int error = errno;
    if (error != EEXIST) return error;
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return 0;
    return ENOTDIR;
}
constexpr int kPathMissing = ENOENT;
#endif

}  // namespace

#ifdef _WIN32
std::wstring WidePath(const std::string& path) {
    return std::filesystem::path(std::u8string(path.begin(), path.end())).native();
}
#endif

void MakeDirectories(const std::string& path) {
    int error = MakeOneDirectory(path);
    if (error == kPathMissing) {
        // Only now walk upwards: the usual case, a folder whose parent exists, costs one call.
        const std::string parent = ParentOf(path);
        if (!parent.empty() && parent != path) {
            MakeDirectories(parent);
            error = MakeOneDirectory(path);
        }
    }
    if (error != 0) throw SystemError(error);
}

#ifdef _WIN32
void RenameOver(const std::string& from, const std::string& to) {
    if (!MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(), MOVEFILE_REPLACE_EXISTING)) throw LastSystemError();
}

bool RemoveFileNoThrow(const std::string& path) noexcept {
    try {
        return DeleteFileW(WidePath(path).c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND;
    } catch (...) {
        return false;
    }
}
#else
void RenameOver(const std::string& from, const std::string& to) {
    if (std::rename(from.c_str(), to.c_str()) != 0) throw LastSystemError();
}

bool RemoveFileNoThrow(const std::string& path) noexcept { return ::unlink(path.c_str()) == 0 || errno == ENOENT; }
#endif

}  // namespace uflgen
