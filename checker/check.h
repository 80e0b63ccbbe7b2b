// The collection checker: reads a collection with the launcher's own code and
// says, one finding each, what the launcher would keep silent about.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace launcher {

// Errors are things the launcher would visibly fail at (a missing installer,
// a picture it refuses); warnings are settings it silently reads otherwise
// than they are written; notes are what the checker could not look at.
enum class Severity { Note, Warning, Error };

// The lines that each give a finding of their own (an unknown key, a
// section never read) are listed up to this many, and the rest counted in
// one finding: so that findings take no more memory than the file does.
inline constexpr std::size_t kMaxProblemLines = 10000;

struct Finding {
    std::string file;      // in the collection, "/" between folders
    std::size_t line = 0;  // 1-based; 0 for the file as a whole
    Severity severity = Severity::Warning;
    std::string message;  // the offending text quoted
    std::string hint;     // empty when none helps
};

// The files of a collection. Paths are relative to its folder, with "/"
// between names, and match names whatever the case of A to Z, as the
// launcher's file system does.
class CollectionFiles {
public:
    // The whole file, or nothing when no file has that path (a folder neither).
    virtual std::optional<std::string> Read(const std::string& path) const = 0;
    // At most `most` bytes from the file's start, and in `size` how long the
    // whole file is: for the files the launcher reads only the start of.
    virtual std::optional<std::string> ReadStart(const std::string& path, std::size_t most,
                                                 std::uint64_t& size) const {
        std::optional<std::string> bytes = Read(path);
        if (!bytes) return bytes;
        size = bytes->size();
        if (bytes->size() > most) bytes->resize(most);
        return bytes;
    }
    virtual bool Exists(const std::string& path) const = 0;
    // The names of the files in the collection's own folder, not below it.
    virtual std::vector<std::string> TopNames() const = 0;

protected:
    ~CollectionFiles() = default;
};

struct CheckResult {
    std::vector<Finding> findings;  // in file and line order
    std::string settingsFile;       // as findings name it
    std::int32_t entries = 0;       // as the launcher reads NumEntries
    std::size_t filesNamed = 0;     // different files of the collection that the settings name
};

// How the texts of a file read in the ANSI code page reach the report, which
// is UTF-8: the launcher shows them in the system's code page, which only the
// Win32 side knows. Natively the checker takes Windows-1252, the code page of
// Western systems, where most collections in ANSI come from.
struct AnsiCodePage {
    std::string name;  // as findings name it: "Windows-1252"
    // unshowable, when not null, is set when some of the bytes stand for no
    // character the launcher could show.
    std::string (*toUtf8)(std::string_view ansi, bool* unshowable) = nullptr;
};
// Its undefined bytes (81, 8D, 8F, 90, 9D) become the control characters
// U+0081 and so on, as the system's own table makes them, and are unshowable.
AnsiCodePage Windows1252();

// switches are the launcher's own (/I=file, /S, /O) as its command line
// would hold them. The collection is taken for the root of drive D: with the
// launcher started there, as from a CD. The launcher is launcher.exe, or
// without a launcher.ini the one program beside its own settings file.
// Messages and hints are UTF-8, whatever the files' encodings.
CheckResult Check(const CollectionFiles& files, std::string_view switches,
                  const AnsiCodePage& codePage = Windows1252());
// Check's findings.
std::vector<Finding> CheckCollection(const CollectionFiles& files, std::string_view switches,
                                     const AnsiCodePage& codePage = Windows1252());

// 2 with any error, else 1 with any warning, else 0.
int ExitCodeFor(const std::vector<Finding>& findings);

// "file:line: severity: message; hint", the file after folderPrefix. The
// formats give valid UTF-8 for any finding: a byte that is not UTF-8 shows as
// U+FFFD, and control characters (C1 ones included) are escaped.
std::string FormatFinding(const Finding& finding, std::string_view folderPrefix);
// "launcher.ini: 3 entries, 2 files named, no problems", the file after folderPrefix.
std::string FormatSummary(const CheckResult& result, std::string_view folderPrefix);
// One JSON document with every finding and the counts of each severity.
std::string FormatJson(const std::vector<Finding>& findings, std::string_view folderPrefix);

}  // namespace launcher
