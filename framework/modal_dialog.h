// A dialog run modally for one showing; the object lives on the caller's stack.
#pragma once

#include <windows.h>

#include "framework/dialog.h"

namespace fw {

class ModalDialog : public DialogBase {
public:
    explicit ModalDialog(const char* templateName) noexcept : DialogBase(templateName, true) {}

    // Shows the dialog owned by `owner` until it ends; its result, or -1 when
    // it could not be shown.
    INT_PTR Run(HWND owner) noexcept;
    bool Create(HWND owner) noexcept override { return Run(owner) != -1; }

protected:
    // OK and Cancel (Enter and Escape) end the dialog with their identifier.
    void OnCommand(int id, int code) noexcept override;
};

}  // namespace fw
