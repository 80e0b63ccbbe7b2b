#include "ui/install_win32.h"

#include <objbase.h>

#include <cstring>

#include "framework/handles.h"
#include "framework/late_calls.h"
#include "framework/wide_text.h"
#include "ui/install.h"

namespace launcher {
namespace {

// ERROR_ELEVATION_REQUIRED; not every MinGW winerror.h has it.
constexpr DWORD kElevationRequired = 740;

BOOL WINAPI SystemCreateProcess(LPCWSTR application, LPWSTR commandLine, LPSECURITY_ATTRIBUTES process,
                                LPSECURITY_ATTRIBUTES thread, BOOL inheritHandles, DWORD flags,
                                LPVOID environment, LPCWSTR directory, LPSTARTUPINFOW startup,
                                LPPROCESS_INFORMATION info) {
    return CreateProcessW(application, commandLine, process, thread, inheritHandles, flags,
                          environment, directory, startup, info);
}

// A function of ours, not the import itself: its address is a constant, set
// before any other file's static construction can replace it.
CreateProcessCall g_createProcess = &SystemCreateProcess;

// How long the clipboard may stay busy before the user is told, and how often
// it is tried meanwhile.
constexpr ULONGLONG kClipboardWaitMs = 1000;
constexpr DWORD kClipboardRetryMs = 20;

std::wstring CurrentDirectory() {
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    if (size == 0) return {};
    std::wstring dir(size, L'\0');
    const DWORD length = GetCurrentDirectoryW(size, dir.data());
    dir.resize(length < size ? length : 0);
    return dir;
}

// Failures are ignored: the program then starts from whatever is current.
void EnterDirectory(const std::wstring& dir) { SetCurrentDirectoryW(dir.c_str()); }

DWORD StartProcess(const std::string& commandLine) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION info{};
    std::wstring line = fw::WideFromUtf8(commandLine);  // CreateProcessW may write into it
    if (!g_createProcess(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info))
        return GetLastError();
    // The launcher neither waits for nor watches the installer.
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return ERROR_SUCCESS;
}

DWORD AttributesOf(const std::string& path) {
    return GetFileAttributesW(fw::SystemPath(path).c_str());
}

bool FileExists(const std::string& path) {
    const DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The shell asks for consent where a program needs it, and opens documents
// with their program.
bool StartThroughShell(const std::string& commandLine, const std::wstring& directory) {
    const ProgramAndArguments split = SplitCommandLine(commandLine, &FileExists);
    if (split.program.empty()) return false;
    // A folder would open in a file browser that stays behind: no installer there.
    const DWORD attributes = AttributesOf(split.program);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
    const HRESULT com =
        fw::LateCoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const std::wstring program = fw::WideFromUtf8(split.program);
    const std::wstring arguments = fw::WideFromUtf8(split.arguments);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.lpFile = program.c_str();
    info.lpParameters = arguments.empty() ? nullptr : arguments.c_str();
    info.lpDirectory = directory.empty() ? nullptr : directory.c_str();
    info.nShow = SW_SHOWNORMAL;
    const bool started = fw::LateShellExecuteExW(&info) != FALSE;
    if (SUCCEEDED(com)) fw::LateCoUninitialize();
    return started;
}

}  // namespace

void SetCreateProcessCall(CreateProcessCall call) noexcept {
    g_createProcess = call ? call : &SystemCreateProcess;
}

bool RunInDirectory(const std::string& program, const std::string& parameters,
                    const std::string& directory) noexcept {
    const std::wstring dir = fw::WideFromUtf8(DirectoryToEnter(directory));
    std::wstring previous;
    if (!dir.empty()) {
        previous = CurrentDirectory();
        EnterDirectory(dir);
    }
    const std::string commandLine = CommandLine(program, parameters);
    const DWORD error = StartProcess(commandLine);
    bool started = error == ERROR_SUCCESS;
    if (!started &&
        (error == kElevationRequired || error == ERROR_BAD_EXE_FORMAT ||
         !HasProgramExtension(SplitCommandLine(commandLine, &FileExists).program)))
        started = StartThroughShell(commandLine, dir.empty() ? CurrentDirectory() : dir);
    if (!previous.empty()) EnterDirectory(previous);
    return started;
}

bool PutTextOnClipboard(HWND owner, const std::wstring& text) noexcept {
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    fw::GlobalBlock block(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes));
    if (!block) return false;
    void* memory = GlobalLock(block.Get());
    if (!memory) return false;
    std::memcpy(memory, text.c_str(), bytes);
    GlobalUnlock(block.Get());
    // Another program may hold the clipboard open for a moment (a clipboard
    // manager copying what was just put there): try again for a while.
    const ULONGLONG giveUp = GetTickCount64() + kClipboardWaitMs;
    while (!OpenClipboard(owner)) {
        if (GetTickCount64() >= giveUp) return false;
        Sleep(kClipboardRetryMs);
    }
    // Emptying makes the launcher's window the owner and drops the other
    // formats of an older text. The system makes CF_TEXT and CF_OEMTEXT from
    // this one when they are asked for.
    EmptyClipboard();
    const bool put = SetClipboardData(CF_UNICODETEXT, block.Get()) != nullptr;
    if (put) block.Detach();  // the clipboard owns it now
    CloseClipboard();
    return put;
}

}  // namespace launcher
