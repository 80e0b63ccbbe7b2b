// What modeless and modal dialogs share: a template, the set-up hook and the
// one dialog procedure that routes messages and results.
#pragma once

#include <windows.h>

#include "framework/window.h"

namespace fw {

class DialogBase : public Window {
public:
    bool UsesDialogKeys() const noexcept override { return true; }

protected:
    DialogBase(const char* templateName, bool modal) noexcept
        : templateName_(templateName), modal_(modal) {}

    const char* TemplateName() const noexcept { return templateName_; }  // ASCII

    // The controls exist and the window is not shown yet; false refuses creation.
    virtual bool SetUp() noexcept { return true; }

    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) noexcept;
    // The object of a dialog window DialogProc serves: set from WM_INITDIALOG
    // to WM_NCDESTROY, nullptr outside that time.
    static DialogBase* Of(HWND hwnd) noexcept;

    bool Refused() const noexcept { return refused_; }

private:
    const char* templateName_;
    bool modal_;
    bool refused_ = false;
};

}  // namespace fw
