/*
 * Keeps a window object and its HWND in step, from message handling to destruction. Dispatch
 * offers a message to OnMessage, then does its own work for the window's end. The handle is
 * cleared at WM_NCDESTROY or by DestroyDetached, so later closing calls find null and do nothing.
 */
#include "framework/window.h"

#include "framework/application.h"

namespace fw {

Window::~Window() { DestroyDetached(); }

void Window::DestroyDetached() noexcept {
    if (!hwnd_) return;
    // Every procedure of the framework finds its object through the user data.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
    // Dispatch cannot clear it here, because the detached window's last messages no longer reach
    // the object.
    hwnd_ = nullptr;
}

std::optional<LRESULT> Window::OnMessage(UINT msg, WPARAM wParam, LPARAM) noexcept {
    switch (msg) {
    case WM_COMMAND:
        OnCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_CLOSE:
        OnClose();
        return 0;
    }
    return std::nullopt;
}

void Window::OnCommand(int, int) noexcept {}

bool Window::RegisterClassOnce(const WNDCLASSW& wc) noexcept {
    WNDCLASSW existing{};
    // RegisterClassW fails for a name already registered, which would stop a second window of the
    // class.
    if (GetClassInfoW(wc.hInstance, wc.lpszClassName, &existing)) return true;
    return RegisterClassW(&wc) != 0;
}

void Window::DestroyUnlessApplicationRefuses() noexcept {
    if (!hwnd_) return;
    Application* app = Application::Current();
    if (app && !app->CanClose()) return;
    DestroyWindow(hwnd_);
}

std::optional<LRESULT> Window::Dispatch(UINT msg, WPARAM wParam, LPARAM lParam) noexcept {
    // Comes first, so a WM_NCDESTROY handler still sees a valid Handle().
    std::optional<LRESULT> result = OnMessage(msg, wParam, lParam);
    switch (msg) {
    case WM_DESTROY:
        if (endsLoop_) PostQuitMessage(0);
        break;
    case WM_NCDESTROY:
        hwnd_ = nullptr;
        break;
    }
    return result;
}

}  // namespace fw
