#include "framework/dialog_window.h"

namespace fw {

void DialogWindow::GetClassAttributes(WNDCLASSA& wc) const noexcept {
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = DefDlgProcA;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hIcon = nullptr;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszMenuName = nullptr;
}

bool DialogWindow::Create(HWND parent) noexcept {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA wc{};
    GetClassAttributes(wc);
    wc.hInstance = instance;
    wc.lpszClassName = ClassName();
    if (!RegisterClassOnce(wc)) return false;
    HWND hwnd = CreateDialogParamA(instance, TemplateName(), parent, &DialogProc,
                                   reinterpret_cast<LPARAM>(this));
    if (!hwnd) return false;
    if (Refused()) {
        DestroyWindow(hwnd);
        return false;
    }
    return true;
}

void DialogWindow::CloseWindow() noexcept { DestroyUnlessApplicationRefuses(); }

void DialogWindow::OnCommand(int id, int code) noexcept {
    if (id == IDOK || id == IDCANCEL) {
        CloseWindow();
        return;
    }
    DialogBase::OnCommand(id, code);
}

}  // namespace fw
