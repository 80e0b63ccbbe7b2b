/*
 * Turns the raw command line into switches, and the program file's path into the settings path,
 * the macros' folder and drive, and an instance name. SkipProgramName comes first, since
 * ParseCommandLine would take a program name starting with "/" or "-" for a switch; the resulting
 * flags then go to LocateSettingsFile with the module path. The functions share no state.
 */
#include "startup/command_line.h"

#include <cstddef>
#include <cstdint>

#include "startup/text.h"

namespace launcher {

namespace {

// Compared as unsigned: a plain char is signed here, and ANSI letters above
// 127 would otherwise count as separators.
bool IsSeparator(char c) { return static_cast<unsigned char>(c) <= 32; }

}  // namespace

CommandLineFlags ParseCommandLine(std::string_view arguments) {
    CommandLineFlags flags;
    std::size_t i = 0;
    while (i < arguments.size()) {
        while (i < arguments.size() && IsSeparator(arguments[i])) ++i;
        const std::size_t start = i;
        while (i < arguments.size() && !IsSeparator(arguments[i])) ++i;
        const std::string_view argument = arguments.substr(start, i - start);
        // Trailing blanks leave an empty argument here, so the size test must come before
        // argument[0] is read.
        if (argument.size() < 2 || (argument[0] != '/' && argument[0] != '-')) continue;
        // Only the first letter counts: "/Splash" sets NoSplash just as "-s" does.
        switch (argument[1]) {
        case 'O':
        case 'o':
            flags.NoCtl3D = true;
            break;
        case 'S':
        case 's':
            flags.NoSplash = true;
            break;
        case 'I':
        case 'i': {
            // Without "=" SplitAt empties the name, which cancels an earlier /I=.
            std::string head;
            SplitAt(argument, "=", head, flags.SettingsFileName);
            break;
        }
        default:
            break;
        }
    }
    return flags;
}

std::string_view SkipProgramName(std::string_view commandLine) {
    if (!commandLine.empty() && commandLine.front() == '"') {
        const std::size_t close = commandLine.find('"', 1);
        // An unclosed quote makes everything the program's name, so no arguments remain.
        return close == std::string_view::npos ? std::string_view{} : commandLine.substr(close + 1);
    }
    std::size_t end = 0;
    while (end < commandLine.size() && !IsSeparator(commandLine[end])) ++end;
    return commandLine.substr(end);
}

StartupPaths LocateSettingsFile(std::string_view modulePath, const CommandLineFlags& flags) {
    std::size_t cut = modulePath.rfind('\\');
    // With no backslash, "C:APP.EXE" still gives the directory "C:".
    if (cut == std::string_view::npos) cut = modulePath.rfind(':');
    const std::size_t nameStart = cut == std::string_view::npos ? 0 : cut + 1;
    const std::string_view fileName = modulePath.substr(nameStart);
    // Without a dot, find gives npos and substr keeps the whole name.
    const std::string_view name = fileName.substr(0, fileName.find('.'));

    StartupPaths paths;
    paths.ProgramDir.assign(modulePath.substr(0, nameStart));
    std::string rest;
    SplitAt(paths.ProgramDir, "\\", paths.ProgramDrive, rest);
    // Copied while the directory still ends in its separator, so the file name can be appended
    // directly: "C:\Tools\Setup.v2.exe" leads to "c:\tools\setup.ini".
    paths.SettingsPath = paths.ProgramDir;
    if (flags.SettingsFileName.empty()) {
        paths.SettingsPath.append(name);
        paths.SettingsPath.append(".INI");
    } else {
        paths.SettingsPath.append(flags.SettingsFileName);
    }
    LowerAscii(paths.SettingsPath);
    LowerAscii(paths.ProgramDir);
    LowerAscii(paths.ProgramDrive);
    RemoveTrailingBackslash(paths.ProgramDir);
    RemoveTrailingBackslash(paths.ProgramDrive);
    return paths;
}

std::string InstanceMutexName(std::string_view modulePath) {
    // 64-bit FNV-1a: the name must stay short whatever the path, and the
    // same file reached in other letter cases must give the same name.
    std::uint64_t hash = 0xCBF29CE484222325u;
    for (const char c : modulePath) {
        // Without the unsigned cast, a negative char would sign-extend and flip the hash's upper
        // bits too.
        hash ^= static_cast<unsigned char>(LowerAsciiChar(c));
        hash *= 0x100000001B3u;
    }
    static constexpr char kHexDigits[] = "0123456789abcdef";
    std::string name = "Brelvane.Instance.";
    // Highest four bits first, zeros included, so there are always 16 digits.
    for (int shift = 60; shift >= 0; shift -= 4) {
        name.push_back(kHexDigits[(hash >> shift) & 0xF]);
    }
    return name;
}

}  // namespace launcher
