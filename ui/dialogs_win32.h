// The Info and installation-notes dialogs, and the text-file loading they share.
#pragma once

#include <windows.h>

#include <string>

#include "framework/modal_dialog.h"
#include "startup/catalogue.h"

namespace launcher {

// Shows up to the first 10,240 bytes of a text file in a dialog control. An
// empty path leaves the control as it is; a file that cannot be read gives an
// empty control and no message.
void LoadTextIntoControl(HWND dialog, int control, const std::string& path) noexcept;

class InfoDialog : public fw::ModalDialog {
public:
    explicit InfoDialog(const LaunchEntry& entry) noexcept : fw::ModalDialog("INFO"), entry_(entry) {}

protected:
    bool SetUp() noexcept override;

private:
    const LaunchEntry& entry_;
};

class InstallNotesDialog : public fw::ModalDialog {
public:
    explicit InstallNotesDialog(const LaunchEntry& entry) noexcept
        : fw::ModalDialog("INSTALLNOTES"), entry_(entry) {}

protected:
    bool SetUp() noexcept override;

private:
    const LaunchEntry& entry_;
};

}  // namespace launcher
