/*
 * Runs a dialog template in the system's modal loop and ends it on OK or Cancel.
 */
#include "framework/modal_dialog.h"

#include <string>

#include "framework/wide_text.h"

namespace fw {

INT_PTR ModalDialog::Run(HWND owner) noexcept {
    const std::wstring templateName = WideFromUtf8(TemplateName());
    // Returns only after the dialog has ended, so templateName and this object outlive its use.
    return DialogBoxParamW(GetModuleHandleW(nullptr), templateName.c_str(), owner, &DialogProc,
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
