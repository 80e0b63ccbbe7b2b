// What collection-check.exe takes from the system: its ANSI code page, and a
// console that wants its characters as UTF-16.
#pragma once

#include <string>
#include <string_view>

#include "checker/check.h"

namespace launcher {

// The system's ANSI code page, as the launcher shows an ANSI file. A text it
// cannot show holds bytes the code page does not define, a character that
// does not come back as the same bytes, or one that becomes a C1 control.
AnsiCodePage SystemAnsiCodePage();

// The command line and the names of files come in the ANSI code page.
std::string Utf8FromSystemAnsi(std::string_view ansi);

// A console shows UTF-8 written to it as its own code page's characters, so
// it is given UTF-16; a file or a pipe gets the UTF-8 bytes.
void WriteOutput(std::string_view utf8);

}  // namespace launcher
