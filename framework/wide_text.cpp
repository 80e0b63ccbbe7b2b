/*
 * Converts between UTF-16 and byte texts in UTF-8 or the ANSI code page, and prepares long paths
 * for the system. The named conversions pick a code page for ToWide or FromWide, which ask for the
 * length in one call and convert in a second. A failed conversion gives an empty string, just as
 * empty input does.
 */
#include "framework/wide_text.h"

#include <climits>

namespace fw {
namespace {

std::wstring ToWide(UINT codePage, std::string_view text) {
    // The system call takes an int length and fails on 0. Passing the length means the view needs
    // no terminator and the result counts none.
    if (text.empty() || text.size() > INT_MAX) return {};
    const int length = static_cast<int>(text.size());
    const int needed = MultiByteToWideChar(codePage, 0, text.data(), length, nullptr, 0);
    if (needed <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    const int written = MultiByteToWideChar(codePage, 0, text.data(), length, wide.data(), needed);
    wide.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return wide;
}

std::string FromWide(UINT codePage, std::wstring_view text, bool* lossy) {
    if (lossy) *lossy = false;
    // A UTF-16 unit becomes at most 3 bytes in UTF-8, so with this limit the byte count still fits
    // an int.
    if (text.empty() || text.size() > INT_MAX / 4) return {};
    const int length = static_cast<int>(text.size());
    // CP_UTF8 refuses the default-character arguments.
    BOOL usedDefault = FALSE;
    BOOL* used = codePage == CP_UTF8 ? nullptr : &usedDefault;
    const int needed = WideCharToMultiByte(codePage, 0, text.data(), length, nullptr, 0, nullptr, used);
    if (needed <= 0) return {};
    std::string bytes(static_cast<std::size_t>(needed), '\0');
    const int written =
        WideCharToMultiByte(codePage, 0, text.data(), length, bytes.data(), needed, nullptr, used);
    bytes.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    if (lossy) *lossy = usedDefault != FALSE;
    return bytes;
}

}  // namespace

std::wstring WideFromUtf8(std::string_view text) { return ToWide(CP_UTF8, text); }
std::string Utf8FromWide(std::wstring_view text) { return FromWide(CP_UTF8, text, nullptr); }
std::wstring WideFromAnsi(std::string_view text) { return ToWide(CP_ACP, text); }
std::string AnsiFromWide(std::wstring_view text, bool* lossy) { return FromWide(CP_ACP, text, lossy); }

std::wstring SystemPath(std::string_view utf8Path) {
    std::wstring path = WideFromUtf8(utf8Path);
    // MAX_PATH (260) includes the terminator, so 259 characters still pass unchanged.
    if (path.size() < MAX_PATH || path.starts_with(L"\\\\?\\")) return path;
    // The prefixed form takes the path literally: "." and "..", forward
    // slashes and doubled backslashes must be resolved first.
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) return path;
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    // On success the length leaves out the terminator and is below size. Otherwise the result did
    // not fit, for instance because the current directory changed between the calls.
    if (length == 0 || length >= size) return path;
    full.resize(length);
    // \\server\share\a becomes \\?\UNC\server\share\a; substr(2) drops the two leading
    // backslashes.
    if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
    // C:\a becomes \\?\C:\a.
    if (full.size() >= 3 && full[1] == L':' && full[2] == L'\\') return L"\\\\?\\" + full;
    return path;
}

std::wstring Widen(std::string_view text, launcher::TextEncoding encoding) {
    return encoding == launcher::TextEncoding::Utf8 ? WideFromUtf8(text) : WideFromAnsi(text);
}

int WidenInto(std::string_view text, launcher::TextEncoding encoding, wchar_t* buffer, int size) {
    if (text.empty() || text.size() > INT_MAX) return 0;
    const UINT codePage = encoding == launcher::TextEncoding::Utf8 ? CP_UTF8 : CP_ACP;
    // No terminator is written, since the length passed counts none; the caller must use the
    // returned count.
    const int written =
        MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), buffer, size);
    return written > 0 ? written : 0;
}

std::string Utf8From(std::string_view text, launcher::TextEncoding encoding) {
    if (encoding == launcher::TextEncoding::Utf8) return std::string(text);
    // The system converts only to or from UTF-16, so ANSI text takes two steps.
    return Utf8FromWide(WideFromAnsi(text));
}

}  // namespace fw
