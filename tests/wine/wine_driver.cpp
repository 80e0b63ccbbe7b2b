/*
 * Starts programs as separate processes and watches them from outside: windows are found by
 * process id and class or caption, then read and driven with window messages, while files, pipes,
 * the registry and the screen are reached through Win32. Waits go through WaitUntil, which polls a
 * condition until a deadline, so a slow program delays a test but does not hang it there.
 * TempFolder, Program and ScreenDpi undo their work in their destructors. A TempFolder must
 * therefore be declared before the Program running in it, so that the process is gone before its
 * files are deleted. Most failures come back as an empty string, nullptr or nullopt.
 */
#include "tests/wine/wine_driver.h"

#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

#include "tests/common/bmp_file.h"

namespace wine_test {
namespace {

std::string FromWide(UINT codePage, const std::wstring& wide) {
    // The conversion fails on a length of zero, so empty text is answered here.
    if (wide.empty()) return {};
    // The first call only measures and the second fills. As the length is passed explicitly, no
    // terminator is counted or written, and the string has exactly the converted bytes.
    const int size = WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size,
                        nullptr, nullptr);
    return text;
}

// Uses the ANSI code page, so characters it lacks are replaced. Utf8 keeps them.
std::string Narrow(const std::wstring& wide) { return FromWide(CP_ACP, wide); }

// Deletes depth first, because RemoveDirectoryA only takes an empty folder. Failures are ignored:
// a file still held open stays, and so do the folders above it.
void RemoveTree(const std::string& path) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((path + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            // Following ".." would delete the parent folder's contents. In a do-while, continue
            // still evaluates the condition, so the search moves on to the next entry.
            if (name == "." || name == "..") continue;
            const std::string child = path + "\\" + name;
            // DeleteFileA refuses a read-only file, so its attributes are cleared first. The
            // directory test below uses the attributes saved in found, which this call does not
            // change.
            SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(child);
            else
                DeleteFileA(child.c_str());
        } while (FindNextFileA(search, &found));
        // The search handle must be closed before the folder is removed, since an open handle
        // keeps the folder in existence.
        FindClose(search);
    }
    RemoveDirectoryA(path.c_str());
}

}  // namespace

// Cuts the module path at its last backslash: "C:\out\tests.exe" gives "C:\out", with no trailing
// backslash, so callers add their own.
std::string ProgramsDir() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string dir(path, length);
    return dir.substr(0, dir.find_last_of('\\'));
}

TempFolder::TempFolder(const std::string& nameHint) {
    // Shared by all instances, so two folders with the same hint differ within one run. The
    // process id separates runs going on at the same time: hint "t" in process 312 gives
    // "t-312-1", then "t-312-2".
    static unsigned counter = 0;
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    char name[64];
    std::snprintf(name, sizeof name, "%s-%lu-%u", nameHint.c_str(), GetCurrentProcessId(),
                  ++counter);
    // GetTempPathA ends its result with a backslash, so the name follows directly.
    path_ = std::string(temp) + name;
    CreateDirectoryA(path_.c_str(), nullptr);
}

TempFolder::~TempFolder() { RemoveTree(path_); }

std::string TempFolder::WriteFile(const std::string& name, const std::string& bytes) const {
    const std::string path = *this / name;
    // CREATE_ALWAYS replaces an existing file, so nothing of longer earlier contents remains.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return path;
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return path;
}

std::string TempFolder::ReadFile(const std::string& name) const { return ReadAny(*this / name); }

std::string TempFolder::ReadAny(const std::string& path) {
    // Sharing only for reading makes the open fail while another process has the file open for
    // writing, and the result is then empty. ReadWide also accepts such a file.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string bytes;
    char buffer[4096];
    DWORD read = 0;
    // The :: is needed because the member ReadFile hides the Win32 function here. A successful
    // read of zero bytes marks the end of the file.
    while (::ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
        bytes.append(buffer, read);
    CloseHandle(file);
    return bytes;
}

std::string TempFolder::MakeFolder(const std::string& name) const {
    const std::string path = *this / name;
    CreateDirectoryA(path.c_str(), nullptr);
    return path;
}

std::string TempFolder::CopyProgram(const std::string& program, const std::string& as) const {
    const std::string target = *this / (as.empty() ? program : as);
    // FALSE lets the copy overwrite a file already at the target.
    CopyFileA((ProgramsDir() + "\\" + program).c_str(), target.c_str(), FALSE);
    return target;
}

Program::Program(const std::string& exePath, const std::string& arguments) {
    // The quotes keep a path with spaces together as the program's first argument. The string must
    // stay modifiable, as CreateProcess takes a writable command line.
    std::string commandLine = "\"" + exePath + "\"";
    if (!arguments.empty()) commandLine += " " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // The program starts in its own folder, so relative file names it uses resolve there and not
    // in the test's current folder.
    const std::string dir = exePath.substr(0, exePath.find_last_of('\\'));
    if (CreateProcessA(exePath.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       dir.c_str(), &startup, &info)) {
        // The thread handle is not needed. The process handle is kept until destruction, and while
        // it is open the process id cannot pass to another process. When the start fails both
        // members keep their defaults and Started() is false.
        CloseHandle(info.hThread);
        process_ = info.hProcess;
        pid_ = info.dwProcessId;
    }
}

Program::~Program() {
    if (!process_) return;
    // A zero wait only asks for the state: WAIT_TIMEOUT means still running, and a program that
    // has already ended is left alone.
    if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_, 99);
        // TerminateProcess returns before the process is gone. Waiting lets its executable and
        // open files be released, so that a TempFolder destroyed next can delete them.
        WaitForSingleObject(process_, 5000);
    }
    CloseHandle(process_);
}

std::optional<ProgramOutput> RunToEnd(const std::string& exePath, const std::string& arguments,
                                      DWORD timeoutMs) {
    // TRUE makes both pipe ends inheritable. The child needs the write end as its standard output;
    // the read end is taken back out of inheritance below.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return std::nullopt;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    std::string commandLine = "\"" + exePath + "\" " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION info{};
    const BOOL started = CreateProcessA(exePath.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                        0, nullptr, nullptr, &startup, &info);
    // The child has its own copy by now. If this one stayed open, the pipe would never report its
    // end and the read loop below would not finish.
    CloseHandle(writeEnd);
    if (!started) {
        CloseHandle(readEnd);
        return std::nullopt;
    }
    CloseHandle(info.hThread);
    // Read until the program closes its end, so that a full pipe never stops it.
    ProgramOutput result;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got != 0)
        result.output.append(buffer, got);
    CloseHandle(readEnd);
    // The wait starts only after the output has ended, so timeoutMs bounds the time between the
    // program closing its output and its exit, not the whole run.
    const bool ended = WaitForSingleObject(info.hProcess, timeoutMs) == WAIT_OBJECT_0;
    if (!ended) TerminateProcess(info.hProcess, 99);
    GetExitCodeProcess(info.hProcess, &result.exitCode);
    CloseHandle(info.hProcess);
    // Output collected from a program that had to be terminated is dropped, so a returned result
    // always belongs to a program that ended within the wait.
    if (!ended) return std::nullopt;
    return result;
}

namespace {

// Carries the wanted id into the enumeration callback and the matching windows back out, through
// the callback's one LPARAM.
struct WindowsOfProcess {
    DWORD pid;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectVisible(HWND hwnd, LPARAM param) {
    auto* search = reinterpret_cast<WindowsOfProcess*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid == search->pid && IsWindowVisible(hwnd)) search->found.push_back(hwnd);
    // Returning FALSE would stop the enumeration at this window, so TRUE is returned for windows
    // that do not match too.
    return TRUE;
}

}  // namespace

std::vector<HWND> VisibleWindows(DWORD pid) {
    // A local can be passed by address because EnumWindows makes all its callbacks before it
    // returns.
    WindowsOfProcess search{pid, {}};
    EnumWindows(&CollectVisible, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND Program::FindWindowOfClass(const char* className) const {
    for (HWND window : VisibleWindows(pid_))
        if (ClassNameOf(window) == className) return window;
    return nullptr;
}

HWND Program::WaitForWindow(const char* className, DWORD timeoutMs, DWORD pollMs) const {
    HWND found = nullptr;
    WaitUntil(
        [&] {
            found = FindWindowOfClass(className);
            // The process ending also stops the polling, so a crashed program does not use up the
            // whole timeout. Anything but WAIT_TIMEOUT counts, including the failed wait on a null
            // handle when the program never started. The caller then gets nullptr from found, not
            // from the result of WaitUntil.
            return found != nullptr || WaitForSingleObject(process_, 0) != WAIT_TIMEOUT;
        },
        timeoutMs, pollMs);
    return found;
}

std::optional<DWORD> Program::WaitForExit(DWORD timeoutMs) const {
    // A null handle, a timeout and a failed wait all give an empty result, so the exit code is
    // read only from a process known to have ended.
    if (!process_ || WaitForSingleObject(process_, timeoutMs) != WAIT_OBJECT_0) return {};
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    return code;
}

namespace {

// GetWindowText of another process's control gives its caption, not its
// text: ask the control itself.
std::wstring WideWindowText(HWND hwnd) {
    // The size passed includes the terminator, so at most 65535 characters come back and longer
    // text is cut. The reply in length leaves the terminator out, which makes it the right size to
    // shrink to.
    std::wstring text(65536, L'\0');
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                             SMTO_ABORTIFHUNG, 5000, &length))
        return {};
    text.resize(length);
    return text;
}

}  // namespace

std::string WindowText(HWND hwnd) { return Narrow(WideWindowText(hwnd)); }

std::string ClassNameOf(HWND hwnd) {
    char name[256] = {};
    GetClassNameA(hwnd, name, sizeof name);
    return name;
}

std::vector<ListItem> ListItems(HWND list) {
    std::vector<ListItem> items;
    // LB_ERR is -1, so a handle that is not a list box gives no items instead of a wrong loop.
    const auto count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        // The ANSI message returns UTF-16 across processes under Wine.
        const auto length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        // A negative length is an error and counts as 0. The extra element holds the terminator
        // that LB_GETTEXT writes, and the resize below cuts the text at it.
        std::wstring text(static_cast<std::size_t>(length < 0 ? 0 : length) + 1, L'\0');
        SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
        text.resize(wcslen(text.c_str()));
        const auto data = SendMessageW(list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0);
        items.push_back({Narrow(text), static_cast<std::int32_t>(data)});
    }
    return items;
}

std::string SolidBmp(int width, int height, COLORREF color) {
    // Bitmap rows are padded to a multiple of 4 bytes: width 5 gives 8 / 4 * 4 = 8, width 8 stays
    // 8.
    const int stride = (width + 3) / 4 * 4;
    const auto imageSize = static_cast<std::uint32_t>(stride * height);
    // File header, info header and 256 palette entries of 4 bytes: pixels start at byte 1078. For
    // 5 by 2 pixels the image takes 16 bytes and the file 1094.
    const std::uint32_t dataOffset = 14 + 40 + 1024;
    std::string bmp = test_bmp::FileAndInfoHeaders({.fileSize = dataOffset + imageSize,
                                                    .dataOffset = dataOffset,
                                                    .width = width,
                                                    .height = height,
                                                    .sizeImage = imageSize,
                                                    .colorsUsed = 256});
    for (int i = 0; i < 256; ++i) {
        // Palette entry 1 holds the colour and all others are black. Each picture byte below is 1
        // and the padding is 0. Entries are stored blue, green, red, zero, the reverse of
        // COLORREF's byte order.
        const COLORREF c = i == 1 ? color : 0;
        bmp += static_cast<char>(GetBValue(c));
        bmp += static_cast<char>(GetGValue(c));
        bmp += static_cast<char>(GetRValue(c));
        bmp += '\0';
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < stride; ++x) bmp += static_cast<char>(x < width ? 1 : 0);
    return bmp;
}

namespace {
constexpr char kDesktopKey[] = "Control Panel\\Desktop";
}

ScreenDpi::ScreenDpi(DWORD dpi) {
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kDesktopKey, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                        nullptr, &key, nullptr) != ERROR_SUCCESS) {
        ADD_FAILURE() << "cannot open HKCU\\" << kDesktopKey;
        return;
    }
    DWORD size = sizeof previous_;
    DWORD type = 0;
    // previous_ counts only if the value was there as a REG_DWORD. Otherwise the destructor
    // deletes LogPixels instead of writing a number back.
    hadValue_ = RegQueryValueExA(key, "LogPixels", nullptr, &type, reinterpret_cast<BYTE*>(&previous_),
                                 &size) == ERROR_SUCCESS && type == REG_DWORD;
    // EXPECT_EQ records a failure without leaving the constructor, so the key is still closed.
    EXPECT_EQ(RegSetValueExA(key, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

ScreenDpi::~ScreenDpi() {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kDesktopKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
    if (hadValue_)
        RegSetValueExA(key, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&previous_),
                       sizeof previous_);
    else
        RegDeleteValueA(key, "LogPixels");
    RegCloseKey(key);
}

ScreenCopy::ScreenCopy(const RECT& area) : area_(area) {
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height puts the top row first in memory, so that pixels_ can be indexed by y
    // directly. At 32 bits a pixel the rows need no padding, and bits can be read as one unbroken
    // array.
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, section);
    BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
    // GDI may queue drawing calls. The queue must be carried out before the bitmap's memory is
    // read directly, or the copy might not be there yet.
    GdiFlush();
    const auto* source = static_cast<const std::uint32_t*>(bits);
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        const std::uint32_t p = source[i];  // 0x00RRGGBB
        // Swaps red and blue to give a COLORREF: 0x00112233 becomes 0x00332211.
        pixels_[i] = ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
    }
    // A bitmap still selected into a device context cannot be deleted, so the old one goes back
    // first.
    SelectObject(memory, old);
    DeleteObject(section);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

COLORREF ScreenCopy::At(int x, int y) const {
    const int width = area_.right - area_.left;
    // Rows follow one another from the area's top left. With left 100, top 50 and width 10, the
    // point (103, 52) is element 2 * 10 + 3 = 23. There is no range check: the point must lie
    // inside the area, whose right and bottom edges are excluded.
    return pixels_[static_cast<std::size_t>(y - area_.top) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x - area_.left)];
}

// Unlike WaitForWindow, this does not notice the process ending and then polls until the timeout.
// The caption must match exactly, after conversion to the ANSI code page.
HWND WaitForWindowWithCaption(DWORD pid, const std::string& caption, DWORD timeoutMs) {
    HWND found = nullptr;
    WaitUntil(
        [&] {
            for (HWND window : VisibleWindows(pid)) {
                if (WindowText(window) != caption) continue;
                found = window;
                return true;
            }
            return false;
        },
        timeoutMs);
    return found;
}

// Reads the child control with id 0xFFFF, not the box itself, whose own text is its caption.
std::string MessageBoxText(HWND box) { return WindowText(GetDlgItem(box, 0xFFFF)); }

// Gives -1 (LB_ERR) when nothing is selected.
int ListSelection(HWND list) { return static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0)); }

bool Responds(HWND window) {
    DWORD_PTR result = 0;
    // WM_NULL asks for nothing, but the window's thread must still process it. The answer itself
    // is 0, so success is read from the function's return value, not from result.
    return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &result) != 0;
}

namespace {

// 0 when the process cannot be asked, which only one that has gone causes.
ULONGLONG CreationTime(HANDLE process) {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return 0;
    // The two halves form one count of 100-nanosecond units, so later times compare as larger. The
    // high half is widened before the shift, which would otherwise lose it.
    return (ULONGLONG{created.dwHighDateTime} << 32) | created.dwLowDateTime;
}

}  // namespace

// Wine hands out process ids again soon after they are freed, so a long-lived
// process (explorer, services) started by an earlier holder of this id names
// it as its parent too: only what was created after this process counts.
std::vector<DWORD> Program::Children() const {
    std::vector<DWORD> children;
    // The open handle still gives the creation time after the process has ended, so children can
    // be listed then too.
    const ULONGLONG born = process_ ? CreationTime(process_) : 0;
    if (born == 0) return children;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return children;
    PROCESSENTRY32 entry{};
    // Process32First fails unless dwSize is set beforehand.
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
        if (entry.th32ParentProcessID != pid_ || entry.th32ProcessID == pid_) continue;
        HANDLE child = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE,
                                   entry.th32ProcessID);
        if (!child) continue;
        // A child's id and times can outlast it while someone holds a handle to it, so a zero wait
        // checks that it still runs. Equal times are accepted, as a child may start within the
        // same clock step.
        if (CreationTime(child) >= born && WaitForSingleObject(child, 0) == WAIT_TIMEOUT)
            children.push_back(entry.th32ProcessID);
        CloseHandle(child);
    }
    CloseHandle(snapshot);
    return children;
}

HWND FocusIn(HWND window) {
    HWND focus = nullptr;
    // IsChild is true for descendants at any depth but not for the window itself, hence the
    // separate comparison.
    const auto inWindow = [&] { return focus && (focus == window || IsChild(window, focus)); };
    WaitUntil(
        [&] {
            GUITHREADINFO info{};
            info.cbSize = sizeof info;
            const DWORD thread = GetWindowThreadProcessId(window, nullptr);
            focus = GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
            return inWindow();
        },
        5000);
    // Checked again because after a timeout focus may hold a window outside this one, which must
    // not be returned.
    return inWindow() ? focus : nullptr;
}

bool PressKey(HWND window, UINT key) {
    HWND focus = FocusIn(window);
    if (!focus) return false;
    // Repeat count 1 and the scan code; a release also has the previous-state
    // and transition bits.
    const LPARAM down = 1 | static_cast<LPARAM>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC)) << 16;
    const LPARAM up = down | static_cast<LPARAM>(0xC0000000u);
    return PostMessageA(focus, WM_KEYDOWN, key, down) && PostMessageA(focus, WM_KEYUP, key, up);
}

// Keeps the same rules as the narrow constructor: quoted path, own folder as the working folder,
// and members left at their defaults when the start fails.
Program::Program(const std::wstring& exePath, const std::wstring& arguments) {
    std::wstring commandLine = L"\"" + exePath + L"\"";
    if (!arguments.empty()) commandLine += L" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    const std::wstring dir = exePath.substr(0, exePath.find_last_of(L'\\'));
    if (CreateProcessW(exePath.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       dir.c_str(), &startup, &info)) {
        CloseHandle(info.hThread);
        process_ = info.hProcess;
        pid_ = info.dwProcessId;
    }
}

std::wstring Widen(const std::string& utf8) {
    if (utf8.empty()) return {};
    // The size counts UTF-16 units, not characters: two UTF-8 bytes for an accented letter become
    // one unit, and four for an emoji become two.
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                         nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
    return wide;
}

std::string Utf8(const std::wstring& wide) { return FromWide(CP_UTF8, wide); }

std::string ReadWide(const std::wstring& path) {
    // Sharing for writing as well lets a file be read while the program under test still has it
    // open for writing, provided that program shares it for reading.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string bytes;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
    CloseHandle(file);
    return bytes;
}

void RemoveWideTree(const std::wstring& path) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring child = path + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveWideTree(child);
            else
                DeleteFileW(child.c_str());
        } while (FindNextFileW(search, &found));
        // As in RemoveTree, the search must be closed before its folder can go.
        FindClose(search);
    }
    RemoveDirectoryW(path.c_str());
}

std::string WindowTextUtf8(HWND hwnd) { return Utf8(WideWindowText(hwnd)); }

std::vector<std::string> ListTextsUtf8(HWND list) {
    std::vector<std::string> texts;
    const auto count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        const auto length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        std::wstring text(static_cast<std::size_t>(length < 0 ? 0 : length) + 1, L'\0');
        SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
        text.resize(wcslen(text.c_str()));
        texts.push_back(Utf8(text));
    }
    return texts;
}

namespace {

// The first window in a new prefix also starts Wine's desktop process; let a
// throwaway program pay for that, not the first test.
class WarmUp : public testing::Environment {
public:
    // Failures here are not reported: if the window never appears, the waits run out and the
    // Program destructor ends the process. folder is declared first, so it is removed last.
    void SetUp() override {
        TempFolder folder("warmup");
        Program dummy(folder.CopyProgram("dummy.exe"));
        if (HWND window = dummy.WaitForWindow("Dummy Installer", 60000))
            PostMessageA(window, WM_CLOSE, 0, 0);
        dummy.WaitForExit(30000);
    }
};
// Initialising this variable registers the environment before main runs, so SetUp is called ahead
// of the first test. GoogleTest takes ownership of the object, which must not be deleted here.
const auto* const kWarmUp = testing::AddGlobalTestEnvironment(new WarmUp);

}  // namespace

}  // namespace wine_test
