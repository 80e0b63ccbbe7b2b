// collection-check: the command line around CheckCollection, with the
// collection's folder on disk behind CollectionFiles.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "checker/check.h"
#include "startup/command_line.h"
#ifdef _WIN32
#include "checker/code_page_win32.h"
#endif
#include "startup/text.h"

namespace {

namespace fs = std::filesystem;

constexpr char kUsage[] =
    "usage: collection-check [--quiet] [--format=text|json] [--assume=FILE]... [/I=file] [/S]\n"
    "                        [FOLDER | SETTINGS-FILE]\n"
    "Reads a collection as the launcher would and reports what it would keep silent.\n"
    "FOLDER is the collection (the launcher's folder; default: the current one), read\n"
    "through launcher.ini (else a renamed launcher's NAME.ini beside its NAME.exe) or\n"
    "the /I= file; a SETTINGS-FILE names both at once.\n"
    "  --quiet        print nothing, not even the summary of a clean check\n"
    "  --format=json  one JSON document instead of one line per finding\n"
    "  --assume=FILE  take FILE (in the collection) as present: a build puts it there\n"
    "Exit code: 0 clean, 1 warnings only, 2 errors (or the collection could not be read).\n";

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

// The collection's folder as the launcher's file system sees it: names
// match whatever the case of A to Z, and "/" or "\" may part them.
class FolderFiles final : public launcher::CollectionFiles {
public:
    explicit FolderFiles(fs::path root) : root_(std::move(root)) {}

    std::optional<std::string> Read(const std::string& path) const override {
        std::uint64_t size = 0;
        return ReadStart(path, SIZE_MAX, size);
    }

    // Sized once, so that a large file takes its size in memory, not twice that.
    std::optional<std::string> ReadStart(const std::string& path, std::size_t most,
                                         std::uint64_t& size) const override {
        const std::optional<fs::path> found = Find(path);
        std::error_code error;
        if (!found || !fs::is_regular_file(*found, error)) return std::nullopt;
        size = fs::file_size(*found, error);
        if (error) return std::nullopt;
        std::ifstream in(*found, std::ios::binary);
        if (!in) return std::nullopt;
        std::string bytes(static_cast<std::size_t>(std::min<std::uint64_t>(size, most)), '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (in.bad()) return std::nullopt;
        // The file may have shrunk since its size was taken.
        bytes.resize(static_cast<std::size_t>(in.gcount()));
        return bytes;
    }

    bool Exists(const std::string& path) const override {
        const std::optional<fs::path> found = Find(path);
        std::error_code error;
        if (found && fs::is_regular_file(*found, error)) return true;
        return std::find(assumed_.begin(), assumed_.end(), Folded(path)) != assumed_.end();
    }

    std::vector<std::string> TopNames() const override {
        std::vector<std::string> names;
        std::error_code error;
        fs::directory_iterator it(root_, error);
        for (; !error && it != fs::directory_iterator(); it.increment(error)) {
            if (it->is_regular_file(error)) names.push_back(it->path().filename().string());
        }
        return names;
    }

    void Assume(const std::string& path) { assumed_.push_back(Folded(path)); }

private:
    static std::string Folded(std::string path) {
        std::replace(path.begin(), path.end(), '\\', '/');
        launcher::LowerAscii(path);
        return path;
    }

    std::optional<fs::path> Find(const std::string& path) const {
        fs::path at = root_;
        std::string rest = path;
        std::replace(rest.begin(), rest.end(), '\\', '/');
        std::size_t start = 0;
        while (start <= rest.size()) {
            const std::size_t end = std::min(rest.find('/', start), rest.size());
            const std::string name = rest.substr(start, end - start);
            start = end + 1;
            if (name.empty()) continue;
            std::optional<fs::path> next = Child(at, name);
            if (!next) return std::nullopt;
            at = *next;
        }
        return at;
    }

    // Remembered: a collection's entries name the same folders again and
    // again, and each look costs the system a directory read (under Wine a
    // round trip to its server for every call).
    std::optional<fs::path> Child(const fs::path& folder, const std::string& name) const {
        const std::string key = folder.string() + '\0' + name;
        const auto known = children_.find(key);
        if (known != children_.end()) return known->second;
        return children_[key] = LookUpChild(folder, name);
    }

    static std::optional<fs::path> LookUpChild(const fs::path& folder, const std::string& name) {
        std::error_code error;
        if (fs::exists(folder / name, error)) return folder / name;
        fs::directory_iterator it(folder, error);
        for (; !error && it != fs::directory_iterator(); it.increment(error)) {
            if (launcher::EqualsIgnoringAsciiCase(it->path().filename().string(), name)) {
                return it->path();
            }
        }
        return std::nullopt;
    }

    fs::path root_;
    std::vector<std::string> assumed_;
    mutable std::map<std::string, std::optional<fs::path>> children_;
};

// Names as the command line and the file system gave them, in UTF-8 as the
// rest of the report is.
std::string ShownName(const std::string& name) {
#ifdef _WIN32
    return launcher::Utf8FromSystemAnsi(name);
#else
    return name;
#endif
}

std::string Shown(std::string path) {
    if (kSeparator != '/') std::replace(path.begin(), path.end(), '/', kSeparator);
    return ShownName(path);
}

void Write(const std::string& text) {
#ifdef _WIN32
    launcher::WriteOutput(text);
#else
    std::fwrite(text.data(), 1, text.size(), stdout);
#endif
}

launcher::AnsiCodePage CodePage() {
#ifdef _WIN32
    return launcher::SystemAnsiCodePage();
#else
    return launcher::Windows1252();
#endif
}

// "/S", "-o", "/I=demo.ini": never taken for a path, though a folder of
// that name may exist on the drive's root.
bool LooksLikeLauncherSwitch(std::string_view argument) {
    if (argument.size() < 2 || (argument[0] != '/' && argument[0] != '-')) return false;
    return argument.size() == 2 ||
           ((argument[1] == 'I' || argument[1] == 'i') && argument[2] == '=');
}

int Usage(const std::string& problem) {
    std::fprintf(stderr, "collection-check: %s\n%s", problem.c_str(), kUsage);
    return 2;
}

struct Arguments {
    bool help = false;
    bool quiet = false;
    bool json = false;
    std::string switches;  // the launcher's, as its command line would hold them
    std::optional<std::string> target;
    std::vector<std::string> assumed;
    std::string problem;  // a usage error, when not empty
    std::string missing;  // the folder or file named that is not there
};

void AddSwitch(Arguments& arguments, std::string_view argument) {
    arguments.switches += (arguments.switches.empty() ? "" : " ") + std::string(argument);
}

// False on an argument that makes the rest meaningless.
bool ReadArgument(std::string_view argument, Arguments& arguments) {
    std::error_code error;
    if (argument == "--help" || argument == "-h") {
        arguments.help = true;
        return false;
    }
    if (argument == "--quiet") {
        arguments.quiet = true;
    } else if (argument == "--format=json" || argument == "--format=text") {
        arguments.json = argument == "--format=json";
    } else if (argument.substr(0, 9) == "--assume=") {
        arguments.assumed.emplace_back(argument.substr(9));
    } else if (argument.substr(0, 2) == "--") {
        arguments.problem = "unknown option " + std::string(argument);
        return false;
    } else if (LooksLikeLauncherSwitch(argument)) {
        AddSwitch(arguments, argument);
    } else if (fs::exists(fs::path(std::string(argument)), error)) {
        if (arguments.target) {
            arguments.problem = "more than one collection named";
            return false;
        }
        arguments.target = std::string(argument);
    } else if (argument.size() >= 2 && (argument[0] == '/' || argument[0] == '-') &&
               argument.find_first_of("/\\", 1) == std::string_view::npos) {
        // As the launcher's command line would hold them: it has no quoting.
        AddSwitch(arguments, argument);
    } else {
        arguments.missing = std::string(argument);
        return false;
    }
    return true;
}

Arguments ReadArguments(int argc, char** argv) {
    Arguments arguments;
    for (int i = 1; i < argc && ReadArgument(argv[i], arguments); ++i) {
    }
    return arguments;
}

struct Collection {
    std::string folder;
    std::string prefix;  // what findings' paths are shown after
};

// The folder to read, from a folder or a settings file named; a settings
// file becomes /I= among the switches.
std::optional<Collection> LocateCollection(Arguments& arguments) {
    Collection collection{arguments.target.value_or("."), ""};
    std::error_code error;
    if (arguments.target && fs::is_regular_file(*arguments.target, error)) {
        if (!launcher::ParseCommandLine(arguments.switches).SettingsFileName.empty()) {
            arguments.problem = "a settings file and /I= both name the settings";
            return std::nullopt;
        }
        const fs::path file(*arguments.target);
        collection.folder = file.has_parent_path() ? file.parent_path().string() : ".";
        arguments.switches += " /I=" + file.filename().string();
    }
    if (collection.folder != ".") {
        collection.prefix = collection.folder;
        const char last = collection.prefix.back();
        if (last != '/' && last != kSeparator) collection.prefix += kSeparator;
    }
    return collection;
}

void Print(launcher::CheckResult result, const Arguments& arguments, const std::string& folder) {
    if (arguments.quiet) return;
    const std::string prefix = ShownName(folder);
    if (arguments.json) {
        for (launcher::Finding& finding : result.findings) finding.file = ShownName(finding.file);
        Write(launcher::FormatJson(result.findings, prefix));
        return;
    }
    for (launcher::Finding finding : result.findings) {
        finding.file = Shown(finding.file);
        Write(launcher::FormatFinding(finding, prefix) + "\n");
    }
    // Notes are no problems: a clean check still says what it read.
    if (launcher::ExitCodeFor(result.findings) == 0) {
        result.settingsFile = Shown(result.settingsFile);
        Write(launcher::FormatSummary(result, prefix) + "\n");
    }
}

// The Win32 build has no exceptions to catch: the handlers end the check
// with one line in both builds, as a collection that cannot be read does.
[[noreturn]] void OutOfMemory() {
    std::fputs("collection-check: out of memory\n", stderr);
    std::exit(2);
}

[[noreturn]] void Stopped() {
    std::fputs("collection-check: stopped by an internal error\n", stderr);
    std::_Exit(2);
}

int Run(int argc, char** argv) {
    Arguments arguments = ReadArguments(argc, argv);
    if (arguments.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!arguments.problem.empty()) return Usage(arguments.problem);
    if (!arguments.missing.empty()) {
        std::fprintf(stderr, "collection-check: there is no folder or settings file \"%s\"\n",
                     arguments.missing.c_str());
        return 2;
    }
    const std::optional<Collection> collection = LocateCollection(arguments);
    if (!collection) return Usage(arguments.problem);

    FolderFiles files{fs::path(collection->folder)};
    for (const std::string& path : arguments.assumed) files.Assume(path);
    const launcher::CheckResult result = launcher::Check(files, arguments.switches, CodePage());
    Print(result, arguments, collection->prefix);
    return launcher::ExitCodeFor(result.findings);
}

}  // namespace

int main(int argc, char** argv) {
    std::set_new_handler(&OutOfMemory);
    std::set_terminate(&Stopped);
    // The findings come all at once at the end: written in blocks, not a
    // line at a time (on Windows a console or NUL takes each write alone).
    std::setvbuf(stdout, nullptr, _IOFBF, std::size_t{1} << 16);
    return Run(argc, argv);
}
