/*
 * Fills the controls of two modal dialogs from a catalogue entry and from a text file the entry
 * names. Each SetUp goes on only once the base class has succeeded, then hands the file's path,
 * converted to UTF-8, to LoadTextIntoControl. That reads the raw bytes, and TextOfFileStart turns
 * them into the wide text shown.
 */
#include "ui/dialogs_win32.h"

#include <memory>
#include <new>

#include "framework/disk_file.h"
#include "framework/wide_text.h"
#include "startup/unicode.h"
#include "ui/install.h"
#include "ui/resource_ids.h"

namespace launcher {
namespace {

constexpr DWORD kTextLimit = kTextFileLimit;

// An empty field leaves the control with the text it already has.
void SetTextIfAny(HWND dialog, int control, std::string_view text, TextEncoding encoding) {
    if (!text.empty()) SetDlgItemTextW(dialog, control, fw::Widen(text, encoding).c_str());
}

// Without a lead byte of a double-byte code page whose second byte was cut off.
std::string_view WithoutCutAnsi(std::string_view bytes) {
    CPINFO info{};
    if (!GetCPInfo(CP_ACP, &info) || info.MaxCharSize < 2) return bytes;
    std::size_t at = 0;
    // The walk starts at the front because a second byte can have a lead byte's value, so the last
    // byte alone proves nothing. For lead, second, lead, `at` goes from 0 to 2 and the first two
    // bytes are returned.
    while (at < bytes.size()) {
        const bool lead = IsDBCSLeadByte(static_cast<BYTE>(bytes[at])) != FALSE;
        if (lead && at + 1 == bytes.size()) return bytes.substr(0, at);
        at += lead ? 2 : 1;
    }
    return bytes;
}

std::wstring UpToNul(std::wstring text) {
    const std::size_t nul = text.find(L'\0');
    if (nul != std::wstring::npos) text.resize(nul);
    return text;
}

}  // namespace

std::wstring TextOfFileStart(std::string_view bytes, std::size_t limit) {
    const FileText file = DecodeTextFile(bytes, limit);
    if (file.encoding != FileEncoding::Ansi) return UpToNul(fw::WideFromUtf8(file.text));
    // Only a text cut at the limit is trimmed; a whole file keeps its last byte whatever it is.
    return UpToNul(fw::WideFromAnsi(file.cut ? WithoutCutAnsi(file.text) : std::string_view(file.text)));
}

void LoadTextIntoControl(HWND dialog, int control, const std::string& path) noexcept {
    if (path.empty()) return;
    constexpr DWORD kRead = kTextLimit + kTextFileLookAhead;
    // A throwing `new` would end the program in this noexcept function; without memory the control
    // stays unchanged.
    const std::unique_ptr<char[]> buffer(new (std::nothrow) char[kRead]);
    if (!buffer) return;
    DWORD read = 0;
    // Read-only access works on write-protected media too.
    if (const fw::KernelHandle file = fw::OpenDiskFile(path)) {
        DWORD got = 0;
        // ReadFile may deliver less than asked, so it is called until the buffer is full or
        // nothing more comes. Bytes read before a failure are still shown.
        while (read < kRead && ReadFile(file.Get(), buffer.get() + read, kRead - read, &got, nullptr) &&
               got > 0)
            read += got;
    }
    SetDlgItemTextW(dialog, control, TextOfFileStart({buffer.get(), read}, kTextLimit).c_str());
}

bool InfoDialog::SetUp() noexcept {
    if (!fw::ModalDialog::SetUp()) return false;
    SetTextIfAny(Handle(), IDC_INFO_NAME, entry_.Name, encoding_);
    SetTextIfAny(Handle(), IDC_INFO_DESCRIPTION, entry_.Description, encoding_);
    SetTextIfAny(Handle(), IDC_INFO_LOCATION, entry_.Location, encoding_);
    SetTextIfAny(Handle(), IDC_INFO_INSTALLER, entry_.InstallApp, encoding_);  // else "(None)" stays
    LoadTextIntoControl(Handle(), IDC_INFO_TEXT, fw::Utf8From(entry_.InfoTxt, encoding_));
    return true;
}

bool InstallNotesDialog::SetUp() noexcept {
    if (!fw::ModalDialog::SetUp()) return false;
    LoadTextIntoControl(Handle(), IDC_NOTES_TEXT, fw::Utf8From(entry_.InstallTxt, encoding_));
    return true;
}

}  // namespace launcher
