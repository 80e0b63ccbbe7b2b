// The command line and the settings file's place from any arguments and path.
#include <cstdint>
#include <string>
#include <string_view>

#include "startup/command_line.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

bool HasUpperAscii(std::string_view text) {
    return text.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    const std::string_view modulePath = input.Text();
    const std::string_view commandLine = input.Rest();

    const std::string_view arguments = launcher::SkipProgramName(commandLine);
    FUZZ_CHECK(commandLine.ends_with(arguments));
    const launcher::CommandLineFlags flags = launcher::ParseCommandLine(arguments);
    // The name is a piece of one argument: no separator fits in it.
    for (char c : flags.SettingsFileName) FUZZ_CHECK(static_cast<unsigned char>(c) > 32);
    FUZZ_CHECK(arguments.find(flags.SettingsFileName) != std::string_view::npos);

    const launcher::StartupPaths paths = launcher::LocateSettingsFile(modulePath, flags);
    FUZZ_CHECK(!HasUpperAscii(paths.ProgramDir));
    FUZZ_CHECK(!HasUpperAscii(paths.ProgramDrive));
    FUZZ_CHECK(!HasUpperAscii(paths.SettingsPath));
    FUZZ_CHECK(paths.ProgramDir.size() <= modulePath.size());
    FUZZ_CHECK(paths.ProgramDrive.size() <= paths.ProgramDir.size());
    // Nothing is cut: the name or the given file follows the directory.
    if (!flags.SettingsFileName.empty())
        FUZZ_CHECK(paths.SettingsPath.size() >= flags.SettingsFileName.size());
    else
        FUZZ_CHECK(paths.SettingsPath.ends_with(".ini"));

    const std::string mutex = launcher::InstanceMutexName(modulePath);
    FUZZ_CHECK(mutex.size() == 34);
    FUZZ_CHECK(mutex.find('\\') == std::string::npos);
    return 0;
}
