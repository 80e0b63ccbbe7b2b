/*
 * Registers the object's window class, then creates a modeless dialog from its template. The
 * object travels as the creation parameter to DialogProc, which attaches it and runs SetUp before
 * Create gets the window handle back. OK and Cancel commands close through the same application
 * check as CloseWindow.
 */
#include "framework/dialog_window.h"

#include <string>

#include "framework/wide_text.h"

namespace fw {

void DialogWindow::GetClassAttributes(WNDCLASSW& wc) const noexcept {
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = DefDlgProcW;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hIcon = nullptr;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszMenuName = nullptr;
}

bool DialogWindow::Create(HWND parent) noexcept {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW wc{};
    GetClassAttributes(wc);
    wc.hInstance = instance;
    // A dialog of a Unicode class keeps its controls' texts in Unicode.
    const std::wstring className = WideFromUtf8(ClassName());
    wc.lpszClassName = className.c_str();
    if (!RegisterClassOnce(wc)) return false;
    const std::wstring templateName = WideFromUtf8(TemplateName());
    HWND hwnd = CreateDialogParamW(instance, templateName.c_str(), parent, &DialogProc,
                                   reinterpret_cast<LPARAM>(this));
    if (!hwnd) return false;
    // A refused SetUp has already detached this object, but the modeless window still exists and
    // has to be destroyed here.
    if (Refused()) {
        DestroyWindow(hwnd);
        return false;
    }
    return true;
}

void DialogWindow::CloseWindow() noexcept { DestroyUnlessApplicationRefuses(); }

void DialogWindow::OnCommand(int id, int code) noexcept {
    // Escape arrives as IDCANCEL even when the template has no such button.
    if (id == IDOK || id == IDCANCEL) {
        CloseWindow();
        return;
    }
    DialogBase::OnCommand(id, code);
}

}  // namespace fw
