/*
 * Checks one collection: it finds the settings file, reads it through the launcher's own reader
 * and returns what the checks found, ordered by line. The Checker holds the state of a single
 * check, and Run drives it in a fixed order: get the bytes, list the lines worth keeping, load the
 * options, index the sections, then run the checks. These share the members filled before them and
 * report by appending to findings_. The sections point into the listed lines, so that list must
 * stay unchanged once it is indexed. The free functions at the end wrap a Checker used once and
 * turn its findings into an exit code.
 */
#include "checker/check.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "checker/check_internal.h"
#include "startup/text.h"

namespace launcher {

namespace checking {

namespace {

// A CD's root as the launcher sees it when the autorun starts it there.
constexpr char kStandInFolder[] = "D:\\";
constexpr char kStandInProgram[] = "D:\\LAUNCHER.EXE";
constexpr std::string_view kExpectedMark = "collection-check: expected";

// Matches exactly, case included, and returns the table's own spelling. A name the table lacks
// stops a build with asserts; with NDEBUG it comes back unchanged.
template <typename Key>
std::string_view KeyNamed(std::span<const Key> keys, std::string_view name) {
    for (const Key& key : keys) {
        if (key.name == name) return key.name;
    }
    assert(!"the launcher reads no such key");
    return name;
}

// What the launcher asks of a settings file: the options and the entries it
// can read, each by the names of its keys. The checker reads the file within
// this scope, so that lines the launcher never reads cost it no memory.
bool LauncherReadsSection(std::string_view name) {
    if (EqualsIgnoringAsciiCase(name, kOptionsSection)) return true;
    const std::int32_t number = ReadEntryName(name).number;
    return number >= 1 && number <= kMaxEntries;
}

// Ignores case, unlike KeyNamed, because these names come from the settings file and not from the
// checker's code.
template <typename Key>
bool IsKeyOf(std::span<const Key> keys, std::string_view name) {
    return std::any_of(keys.begin(), keys.end(),
                       [&](const Key& key) { return EqualsIgnoringAsciiCase(key.name, name); });
}

// Takes a key of either table whatever its section, so an option written under an entry passes
// here; ListLines then holds each key against its own section's table.
bool LauncherReadsKey(std::string_view name) {
    return IsKeyOf(OptionKeys(), name) || IsKeyOf(EntryKeys(), name);
}

// Given both to the line listing and to the reader, so the two work within the same sections and
// keys.
constexpr NameScope kLauncherScope{&LauncherReadsSection, &LauncherReadsKey};

}  // namespace

std::string_view OptionName(std::string_view name) { return KeyNamed(OptionKeys(), name); }
std::string_view EntryKeyName(std::string_view name) { return KeyNamed(EntryKeys(), name); }

std::string EntrySection(std::int32_t number) {
    return std::string(kEntrySectionPrefix) + std::to_string(number);
}

// The test for an empty name must come first, as front() needs at least one character.
bool IsComment(const SettingsLine& line) {
    return !line.name.empty() && (line.name.front() == ';' || line.name.front() == '#');
}

// Keeps references to files and codePage, so both must outlive the Checker. The switches are
// parsed first because they help decide where the settings file lies.
Checker::Checker(const CollectionFiles& files, std::string_view switches,
                 const AnsiCodePage& codePage)
    : files_(files, codePage), codePage_(codePage) {
    flags_ = ParseCommandLine(switches);
    paths_ = LocateSettingsFile(kStandInProgram, flags_);
}

CheckResult Checker::Run() {
    CheckResult result;
    if (std::optional<std::string> bytes = ReadSettings()) {
        // Found before the file was read: not in its encoding.
        const std::size_t firstOfFile = findings_.size();
        // Both calls need the raw bytes, so they come before the text is released below.
        ListLines(*bytes);
        ReportSettingsEncoding(*bytes);
        // The reader keeps the bytes it is given as its store: handed a copy
        // once the text is gone, it holds the file once, not twice.
        const std::size_t size = bytes->size();
        // An empty file still gets a buffer of one byte, while size stays 0.
        std::unique_ptr<char[]> copy(new char[std::max<std::size_t>(size, 1)]);
        std::memcpy(copy.get(), bytes->data(), size);
        bytes.reset();
        reader_ = SettingsReader::FromBufferKeepingUnicode(std::move(copy), size, &kLauncherScope);
        // Must come before the checks, which ask for files by the names the settings write.
        files_.NamesFrom(reader_.Encoding());
        options_ = LoadOptions(reader_, paths_);
        IndexSections();

        CheckSections();
        CheckOptions();
        CheckEntries();
        CheckRelativeNames();

        if (unlistedLines_ != 0) {
            Warn(0, std::to_string(unlistedLines_) +
                        " more lines are never read or read otherwise than written: only the "
                        "first " + std::to_string(kMaxProblemLines) + " such lines are listed");
        }
        // MarkExpected goes by line number, but ShowInUtf8 goes by position from firstOfFile on,
        // so it has to run before the sort moves the findings.
        MarkExpected();
        ShowInUtf8(firstOfFile);
        std::stable_sort(findings_.begin(), findings_.end(),
                         [](const Finding& a, const Finding& b) { return a.line < b.line; });
        result.entries = options_.NumEntries;
    }
    // Moves the findings out, so a Checker serves for one Run.
    result.findings = std::move(findings_);
    result.settingsFile = settingsFile_;
    result.filesNamed = namedFiles_.size();
    return result;
}

std::optional<std::string> Checker::ReadSettings() {
    const std::optional<std::string> settingsFile = InCollection(paths_.SettingsPath, paths_);
    if (!settingsFile || settingsFile->empty()) {
        // Set before Add, which stamps settingsFile_ on the finding as its file.
        settingsFile_ = flags_.SettingsFileName;
        Add(0, Severity::Error,
            "settings file " + Quoted(flags_.SettingsFileName) + " is outside the collection");
        return std::nullopt;
    }
    settingsFile_ = *settingsFile;
    std::optional<std::string> bytes = ReadSettingsFile(settingsFile_);
    if (!bytes && flags_.SettingsFileName.empty()) bytes = ReadRenamedLaunchersSettings();
    // A finding made on the way, such as a file too long or several candidate programs, already
    // speaks for the lack of bytes.
    if (!bytes && findings_.empty()) {
        Add(0, Severity::Error,
            "there is no settings file: the launcher would show an empty list titled \"" +
                std::string(kProductName) + "\"");
    }
    return bytes;
}

// A launcher renamed reads its own name's settings: menu.exe reads menu.ini.
// The one program of the collection's folder that has such a file beside it
// is taken for the launcher.
std::optional<std::string> Checker::ReadRenamedLaunchersSettings() {
    struct Launcher {
        std::string program;
        StartupPaths paths;
        std::string settingsFile;
    };
    std::vector<std::string> names = files_.TopNames();
    // Sorted without regard to case, so the report doesn't depend on the order in which the files
    // are listed.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return Lower(a) < Lower(b); });
    std::vector<Launcher> launchers;
    for (const std::string& name : names) {
        // The size test also keeps size() - 4 from wrapping below zero. "menu.exe" has 8
        // characters and is cut at 4, leaving ".exe"; a file named just ".exe" is skipped.
        if (name.size() <= 4 || !EqualsIgnoringAsciiCase(name.substr(name.size() - 4), ".exe")) {
            continue;
        }
        const StartupPaths paths = LocateSettingsFile(kStandInFolder + name, flags_);
        const std::optional<std::string> file = InCollection(paths.SettingsPath, paths);
        if (file && !file->empty() && files_.Exists(*file)) launchers.push_back({name, paths, *file});
    }
    // Copied now, because settingsFile_ is overwritten below while the note still has to name the
    // missing file.
    const std::string missing = settingsFile_;
    if (launchers.size() > 1) {
        std::string list;
        for (const Launcher& launcher : launchers) {
            list += (list.empty() ? "" : ", ") + launcher.program + " reads " +
                    WithBackslashes(launcher.settingsFile);
        }
        Add(0, Severity::Error,
            "there is no " + missing + ", and more than one program has its settings file beside it: " +
                list,
            "name the settings file to check instead of the folder");
        return std::nullopt;
    }
    if (launchers.empty()) return std::nullopt;
    paths_ = launchers.front().paths;
    settingsFile_ = launchers.front().settingsFile;
    Add(0, Severity::Note,
        "there is no " + missing + ", so this is checked as the settings file of " +
            launchers.front().program + ", the launcher renamed");
    return ReadSettingsFile(settingsFile_);
}

// Asks for no more than the limit, yet learns the full length through size, so a huge file is
// refused without being held in memory. A file of exactly the limit is accepted.
std::optional<std::string> Checker::ReadSettingsFile(const std::string& file) {
    std::uint64_t size = 0;
    std::optional<std::string> bytes = files_.ReadStart(file, kMaxSettingsFileSize, size);
    if (bytes && size > kMaxSettingsFileSize) {
        Add(0, Severity::Error,
            "the settings file is " + std::to_string(size) + " bytes long, more than the " +
                std::to_string(kMaxSettingsFileSize) +
                " the launcher reads: it would show an empty list titled \"" +
                std::string(kProductName) + "\"");
        return std::nullopt;
    }
    return bytes;
}

// The keep callback carries state from one line to the next, so it relies on getting the lines in
// file order.
void Checker::ListLines(std::string_view bytes) {
    bool readSection = true;  // the lines before the first header count as one
    std::vector<std::string_view> known;
    std::size_t problemLines = 0;
    bool afterMark = false;
    // Says whether a problem line may still be listed, and counts it if not: with 10003 of them,
    // 10000 are kept and unlistedLines_ ends at 3. Calling it uses up a place, so the callers
    // reach it only for lines that are a problem.
    auto problem = [&] {
        if (problemLines < kMaxProblemLines) {
            ++problemLines;
            return true;
        }
        ++unlistedLines_;
        return false;
    };
    auto keep = [&](const SettingsLine& line) {
        if (afterMark) afterExpectedMark_.insert(line.number);
        // A comment holding "=" is split into name and value like a key, so both halves are joined
        // again for the search.
        afterMark = !line.isSection && IsComment(line) &&
                    (line.name + "=" + line.value).find(kExpectedMark) != std::string::npos;
        if (line.isSection) {
            const EntryName entry = ReadEntryName(line.name);
            const bool options = EqualsIgnoringAsciiCase(line.name, kOptionsSection);
            // A header that doesn't count makes its section unread even when its name is right:
            // the header is then a problem line and the keys below it are dropped.
            readSection = line.counts && (options || (entry.number >= 1 && entry.number <= kMaxEntries));
            known.clear();
            if (readSection && options) {
                for (const OptionKey& key : OptionKeys()) known.push_back(key.name);
            } else if (readSection) {
                for (const EntryKey& key : EntryKeys()) known.push_back(key.name);
            }
            return readSection || problem();
        }
        // Keys of an unread section are dropped uncounted, since the header already stands for
        // them.
        if (!readSection || IsComment(line)) return false;
        const bool isKnown = std::any_of(known.begin(), known.end(), [&](std::string_view k) {
            return EqualsIgnoringAsciiCase(k, line.name);
        });
        // A known key is still a problem when its line doesn't count.
        return (isKnown && line.counts) || problem();
    };
    lines_ = SettingsReader::ListLinesKeepingUnicode(bytes, keep, &kLauncherScope);
}

// An author who means a problem (a sample's missing installer, to show the
// error box) says so in a comment right above its line; the finding stays,
// as a note.
void Checker::MarkExpected() {
    // Turning a finding into a note also takes it out of the exit code, which looks only at
    // warnings and errors.
    for (Finding& finding : findings_) {
        if (finding.line == 0 || finding.severity == Severity::Note) continue;
        if (!afterExpectedMark_.contains(finding.line)) continue;
        finding.severity = Severity::Note;
        finding.message = "expected: " + finding.message;
    }
}

// Section 0 holds the lines before the first header and is filed under the empty name. The map
// stores positions, not pointers, because sections_ still grows while it is filled.
void Checker::IndexSections() {
    sections_.emplace_back();
    countingSections_[""] = 0;
    for (const SettingsLine& line : lines_) {
        if (line.isSection) {
            sections_.push_back({&line, {}});
            if (line.counts) countingSections_[Lower(line.name)] = sections_.size() - 1;
        } else {
            sections_.back().keys.push_back(&line);
        }
    }
}

const Section* Checker::SectionNamed(std::string_view name) const {
    const auto found = countingSections_.find(Lower(name));
    return found == countingSections_.end() ? nullptr : &sections_[found->second];
}

// Skips lines that don't count, so a key written twice leads to the line that is read, not merely
// to the first with that name.
const SettingsLine* Checker::KeyLine(std::string_view section, std::string_view key) const {
    const Section* found = SectionNamed(section);
    if (!found) return nullptr;
    for (const SettingsLine* line : found->keys) {
        if (line->counts && EqualsIgnoringAsciiCase(line->name, key)) return line;
    }
    return nullptr;
}

// Gives 0 for a key that isn't written, which a finding takes as the file as a whole.
std::size_t Checker::LineOf(std::string_view section, std::string_view key) const {
    const SettingsLine* line = KeyLine(section, key);
    return line ? line->number : 0;
}

}  // namespace checking

CheckResult Check(const CollectionFiles& files, std::string_view switches,
                  const AnsiCodePage& codePage) {
    return checking::Checker(files, switches, codePage).Run();
}

std::vector<Finding> CheckCollection(const CollectionFiles& files, std::string_view switches,
                                     const AnsiCodePage& codePage) {
    return Check(files, switches, codePage).findings;
}

int ExitCodeFor(const std::vector<Finding>& findings) {
    int code = 0;
    for (const Finding& f : findings) {
        // An error settles the code at once; a warning can't, as an error may still follow.
        if (f.severity == Severity::Error) return 2;
        if (f.severity == Severity::Warning) code = 1;
    }
    return code;
}

}  // namespace launcher
