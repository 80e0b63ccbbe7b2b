#include "ui/dialogs_win32.h"

#include <new>

#include "framework/disk_file.h"
#include "ui/install.h"
#include "ui/resource_ids.h"

namespace launcher {
namespace {

constexpr DWORD kTextLimit = kTextFileLimit;

void SetTextIfAny(HWND dialog, int control, const std::string& text) {
    if (!text.empty()) SetDlgItemTextA(dialog, control, text.c_str());
}

}  // namespace

void LoadTextIntoControl(HWND dialog, int control, const std::string& path) noexcept {
    if (path.empty()) return;
    // One byte more than is read, so a file that fills the limit still shows
    // all of it and the text handed on is always terminated.
    char* buffer = new (std::nothrow) char[kTextLimit + 1]();
    if (!buffer) return;
    // Read-only access works on write-protected media too.
    if (const fw::KernelHandle file = fw::OpenDiskFile(path)) {
        DWORD read = 0;
        if (!ReadFile(file.Get(), buffer, kTextLimit, &read, nullptr)) read = 0;
        buffer[read] = '\0';
    }
    SetDlgItemTextA(dialog, control, buffer);
    delete[] buffer;
}

bool InfoDialog::SetUp() noexcept {
    if (!fw::ModalDialog::SetUp()) return false;
    SetTextIfAny(Handle(), IDC_INFO_NAME, entry_.Name);
    SetTextIfAny(Handle(), IDC_INFO_DESCRIPTION, entry_.Description);
    SetTextIfAny(Handle(), IDC_INFO_LOCATION, entry_.Location);
    SetTextIfAny(Handle(), IDC_INFO_INSTALLER, entry_.InstallApp);  // else "(None)" stays
    LoadTextIntoControl(Handle(), IDC_INFO_TEXT, entry_.InfoTxt);
    return true;
}

bool InstallNotesDialog::SetUp() noexcept {
    if (!fw::ModalDialog::SetUp()) return false;
    LoadTextIntoControl(Handle(), IDC_NOTES_TEXT, entry_.InstallTxt);
    return true;
}

}  // namespace launcher
