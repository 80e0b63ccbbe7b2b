// A collection whose folder is deeper than the file functions reach here.
#pragma once

#include <string>

namespace launcher {

// True when the settings file's path is longer than this system lets the
// program open (no long-path support), so that whether the file is there
// cannot even be told. A long path the system does open, or where it says
// the file is missing, is not out of reach. Paths here are UTF-8.
bool SettingsFileOutOfReach(const std::string& settingsPath) noexcept;

// The folder part of a path: up to its last backslash, else the whole path.
std::string FolderOf(const std::string& path);

// The error box that names the collection's folder, instead of an empty list.
void ShowFolderOutOfReach(const std::string& folder) noexcept;

}  // namespace launcher
