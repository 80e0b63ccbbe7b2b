// What collection-check.exe takes from the system: its ANSI code page, a
// command line in UTF-16, and a console that wants its characters as UTF-16.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "checker/check.h"

namespace launcher {

// The system's ANSI code page, as the launcher shows an ANSI file. A text it
// cannot show holds bytes the code page does not define, a character that
// does not come back as the same bytes, or one that becomes a C1 control.
AnsiCodePage SystemAnsiCodePage();

// The arguments after the program's name, in UTF-8: the ANSI ones lose every
// character the code page cannot spell, a folder's name among them.
std::vector<std::string> Utf8Arguments();

// For std::filesystem, whose own conversions throw where these give U+FFFD:
// invalid UTF-8, and a lone surrogate in a name the folder lists.
std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);

// A console shows UTF-8 written to it as its own code page's characters, so
// it is given UTF-16; a file or a pipe gets the UTF-8 bytes.
void WriteOutput(std::string_view utf8);
void WriteError(std::string_view utf8);

}  // namespace launcher
