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
// Past the limit, enough to see the whole of a UTF-8 character it cuts.
constexpr DWORD kLookAhead = 3;

void SetTextIfAny(HWND dialog, int control, const std::string& text, TextEncoding encoding) {
    if (!text.empty()) SetDlgItemTextW(dialog, control, fw::Widen(text, encoding).c_str());
}

// Without a UTF-8 sequence that the end cuts short.
std::string_view WithoutCutUtf8(std::string_view bytes) {
    for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
        const auto c = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if ((c & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return length > back ? bytes.substr(0, bytes.size() - back) : bytes;
    }
    return bytes;
}

// Without a lead byte of a double-byte code page whose second byte was cut off.
std::string_view WithoutCutAnsi(std::string_view bytes) {
    CPINFO info{};
    if (!GetCPInfo(CP_ACP, &info) || info.MaxCharSize < 2) return bytes;
    std::size_t at = 0;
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
    const bool cut = bytes.size() > limit;
    // The encoding is told from the bytes read, the character the limit cuts
    // through included; only when the file may go on past them is their own
    // last character taken for one cut short.
    const std::string_view seen = bytes.size() >= limit + kLookAhead ? WithoutCutUtf8(bytes) : bytes;
    const DetectedText detected = DetectEncoding(seen);
    const std::size_t markSize = seen.size() - detected.body.size();
    const std::size_t shown = bytes.size() < limit ? bytes.size() : limit;
    const std::string_view body = bytes.substr(markSize, shown > markSize ? shown - markSize : 0);
    switch (detected.encoding) {
    case FileEncoding::Utf8:
    case FileEncoding::Utf8WithMark:
        return UpToNul(fw::WideFromUtf8(cut ? WithoutCutUtf8(body) : body));
    case FileEncoding::Utf16Le:
    case FileEncoding::Utf16Be: {
        const bool bigEndian = detected.encoding == FileEncoding::Utf16Be;
        const WideText decoded =
            DecodeUtf16(cut ? body.substr(0, body.size() & ~std::size_t{1}) : body, bigEndian);
        if (!decoded.units) return {};
        std::size_t size = decoded.size;
        // The first half of a pair whose second the limit cut off.
        if (cut && size > 0 && decoded.units[size - 1] >= 0xD800 && decoded.units[size - 1] <= 0xDBFF)
            --size;
        return UpToNul(std::wstring(reinterpret_cast<const wchar_t*>(decoded.units.get()), size));
    }
    case FileEncoding::Ansi:
        break;
    }
    return UpToNul(fw::WideFromAnsi(cut ? WithoutCutAnsi(body) : body));
}

void LoadTextIntoControl(HWND dialog, int control, const std::string& path) noexcept {
    if (path.empty()) return;
    constexpr DWORD kRead = kTextLimit + kLookAhead;
    const std::unique_ptr<char[]> buffer(new (std::nothrow) char[kRead]);
    if (!buffer) return;
    DWORD read = 0;
    // Read-only access works on write-protected media too.
    if (const fw::KernelHandle file = fw::OpenDiskFile(path)) {
        DWORD got = 0;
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
