// Drives the real programs from outside, as a user would: a fresh folder for
// each test, the program started in it, its windows read by messages.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wine_test {

// The folder of this test program, where the build puts every program.
std::string ProgramsDir();

// A folder of its own under the temporary folder, removed with everything in it.
class TempFolder {
public:
    explicit TempFolder(const std::string& nameHint = "t");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "\\" + name; }

    // The file's path, whether or not it could be written.
    std::string WriteFile(const std::string& name, const std::string& bytes) const;
    std::string ReadFile(const std::string& name) const;
    // Any file's bytes, empty when it cannot be read.
    static std::string ReadAny(const std::string& path);
    std::string MakeFolder(const std::string& name) const;  // its path
    // Copies one of the built programs into the folder, under another name if given.
    std::string CopyProgram(const std::string& program, const std::string& as = {}) const;

private:
    std::string path_;
};

struct ListItem {
    std::string text;
    std::int32_t data;
};

// One started program; ended by force on destruction if it still runs.
class Program {
public:
    Program(const std::string& exePath, const std::string& arguments = {});
    // For a path or arguments in any script.
    Program(const std::wstring& exePath, const std::wstring& arguments);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool Started() const { return process_ != nullptr; }
    DWORD ProcessId() const { return pid_; }

    // The first visible top-level window of this process with the class, or nullptr.
    HWND WaitForWindow(const char* className, DWORD timeoutMs = 15000, DWORD pollMs = 20) const;
    HWND FindWindowOfClass(const char* className) const;
    // The exit code, or nothing when the process still runs after the wait.
    std::optional<DWORD> WaitForExit(DWORD timeoutMs = 15000) const;
    // The processes still running that this one started, it running or not.
    std::vector<DWORD> Children() const;

private:
    HANDLE process_ = nullptr;
    DWORD pid_ = 0;
};

// A console program run to its end: its exit code and what it wrote to its
// standard output. Nothing when it could not be started or ran past the wait.
struct ProgramOutput {
    DWORD exitCode = 0;
    std::string output;
};
std::optional<ProgramOutput> RunToEnd(const std::string& exePath, const std::string& arguments,
                                      DWORD timeoutMs = 60000);

std::string WindowText(HWND hwnd);
std::string ClassNameOf(HWND hwnd);
// The texts and item data of a list box of another process.
std::vector<ListItem> ListItems(HWND list);
int ListSelection(HWND list);

// The visible top-level windows of the process, in z order.
std::vector<HWND> VisibleWindows(DWORD pid);
// True once the window's thread has answered a sent message, so whatever it
// was doing when the message was sent (a command, a paint) is over.
bool Responds(HWND window);
// The window, or the control of it, that has the keyboard focus of its
// thread; nullptr when none has it within a few seconds.
HWND FocusIn(HWND window);
// A key pressed and released as the keyboard does it: posted to the control
// with the focus, so the program's message loop sees it before the control.
// False when nothing in the window has the focus.
bool PressKey(HWND window, UINT key);

// An 8-bit picture of one colour (0x00BBGGRR), with a 40-byte header.
std::string SolidBmp(int width, int height, COLORREF color);

// The screen's pixels (0x00BBGGRR) at screen coordinates.
class ScreenCopy {
public:
    explicit ScreenCopy(const RECT& area);
    COLORREF At(int x, int y) const;  // screen coordinates inside the area
private:
    RECT area_;
    std::vector<std::uint32_t> pixels_;
};

// A top-level window of the process with this caption (a message box or dialog).
HWND WaitForWindowWithCaption(DWORD pid, const std::string& caption, DWORD timeoutMs = 15000);
// The text of a message box.
std::string MessageBoxText(HWND box);

// Texts in any script: UTF-8 in the tests, UTF-16 for the wide functions.
std::wstring Widen(const std::string& utf8);
std::string Utf8(const std::wstring& wide);
// Files and folders named in any script, through the wide functions.
std::string ReadWide(const std::wstring& path);  // empty when it cannot be read
void RemoveWideTree(const std::wstring& path);
// As WindowText and the list's texts, through the wide messages, in UTF-8.
std::string WindowTextUtf8(HWND hwnd);
std::vector<std::string> ListTextsUtf8(HWND list);

// The screen's DPI for the programs started while this lives: the prefix's
// LogPixels, which the system font and GetDeviceCaps follow. The value there
// before comes back at the end.
class ScreenDpi {
public:
    explicit ScreenDpi(DWORD dpi);
    ~ScreenDpi();
    ScreenDpi(const ScreenDpi&) = delete;
    ScreenDpi& operator=(const ScreenDpi&) = delete;

private:
    bool hadValue_ = false;
    DWORD previous_ = 0;
};

// Bounded poll: true as soon as the condition holds, within pollMs.
template <typename Condition>
bool WaitUntil(Condition condition, DWORD timeoutMs = 10000, DWORD pollMs = 20) {
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    for (;;) {
        if (condition()) return true;
        if (GetTickCount64() > end) return false;
        Sleep(pollMs);
    }
}

}  // namespace wine_test
