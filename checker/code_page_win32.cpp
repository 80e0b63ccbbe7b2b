/*
 * Converts text between the system's ANSI code page, UTF-8 and UTF-16 through Win32, and writes
 * UTF-8 to standard output. Bytes go from ANSI to UTF-8 by way of UTF-16: one helper widens, the
 * other narrows, and each call measures the result before filling it. The ANSI converter is also
 * handed out as a pointer inside AnsiCodePage, so its signature must stay as that type expects.
 * Output to a console is widened the same way; output to a file or a pipe passes through as bytes.
 */
#include "checker/code_page_win32.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdio>

namespace launcher {

namespace {

std::wstring Widened(std::string_view text, UINT codePage, DWORD flags, bool* failed = nullptr) {
    // MultiByteToWideChar treats a length of 0 as an error, so empty text returns first and does
    // not count as failed.
    if (text.empty()) return {};
    if (text.size() > INT_MAX / 2) {
        if (failed) *failed = true;
        return {};
    }
    const int size = static_cast<int>(text.size());
    const int needed = MultiByteToWideChar(codePage, flags, text.data(), size, nullptr, 0);
    if (needed <= 0) {
        if (failed) *failed = true;
        return {};
    }
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    MultiByteToWideChar(codePage, flags, text.data(), size, wide.data(), needed);
    return wide;
}

std::string Narrowed(std::wstring_view wide, UINT codePage, BOOL* usedDefault = nullptr) {
    if (wide.empty() || wide.size() > INT_MAX / 4) return {};
    const int size = static_cast<int>(wide.size());
    // The default character is asked about only where the code page allows it.
    const DWORD flags = usedDefault ? WC_NO_BEST_FIT_CHARS : 0;
    const int needed =
        WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, nullptr, usedDefault);
    if (needed <= 0) return {};
    std::string text(static_cast<std::size_t>(needed), '\0');
    WideCharToMultiByte(codePage, flags, wide.data(), size, text.data(), needed, nullptr,
                        usedDefault);
    return text;
}

std::string SystemAnsiToUtf8(std::string_view ansi, bool* unshowable) {
    const std::wstring wide = Widened(ansi, CP_ACP, 0);
    if (unshowable && !ansi.empty()) {
        bool invalid = false;
        // Only the failure flag of this strict pass matters; the lenient result above is what gets
        // shown.
        Widened(ansi, CP_ACP, MB_ERR_INVALID_CHARS, &invalid);
        for (const wchar_t c : wide) {
            if (c >= 0x80 && c < 0xA0) invalid = true;
        }
        BOOL usedDefault = FALSE;
        // A character that narrows to other bytes, or only to the default character, does not
        // survive the round trip.
        if (!invalid && (Narrowed(wide, CP_ACP, &usedDefault) != ansi || usedDefault)) {
            invalid = true;
        }
        if (invalid) *unshowable = true;
    }
    return Narrowed(wide, CP_UTF8);
}

}  // namespace

AnsiCodePage SystemAnsiCodePage() {
    return {"code page " + std::to_string(GetACP()), &SystemAnsiToUtf8};
}

std::string Utf8FromSystemAnsi(std::string_view ansi) { return SystemAnsiToUtf8(ansi, nullptr); }

void WriteOutput(std::string_view utf8) {
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (out == nullptr || out == INVALID_HANDLE_VALUE || !GetConsoleMode(out, &mode)) {
        std::fwrite(utf8.data(), 1, utf8.size(), stdout);
        return;
    }
    // WriteConsoleW bypasses the C buffer, so what stdout still holds must go out first to keep
    // the order.
    std::fflush(stdout);
    const std::wstring wide = Widened(utf8, CP_UTF8, 0);
    // Old consoles refuse very long writes; a piece never ends inside a pair.
    constexpr std::size_t kPiece = 8192;
    for (std::size_t at = 0; at < wide.size();) {
        std::size_t count = std::min(kPiece, wide.size() - at);
        if (at + count < wide.size() && wide[at + count - 1] >= 0xD800 &&
            wide[at + count - 1] <= 0xDBFF) {
            --count;
        }
        DWORD written = 0;
        if (!WriteConsoleW(out, wide.data() + at, static_cast<DWORD>(count), &written, nullptr) ||
            written == 0) {
            return;
        }
        // A console may take less than it was offered; the next piece starts where this one really
        // ended.
        at += written;
    }
}

}  // namespace launcher
