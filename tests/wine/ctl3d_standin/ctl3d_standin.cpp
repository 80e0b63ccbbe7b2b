// A stand-in for the 3D-controls library, for the tests only: it does
// nothing to any window, writes one line per call to the file named by
// CTL3D_STANDIN_LOG, and answers as CTL3D_STANDIN says, for example
// "version=9;enabled=1;register=1;brush=1" (those are also the defaults;
// brush=0 makes CTL3DCTLCOLOREX give no brush).
//
// Lines, numbers in upper-case hex without leading zeros:
//   load CTL3DV2.DLL errormode=8000     when loaded, with the process's error mode
//   CTL3DREGISTER 400000                each call, with its arguments
//   CTL3DCTLCOLOREX 136 <hdc> <hwnd> <brush given>
//   free CTL3DV2.DLL                    when FreeLibrary lets it go (not at process exit)
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// What the tests look for on the screen where a window takes this brush.
constexpr COLORREF kBrushColor = RGB(0x12, 0x34, 0x56);

HINSTANCE g_module = nullptr;
HBRUSH g_brush = nullptr;

struct Answers {
    unsigned long version = 9;
    unsigned long enabled = 1;
    unsigned long registered = 1;
    unsigned long brush = 1;
};

std::string Environment(const char* name) {
    char value[1024];
    const DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
    return length < sizeof value ? std::string(value, length) : std::string();
}

Answers ReadAnswers() {
    Answers answers;
    const std::string text = Environment("CTL3D_STANDIN");
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        const std::string part = text.substr(start, end - start);
        const std::size_t equals = part.find('=');
        if (equals != std::string::npos) {
            const std::string key = part.substr(0, equals);
            const unsigned long value = std::strtoul(part.c_str() + equals + 1, nullptr, 0);
            if (key == "version") answers.version = value;
            if (key == "enabled") answers.enabled = value;
            if (key == "register") answers.registered = value;
            if (key == "brush") answers.brush = value;
        }
        start = end + 1;
    }
    return answers;
}

std::string Hex(std::uintptr_t value) {
    std::string digits;
    do {
        digits.insert(digits.begin(), "0123456789ABCDEF"[value % 16]);
        value /= 16;
    } while (value != 0);
    return digits;
}

template <typename T>
std::string Hex(T* pointer) {
    return Hex(reinterpret_cast<std::uintptr_t>(pointer));
}

std::string ModuleName() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(g_module, path, sizeof path);
    const std::string full(path, length < sizeof path ? length : 0);
    return full.substr(full.find_last_of('\\') + 1);
}

// Opened for each line, so the test can read the file while the program runs.
void Log(const std::string& line) {
    const std::string path = Environment("CTL3D_STANDIN_LOG");
    if (path.empty()) return;
    HANDLE file = CreateFileA(path.c_str(), FILE_APPEND_DATA,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    const std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}

}  // namespace

extern "C" {

BOOL WINAPI Ctl3dRegister(HINSTANCE task) {
    Log("CTL3DREGISTER " + Hex(task));
    return static_cast<BOOL>(ReadAnswers().registered);
}

WORD WINAPI Ctl3dGetVer() {
    Log("CTL3DGETVER");
    return static_cast<WORD>(ReadAnswers().version);
}

BOOL WINAPI Ctl3dEnabled() {
    Log("CTL3DENABLED");
    return static_cast<BOOL>(ReadAnswers().enabled);
}

BOOL WINAPI Ctl3dAutoSubclass(HINSTANCE instance) {
    Log("CTL3DAUTOSUBCLASS " + Hex(instance));
    return TRUE;
}

BOOL WINAPI Ctl3dSubclassCtl(HWND control) {
    Log("CTL3DSUBCLASSCTL " + Hex(control));
    return TRUE;
}

HBRUSH WINAPI Ctl3dCtlColorEx(UINT msg, WPARAM wParam, LPARAM lParam) {
    HBRUSH brush = nullptr;
    if (ReadAnswers().brush) {
        if (!g_brush) g_brush = CreateSolidBrush(kBrushColor);
        brush = g_brush;
    }
    Log("CTL3DCTLCOLOREX " + Hex(msg) + " " + Hex(wParam) + " " +
        Hex(static_cast<std::uintptr_t>(lParam)) + " " + Hex(brush));
    return brush;
}

BOOL WINAPI Ctl3dColorChange() {
    Log("CTL3DCOLORCHANGE");
    return TRUE;
}

BOOL WINAPI Ctl3dUnregister(HINSTANCE task) {
    Log("CTL3DUNREGISTER " + Hex(task));
    return TRUE;
}

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved) {
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        g_module = module;
        Log("load " + ModuleName() + " errormode=" + Hex(GetErrorMode()));
        break;
    case DLL_PROCESS_DETACH:
        // At process exit the system frees everything anyway.
        if (reserved) break;
        Log("free " + ModuleName());
        if (g_brush) DeleteObject(g_brush);
        g_brush = nullptr;
        break;
    }
    return TRUE;
}

}  // extern "C"
