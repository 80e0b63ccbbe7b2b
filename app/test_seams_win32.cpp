// Linked into launcher_seams only, never into the shipped program: what the
// Wine tests need to observe or provoke, put in place before WinMain runs.
#include <windows.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "framework/handles.h"
#include "framework/wide_text.h"
#include "media/sound_win32.h"
#include "ui/install_win32.h"

namespace launcher {
namespace {

// Tests cannot hear the sound: they read what would have been played, in UTF-8.
BOOL RecordSound(const wchar_t* file, UINT flags) {
    const char* log = std::getenv("BRELVANE_TEST_SOUND_LOG");
    if (!log) return TRUE;
    const HANDLE opened = CreateFileA(log, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE) return TRUE;
    const fw::KernelHandle out(opened);
    const std::string line =
        (file ? fw::Utf8FromWide(file) : std::string("(none)")) + " " + std::to_string(flags) + "\r\n";
    DWORD written = 0;
    WriteFile(out.Get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    return TRUE;
}

// Tests make the first attempt fail as the system would, to see what follows.
DWORD g_firstStartError = 0;

BOOL WINAPI FailFirstStart(LPCWSTR application, LPWSTR commandLine, LPSECURITY_ATTRIBUTES process,
                           LPSECURITY_ATTRIBUTES thread, BOOL inherit, DWORD flags, LPVOID environment,
                           LPCWSTR directory, LPSTARTUPINFOW startup, LPPROCESS_INFORMATION info) {
    if (g_firstStartError != 0) {
        SetLastError(std::exchange(g_firstStartError, 0));
        return FALSE;
    }
    return CreateProcessW(application, commandLine, process, thread, inherit, flags, environment,
                          directory, startup, info);
}

// Tests make a click arrive before the splash's first paint: posted while the
// window is being created, it comes before the paint that showing it asks for.
LRESULT CALLBACK ClickSplashAtOnce(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
        char name[64] = {};
        GetClassNameA(reinterpret_cast<HWND>(wParam), name, sizeof name);
        if (std::string(name) == "Brelvane Splash")
            PostMessageA(reinterpret_cast<HWND>(wParam), WM_LBUTTONDOWN, MK_LBUTTON, 0);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Static construction runs on the thread that later runs WinMain, so the
// hook sees the splash created there.
class TestSeams {
public:
    TestSeams() noexcept {
        if (std::getenv("BRELVANE_TEST_SOUND_LOG")) SetSoundCall(&RecordSound);
        if (const char* error = std::getenv("BRELVANE_TEST_FIRST_START_ERROR")) {
            g_firstStartError = static_cast<DWORD>(std::strtoul(error, nullptr, 10));
            SetCreateProcessCall(&FailFirstStart);
        }
        if (std::getenv("BRELVANE_TEST_CLICK_SPLASH_AT_ONCE"))
            hook_ = SetWindowsHookExA(WH_CBT, &ClickSplashAtOnce, nullptr, GetCurrentThreadId());
    }
    TestSeams(const TestSeams&) = delete;
    TestSeams& operator=(const TestSeams&) = delete;
    ~TestSeams() {
        if (hook_) UnhookWindowsHookEx(hook_);
        SetCreateProcessCall(nullptr);
        SetSoundCall(nullptr);
    }

private:
    HHOOK hook_ = nullptr;
};

const TestSeams g_testSeams;

}  // namespace
}  // namespace launcher
