#include "framework/plain_window.h"

namespace fw {

void PlainWindow::GetClassAttributes(WNDCLASSA& wc) const noexcept {
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
}

bool PlainWindow::Create(HWND parent) noexcept {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA wc{};
    GetClassAttributes(wc);
    wc.hInstance = instance;
    wc.lpfnWndProc = &WindowProc;
    wc.lpszClassName = ClassName();
    if (!RegisterClassOnce(wc)) return false;
    const WindowPlacement& p = placement_;
    return CreateWindowExA(p.exStyle, ClassName(), text_.c_str(), p.style, p.x, p.y, p.width,
                           p.height, parent, nullptr, instance, this) != nullptr;
}

void PlainWindow::CloseWindow() noexcept { DestroyUnlessApplicationRefuses(); }

LRESULT CALLBACK PlainWindow::WindowProc(HWND hwnd, UINT msg, WPARAM wParam,
                                         LPARAM lParam) noexcept {
    auto* window = reinterpret_cast<PlainWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (msg == WM_NCCREATE) {
        window = static_cast<PlainWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
        window->Attach(hwnd);
    }
    if (msg == WM_CREATE && window && !window->SetUp()) return -1;
    if (!window) return DefWindowProcA(hwnd, msg, wParam, lParam);
    std::optional<LRESULT> result = window->Dispatch(msg, wParam, lParam);
    if (msg == WM_NCDESTROY) SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    return result ? *result : DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace fw
