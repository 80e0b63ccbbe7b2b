// What the checker's files share: the state of one check, and the helpers
// that word its findings. Not for use outside checker/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "checker/check.h"
#include "startup/catalogue.h"
#include "startup/command_line.h"
#include "startup/options.h"
#include "startup/settings_reader.h"
#include "ui/install.h"
#include "ui/line_format.h"

namespace launcher::checking {

// Texts as findings show them (report.cpp).
// Control characters and quotes escaped, so that a finding stays one line;
// a long text keeps its start.
std::string Quoted(std::string_view text);
// The same without the cut, for a text the author is to write.
std::string QuotedInFull(std::string_view text);
std::string Bracketed(std::string_view section);
std::string WithBackslashes(std::string path);

// Guesses at what the author meant (suggestions.cpp).
std::string Lower(std::string_view text);
bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view start);
// Longer names get no guess.
inline constexpr std::size_t kLongestGuessedName = 64;
// The known name the author most likely meant, if any is close enough.
std::optional<std::string_view> Nearest(std::string_view name,
                                        std::span<const std::string_view> known);
// "did you mean ...?", or nothing without a guess.
std::string DidYouMean(std::optional<std::string_view> nearest);
bool IsPlainDigits(std::string_view text);
// Digits only, at most nine of them.
int DigitsValue(std::string_view digits);
// A number written the plain way: an optional sign and decimal digits.
std::optional<long long> PlainNumber(std::string_view text);
// The number a text that converts as a width stands for before the
// conversion keeps its low 16 bits: decimal, or hex after "$".
std::optional<long long> FullValue(std::string_view text);
// How to write the colour a text that is not one most likely meant.
std::string ColorHint(std::string_view text);

// Where a path the launcher would open lies in the collection (files.cpp).
// Names are resolved as Windows resolves them: "\\" or "/" between them, the
// last one without its trailing dots and blanks; case is the files' matter.
std::optional<std::string> InCollection(std::string_view launcherPath, const StartupPaths& paths);
// The device a path in the collection opens instead of a file ("COM1" for
// "docs/com1.txt"), if any.
std::optional<std::string> DeviceNamed(std::string_view path);

// A key's name as the launcher's own list holds it. The checks name the keys
// they branch on through these, so that a key the launcher stops reading
// fails every test of the checker instead of leaving a check that never fires.
std::string_view OptionName(std::string_view name);
std::string_view EntryKeyName(std::string_view name);
// "Entry3": the section the launcher reads entry 3 from.
std::string EntrySection(std::int32_t number);

// "Entry" and digits; the number only when written without leading zeros.
struct EntryName {
    bool looksLikeEntry = false;
    std::int32_t number = 0;  // 0 when the launcher never builds this name
};
EntryName ReadEntryName(std::string_view name);

// Lines that start like a comment are keys no part of the launcher asks for,
// which is all a comment needs to be.
bool IsComment(const SettingsLine& line);

struct Section {
    const SettingsLine* header = nullptr;  // nullptr: the lines before the first header
    std::vector<const SettingsLine*> keys;
};

// The collection's files asked by the names the settings file writes, once
// it is read: in its encoding, which the file system may not take.
class SettingsNamedFiles final : public CollectionFiles {
public:
    SettingsNamedFiles(const CollectionFiles& files, const AnsiCodePage& codePage)
        : files_(files), codePage_(codePage) {}

    // Names asked before are the command line's and the folder's own.
    void NamesFrom(TextEncoding settings) {
        convert_ = settings == TextEncoding::Ansi && codePage_.namesInUtf8;
    }

    std::optional<std::string> Read(const std::string& path) const override {
        return files_.Read(Converted(path));
    }
    std::optional<std::string> ReadStart(const std::string& path, std::size_t most,
                                         std::uint64_t& size) const override {
        return files_.ReadStart(Converted(path), most, size);
    }
    bool Exists(const std::string& path) const override { return files_.Exists(Converted(path)); }
    std::vector<std::string> TopNames() const override { return files_.TopNames(); }

private:
    std::string Converted(const std::string& path) const {
        return convert_ ? codePage_.toUtf8(path, nullptr) : path;
    }

    const CollectionFiles& files_;
    const AnsiCodePage& codePage_;
    bool convert_ = false;
};

class Checker {
public:
    Checker(const CollectionFiles& files, std::string_view switches, const AnsiCodePage& codePage);

    CheckResult Run();

private:
    void Add(std::size_t line, Severity severity, std::string message, std::string hint = {}) {
        findings_.push_back({settingsFile_, line, severity, std::move(message), std::move(hint)});
    }
    void Warn(std::size_t line, std::string message, std::string hint = {}) {
        Add(line, Severity::Warning, std::move(message), std::move(hint));
    }

    // check.cpp: the settings file's lines and sections.
    // Its bytes, or nothing after saying why there are none.
    std::optional<std::string> ReadSettings();
    std::optional<std::string> ReadRenamedLaunchersSettings();
    std::optional<std::string> ReadSettingsFile(const std::string& file);
    // The lines the checks look at: every line of a section the launcher
    // reads that it reads, and the others up to kMaxProblemLines.
    void ListLines(std::string_view bytes);
    void IndexSections();
    void MarkExpected();
    const Section* SectionNamed(std::string_view name) const;
    const SettingsLine* KeyLine(std::string_view section, std::string_view key) const;
    std::size_t LineOf(std::string_view section, std::string_view key) const;
    std::string Value(std::string_view section, std::string_view key) const {
        return reader_.GetString(section, key, "", SIZE_MAX);
    }

    // settings.cpp: sections, keys and values.
    void CheckSections();
    void CheckLinesBeforeSections(const Section& section);
    void CheckRepeatedSection(const SettingsLine& header);
    // False when the name is no entry's, so the section is not checked here.
    bool CheckEntrySectionName(const SettingsLine& header, std::string_view numEntriesSaid);
    void CheckUnknownSection(const SettingsLine& header);
    void CheckKeys(const Section& section, std::span<const std::string_view> known,
                   std::span<const std::string_view> elsewhere, std::string_view elsewhereName);
    void CheckUnknownKey(const SettingsLine& line, std::string_view sectionName,
                         std::span<const std::string_view> known,
                         std::span<const std::string_view> elsewhere,
                         std::string_view elsewhereName);
    void CheckComment(std::string_view section, const SettingsLine& line);
    void CheckCut(std::string_view section, std::string_view key, std::size_t readSize);
    void CheckMacros(std::string_view section, std::string_view key, bool expanded);
    void CheckOptions();
    void CheckColors();
    void CheckFlag(std::string_view key, bool effective);
    void CheckFlagValue(std::string_view section, std::string_view key, const SettingsLine& line);
    void CheckInteger(std::string_view key, std::int32_t effective);
    void CheckLineFormat(std::size_t line, std::string_view format, std::string_view owner);
    void CheckDroppedColumn(std::size_t line, const std::string& column, const ColumnReading& r);
    void CheckDrawnColumn(std::size_t line, const std::string& column, const ColumnReading& r);
    void CheckEntries();
    void CheckEntry(std::int32_t number, const LaunchEntry& entry);
    void CheckEntryTexts(const std::string& section);
    void CheckEntryLine(const std::string& section, const LaunchEntry& entry);
    void CheckEntryActions(const std::string& section, const LaunchEntry& entry);
    void CheckSeparator(std::size_t line, std::string_view separator);
    void CheckWrap(std::size_t line, const std::string& said, std::string_view width,
                   const IntConversion& read);

    // encodings.cpp: what each file is read as, and its texts shown in UTF-8.
    void ReportSettingsEncoding(std::string_view bytes);
    void ReportTextFileEncoding(std::size_t line, const std::string& said, std::string_view bytes,
                                FileEncoding encoding);
    // A value of an ANSI file that holds what its code page cannot show.
    void CheckShown(const SettingsLine& line);
    // Findings from `first` on hold texts of the settings file as read: those
    // of an ANSI file become UTF-8.
    void ShowInUtf8(std::size_t first);
    // A text's length as the launcher's read sizes count it: bytes in ANSI,
    // UTF-16 units in Unicode.
    std::size_t ReadLength(std::string_view text) const;
    // The bytes of the start of a text that `count` of those hold.
    std::size_t BytesOfFirst(std::string_view text, std::size_t count) const;

    // files.cpp: the files the settings name.
    // The file a setting names, or nothing after reporting why not.
    std::optional<std::string> NamedFile(std::size_t line, std::string_view key,
                                         std::string_view written, std::string_view path,
                                         std::string_view consequence);
    void CheckPicture(std::string_view key, std::string_view consequence);
    void CheckSound();
    void CheckTextFile(std::size_t line, std::string_view key, std::string_view written,
                       std::string_view path, std::string_view consequence);
    void CheckInstaller(std::size_t line, std::string_view written, std::string_view commandLine);
    void CheckInstallerFolder(std::size_t line, std::string_view written,
                              std::string_view commandLine, const std::string& program,
                              const ProgramAndArguments& writtenSplit);
    void ReportMissingInstaller(std::size_t line, std::string_view written,
                                std::string_view commandLine, const std::string& split);
    // A name read from the launcher's current folder, kept for CheckRelativeNames.
    // The name starts at written[start]: after the quote of a quoted program.
    void NoteIfRelative(std::size_t line, std::string_view key, std::string_view written,
                        std::size_t start = 0);
    void CheckRelativeNames();

    SettingsNamedFiles files_;
    const AnsiCodePage& codePage_;
    CommandLineFlags flags_;
    StartupPaths paths_;
    std::string settingsFile_;
    SettingsReader reader_;
    std::vector<SettingsLine> lines_;
    std::set<std::size_t> afterExpectedMark_;  // lines right below a comment that expects a finding
    std::size_t unlistedLines_ = 0;
    std::vector<Section> sections_;
    std::map<std::string, std::size_t> countingSections_;  // folded name -> in sections_
    LauncherOptions options_;
    std::vector<Finding> findings_;
    std::set<std::string> namedFiles_;  // folded paths of the files found
    struct RelativeName {
        std::size_t line;
        std::string key;
        std::string written;
        std::size_t start;
    };
    std::vector<RelativeName> relativeNames_;
};

}  // namespace launcher::checking
