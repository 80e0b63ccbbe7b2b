#include "checker/check.h"

#include <algorithm>
#include <cassert>
#include <iterator>
#include <string>
#include <vector>

#include "checker/check_internal.h"
#include "startup/text.h"

namespace launcher {

namespace checking {

namespace {

// A CD's root as the launcher sees it when the autorun starts it there.
constexpr char kStandInProgram[] = "D:\\LAUNCHER.EXE";
constexpr std::string_view kExpectedMark = "collection-check: expected";

template <typename Key>
std::string_view KeyNamed(std::span<const Key> keys, std::string_view name) {
    for (const Key& key : keys) {
        if (key.name == name) return key.name;
    }
    assert(!"the launcher reads no such key");
    return name;
}

}  // namespace

std::string_view OptionName(std::string_view name) { return KeyNamed(OptionKeys(), name); }
std::string_view EntryKeyName(std::string_view name) { return KeyNamed(EntryKeys(), name); }

std::string EntrySection(std::int32_t number) {
    return std::string(kEntrySectionPrefix) + std::to_string(number);
}

bool IsComment(const SettingsLine& line) {
    return !line.name.empty() && (line.name.front() == ';' || line.name.front() == '#');
}

Checker::Checker(const CollectionFiles& files, std::string_view switches) : files_(files) {
    flags_ = ParseCommandLine(switches);
    paths_ = LocateSettingsFile(kStandInProgram, flags_);
}

std::vector<Finding> Checker::Run() {
    const std::optional<std::string> settingsFile = InCollection(paths_.SettingsPath, paths_);
    if (!settingsFile || settingsFile->empty()) {
        findings_.push_back(
            {flags_.SettingsFileName, 0, Severity::Error,
             "settings file " + Quoted(flags_.SettingsFileName) + " is outside the collection",
             ""});
        return findings_;
    }
    settingsFile_ = *settingsFile;
    const std::optional<std::string> bytes = files_.Read(settingsFile_);
    if (!bytes) {
        Add(0, Severity::Error,
            "there is no settings file: the launcher would show an empty list titled \"" +
                std::string(kProductName) + "\"");
        return findings_;
    }
    reader_ = SettingsReader::FromBytes(*bytes);
    lines_ = SettingsReader::ListLines(*bytes);
    options_ = LoadOptions(reader_, paths_);
    IndexSections();

    CheckSections();
    CheckOptions();
    CheckEntries();

    MarkExpected();
    std::stable_sort(findings_.begin(), findings_.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    return findings_;
}

// An author who means a problem (a sample's missing installer, to show the
// error box) says so in a comment right above its line; the finding stays,
// as a note.
void Checker::MarkExpected() {
    for (Finding& finding : findings_) {
        if (finding.line == 0 || finding.severity == Severity::Note) continue;
        const auto after = std::lower_bound(
            lines_.begin(), lines_.end(), finding.line,
            [](const SettingsLine& line, std::size_t number) { return line.number < number; });
        const SettingsLine* before = after == lines_.begin() ? nullptr : &*std::prev(after);
        if (!before || before->isSection || !IsComment(*before)) continue;
        const std::string text = before->name + (before->hasEquals ? "=" + before->value : "");
        if (text.find(kExpectedMark) == std::string::npos) continue;
        finding.severity = Severity::Note;
        finding.message = "expected: " + finding.message;
    }
}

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

const SettingsLine* Checker::KeyLine(std::string_view section, std::string_view key) const {
    const Section* found = SectionNamed(section);
    if (!found) return nullptr;
    for (const SettingsLine* line : found->keys) {
        if (line->counts && EqualsIgnoringAsciiCase(line->name, key)) return line;
    }
    return nullptr;
}

std::size_t Checker::LineOf(std::string_view section, std::string_view key) const {
    const SettingsLine* line = KeyLine(section, key);
    return line ? line->number : 0;
}

}  // namespace checking

std::vector<Finding> CheckCollection(const CollectionFiles& files, std::string_view switches) {
    return checking::Checker(files, switches).Run();
}

int ExitCodeFor(const std::vector<Finding>& findings) {
    int code = 0;
    for (const Finding& f : findings) {
        if (f.severity == Severity::Error) return 2;
        if (f.severity == Severity::Warning) code = 1;
    }
    return code;
}

}  // namespace launcher
