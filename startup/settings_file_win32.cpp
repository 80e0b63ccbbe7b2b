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

// The views the readers hold. A mapped file's page can be lost: under Wine
// a program of the host system may truncate the file, which Windows refuses
// while it is mapped, and Windows loses the pages of a file on a network
// that goes away. Reading such a page faults (Wine reports an access
// violation, Windows an in-page error); the view then becomes zeros where it
// lies, so that the reader's texts end there, as a NUL ends them, instead
// of the fault ending the program.
class MappedViews {
public:
    // False when no slot is free: the caller reads the file instead.
    static bool Add(char* view, DWORD size) {
        // Once, and no static of a function: its guard would bring in much
        // of the C++ runtime.
        if (InterlockedCompareExchange(&handlerAdded_, 1, 0) == 0 &&
            !AddVectoredExceptionHandler(1, &ZeroLostView)) {
            handlerAdded_ = 0;
        }
        if (handlerAdded_ == 0) return false;
        for (Slot& slot : slots_) {
            if (InterlockedCompareExchange(&slot.state, kFilling, kFree) != kFree) continue;
            slot.base = view;
            slot.size = size;
            InterlockedExchange(&slot.state, kMapped);
            return true;
        }
        return false;
    }

    static void Release(char* view) {
        for (Slot& slot : slots_) {
            if (slot.base != view) continue;
            const LONG state = InterlockedExchange(&slot.state, kFilling);
            if (state == kZeroed) {
                VirtualFree(view, 0, MEM_RELEASE);
            } else {
                UnmapViewOfFile(view);
            }
            slot.base = nullptr;
            InterlockedExchange(&slot.state, kFree);
            return;
        }
    }

private:
    enum : LONG { kFree, kFilling, kMapped, kZeroed };
    struct Slot {
        volatile LONG state = kFree;
        char* base = nullptr;
        DWORD size = 0;
    };

    static LONG CALLBACK ZeroLostView(EXCEPTION_POINTERS* fault) {
        const EXCEPTION_RECORD& record = *fault->ExceptionRecord;
        if ((record.ExceptionCode != EXCEPTION_ACCESS_VIOLATION &&
             record.ExceptionCode != EXCEPTION_IN_PAGE_ERROR) ||
            record.NumberParameters < 2 || record.ExceptionInformation[0] != 0) {  // 0: a read
            return EXCEPTION_CONTINUE_SEARCH;
        }
        const auto address = static_cast<ULONG_PTR>(record.ExceptionInformation[1]);
        for (Slot& slot : slots_) {
            if (slot.state != kMapped) continue;
            const auto base = reinterpret_cast<ULONG_PTR>(slot.base);
            if (address < base || address - base >= slot.size) continue;
            // Fresh memory comes as zeros; a view's base is aligned as its
            // place must be.
            UnmapViewOfFile(slot.base);
            if (VirtualAlloc(slot.base, slot.size, MEM_RESERVE | MEM_COMMIT, PAGE_READONLY) !=
                slot.base) {
                return EXCEPTION_CONTINUE_SEARCH;
            }
            InterlockedExchange(&slot.state, kZeroed);
            return EXCEPTION_CONTINUE_EXECUTION;
        }
        return EXCEPTION_CONTINUE_SEARCH;
    }

    static volatile LONG handlerAdded_;
    // The launcher holds one reader at a time; slots more for tests'.
    static Slot slots_[4];
};

volatile LONG MappedViews::handlerAdded_ = 0;
MappedViews::Slot MappedViews::slots_[4];

void ReleaseView(char* view) {
    MappedViews::Release(view);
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
    char* const view = static_cast<char*>(MapViewOfFile(mapping.Get(), FILE_MAP_READ, 0, 0, size));
    if (!view) return {};
    if (!MappedViews::Add(view, size)) {
        UnmapViewOfFile(view);
        return {};
    }
    return ArrayBuffer<char>(view, ArrayRelease<char>(&ReleaseView));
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

    // The file shrank since its size was taken (read what there is), or
    // every slot for a view is taken.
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
