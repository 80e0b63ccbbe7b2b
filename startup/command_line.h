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

// GetCommandLineA starts with the program's name, quoted or not.
std::string_view SkipProgramName(std::string_view commandLine);

struct StartupPaths {
    std::string ProgramDir;    // lower case, no trailing backslash ($CURRENTPATH$)
    std::string ProgramDrive;  // before the first backslash, lower case ($CURRENTDRIVE$)
    std::string SettingsPath;  // lower case
};

// modulePath is the program file's full path as the system reports it.
StartupPaths LocateSettingsFile(std::string_view modulePath, const CommandLineFlags& flags);

// A name for the object that tells a second copy of the same program file
// that the first one runs: bounded in length whatever the path.
std::string InstanceMutexName(std::string_view modulePath);

}  // namespace launcher
