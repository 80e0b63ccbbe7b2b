#include "framework/window.h"

namespace fw {

Window::~Window() {
    if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

std::optional<LRESULT> Window::OnMessage(UINT msg, WPARAM wParam, LPARAM) noexcept {
    if (msg == WM_COMMAND) {
        OnCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
    }
    return std::nullopt;
}

void Window::OnCommand(int, int) noexcept {}

std::optional<LRESULT> Window::Dispatch(UINT msg, WPARAM wParam, LPARAM lParam) noexcept {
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
