// The conversions at the boundary with the system: the program keeps texts as
// UTF-8 (paths, Unicode settings) or as ANSI bytes (texts of an ANSI settings
// file), and the system's wide functions take UTF-16.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "startup/unicode.h"

namespace fw {

// Invalid UTF-8 gives U+FFFD, as the system decodes it.
std::wstring WideFromUtf8(std::string_view text);
// A lone surrogate gives U+FFFD.
std::string Utf8FromWide(std::wstring_view text);
// In the system's ANSI code page.
std::wstring WideFromAnsi(std::string_view text);
// What the code page lacks becomes the system's default character; lossy,
// when given, says whether anything did.
std::string AnsiFromWide(std::wstring_view text, bool* lossy = nullptr);

// A path for the wide file functions: one of MAX_PATH characters or more
// that is absolute gets the \\?\ form, which reaches past that limit where
// the system's own long-path setting is off (Windows 7 included).
std::wstring SystemPath(std::string_view utf8Path);

// A text in the encoding a settings file was read in.
std::wstring Widen(std::string_view text, launcher::TextEncoding encoding);
// The same into a buffer, for many short texts in a row: the units written,
// or 0 for a text that is empty, does not fit or cannot be converted.
int WidenInto(std::string_view text, launcher::TextEncoding encoding, wchar_t* buffer, int size);
std::string Utf8From(std::string_view text, launcher::TextEncoding encoding);

}  // namespace fw
