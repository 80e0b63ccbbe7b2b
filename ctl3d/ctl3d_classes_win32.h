// The three classes through which the windows use the 3D-controls library.
// Each does nothing of its own while the binding is inactive.
#pragma once

#include <windows.h>

#include <optional>

#include "framework/application.h"
#include "framework/dialog_window.h"
#include "framework/list_box.h"

namespace launcher {

// Undoes a 3D-controls installation when its phase ends.
class Ctl3dApplication : public fw::Application {
public:
    using fw::Application::Application;
    ~Ctl3dApplication() override;
};

// A dialog window coloured by the library when it is active.
class Ctl3dDialog : public fw::DialogWindow {
public:
    using fw::DialogWindow::DialogWindow;

protected:
    // Descendants that colour some controls themselves call this first and
    // then replace the result for their own kinds.
    std::optional<LRESULT> OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) noexcept override;
};

// A view of a dialog's list control that the library can give the 3D look.
class Ctl3dListBox : public fw::ListBox {
public:
    using fw::ListBox::ListBox;

    // Once the control exists, from the dialog's set-up.
    void SetUp() const noexcept;
};

}  // namespace launcher
