/*
 * Takes command lines and folder names apart and puts them together as plain strings. The one
 * question about the disk, whether a file exists, goes through the caller's `fileExists`, so
 * nothing here touches files or starts a program.
 */
#include "ui/install.h"

#include "startup/text.h"

namespace launcher {

std::string InstallerDirectory(std::string_view installApp) {
    // A quoted program (a path with blanks) has its folder inside the quotes;
    // from the outside it would start with the quote and never be entered.
    if (installApp.size() > 1 && installApp.front() == '"') {
        // Without a closing quote the text is searched as it stands, opening quote included.
        const std::size_t close = installApp.find('"', 1);
        if (close != std::string_view::npos) installApp = installApp.substr(1, close - 1);
    }
    std::size_t end = installApp.rfind('\\');
    // With no backslash, `A:setup.exe` gives `A:`.
    if (end == std::string_view::npos) end = installApp.rfind(':');
    if (end == std::string_view::npos) return {};
    return std::string(installApp.substr(0, end + 1));
}

std::string DirectoryToEnter(std::string_view directory) {
    std::string dir(directory);
    // `C:\Setup\` becomes `C:\Setup`, but `C:\` must keep its backslash: `C:` alone means the
    // current folder on that drive. The size test comes first because the last part looks at the
    // character before the end.
    if (dir.size() >= 2 && dir.back() == '\\' && dir[dir.size() - 2] != ':') dir.pop_back();
    return dir;
}

std::string CommandLine(std::string_view program, std::string_view parameters) {
    std::string line(program);
    if (!parameters.empty()) {
        line += ' ';
        line += parameters;
    }
    return line;
}

ProgramAndArguments SplitCommandLine(std::string_view commandLine,
                                     const std::function<bool(const std::string&)>& fileExists) {
    const std::size_t start = commandLine.find_first_not_of(' ');
    if (start == std::string_view::npos) return {};
    std::string_view line = commandLine.substr(start);
    auto rest = [&](std::size_t from) {
        std::string arguments(line.substr(std::min(from, line.size())));
        TrimSpaces(arguments);
        return arguments;
    };
    if (line.front() == '"') {
        const std::size_t close = line.find('"', 1);
        // An unclosed quote makes everything after it the program, with no arguments.
        if (close == std::string_view::npos) return {std::string(line.substr(1)), {}};
        return {std::string(line.substr(1, close - 1)), rest(close + 1)};
    }
    // For `C:\My Apps\setup.exe /s` the candidates are `C:\My`, `C:\My.exe`, then `C:\My
    // Apps\setup.exe`; if only the last exists, `/s` is left as the arguments. An earlier match
    // would win.
    for (std::size_t blank = line.find(' '); blank != std::string_view::npos;
         blank = line.find(' ', blank + 1)) {
        const std::string candidate(line.substr(0, blank));
        if (fileExists(candidate)) return {candidate, rest(blank + 1)};
        if (fileExists(candidate + ".exe")) return {candidate + ".exe", rest(blank + 1)};
    }
    // The whole line is returned without asking whether it exists, so callers can't take the
    // program for an existing file.
    return {std::string(line), {}};
}

bool HasProgramExtension(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.find_last_of("\\/:");
    // A dot before the last separator belongs to a folder: `C:\v1.2\setup` has no extension.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return false;
    const std::string_view extension = path.substr(dot);
    for (const char* known : {".exe", ".com", ".bat", ".cmd", ".pif", ".scr"})
        if (EqualsIgnoringAsciiCase(extension, known)) return true;
    return false;
}

}  // namespace launcher
