/*
 * Tells a settings path that is too long to open from a file that is merely missing, and reports
 * the folder in an error box.
 */
#include "startup/long_path_win32.h"

#include <windows.h>

#include "framework/wide_text.h"
#include "startup/options.h"

namespace launcher {

bool SettingsFileOutOfReach(const std::string& settingsPath) noexcept {
    // MAX_PATH counts the terminating null. UTF-8 bytes are never fewer than UTF-16 units, so no
    // overlong path slips through here.
    if (settingsPath.size() < MAX_PATH) return false;
    if (GetFileAttributesW(fw::SystemPath(settingsPath).c_str()) != INVALID_FILE_ATTRIBUTES)
        return false;
    // Some systems call a path that is too long one that is not found.
    const DWORD error = GetLastError();
    // ERROR_FILE_NOT_FOUND gives false: the folder was reached.
    return error == ERROR_FILENAME_EXCED_RANGE || error == ERROR_PATH_NOT_FOUND;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('\\');
    return slash == std::string::npos ? path : path.substr(0, slash);
}

void ShowFolderOutOfReach(const std::string& folder) noexcept {
    const std::string text =
        "The collection cannot be opened: the path of its folder is longer than this system "
        "allows.\r\n\r\n" +
        folder + "\r\n\r\nMove the collection to a folder with a shorter path.";
    MessageBoxW(nullptr, fw::WideFromUtf8(text).c_str(), fw::WideFromUtf8(kProductName).c_str(),
                MB_OK | MB_ICONSTOP);
}

}  // namespace launcher
