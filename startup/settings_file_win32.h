// Reads the settings file once, without ever writing or locking it for others.
#pragma once

#include <string>

#include "startup/settings_reader.h"

namespace launcher {

// A file that is missing, locked, a folder or unreadable reads as empty, so
// every query gives its default.
SettingsReader ReadSettingsFile(const std::string& path);

}  // namespace launcher
