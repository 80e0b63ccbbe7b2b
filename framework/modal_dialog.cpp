#include "framework/modal_dialog.h"

namespace fw {

INT_PTR ModalDialog::Run(HWND owner) noexcept {
    return DialogBoxParamA(GetModuleHandleA(nullptr), TemplateName(), owner, &DialogProc,
                           reinterpret_cast<LPARAM>(this));
}

void ModalDialog::OnCommand(int id, int code) noexcept {
    if (id == IDOK || id == IDCANCEL) {
        EndDialog(Handle(), id);
        return;
    }
    DialogBase::OnCommand(id, code);
}

}  // namespace fw
