/*
 * Registers a window class on first use, creates the window and routes its messages to the object
 * behind it. Create passes the object to the system, WindowProc stores it in the window's user
 * data at WM_NCCREATE, and later messages find it there and go through Dispatch. SetUp runs inside
 * CreateWindowExW, before Create returns.
 */
#include "framework/plain_window.h"

#include "framework/wide_text.h"

namespace fw {

void PlainWindow::GetClassAttributes(WNDCLASSW& wc) const noexcept {
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
}

bool PlainWindow::Create(HWND parent) noexcept {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW wc{};
    GetClassAttributes(wc);
    // Set after GetClassAttributes, so an override cannot replace the instance or the procedure.
    wc.hInstance = instance;
    wc.lpfnWndProc = &WindowProc;
    const std::wstring className = WideFromUtf8(ClassName());
    wc.lpszClassName = className.c_str();
    if (!RegisterClassOnce(wc)) return false;
    const WindowPlacement& p = placement_;
    const std::wstring text = WideFromUtf8(text_);
    return CreateWindowExW(p.exStyle, className.c_str(), text.c_str(), p.style, p.x, p.y, p.width,
                           p.height, parent, nullptr, instance, this) != nullptr;
}

void PlainWindow::CloseWindow() noexcept { DestroyUnlessApplicationRefuses(); }

LRESULT CALLBACK PlainWindow::WindowProc(HWND hwnd, UINT msg, WPARAM wParam,
                                         LPARAM lParam) noexcept {
    auto* window = reinterpret_cast<PlainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (msg == WM_NCCREATE) {
        window = static_cast<PlainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
        window->Attach(hwnd);
    }
    // The -1 makes CreateWindowExW destroy the window and return null, so Create answers false.
    if (msg == WM_CREATE && window && !window->SetUp()) return -1;
    // WM_GETMINMAXINFO, for one, can arrive before WM_NCCREATE has supplied the object.
    if (!window) return DefWindowProcW(hwnd, msg, wParam, lParam);
    std::optional<LRESULT> result = window->Dispatch(msg, wParam, lParam);
    if (msg == WM_NCDESTROY) SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    return result ? *result : DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace fw
