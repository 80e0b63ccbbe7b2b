// The Install command's text work on any entry: the folder is a prefix of
// InstallApp (or of what follows its opening quote), and the split command
// line keeps to the line it was given.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "tests/fuzz/fuzz_input.h"
#include "ui/install.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    const std::string_view installApp = input.Text();
    // The files that exist: every further part before the command line.
    std::set<std::string> files;
    const std::size_t fileCount = input.Byte() % 4;
    for (std::size_t i = 0; i < fileCount; ++i) files.insert(std::string(input.Text()));
    const std::string_view commandLine = input.Rest();

    const std::string directory = launcher::InstallerDirectory(installApp);
    // A quoted program's folder lies inside its quotes.
    const std::string_view unquoted =
        installApp.starts_with('"') ? installApp.substr(1) : installApp;
    FUZZ_CHECK(unquoted.starts_with(directory) || installApp.starts_with(directory));
    FUZZ_CHECK(directory.empty() || directory.back() == '\\' || directory.back() == ':');
    const std::string entered = launcher::DirectoryToEnter(directory);
    FUZZ_CHECK(directory.starts_with(entered));
    FUZZ_CHECK(directory.size() - entered.size() <= 1);
    FUZZ_CHECK(directory.empty() == entered.empty());

    int asked = 0;
    const auto exists = [&](const std::string& name) {
        ++asked;
        return files.count(name) != 0;
    };
    const launcher::ProgramAndArguments split = launcher::SplitCommandLine(commandLine, exists);
    FUZZ_CHECK(static_cast<std::size_t>(asked) <= 2 * commandLine.size());
    if (!split.arguments.empty())
        FUZZ_CHECK(split.arguments.front() != ' ' && split.arguments.back() != ' ');
    FUZZ_CHECK(commandLine.find(split.arguments) != std::string_view::npos);
    const bool found = commandLine.find(split.program) != std::string_view::npos;
    FUZZ_CHECK(found || (split.program.ends_with(".exe") && files.count(split.program) != 0));

    const std::string line = launcher::CommandLine(split.program, split.arguments);
    FUZZ_CHECK(line.starts_with(split.program) && line.ends_with(split.arguments));
    launcher::HasProgramExtension(installApp);
    return 0;
}
