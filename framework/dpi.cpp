#include "framework/dpi.h"

#include "framework/handles.h"

namespace fw {
namespace {

// Looked up by name once: user32 of Windows 7 has none of these. Plain
// statics rather than function-local ones, which would be guarded and bring
// in the thread library.
bool g_lookedUp = false;
UINT(WINAPI* g_getDpiForWindow)(HWND) = nullptr;
UINT(WINAPI* g_getDpiForSystem)() = nullptr;
BOOL(WINAPI* g_setDialogDpiChangeBehavior)(HWND, int, int) = nullptr;

template <typename Function>
void Find(HMODULE user32, const char* name, Function& function) noexcept {
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

void LookUp() noexcept {
    if (g_lookedUp) return;
    g_lookedUp = true;
    HMODULE user32 = GetModuleHandleA("user32.dll");
    if (!user32) return;
    Find(user32, "GetDpiForWindow", g_getDpiForWindow);
    Find(user32, "GetDpiForSystem", g_getDpiForSystem);
    Find(user32, "SetDialogDpiChangeBehavior", g_setDialogDpiChangeBehavior);
}

int ScreenDpi() noexcept {
    const ClientDC screen(nullptr);
    if (!screen) return 96;
    return GetDeviceCaps(screen.Get(), LOGPIXELSX);
}

}  // namespace

int WindowDpi(HWND window) noexcept {
    LookUp();
    if (g_getDpiForWindow && window) {
        if (const UINT dpi = g_getDpiForWindow(window)) return static_cast<int>(dpi);
    }
    return ScreenDpi();
}

int SystemDpi() noexcept {
    LookUp();
    if (g_getDpiForSystem) {
        if (const UINT dpi = g_getDpiForSystem()) return static_cast<int>(dpi);
    }
    return ScreenDpi();
}

void TakeOverDpiChanges(HWND dialog) noexcept {
    LookUp();
    constexpr int kDisableAll = 1;  // DDC_DISABLE_ALL
    if (g_setDialogDpiChangeBehavior) g_setDialogDpiChangeBehavior(dialog, kDisableAll, kDisableAll);
}

}  // namespace fw
