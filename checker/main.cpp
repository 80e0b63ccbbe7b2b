// collection-check: the command line around CheckCollection, with the
// collection's folder on disk behind CollectionFiles.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "checker/check.h"
#include "startup/command_line.h"
#include "startup/text.h"

namespace {

namespace fs = std::filesystem;

constexpr char kUsage[] =
    "usage: collection-check [--quiet] [--format=text|json] [--assume=FILE]... [/I=file] [/S]\n"
    "                        [FOLDER | SETTINGS-FILE]\n"
    "Reads a collection as the launcher would and reports what it would keep silent.\n"
    "FOLDER is the collection (the launcher's folder; default: the current one), read\n"
    "through launcher.ini or the /I= file; a SETTINGS-FILE names both at once.\n"
    "  --quiet        print nothing; the exit code tells\n"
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
        const std::optional<fs::path> found = Find(path);
        std::error_code error;
        if (!found || !fs::is_regular_file(*found, error)) return std::nullopt;
        std::ifstream in(*found, std::ios::binary);
        if (!in) return std::nullopt;
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) return std::nullopt;
        return bytes;
    }

    bool Exists(const std::string& path) const override {
        const std::optional<fs::path> found = Find(path);
        std::error_code error;
        if (found && fs::is_regular_file(*found, error)) return true;
        return std::find(assumed_.begin(), assumed_.end(), Folded(path)) != assumed_.end();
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

    static std::optional<fs::path> Child(const fs::path& folder, const std::string& name) {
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
};

std::string Shown(std::string path) {
    if (kSeparator != '/') std::replace(path.begin(), path.end(), '/', kSeparator);
    return path;
}

// "/S", "-o", "/I=demo.ini": never taken for a path, though a folder of
// that name may exist on the drive's root.
bool LooksLikeLauncherSwitch(std::string_view argument) {
    if (argument.size() < 2 || (argument[0] != '/' && argument[0] != '-')) return false;
    return argument.size() == 2 ||
           ((argument[1] == 'I' || argument[1] == 'i') && argument[2] == '=');
}

int Usage(const char* problem) {
    std::fprintf(stderr, "collection-check: %s\n%s", problem, kUsage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool quiet = false;
    bool json = false;
    std::string switches;
    std::optional<std::string> target;
    std::vector<std::string> assumed;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        std::error_code error;
        if (argument == "--help" || argument == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (argument == "--quiet") {
            quiet = true;
        } else if (argument == "--format=json") {
            json = true;
        } else if (argument == "--format=text") {
            json = false;
        } else if (argument.substr(0, 9) == "--assume=") {
            assumed.emplace_back(argument.substr(9));
        } else if (argument.substr(0, 2) == "--") {
            return Usage(("unknown option " + std::string(argument)).c_str());
        } else if (LooksLikeLauncherSwitch(argument)) {
            switches += (switches.empty() ? "" : " ") + std::string(argument);
        } else if (fs::exists(fs::path(std::string(argument)), error)) {
            if (target) return Usage("more than one collection named");
            target = std::string(argument);
        } else if (argument.size() >= 2 && (argument[0] == '/' || argument[0] == '-')) {
            // As the launcher's command line would hold them: it has no quoting.
            switches += (switches.empty() ? "" : " ") + std::string(argument);
        } else {
            return Usage(("no such file or folder: " + std::string(argument)).c_str());
        }
    }

    std::string folder = target.value_or(".");
    std::error_code error;
    if (target && fs::is_regular_file(*target, error)) {
        if (!launcher::ParseCommandLine(switches).SettingsFileName.empty()) {
            return Usage("a settings file and /I= both name the settings");
        }
        const fs::path file(*target);
        folder = file.has_parent_path() ? file.parent_path().string() : ".";
        switches += " /I=" + file.filename().string();
    }
    std::string prefix;
    if (folder != ".") {
        prefix = folder;
        if (prefix.back() != '/' && prefix.back() != kSeparator) prefix += kSeparator;
    }

    FolderFiles files{fs::path(folder)};
    for (const std::string& path : assumed) files.Assume(path);
    const std::vector<launcher::Finding> findings = launcher::CheckCollection(files, switches);
    if (!quiet) {
        if (json) {
            std::fputs(launcher::FormatJson(findings, prefix).c_str(), stdout);
        } else {
            for (launcher::Finding finding : findings) {
                finding.file = Shown(finding.file);
                std::puts(launcher::FormatFinding(finding, prefix).c_str());
            }
        }
    }
    return launcher::ExitCodeFor(findings);
}
