// A modeless dialog made from a template that names the object's own
// registered window class, so the dialog can carry its own icon and class.
#pragma once

#include <windows.h>

#include "framework/dialog.h"

namespace fw {

class DialogWindow : public DialogBase {
public:
    explicit DialogWindow(const char* templateName) noexcept : DialogBase(templateName, false) {}

    bool Create(HWND parent) noexcept override;

    // Closes as the Close button does: asks the application, then destroys the window.
    void CloseWindow() noexcept;

protected:
    // The class that the template names.
    virtual const char* ClassName() const noexcept = 0;
    // A dialog class: the system's dialog procedure and its extra bytes.
    virtual void GetClassAttributes(WNDCLASSW& wc) const noexcept;

    // Commands 1 and 2 both close a plain dialog window.
    void OnCommand(int id, int code) noexcept override;
};

}  // namespace fw
