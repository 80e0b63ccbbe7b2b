// Reads the settings file once, without ever writing or locking it for others.
#pragma once

#include <string>
#include <string_view>

#include "startup/settings_reader.h"

namespace launcher {

// The system's conversion into the ANSI code page, for the reader's names and
// values of a file with a byte order mark.
std::string SystemWideToAnsi(std::u16string_view text);

// A file that is missing, locked, a folder or unreadable reads as empty, so
// every query gives its default.
SettingsReader ReadSettingsFile(const std::string& path);

}  // namespace launcher
