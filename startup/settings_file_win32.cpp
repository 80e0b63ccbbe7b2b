#include "startup/settings_file_win32.h"

#include <windows.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <new>
#include <string_view>
#include <utility>

#include "framework/disk_file.h"
#include "framework/wide_text.h"
#include "startup/text.h"

namespace launcher {

namespace {

// The smallest page of the x86 processors.
constexpr DWORD kPageSize = 4096;

std::string AnsiFolder(const std::string& utf8Folder) {
    const std::wstring wide = fw::WideFromUtf8(utf8Folder);
    bool lossy = false;
    std::string ansi = fw::AnsiFromWide(wide, &lossy);
    if (!lossy) return ansi;
    const DWORD size = GetShortPathNameW(wide.c_str(), nullptr, 0);
    if (size == 0) return ansi;
    std::wstring shortForm(size, L'\0');
    const DWORD length = GetShortPathNameW(wide.c_str(), shortForm.data(), size);
    if (length == 0 || length >= size) return ansi;
    shortForm.resize(length);
    std::string shortAnsi = fw::AnsiFromWide(shortForm, &lossy);
    if (lossy) return ansi;
    LowerAscii(shortAnsi);  // as the long form was
    return shortAnsi;
}

void UnmapView(char* view) {
    UnmapViewOfFile(view);
}

// The file's bytes where the system caches them, read in place: a buffer
// gets its new pages one by one as they are filled, which takes most of the
// time of reading a large file (under Wine, 2.8 MB in 1.8 ms against 0.3 ms
// mapped). The view goes with the reader, before the main window shows: an
// editor cannot save the file (truncate it) while it is mapped. Empty when
// the file is now smaller than `size`: a view only of what is read-only
// cannot grow it.
ArrayBuffer<char> MapFile(HANDLE file, DWORD size) {
    const fw::KernelHandle mapping(
        CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, size, nullptr));
    if (!mapping) return {};
    void* const view = MapViewOfFile(mapping.Get(), FILE_MAP_READ, 0, 0, size);
    if (!view) return {};
    return ArrayBuffer<char>(static_cast<char*>(view), ArrayRelease<char>(&UnmapView));
}

}  // namespace

StartupPaths MacroPaths(const StartupPaths& paths, TextEncoding encoding) {
    if (encoding == TextEncoding::Utf8) return paths;
    StartupPaths ansi = paths;
    ansi.ProgramDir = AnsiFolder(paths.ProgramDir);
    ansi.ProgramDrive = AnsiFolder(paths.ProgramDrive);
    return ansi;
}

std::string SystemWideToAnsi(std::u16string_view text) {
    return fw::AnsiFromWide({reinterpret_cast<const wchar_t*>(text.data()), text.size()});
}

SettingsReader ReadSettingsFile(const std::string& path) {
    const fw::KernelHandle file = fw::OpenDiskFile(path);
    if (!file) {
        // The profile functions take a missing file for an empty one, but
        // give a default untouched (quotes and all) when the file is there
        // and cannot be opened. A device or pipe is no settings file at all.
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == fw::kNotADiskFile)
            return SettingsReader::FromBytes({});
        return SettingsReader();
    }

    // Past here every failure reads as an empty file, as it does for them;
    // so does a file beyond the limit the checker reports.
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart < 0 ||
        static_cast<std::uint64_t>(size.QuadPart) > kMaxSettingsFileSize) {
        return SettingsReader::FromBytes({});
    }
    const auto total = static_cast<DWORD>(size.QuadPart);
    if (total == 0) return SettingsReader::FromBytesKeepingUnicode({});  // nothing to map
    ArrayBuffer<char> mapped = MapFile(file.Get(), total);
    if (mapped) return SettingsReader::FromBufferKeepingUnicode(std::move(mapped), total);

    // The file shrank since its size was taken: read what there is.
    std::unique_ptr<char[]> bytes(new (std::nothrow) char[total]);
    if (!bytes) return SettingsReader::FromBytes({});
    // New memory gets its pages when first touched, and the system brings
    // them in more slowly inside a read than for a plain write (under Wine,
    // 3.8 MB in 2.8 ms against 1.7 ms): touch every page first.
    for (DWORD at = 0; at < total; at += kPageSize) bytes[at] = 0;

    DWORD got = 0;
    while (got < total) {
        DWORD chunk = 0;
        if (!ReadFile(file.Get(), bytes.get() + got, total - got, &chunk, nullptr)) {
            return SettingsReader::FromBytes({});
        }
        if (chunk == 0) break;
        got += chunk;
    }
    return SettingsReader::FromBufferKeepingUnicode(std::move(bytes), got);
}

}  // namespace launcher
