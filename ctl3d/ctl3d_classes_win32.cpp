/*
 * Hooks dialog colouring, list box set-up and application teardown into the process-wide
 * 3D-controls binding, leaving messages it gives no answer for to the base dialog.
 */
#include "ctl3d/ctl3d_classes_win32.h"

#include "ctl3d/ctl3d_binding_win32.h"

namespace launcher {

Ctl3dApplication::~Ctl3dApplication() { RemoveCtl3d(); }

std::optional<LRESULT> Ctl3dDialog::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) noexcept {
    if (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) {
        // No brush from the library: the dialog manager's standard colours.
        if (HBRUSH brush = Ctl3dCtlColorEx(msg, wParam, lParam))
            return reinterpret_cast<LRESULT>(brush);
    } else if (msg == WM_SYSCOLORCHANGE) {
        // Falls through afterwards, so the base class sees the change too.
        Ctl3dColorChange();
    }
    return fw::DialogWindow::OnMessage(msg, wParam, lParam);
}

void Ctl3dListBox::SetUp() const noexcept { Ctl3dSubclassCtl(Handle()); }

}  // namespace launcher
