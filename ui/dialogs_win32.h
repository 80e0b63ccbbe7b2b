// The Info and installation-notes dialogs, and the text-file loading they share.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "framework/modal_dialog.h"
#include "startup/catalogue.h"

namespace launcher {

// Shows up to the first 10,240 bytes of a text file in a dialog control, in
// the encoding its bytes show (a byte order mark, else valid UTF-8, else
// ANSI), never ending in part of a character. An empty path leaves the
// control as it is; a file that cannot be read gives an empty control and no
// message. The path is UTF-8.
void LoadTextIntoControl(HWND dialog, int control, const std::string& path) noexcept;

// The text of a file's first bytes up to `limit`, as LoadTextIntoControl
// shows it, from bytes that may go a few past the limit (to tell the
// encoding by the whole of a character it cuts). Up to a NUL, as a control
// holds it.
std::wstring TextOfFileStart(std::string_view bytes, std::size_t limit);

class InfoDialog : public fw::ModalDialog {
public:
    // The entry's texts are in `encoding`.
    InfoDialog(const LaunchEntry& entry, TextEncoding encoding) noexcept
        : fw::ModalDialog("INFO"), entry_(entry), encoding_(encoding) {}

protected:
    bool SetUp() noexcept override;

private:
    const LaunchEntry& entry_;
    TextEncoding encoding_;
};

class InstallNotesDialog : public fw::ModalDialog {
public:
    InstallNotesDialog(const LaunchEntry& entry, TextEncoding encoding) noexcept
        : fw::ModalDialog("INSTALLNOTES"), entry_(entry), encoding_(encoding) {}

protected:
    bool SetUp() noexcept override;

private:
    const LaunchEntry& entry_;
    TextEncoding encoding_;
};

}  // namespace launcher
