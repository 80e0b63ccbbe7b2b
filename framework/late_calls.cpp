#include "framework/late_calls.h"

#include <cstring>

namespace fw {
namespace {

// A library of the system folder, loaded once and kept to the end: an
// asynchronous sound still plays from winmm after its call has returned.
// Loaded by full path, so that a file of that name beside the program (on a
// collection's disc, say) is never taken for it.
HMODULE SystemLibrary(const char* name, HMODULE& loaded) noexcept {
    if (loaded) return loaded;
    char path[MAX_PATH + 32];
    const UINT length = GetSystemDirectoryA(path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    path[length] = '\\';
    std::strcpy(path + length + 1, name);
    loaded = LoadLibraryA(path);
    return loaded;
}

HMODULE g_shell32 = nullptr;
HMODULE g_ole32 = nullptr;
HMODULE g_winmm = nullptr;

// The function's address, looked up once; nullptr when it cannot be had.
// Plain statics, not function-local ones: the program has one thread, and
// a guarded static would link the thread library in.
template <typename Function>
Function Lookup(Function& cached, const char* library, HMODULE& loaded, const char* name) noexcept {
    if (!cached) {
        if (HMODULE module = SystemLibrary(library, loaded)) {
            cached = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
        }
    }
    return cached;
}

using ShellExecuteExCall = BOOL(WINAPI*)(SHELLEXECUTEINFOW*);
using CoInitializeExCall = HRESULT(WINAPI*)(void*, DWORD);
using CoUninitializeCall = void(WINAPI*)();
using SndPlaySoundCall = BOOL(WINAPI*)(const wchar_t*, UINT);

ShellExecuteExCall g_shellExecuteEx = nullptr;
CoInitializeExCall g_coInitializeEx = nullptr;
CoUninitializeCall g_coUninitialize = nullptr;
SndPlaySoundCall g_sndPlaySound = nullptr;

}  // namespace

BOOL LateShellExecuteExW(SHELLEXECUTEINFOW* info) noexcept {
    const auto call = Lookup(g_shellExecuteEx, "shell32.dll", g_shell32, "ShellExecuteExW");
    if (!call) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return FALSE;
    }
    return call(info);
}

HRESULT LateCoInitializeEx(void* reserved, DWORD flags) noexcept {
    const auto call = Lookup(g_coInitializeEx, "ole32.dll", g_ole32, "CoInitializeEx");
    return call ? call(reserved, flags) : E_FAIL;
}

void LateCoUninitialize() noexcept {
    if (const auto call = Lookup(g_coUninitialize, "ole32.dll", g_ole32, "CoUninitialize")) call();
}

BOOL LateSndPlaySoundW(const wchar_t* file, UINT flags) noexcept {
    const auto call = Lookup(g_sndPlaySound, "winmm.dll", g_winmm, "sndPlaySoundW");
    return call ? call(file, flags) : FALSE;
}

}  // namespace fw
