#include "ctl3d/ctl3d_binding_win32.h"

#include <string>
#include <vector>

#include "ctl3d/ctl3d_search.h"
#include "framework/handles.h"

namespace launcher {
namespace {

// The library's Win32 prototypes: stdcall, Win32-sized arguments.
using RegisterProc = BOOL(WINAPI*)(HINSTANCE);
using GetVerProc = WORD(WINAPI*)();
using EnabledProc = BOOL(WINAPI*)();
using AutoSubclassProc = BOOL(WINAPI*)(HINSTANCE);
using SubclassCtlProc = BOOL(WINAPI*)(HWND);
using CtlColorExProc = HBRUSH(WINAPI*)(UINT, WPARAM, LPARAM);
using ColorChangeProc = BOOL(WINAPI*)();
using UnregisterProc = BOOL(WINAPI*)(HINSTANCE);

// Each one absent while nothing is loaded, or when the library lacks it.
struct EntryPoints {
    RegisterProc registerTask = nullptr;
    GetVerProc getVersion = nullptr;
    EnabledProc enabled = nullptr;
    AutoSubclassProc autoSubclass = nullptr;
    SubclassCtlProc subclassControl = nullptr;
    CtlColorExProc ctlColorEx = nullptr;
    ColorChangeProc colorChange = nullptr;
    UnregisterProc unregisterTask = nullptr;
};

struct Binding {
    bool isWindows30 = false;
    fw::Library library;
    bool active = false;
    WORD version = 0;
    EntryPoints entry;
};

Binding g_binding;

constexpr WORD kMinimumVersion = 9;

// Win32 has no tasks: the library registers the program's instance instead.
HINSTANCE TaskHandle() { return GetModuleHandleA(nullptr); }
HINSTANCE InstanceHandle() { return GetModuleHandleA(nullptr); }

template <typename Proc>
Proc Resolve(HMODULE library, const char* name) {
    // Through void (*)(): GCC takes a cast from it to any function type without a warning.
    return reinterpret_cast<Proc>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

EntryPoints ResolveEntryPoints(HMODULE library) {
    EntryPoints entry;
    entry.registerTask = Resolve<RegisterProc>(library, "CTL3DREGISTER");
    entry.getVersion = Resolve<GetVerProc>(library, "CTL3DGETVER");
    entry.enabled = Resolve<EnabledProc>(library, "CTL3DENABLED");
    entry.autoSubclass = Resolve<AutoSubclassProc>(library, "CTL3DAUTOSUBCLASS");
    entry.subclassControl = Resolve<SubclassCtlProc>(library, "CTL3DSUBCLASSCTL");
    entry.ctlColorEx = Resolve<CtlColorExProc>(library, "CTL3DCTLCOLOREX");
    entry.colorChange = Resolve<ColorChangeProc>(library, "CTL3DCOLORCHANGE");
    entry.unregisterTask = Resolve<UnregisterProc>(library, "CTL3DUNREGISTER");
    return entry;
}

void UnloadCtl3d() {
    g_binding.library.Reset();
    g_binding.active = false;
    g_binding.entry = {};
}

std::string DirectoryText(UINT (WINAPI* get)(LPSTR, UINT)) {
    char dir[255];
    const UINT length = get(dir, sizeof dir);
    return length < sizeof dir ? std::string(dir, length) : std::string();
}

std::string CurrentDirectoryText() {
    char dir[MAX_PATH];
    const DWORD length = GetCurrentDirectoryA(sizeof dir, dir);
    return length < sizeof dir ? std::string(dir, length) : std::string();
}

std::string ModuleFileText(const char* moduleName) {
    // GetModuleHandleA adds ".DLL" to a bare name, so the program's own module
    // name is not found; the null handle then gives the program's file, which
    // is what such a name means.
    char path[256];
    const DWORD length = GetModuleFileNameA(GetModuleHandleA(moduleName), path, sizeof path);
    return length < sizeof path ? std::string(path, length) : std::string();
}

std::string EnvironmentText(const char* name) {
    const DWORD size = GetEnvironmentVariableA(name, nullptr, 0);
    if (size == 0) return {};
    std::string value(size, '\0');
    const DWORD length = GetEnvironmentVariableA(name, value.data(), size);
    value.resize(length < size ? length : 0);
    return value;
}

// Windows 3.0 has no safe way to ask LoadLibrary for a file that may be
// missing, so the file is looked for first, where that system would look.
bool FindCtl3dLibraryFile(const char* fileName, const char* moduleName) {
    const std::string currentDir = CurrentDirectoryText();
    const std::string windowsDir = DirectoryText(&GetWindowsDirectoryA);
    const std::string systemDir = DirectoryText(&GetSystemDirectoryA);
    const std::string modulePath = ModuleFileText(moduleName);
    const std::string pathVariable = EnvironmentText("PATH");
    const LibrarySearchPlaces places{currentDir, windowsDir, systemDir, modulePath, pathVariable};
    for (const std::string& candidate : LibraryFileCandidates(fileName, places)) {
        const DWORD attributes = GetFileAttributesA(candidate.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            return true;
    }
    return false;
}

HMODULE LoadCtl3dLibrary(const char* moduleName) {
    HMODULE library = nullptr;
    if (g_binding.isWindows30) {
        if (FindCtl3dLibraryFile("CTL3DV2.DLL", moduleName)) library = LoadLibraryA("CTL3DV2.DLL");
        if (!library && FindCtl3dLibraryFile("CTL3D.DLL", moduleName))
            library = LoadLibraryA("CTL3D.DLL");
        return library;
    }
    SetErrorMode(SEM_NOOPENFILEERRORBOX);
    library = LoadLibraryA("CTL3DV2.DLL");
    if (!library) library = LoadLibraryA("CTL3D.DLL");
    SetErrorMode(0);  // not the earlier mode: the program never sets one of its own
    return library;
}

}  // namespace

void InitCtl3dBinding() noexcept { InitCtl3dBindingFor(GetVersion()); }

void InitCtl3dBindingFor(std::uint32_t getVersionValue) noexcept {
    g_binding.isWindows30 = IsWindows30(getVersionValue);
    UnloadCtl3d();
}

bool InstallCtl3d(const char* moduleName, bool autoSubclass) noexcept {
    if (g_binding.active) return true;
    g_binding.library.Reset(LoadCtl3dLibrary(moduleName));
    if (!g_binding.library) return false;

    g_binding.entry = ResolveEntryPoints(g_binding.library.Get());
    const EntryPoints& entry = g_binding.entry;
    if (!entry.registerTask || !entry.getVersion || !entry.enabled) {
        UnloadCtl3d();
        return false;
    }
    g_binding.active = entry.registerTask(TaskHandle()) != FALSE;
    if (g_binding.active) {
        g_binding.version = entry.getVersion();
        const bool enabled = entry.enabled() != FALSE;  // asked whatever the version
        g_binding.active = enabled && g_binding.version >= kMinimumVersion;
    }
    if (!g_binding.active) {
        // Not unregistered: a library that refuses or is too old is only let go.
        UnloadCtl3d();
        return false;
    }
    // Windows 3.0 gets no automatic subclassing.
    if (!g_binding.isWindows30 && autoSubclass && entry.autoSubclass)
        entry.autoSubclass(InstanceHandle());
    return true;
}

void RemoveCtl3d() noexcept {
    // Without CTL3DUNREGISTER the library keeps the task registered, so it
    // must stay loaded until the program ends.
    if (!g_binding.active || !g_binding.entry.unregisterTask) return;
    g_binding.entry.unregisterTask(TaskHandle());
    UnloadCtl3d();
}

bool Ctl3dActive() noexcept { return g_binding.active; }

HBRUSH Ctl3dCtlColorEx(UINT msg, WPARAM wParam, LPARAM lParam) noexcept {
    if (!g_binding.active || !g_binding.entry.ctlColorEx) return nullptr;
    return g_binding.entry.ctlColorEx(msg, wParam, lParam);
}

bool Ctl3dSubclassCtl(HWND control) noexcept {
    if (!g_binding.entry.subclassControl) return false;
    g_binding.entry.subclassControl(control);
    return true;
}

void Ctl3dColorChange() noexcept {
    if (g_binding.active && g_binding.entry.colorChange) g_binding.entry.colorChange();
}

}  // namespace launcher
