// Reads the settings file once, without ever writing or locking it for others.
#pragma once

#include <string>
#include <string_view>

#include "startup/command_line.h"
#include "startup/settings_reader.h"

namespace launcher {

// The system's conversion into the ANSI code page, for the reader's names and
// values of a file with a byte order mark.
std::string SystemWideToAnsi(std::u16string_view text);

// The paths the macros expand to, in the encoding of the settings they go
// into, so that a value with a macro is all in one encoding. paths is UTF-8.
// A folder the ANSI code page cannot spell goes in as its short (8.3) name
// where that one can be spelt, else with the system's default character.
StartupPaths MacroPaths(const StartupPaths& paths, TextEncoding encoding);

// A file that is missing, locked, a folder or unreadable reads as empty, so
// every query gives its default. The path is UTF-8; a file in Unicode
// answers in UTF-8, any other in ANSI (the reader's Encoding() says which).
SettingsReader ReadSettingsFile(const std::string& utf8Path);

}  // namespace launcher
