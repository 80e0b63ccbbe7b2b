// What the Install command works out from an entry before it starts anything.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace launcher {

inline constexpr char kInstallQuestion[] = "\rDo you want to install this program ?\r ";
inline constexpr char kExecuteErrorText[] =
    "An error occured while executing the installation program.\r\r"
    "Please check launcher.ini and try again.";
inline constexpr char kExecuteErrorCaption[] = "Execute Error";
// Followed by the text itself, so that it can be typed where it is asked for.
inline constexpr char kClipboardFailedText[] =
    "The text could not be put on the clipboard. Please type it in yourself where the "
    "installation program asks for it:\r\n\r\n";
// What the Info and installation-notes dialogs read of their text file.
inline constexpr std::size_t kTextFileLimit = 10240;

// The folder an installer runs in: InstallApp up to and including its last
// backslash, else its last colon, else nothing. The whole text counts,
// arguments included, as it always has; only a quoted program is looked into.
std::string InstallerDirectory(std::string_view installApp);

// The folder to make current: one trailing backslash goes, except after a
// drive's colon (x:\ stays the root). A lone backslash stays: the root of the
// current drive.
std::string DirectoryToEnter(std::string_view directory);

// The program text, then a blank and the parameters when there are any.
std::string CommandLine(std::string_view program, std::string_view parameters);

struct ProgramAndArguments {
    std::string program;
    std::string arguments;
};

// Splits a command line the way the system finds its program: a quoted first
// part, else the shortest part before a blank that names an existing file
// (as written, else with ".exe" added), else the whole line.
ProgramAndArguments SplitCommandLine(std::string_view commandLine,
                                     const std::function<bool(const std::string&)>& fileExists);

// Whether the system starts such a file as a program rather than opening it.
bool HasProgramExtension(std::string_view path);

}  // namespace launcher
