#include "ui/dialogs_win32.h"

#include <new>

#include "framework/handles.h"
#include "ui/install.h"
#include "ui/resources/resource_ids.h"

namespace launcher {
namespace {

constexpr DWORD kTextLimit = kTextFileLimit;

std::uint8_t g_fileMode = 2;

fw::KernelHandle OpenWithFileMode(const std::string& path) {
    const DWORD access = g_fileMode == 0 ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
    HANDLE file = CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    return fw::KernelHandle(file == INVALID_HANDLE_VALUE ? nullptr : file);
}

void SetTextIfAny(HWND dialog, int control, const std::string& text) {
    if (!text.empty()) SetDlgItemTextA(dialog, control, text.c_str());
}

}  // namespace

std::uint8_t SwapFileMode(std::uint8_t mode) noexcept {
    const std::uint8_t previous = g_fileMode;
    g_fileMode = mode;
    return previous;
}

void LoadTextIntoControl(HWND dialog, int control, const std::string& path) noexcept {
    if (path.empty()) return;
    // One byte more than is read, so a file that fills the limit still shows
    // all of it and the text handed on is always terminated.
    char* buffer = new (std::nothrow) char[kTextLimit + 1]();
    if (!buffer) return;
    // A missing disk or file must not bring up a system message box; read-only
    // access works on write-protected media too.
    const UINT oldErrorMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    const std::uint8_t oldFileMode = SwapFileMode(0);
    if (fw::KernelHandle file = OpenWithFileMode(path)) {
        DWORD read = 0;
        if (!ReadFile(file.Get(), buffer, kTextLimit, &read, nullptr)) read = 0;
        buffer[read] = '\0';
    }
    SwapFileMode(oldFileMode);
    SetErrorMode(oldErrorMode);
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
