// The launcher's switches and where its settings file is.
#pragma once

#include <string>
#include <string_view>

namespace launcher {

struct CommandLineFlags {
    bool NoCtl3D = false;          // /O
    bool NoSplash = false;         // /S
    std::string SettingsFileName;  // /I=name, empty when absent
};

// Arguments are the command line after the program's own name.
CommandLineFlags ParseCommandLine(std::string_view arguments);

// GetCommandLineA starts with the program's name, quoted or not; the rest
// may keep its leading blanks.
std::string_view SkipProgramName(std::string_view commandLine);

struct StartupPaths {
    std::string ProgramDir;    // lower case, no trailing backslash ($CURRENTPATH$)
    std::string ProgramDrive;  // before the first backslash, lower case ($CURRENTDRIVE$)
    std::string SettingsPath;  // lower case
};

// modulePath is the program file's full path as the system reports it. The
// directory ends at its last backslash (else its last colon); the settings
// file is the program's name up to its first "." plus ".ini", or
// SettingsFileName taken relative to that directory. Nothing is cut.
StartupPaths LocateSettingsFile(std::string_view modulePath, const CommandLineFlags& flags);

// A name for the object that tells a second copy of the same program file
// that the first one runs: bounded in length whatever the path.
std::string InstanceMutexName(std::string_view modulePath);

}  // namespace launcher
