#include "ui/install_win32.h"

#include <objbase.h>

#include <cstring>

#include "framework/handles.h"
#include "framework/late_calls.h"
#include "ui/install.h"

namespace launcher {
namespace {

// ERROR_ELEVATION_REQUIRED; not every MinGW winerror.h has it.
constexpr DWORD kElevationRequired = 740;

BOOL WINAPI SystemCreateProcess(LPCSTR application, LPSTR commandLine, LPSECURITY_ATTRIBUTES process,
                                LPSECURITY_ATTRIBUTES thread, BOOL inheritHandles, DWORD flags,
                                LPVOID environment, LPCSTR directory, LPSTARTUPINFOA startup,
                                LPPROCESS_INFORMATION info) {
    return CreateProcessA(application, commandLine, process, thread, inheritHandles, flags,
                          environment, directory, startup, info);
}

// A function of ours, not the import itself: its address is a constant, set
// before any other file's static construction can replace it.
CreateProcessCall g_createProcess = &SystemCreateProcess;

// How long the clipboard may stay busy before the user is told, and how often
// it is tried meanwhile.
constexpr ULONGLONG kClipboardWaitMs = 1000;
constexpr DWORD kClipboardRetryMs = 20;

std::string CurrentDirectory() {
    const DWORD size = GetCurrentDirectoryA(0, nullptr);
    if (size == 0) return {};
    std::string dir(size, '\0');
    const DWORD length = GetCurrentDirectoryA(size, dir.data());
    dir.resize(length < size ? length : 0);
    return dir;
}

// Failures are ignored: the program then starts from whatever is current.
void EnterDirectory(const std::string& dir) { SetCurrentDirectoryA(dir.c_str()); }

DWORD StartProcess(const std::string& commandLine) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION info{};
    std::string line = commandLine;  // CreateProcessA may write into it
    if (!g_createProcess(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info))
        return GetLastError();
    // The launcher neither waits for nor watches the installer.
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return ERROR_SUCCESS;
}

bool FileExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The shell asks for consent where a program needs it, and opens documents
// with their program.
bool StartThroughShell(const std::string& commandLine, const std::string& directory) {
    const ProgramAndArguments split = SplitCommandLine(commandLine, &FileExists);
    if (split.program.empty()) return false;
    // A folder would open in a file browser that stays behind: no installer there.
    const DWORD attributes = GetFileAttributesA(split.program.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
    const HRESULT com =
        fw::LateCoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.lpFile = split.program.c_str();
    info.lpParameters = split.arguments.empty() ? nullptr : split.arguments.c_str();
    info.lpDirectory = directory.empty() ? nullptr : directory.c_str();
    info.nShow = SW_SHOWNORMAL;
    const bool started = fw::LateShellExecuteExA(&info) != FALSE;
    if (SUCCEEDED(com)) fw::LateCoUninitialize();
    return started;
}

}  // namespace

void SetCreateProcessCall(CreateProcessCall call) noexcept {
    g_createProcess = call ? call : &SystemCreateProcess;
}

bool RunInDirectory(const std::string& program, const std::string& parameters,
                    const std::string& directory) noexcept {
    const std::string dir = DirectoryToEnter(directory);
    std::string previous;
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

bool PutTextOnClipboard(HWND owner, const std::string& text) noexcept {
    fw::GlobalBlock block(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, text.size() + 1));
    if (!block) return false;
    void* memory = GlobalLock(block.Get());
    if (!memory) return false;
    std::memcpy(memory, text.c_str(), text.size() + 1);
    GlobalUnlock(block.Get());
    // Another program may hold the clipboard open for a moment (a clipboard
    // manager copying what was just put there): try again for a while.
    const ULONGLONG giveUp = GetTickCount64() + kClipboardWaitMs;
    while (!OpenClipboard(owner)) {
        if (GetTickCount64() >= giveUp) return false;
        Sleep(kClipboardRetryMs);
    }
    // Emptying makes the launcher's window the owner and drops an older
    // Unicode text that would otherwise be pasted instead of this one.
    EmptyClipboard();
    const bool put = SetClipboardData(CF_TEXT, block.Get()) != nullptr;
    if (put) block.Detach();  // the clipboard owns it now
    CloseClipboard();
    return put;
}

}  // namespace launcher
