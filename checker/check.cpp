#include "checker/check.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <new>
#include <utility>

#include "media/bmp.h"
#include "startup/catalogue.h"
#include "startup/command_line.h"
#include "startup/options.h"
#include "startup/settings_reader.h"
#include "startup/text.h"
#include "ui/install.h"
#include "ui/line_format.h"

namespace launcher {

namespace {

// A CD's root as the launcher sees it when the autorun starts it there.
constexpr char kStandInProgram[] = "D:\\LAUNCHER.EXE";
// What the Info and notes dialogs read of a text file.
constexpr std::size_t kTextFileLimit = 10240;
// Wide enough for every column's share to show; only empty or zero-width
// columns show nothing.
constexpr ItemRect kSampleItem{0, 0, 404, 20};
constexpr std::size_t kMaxQuoted = 60;
constexpr std::int32_t kMostEntries = 5000;
// The profile functions read a number as a text of this size.
constexpr std::size_t kNumberSize = 30;
constexpr std::string_view kExpectedMark = "collection-check: expected";

constexpr std::string_view kFieldNames[] = {"$NAME$",  "$DESCRIPTION$", "$LOCATION$", "$TEXT1$",
                                            "$TEXT2$", "$TEXT3$",       "$BLANK$"};
constexpr std::string_view kMacros[] = {"$CURRENTPATH$", "$CURRENTDRIVE$"};

std::string Lower(std::string_view text) {
    std::string lower(text);
    LowerAscii(lower);
    return lower;
}

// Control characters and quotes escaped, so that a finding stays one line;
// a long text keeps its start.
std::string Quoted(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "\"";
    const std::size_t shown = std::min(text.size(), kMaxQuoted);
    for (std::size_t i = 0; i < shown; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"') {
            out += "\\\"";
        } else if (c < 32 || c == 127) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (shown < text.size()) out += "...";
    return out + "\"";
}

std::string Bracketed(std::string_view section) { return "[" + std::string(section) + "]"; }

std::string WithBackslashes(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view start) {
    return text.size() >= start.size() &&
           EqualsIgnoringAsciiCase(text.substr(0, start.size()), start);
}

// Optimal string alignment distance over names folded to lower case: a
// swapped pair of letters costs one, as a typing slip does.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    const std::string x = Lower(a);
    const std::string y = Lower(b);
    std::vector<std::vector<std::size_t>> d(x.size() + 1, std::vector<std::size_t>(y.size() + 1));
    for (std::size_t i = 0; i <= x.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= y.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= x.size(); ++i) {
        for (std::size_t j = 1; j <= y.size(); ++j) {
            const std::size_t cost = x[i - 1] == y[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            if (i > 1 && j > 1 && x[i - 1] == y[j - 2] && x[i - 2] == y[j - 1]) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[x.size()][y.size()];
}

// The known name the author most likely meant: a slip of a letter or two
// (more in a long name), or a known name cut short.
std::optional<std::string_view> Nearest(std::string_view name,
                                        const std::vector<std::string_view>& known) {
    std::optional<std::string_view> best;
    std::size_t bestDistance = 0;
    for (std::string_view candidate : known) {
        const std::size_t distance = EditDistance(name, candidate);
        const std::size_t allowed =
            std::max<std::size_t>(1, std::max(name.size(), candidate.size()) / 3);
        const bool prefix = name.size() >= 4 && StartsWithIgnoringAsciiCase(candidate, name);
        if ((distance <= allowed || prefix) && (!best || distance < bestDistance)) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

std::string DidYouMean(std::optional<std::string_view> nearest) {
    return nearest ? "did you mean " + Quoted(*nearest) + "?" : std::string();
}

bool IsPlainDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Digits only, at most nine of them.
int DigitsValue(std::string_view digits) {
    int value = 0;
    for (char c : digits.substr(0, 9)) value = value * 10 + (c - '0');
    return value;
}

// A number written the plain way: an optional sign and decimal digits.
std::optional<long long> PlainNumber(std::string_view text) {
    std::string_view digits = text;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (!IsPlainDigits(digits) || digits.size() > 15) return std::nullopt;
    long long value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    return negative ? -value : value;
}

std::string ThreeDigits(int value) {
    std::string text = std::to_string(value);
    return std::string(3 - text.size(), '0') + text;
}

// What a colour text that is not RRRGGGBBB most likely meant: three numbers
// 0..255 in a row ("255,0,0", "255 0 0") or an HTML "#RRGGBB".
std::optional<std::string> MeantColor(std::string_view text) {
    std::string trimmed(text);
    TrimSpaces(trimmed);
    if (trimmed.size() == 7 && trimmed[0] == '#') {
        std::string meant;
        for (std::size_t i = 1; i < 7; i += 2) {
            const IntConversion part = TextToInt("$" + trimmed.substr(i, 2));
            if (part.errorPos != 0 || part.value < 0) return std::nullopt;
            meant += ThreeDigits(part.value);
        }
        return meant;
    }
    std::vector<int> parts;
    std::string number;
    auto flush = [&] {
        if (number.empty()) return true;
        if (number.size() > 3 || DigitsValue(number) > 255) return false;
        parts.push_back(DigitsValue(number));
        number.clear();
        return true;
    };
    for (char c : trimmed) {
        if (c >= '0' && c <= '9') {
            number += c;
        } else if (c == ',' || c == ';' || c == ' ' || c == '\t' || c == '.' || c == '/') {
            if (!flush()) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    if (!flush() || parts.size() != 3) return std::nullopt;
    return ThreeDigits(parts[0]) + ThreeDigits(parts[1]) + ThreeDigits(parts[2]);
}

std::string ColorHint(std::string_view text) {
    if (const std::optional<std::string> meant = MeantColor(text)) return "write " + *meant;
    return "write RRRGGGBBB, three digits each for red, green and blue: 255000000 is red";
}

// Where a path the launcher would open lies in the collection: "/" between
// names, or nothing when it lies outside (another drive, a network share,
// above the root). The launcher's current folder is the root.
std::optional<std::string> InCollection(std::string_view launcherPath, const StartupPaths& paths) {
    std::string path(launcherPath);
    std::replace(path.begin(), path.end(), '/', '\\');
    if (path.substr(0, 2) == "\\\\") return std::nullopt;
    if (path.size() >= 2 && path[1] == ':') {
        if (!EqualsIgnoringAsciiCase(path.substr(0, 2), paths.ProgramDrive)) return std::nullopt;
        path.erase(0, 2);
    }
    std::vector<std::string> names;
    std::string name;
    std::string rest;
    path += '\\';
    while (SplitAt(path, "\\", name, rest)) {
        path.swap(rest);
        if (name.empty() || name == ".") continue;
        if (name == "..") {
            if (names.empty()) return std::nullopt;
            names.pop_back();
            continue;
        }
        names.push_back(name);
    }
    std::string joined;
    for (const std::string& part : names) joined += (joined.empty() ? "" : "/") + part;
    return joined;
}

// Reads the picture's bytes as the launcher's file would give them.
class BytesSource final : public ByteSource {
public:
    explicit BytesSource(std::string_view bytes) : bytes_(bytes) {}

    bool ReadAt(std::uint32_t offset, void* buffer, std::size_t count) noexcept override {
        position_ = offset;
        return Read(buffer, count);
    }
    bool Read(void* buffer, std::size_t count) noexcept override {
        if (position_ > bytes_.size() || count > bytes_.size() - position_) return false;
        std::memcpy(buffer, bytes_.data() + position_, count);
        position_ += count;
        return true;
    }

private:
    std::string_view bytes_;
    std::size_t position_ = 0;
};

// A pixel block no larger than the file: a header that claims more than the
// file holds is refused here, and told apart as a file cut short.
class BoundedPixels final : public PixelSink {
public:
    explicit BoundedPixels(std::size_t most) : most_(most) {}

    std::uint8_t* Allocate(std::size_t size) noexcept override {
        if (size > most_) {
            claimedTooMuch_ = true;
            return nullptr;
        }
        block_.reset(new (std::nothrow) std::uint8_t[size]);
        return block_.get();
    }

    bool ClaimedTooMuch() const { return claimedTooMuch_; }

private:
    std::size_t most_;
    std::unique_ptr<std::uint8_t[]> block_;
    bool claimedTooMuch_ = false;
};

std::uint32_t Little(std::string_view bytes, std::size_t at, std::size_t count) {
    std::uint32_t value = 0;
    for (std::size_t i = count; i-- > 0;) {
        value =
            value << 8 | (at + i < bytes.size() ? static_cast<unsigned char>(bytes[at + i]) : 0u);
    }
    return value;
}

// Lines that start like a comment are keys no part of the launcher asks for,
// which is all a comment needs to be.
bool IsComment(const SettingsLine& line) {
    return !line.name.empty() && (line.name.front() == ';' || line.name.front() == '#');
}

struct Section {
    const SettingsLine* header = nullptr;  // nullptr: the lines before the first header
    std::vector<const SettingsLine*> keys;
};

class Checker {
public:
    Checker(const CollectionFiles& files, std::string_view switches) : files_(files) {
        flags_ = ParseCommandLine(switches);
        paths_ = LocateSettingsFile(kStandInProgram, flags_);
    }

    std::vector<Finding> Run();

private:
    void Add(std::size_t line, Severity severity, std::string message, std::string hint = {}) {
        findings_.push_back({settingsFile_, line, severity, std::move(message), std::move(hint)});
    }
    void Warn(std::size_t line, std::string message, std::string hint = {}) {
        Add(line, Severity::Warning, std::move(message), std::move(hint));
    }

    void IndexSections();
    void MarkExpected();
    const Section* SectionNamed(std::string_view name) const;
    const SettingsLine* KeyLine(std::string_view section, std::string_view key) const;
    std::size_t LineOf(std::string_view section, std::string_view key) const;
    std::string Value(std::string_view section, std::string_view key) const {
        return reader_.GetString(section, key, "", SIZE_MAX);
    }

    void CheckSections();
    void CheckKeys(const Section& section, const std::vector<std::string_view>& known,
                   const std::vector<std::string_view>& elsewhere, std::string_view elsewhereName);
    void CheckCut(std::string_view section, std::string_view key, std::size_t readSize);
    void CheckMacros(std::string_view section, std::string_view key, bool expanded);
    void CheckOptions();
    void CheckFlag(std::string_view key, bool effective);
    void CheckInteger(std::string_view key, std::int32_t effective);
    void CheckLineFormat(std::size_t line, std::string_view format, std::string_view owner);
    void CheckEntries();
    void CheckEntry(std::int32_t number, const LaunchEntry& entry);
    void CheckSeparator(std::size_t line, std::string_view separator);

    // The file a setting names, or nothing after reporting why not.
    std::optional<std::string> NamedFile(std::size_t line, std::string_view key,
                                         std::string_view written, std::string_view path,
                                         std::string_view consequence);
    void CheckPicture(std::string_view key, std::string_view consequence);
    void CheckSound();
    void CheckTextFile(std::size_t line, std::string_view key, std::string_view written,
                       std::string_view path, std::string_view consequence);
    void CheckInstaller(std::size_t line, std::string_view written, std::string_view commandLine);

    const CollectionFiles& files_;
    CommandLineFlags flags_;
    StartupPaths paths_;
    std::string settingsFile_;
    SettingsReader reader_;
    std::vector<SettingsLine> lines_;
    std::vector<Section> sections_;
    std::map<std::string, std::size_t> countingSections_;  // folded name -> in sections_
    LauncherOptions options_;
    std::vector<Finding> findings_;
};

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

// "Entry" and digits; the number only when written without leading zeros.
struct EntryName {
    bool looksLikeEntry = false;
    std::int32_t number = 0;  // 0 when the launcher never builds this name
};

EntryName ReadEntryName(std::string_view name) {
    EntryName result;
    if (!StartsWithIgnoringAsciiCase(name, "Entry")) return result;
    const std::string_view digits = name.substr(5);
    if (!IsPlainDigits(digits)) return result;
    result.looksLikeEntry = true;
    // Past nine digits the number is beyond every NumEntries anyway.
    if (digits.front() != '0') result.number = digits.size() > 9 ? 999999999 : DigitsValue(digits);
    return result;
}

std::vector<std::string_view> OptionNames() {
    std::vector<std::string_view> names;
    for (const OptionKey& key : OptionKeys()) names.push_back(key.name);
    return names;
}

std::vector<std::string_view> EntryNames() {
    std::vector<std::string_view> names;
    for (const EntryKey& key : EntryKeys()) names.push_back(key.name);
    return names;
}

void Checker::CheckSections() {
    const std::size_t numEntriesLine = LineOf("Options", "NumEntries");
    const std::string numEntriesSaid = numEntriesLine == 0
                                           ? "NumEntries is not set, so 0"
                                           : "NumEntries is " + std::to_string(options_.NumEntries);
    for (const Section& section : sections_) {
        if (!section.header) {
            for (const SettingsLine* line : section.keys) {
                if (IsComment(*line)) continue;
                const std::vector<std::string_view> options = OptionNames();
                const bool isOption = std::any_of(
                    options.begin(), options.end(),
                    [&](std::string_view k) { return EqualsIgnoringAsciiCase(k, line->name); });
                Warn(line->number,
                     "line " + Quoted(line->name + (line->hasEquals ? "=" + line->value : "")) +
                         " is before the first section and is never read",
                     isOption ? "move it into [Options]" : std::string());
            }
            continue;
        }
        const SettingsLine& header = *section.header;
        const std::string shown = Bracketed(header.name);
        if (!header.counts) {
            const Section* first = SectionNamed(header.name);
            const std::size_t firstLine = first && first->header ? first->header->number : 0;
            if (header.name.empty()) {
                Warn(header.number, "a section named [] is never read");
            } else {
                Warn(header.number,
                     "section " + shown + " appears again and is ignored: the one on line " +
                         std::to_string(firstLine) + " wins",
                     "move its keys into the first one");
            }
            continue;
        }
        if (EqualsIgnoringAsciiCase(header.name, "Options")) {
            CheckKeys(section, OptionNames(), EntryNames(), "[EntryN] sections");
            continue;
        }
        const EntryName entry = ReadEntryName(header.name);
        if (entry.looksLikeEntry && entry.number == 0) {
            std::string digits = header.name.substr(5);
            digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
            if (digits.empty()) {
                Warn(header.number,
                     "section " + shown + " is never read: entries count from [Entry1]");
            } else {
                Warn(header.number,
                     "section " + shown +
                         " is never read: entry sections are numbered without leading zeros",
                     "rename it [Entry" + digits + "]");
            }
            continue;
        }
        if (entry.looksLikeEntry && entry.number > kMostEntries) {
            Warn(header.number, "section " + shown + " is never read: at most " +
                                    std::to_string(kMostEntries) + " entries are read");
            continue;
        }
        if (entry.looksLikeEntry && entry.number > options_.NumEntries) {
            Warn(header.number, "section " + shown + " is never read: " + numEntriesSaid,
                 "set NumEntries=" + std::to_string(entry.number) + " or more");
            continue;
        }
        if (entry.looksLikeEntry) {
            CheckKeys(section, EntryNames(), OptionNames(), "[Options]");
            continue;
        }
        // Unknown: compare with the names that are read.
        std::string digits;
        for (char c : header.name) {
            if (c >= '0' && c <= '9') digits += c;
        }
        const std::string entryGuess = "Entry" + (digits.empty() ? std::string("1") : digits);
        const std::optional<std::string_view> nearest =
            Nearest(header.name, {"Options", entryGuess});
        Warn(header.number, "section " + shown + " is never read",
             nearest ? "did you mean " + Bracketed(*nearest) + "?" : std::string());
    }
}

void Checker::CheckKeys(const Section& section, const std::vector<std::string_view>& known,
                        const std::vector<std::string_view>& elsewhere,
                        std::string_view elsewhereName) {
    const std::string sectionName = section.header->name;
    for (const SettingsLine* line : section.keys) {
        if (IsComment(*line)) continue;
        const bool isKnown = std::any_of(known.begin(), known.end(), [&](std::string_view k) {
            return EqualsIgnoringAsciiCase(k, line->name);
        });
        if (!isKnown) {
            if (line->name.empty()) {
                Warn(line->number,
                     "line " + Quoted("=" + line->value) + " has no key name and is never read");
                continue;
            }
            if (line->name.front() == '[' && !line->hasEquals) {
                Warn(line->number, Quoted(line->name) + " is not a section header: it has no \"]\"",
                     "write " + Quoted(line->name + "]"));
                continue;
            }
            const bool readElsewhere = std::any_of(
                elsewhere.begin(), elsewhere.end(),
                [&](std::string_view k) { return EqualsIgnoringAsciiCase(k, line->name); });
            Warn(line->number,
                 "key " + Quoted(line->name) + " is not read in " + Bracketed(sectionName),
                 readElsewhere
                     ? Quoted(line->name) + " is read in " + std::string(elsewhereName) + " only"
                     : DidYouMean(Nearest(line->name, known)));
            continue;
        }
        if (!line->counts) {
            const SettingsLine* first = KeyLine(sectionName, line->name);
            Warn(line->number, "key " + Quoted(line->name) + " appears again in " +
                                   Bracketed(sectionName) + " and is ignored: the one on line " +
                                   std::to_string(first ? first->number : 0) + " wins");
            continue;
        }
        if (!line->hasEquals) {
            Warn(line->number,
                 "key " + Quoted(line->name) + " has no \"=\": the launcher reads it as not set",
                 "write " + line->name + "=...");
        }
    }
}

void Checker::CheckCut(std::string_view section, std::string_view key, std::size_t readSize) {
    const std::string whole = Value(section, key);
    if (whole.size() < readSize) return;
    Warn(LineOf(section, key), std::string(key) + " is " + std::to_string(whole.size()) +
                                   " characters long: the launcher keeps the first " +
                                   std::to_string(readSize - 1) + " and loses " +
                                   Quoted(whole.substr(readSize - 1)));
}

void Checker::CheckMacros(std::string_view section, std::string_view key, bool expanded) {
    const std::string value = Value(section, key);
    const std::string folded = Lower(value);
    for (std::string_view macro : kMacros) {
        const std::string foldedMacro = Lower(macro);
        for (std::size_t at = folded.find(foldedMacro); at != std::string::npos;
             at = folded.find(foldedMacro, at + 1)) {
            const std::string written = value.substr(at, macro.size());
            if (!expanded) {
                Warn(LineOf(section, key), std::string(key) + " " + Quoted(value) +
                                               " is shown as written: " + Quoted(written) +
                                               " is expanded only in file names, Caption, Name, "
                                               "Description and Location");
                return;
            }
            if (written != macro) {
                Warn(LineOf(section, key),
                     std::string(key) + " " + Quoted(value) + ": " + Quoted(written) +
                         " is not expanded: macros are matched in upper case only",
                     "write " + std::string(macro));
                return;
            }
        }
    }
}

void Checker::CheckOptions() {
    for (const OptionKey& key : OptionKeys()) {
        const SettingsLine* line = KeyLine("Options", key.name);
        if (!line || !line->hasEquals) continue;
        if (key.kind == OptionKind::Text) CheckCut("Options", key.name, key.readSize);
    }
    for (std::string_view key : {"Caption", "SplashBMP", "SplashWAV", "BackBMP"}) {
        CheckMacros("Options", key, true);
    }

    CheckFlag("UseCtl3D", options_.UseCtl3D);
    CheckFlag("SortList", options_.SortList);
    CheckFlag("AskBeforeInstall", options_.AskBeforeInstall);
    CheckFlag("ShowInfoButton", options_.ShowInfoButton);
    CheckFlag("CloseOnInstall", options_.CloseOnInstall);
    CheckFlag("MultiInstance", options_.MultiInstance);
    CheckInteger("MainWindowWidth", options_.MainWindowWidth);
    CheckInteger("MainWindowHeight", options_.MainWindowHeight);
    CheckInteger("MainWindowFont", options_.MainWindowFont);
    CheckInteger("SplashTimeout", options_.SplashTimeout);
    CheckInteger("NumEntries", options_.NumEntries);
    CheckInteger("AutoSelect", options_.AutoSelect);

    const struct {
        std::string_view key;
        Color value;
    } colors[] = {{"LBTextColor", options_.LBTextColor},
                  {"LBBackColor", options_.LBBackColor},
                  {"LBSelTextColor", options_.LBSelTextColor},
                  {"LBSelBackColor", options_.LBSelBackColor},
                  {"BackColor", options_.BackColor}};
    for (const auto& color : colors) {
        const std::string text = Value("Options", color.key);
        if (text.empty() || color.value != kColorNotSet) continue;
        Warn(LineOf("Options", color.key),
             std::string(color.key) + " " + Quoted(text) +
                 " is not a colour: the system colour is used instead",
             ColorHint(text));
    }

    const std::size_t formatLine = LineOf("Options", "LBLineFormat");
    if (formatLine != 0) CheckLineFormat(formatLine, options_.LBLineFormat, "LBLineFormat");

    if (!flags_.NoSplash) CheckPicture("SplashBMP", "the launcher shows \"Splash Error\"");
    CheckPicture("BackBMP", "the launcher shows \"Background BMP Error\"");
    CheckSound();
}

void Checker::CheckFlag(std::string_view key, bool effective) {
    const SettingsLine* line = KeyLine("Options", key);
    if (!line || !line->hasEquals) return;
    const std::string text = reader_.GetString("Options", key, "", kNumberSize);
    const std::string onOff = effective ? "on" : "off";
    if (text.empty()) {
        Warn(line->number, std::string(key) + " is empty: the default, " + onOff + ", applies");
        return;
    }
    const auto read = static_cast<std::uint16_t>(reader_.GetInt("Options", key, 0));
    const std::optional<long long> written = PlainNumber(text);
    if (written && *written == read && read <= 1) return;
    Warn(line->number,
         std::string(key) + " " + Quoted(text) + " is read as " + std::to_string(read) +
             ", so it is " + onOff + ": a flag is on only when it is 1",
         "write 1 or 0");
}

void Checker::CheckInteger(std::string_view key, std::int32_t effective) {
    const SettingsLine* line = KeyLine("Options", key);
    if (!line || !line->hasEquals) return;
    const std::string text = reader_.GetString("Options", key, "", kNumberSize);
    const std::string name(key);
    if (text.empty()) {
        Warn(line->number,
             name + " is empty: the default, " + std::to_string(effective) + ", applies");
        return;
    }
    const std::uint32_t raw = reader_.GetInt("Options", key, 0);
    const bool isSigned =
        name == "MainWindowWidth" || name == "MainWindowHeight" || name == "MainWindowFont";
    const std::int32_t word = isSigned ? static_cast<std::int16_t>(static_cast<std::uint16_t>(raw))
                                       : static_cast<std::int32_t>(static_cast<std::uint16_t>(raw));
    const std::optional<long long> written = PlainNumber(text);
    std::string said = name + " " + Quoted(text);
    bool reported = false;
    if (!written) {
        said += " is not a decimal number: the launcher reads it as " + std::to_string(word);
        reported = true;
    } else if (*written != word) {
        said += " does not fit in 16 bits: the launcher reads it as " + std::to_string(word);
        reported = true;
    }
    if (name == "MainWindowFont") {
        if (word < 1 || word > 4) {
            Warn(line->number, said + (reported ? ", which" : "") +
                                   " selects the first layout: only 2, 3 and 4 choose another");
        } else if (reported) {
            Warn(line->number, said);
        }
        return;
    }
    if (word != effective) {
        const bool window = name == "MainWindowWidth" || name == "MainWindowHeight";
        if (window && word == 0 && !reported) return;  // 0 is written for the default
        std::string why;
        if (window) why = word == 0 ? "0 stands for 100" : "the window is 50 to 300 percent";
        if (name == "SplashTimeout") why = "the splash stays at most 300 seconds";
        if (name == "NumEntries") why = "at most 5000 entries are read";
        if (name == "AutoSelect") why = "5000 is the largest";
        Warn(line->number, said + (reported ? ", which becomes " : " becomes ") +
                               std::to_string(effective) + ": " + why);
        return;
    }
    if (reported) Warn(line->number, said);
}

void Checker::CheckLineFormat(std::size_t line, std::string_view format, std::string_view owner) {
    const std::string who(owner);
    const std::vector<ColumnReading> readings = ReadLineFormat(format);
    int total = 0;
    bool anyDrawn = false;
    std::vector<std::string_view> fields(std::begin(kFieldNames), std::end(kFieldNames));
    for (const ColumnReading& r : readings) {
        const std::string column = who + " column " + Quoted(r.column);
        if (r.percent.errorPos != 0) {
            if (r.commas == 0) {
                Warn(line, column + " is dropped: it has no width",
                     "a column is FIELD,WIDTH,ALIGN,COLOR, as in \"$NAME$,100,L,\"");
            } else if (r.commas == 1) {
                Warn(line, column + " is dropped: its width counts only before a second comma",
                     "write " + Quoted(r.column + ",,"));
            } else {
                std::string digits;
                for (char c : r.width) {
                    if (c < '0' || c > '9') break;
                    digits += c;
                }
                Warn(
                    line,
                    column + " is dropped: its width " + Quoted(r.width) + " is not a whole number",
                    digits.empty() ? std::string() : "write " + digits);
            }
            continue;
        }
        anyDrawn = true;
        total += r.percent.value;
        if (r.commas == 2 && !r.lost.empty()) {
            Warn(line,
                 column + " loses " + Quoted(r.lost) +
                     ": alignment and colour count only after a third comma, so it is centred",
                 "write " + Quoted(r.column + ","));
        }
        if (!r.namesText) {
            const std::optional<std::string_view> nearest = Nearest(r.field, fields);
            Warn(line, column + " shows nothing: " + Quoted(r.field) + " is not a field",
                 nearest ? DidYouMean(nearest)
                         : "fields are $NAME$, $DESCRIPTION$, $LOCATION$, $TEXT1$, $TEXT2$, "
                           "$TEXT3$ and $BLANK$");
        }
        if (r.commas == 3 && !r.align.empty() && !r.knownAlignment) {
            const char first = r.align.front() & ~0x20;
            Warn(line, column + " is centred: alignment " + Quoted(r.align) + " is not L, C or R",
                 first == 'L' || first == 'C' || first == 'R' ? "write " + std::string(1, first)
                                                              : std::string());
        }
        if (!r.color.empty() && r.colorValue == kColorNotSet) {
            Warn(line,
                 column + " keeps the list's text colour: " + Quoted(r.color) + " is not a colour",
                 ColorHint(r.color));
        }
        if (r.percent.value == 0) {
            Warn(line, column + " has width 0 and shows nothing");
        } else if (r.percent.value < 0) {
            Warn(line, column + " has a negative width: it draws over the columns before it");
        }
    }
    if (!anyDrawn) {
        Warn(line, who + " " + Quoted(format) + " draws no column: the list line is empty");
    } else if (total > 100) {
        Warn(line, who + " widths add up to " + std::to_string(total) +
                       " percent: the columns run past the right edge of the list");
    }
}

void Checker::CheckSeparator(std::size_t line, std::string_view separator) {
    const SeparatorReading r = ReadSeparator(separator);
    const std::string said = "Separator " + Quoted(separator);
    const bool hasComma = separator.find(',') != std::string_view::npos;
    if (!r.draws) {
        if (r.width.errorPos != 0) {
            std::string trimmed = r.widthText;
            TrimSpaces(trimmed);
            const IntConversion retry = TextToInt(trimmed);
            const bool blanks = retry.errorPos == 0 && trimmed != r.widthText;
            Warn(line,
                 said + " draws nothing: its width " + Quoted(r.widthText) +
                     " is not a whole number",
                 blanks
                     ? "remove the blanks: " + Quoted(trimmed + (hasComma ? "," + r.colorText : ""))
                     : std::string());
        } else {
            Warn(line, said + " draws nothing: its width must be 1 to 10");
        }
        return;
    }
    if (!r.colorText.empty() && r.color == kColorNotSet) {
        std::string trimmed = r.colorText;
        TrimSpaces(trimmed);
        Warn(line,
             said + " is drawn in the list's text colour: " + Quoted(r.colorText) +
                 " is not a colour",
             ParseColor(trimmed) != kColorNotSet
                 ? "remove the blanks: " + Quoted(r.widthText + "," + trimmed)
                 : ColorHint(r.colorText));
    }
}

std::optional<std::string> Checker::NamedFile(std::size_t line, std::string_view key,
                                              std::string_view written, std::string_view path,
                                              std::string_view consequence) {
    const std::optional<std::string> inside = InCollection(path, paths_);
    std::string said = std::string(key) + " " + Quoted(written);
    if (!inside) {
        Add(line, Severity::Note, said + " is outside the collection and is not checked");
        return std::nullopt;
    }
    const std::string shown = WithBackslashes(*inside);
    if (!EqualsIgnoringAsciiCase(shown, written)) said += " names " + shown + ", which";
    if (inside->empty() || !files_.Exists(*inside)) {
        Add(line, Severity::Error, said + " is not in the collection: " + std::string(consequence));
        return std::nullopt;
    }
    return inside;
}

void Checker::CheckPicture(std::string_view key, std::string_view consequence) {
    const std::string written = Value("Options", key);
    const std::string path = key == "SplashBMP" ? options_.SplashBMP : options_.BackBMP;
    if (path.empty()) return;
    const std::size_t line = LineOf("Options", key);
    const std::string said = std::string(key) + " " + Quoted(written);
    if (NamesNoPicture(path)) {
        Add(line, Severity::Error,
            said + " starts with \";\", so no picture is loaded and " + std::string(consequence),
            "to have no picture, leave " + std::string(key) + " out");
        return;
    }
    const std::optional<std::string> file = NamedFile(line, key, written, path, consequence);
    if (!file) return;
    const std::optional<std::string> bytes = files_.Read(*file);
    if (!bytes) return;

    BytesSource source(*bytes);
    BoundedPixels pixels(bytes->size());
    BmpPicture picture;
    const BmpVerdict verdict = ReadBmpVerdict(source, pixels, picture);
    const std::uint32_t headerSize = Little(*bytes, 14, 4);
    const std::uint32_t bits = Little(*bytes, 28, 2);
    const std::size_t pixelOffset = bits <= 8 ? 54 + (std::size_t{4} << bits) : 0;
    const std::string refused = said + " is refused by the loader: ";
    const std::string then = "; " + std::string(consequence);
    const std::string palette = "save it as a Windows BMP with 16 or 256 colours";
    // A table cut to the colours used moves the pixels forward: the loader
    // then reads past the end, or a shifted picture.
    const std::uint32_t colorsUsed = Little(*bytes, 46, 4);
    const std::uint32_t tableSize = bits <= 8 ? 1u << bits : 0;
    const bool shortTable = colorsUsed != 0 && colorsUsed < tableSize;
    const std::string table = std::to_string(tableSize);
    const std::string tableSaid = "its colour table has " + std::to_string(colorsUsed) +
                                  " colours, and the loader reads " + table;
    switch (verdict) {
    case BmpVerdict::Read:
        break;
    case BmpVerdict::NoInfoHeader:
        Add(line, Severity::Error,
            refused + "it is only " + std::to_string(bytes->size()) + " bytes long" + then);
        return;
    case BmpVerdict::OtherHeaderSize:
        if (bytes->substr(0, 2) != "BM") {
            Add(line, Severity::Error, refused + "it is not a BMP picture" + then, palette);
        } else {
            Add(line, Severity::Error,
                refused + "its header is " + std::to_string(headerSize) +
                    " bytes, and only the 40-byte Windows 3 header is read" + then,
                palette);
        }
        return;
    case BmpVerdict::TooManyBits:
        Add(line, Severity::Error,
            refused + "it has " + std::to_string(bits) +
                " bits per pixel, and only pictures with a palette (1, 4 or 8) load" + then,
            palette);
        return;
    case BmpVerdict::NoColorTable:
        Add(line, Severity::Error,
            refused +
                (shortTable ? tableSaid + ": the file ends before them"
                            : "it ends inside its colour table of " + table + " colours") +
                then,
            "save it with a full colour table");
        return;
    case BmpVerdict::NoImage:
        if (picture.height < 0) {
            Add(line, Severity::Error,
                refused + "it is stored top-down (its height is negative)" + then,
                "save it bottom-up, as most programs do");
        } else if (picture.width <= 0 || picture.height == 0 || bits == 0) {
            Add(line, Severity::Error,
                refused + "it has no pixels (" + std::to_string(picture.width) + " x " +
                    std::to_string(picture.height) + ", " + std::to_string(bits) +
                    " bits per pixel)" + then);
        } else {
            Add(line, Severity::Error,
                refused + "it claims " + std::to_string(picture.width) + " x " +
                    std::to_string(picture.height) + " pixels, too many to load" + then);
        }
        return;
    case BmpVerdict::NoMemory:
    case BmpVerdict::NoPixels:
        if (verdict == BmpVerdict::NoPixels || pixels.ClaimedTooMuch()) {
            const std::size_t there = bytes->size() > pixelOffset ? bytes->size() - pixelOffset : 0;
            const std::string pixelsSaid = std::to_string(picture.width) + " x " +
                                           std::to_string(picture.height) + " pixels (" +
                                           std::to_string(picture.imageSize) + " bytes)";
            const std::string fromOffset = " from offset " + std::to_string(pixelOffset);
            Add(line, Severity::Error,
                refused +
                    (shortTable
                         ? tableSaid + ", so it takes its " + pixelsSaid + fromOffset +
                               ", where the file has " + std::to_string(there) + " bytes left"
                         : "it is cut short: its " + pixelsSaid + " are read" + fromOffset +
                               ", and the file has " + std::to_string(there) + " bytes there") +
                    then,
                shortTable ? "save it with a full colour table" : std::string());
        } else {
            Add(line, Severity::Error, refused + "there is no memory for its pixels" + then);
        }
        return;
    }
    // Loaded, but not as the author will expect.
    if (bits != 1 && bits != 4 && bits != 8) {
        Add(line, Severity::Error,
            said + " has " + std::to_string(bits) + " bits per pixel, which Windows does not draw" +
                then,
            palette);
        return;
    }
    if (Little(*bytes, 30, 4) != 0) {
        Warn(line, said + " is compressed, and the loader reads it as if it were not",
             "save it uncompressed");
    }
    const std::uint32_t dataOffset = Little(*bytes, 10, 4);
    if (bytes->substr(0, 2) == "BM" && dataOffset != 0 && dataOffset != pixelOffset) {
        Warn(line,
             said + " keeps its pixels at offset " + std::to_string(dataOffset) +
                 ", and the loader reads them from " + std::to_string(pixelOffset) +
                 ": the picture shows shifted",
             "save it again, with its pixels right after the colour table");
    }
}

void Checker::CheckSound() {
    const std::string written = Value("Options", "SplashWAV");
    if (options_.SplashWAV.empty()) return;
    const std::size_t line = LineOf("Options", "SplashWAV");
    if (options_.SplashBMP.empty()) {
        Warn(line, "SplashWAV " + Quoted(written) + " is never played: there is no SplashBMP");
        return;
    }
    if (flags_.NoSplash) return;
    const std::optional<std::string> file =
        NamedFile(line, "SplashWAV", written, options_.SplashWAV, "the splash is silent");
    if (!file) return;
    const std::optional<std::string> bytes = files_.Read(*file);
    if (bytes && (bytes->size() < 12 || bytes->compare(0, 4, "RIFF") != 0 ||
                  bytes->compare(8, 4, "WAVE") != 0)) {
        Warn(line, "SplashWAV " + Quoted(written) + " is not a WAVE file: the splash is silent");
    }
}

void Checker::CheckTextFile(std::size_t line, std::string_view key, std::string_view written,
                            std::string_view path, std::string_view consequence) {
    const std::optional<std::string> file = NamedFile(line, key, written, path, consequence);
    if (!file) return;
    const std::optional<std::string> bytes = files_.Read(*file);
    if (!bytes) return;
    const std::string said = std::string(key) + " " + Quoted(written);
    const std::size_t nul = bytes->find('\0');
    if (nul < kTextFileLimit) {
        Warn(line, said + " has a NUL byte at offset " + std::to_string(nul) +
                       ": the dialog shows only the text before it");
    }
    const std::string_view shown =
        std::string_view(*bytes).substr(0, std::min(nul, kTextFileLimit));
    for (std::size_t at = shown.find('\n'); at != std::string_view::npos;
         at = shown.find('\n', at + 1)) {
        if (at == 0 || shown[at - 1] != '\r') {
            Warn(line, said + " has line ends without CR: the dialog runs those lines together",
                 "save it with CR LF line ends");
            break;
        }
    }
    if (bytes->size() > kTextFileLimit) {
        Warn(line, said + " is " + std::to_string(bytes->size()) +
                       " bytes long: the dialog shows only the first 10240");
    }
}

void Checker::CheckInstaller(std::size_t line, std::string_view written,
                             std::string_view commandLine) {
    auto exists = [&](const std::string& path) {
        const std::optional<std::string> inside = InCollection(path, paths_);
        return inside && !inside->empty() && files_.Exists(*inside);
    };
    const ProgramAndArguments split = SplitCommandLine(commandLine, exists);
    if (split.program.empty() || exists(split.program) || exists(split.program + ".exe")) return;

    // Not found: name the program as the author most likely meant it, the
    // text up to the first blank.
    std::string program(commandLine);
    TrimSpaces(program);
    if (!program.empty() && program.front() == '"') {
        program = split.program;
    } else {
        program = program.substr(0, program.find(' '));
    }
    const std::optional<std::string> inside = InCollection(program, paths_);
    const std::string said = "InstallApp " + Quoted(written);
    if (!inside) {
        Add(line, Severity::Note, said + " is outside the collection and is not checked");
        return;
    }
    if (program.find_first_of("\\/:") == std::string::npos) {
        Warn(line, said + " is not in the collection: it starts only if the system finds " +
                       Quoted(program) + " on its search path");
        return;
    }
    std::string message = said;
    const std::string shown = WithBackslashes(*inside);
    if (!EqualsIgnoringAsciiCase(shown, written)) message += " names " + shown + ", which";
    Add(line, Severity::Error,
        message + " is not in the collection: Install shows \"Execute Error\"");
}

void Checker::CheckEntries() {
    EntryCatalogue catalogue;
    LoadEntries(reader_, paths_, options_.NumEntries, catalogue);

    std::vector<std::int32_t> missing;
    for (std::int32_t n = 1; n <= options_.NumEntries; ++n) {
        const std::string section = "Entry" + std::to_string(n);
        const LaunchEntry* entry = catalogue.At(n - 1);
        if (!SectionNamed(section)) {
            missing.push_back(n);
        } else if (entry) {
            CheckEntry(n, *entry);
        }
    }
    if (!missing.empty()) {
        std::string list;
        for (std::size_t i = 0; i < missing.size();) {
            std::size_t j = i;
            while (j + 1 < missing.size() && missing[j + 1] == missing[j] + 1) ++j;
            if (!list.empty()) list += ", ";
            list += "[Entry" + std::to_string(missing[i]) + "]";
            if (j > i)
                list += (j == i + 1 ? ", " : " to ") + std::string("[Entry") +
                        std::to_string(missing[j]) + "]";
            i = j + 1;
        }
        Warn(LineOf("Options", "NumEntries"),
             "NumEntries is " + std::to_string(options_.NumEntries) + " but there is no " + list +
                 ": the list shows an empty line for " + (missing.size() == 1 ? "it" : "each"),
             "lower NumEntries or add the " +
                 std::string(missing.size() == 1 ? "section" : "sections"));
    }
    if (options_.AutoSelect > options_.NumEntries) {
        Warn(LineOf("Options", "AutoSelect"),
             "AutoSelect " + std::to_string(options_.AutoSelect) + " selects nothing: there " +
                 (options_.NumEntries == 0 ? std::string("are no entries")
                  : options_.NumEntries == 1
                      ? std::string("is only 1 entry")
                      : "are only " + std::to_string(options_.NumEntries) + " entries"));
    }
}

void Checker::CheckEntry(std::int32_t number, const LaunchEntry& entry) {
    const std::string section = "Entry" + std::to_string(number);
    const Section& found = *SectionNamed(section);
    const std::size_t header = found.header->number;
    for (const EntryKey& key : EntryKeys()) {
        const SettingsLine* line = KeyLine(section, key.name);
        if (line && line->hasEquals && key.kind == OptionKind::Text)
            CheckCut(section, key.name, key.readSize);
    }
    for (std::string_view key :
         {"Name", "Description", "Location", "InfoTxt", "InstallApp", "InstallTxt"}) {
        CheckMacros(section, key, true);
    }
    for (std::string_view key :
         {"Text1", "Text2", "Text3", "InstallButText", "ClipboardText", "ClipboardNotifyText"}) {
        CheckMacros(section, key, false);
    }

    if (!entry.Separator.empty()) {
        CheckSeparator(LineOf(section, "Separator"), entry.Separator);
        if (!entry.LBLineFormat.empty()) {
            Warn(LineOf(section, "LBLineFormat"),
                 "LBLineFormat of " + Bracketed(section) + " is ignored: the entry is a separator");
        }
    } else {
        if (!entry.LBLineFormat.empty()) {
            CheckLineFormat(LineOf(section, "LBLineFormat"), entry.LBLineFormat, "LBLineFormat");
        }
        const LineLayout layout =
            LayOutLine(entry, options_.LBLineFormat, options_.LBTextColor, kSampleItem);
        const bool shows = std::any_of(
            layout.columns.begin(), layout.columns.end(),
            [](const LineColumn& c) { return !c.text.empty() && c.rect.right > c.rect.left; });
        const bool drawsColumns =
            std::any_of(layout.columns.begin(), layout.columns.end(),
                        [](const LineColumn& c) { return c.rect.right > c.rect.left; });
        if (!shows && drawsColumns && entry.IsActionable()) {
            Warn(header,
                 Bracketed(section) +
                     " shows an empty line in the list: its line format shows none of its texts");
        }
    }

    if (!entry.IsActionable() && entry.Separator.empty()) {
        // Without them it is a heading or a note, and says so by itself.
        std::string unused;
        for (std::string_view key :
             {"InfoTxt", "InstallButText", "ClipboardText", "ClipboardNotifyText"}) {
            if (Value(section, key).empty()) continue;
            unused += (unused.empty() ? "" : ", ") + std::string(key);
        }
        if (unused.empty()) {
            Add(header, Severity::Note,
                Bracketed(section) +
                    " is a heading: with neither InstallApp nor InstallTxt, "
                    "Install and Info only beep on it");
        } else {
            Warn(header, Bracketed(section) +
                             " can never be installed: it has neither InstallApp nor InstallTxt, "
                             "so its " +
                             unused + " never take effect");
        }
    }
    if (!entry.InfoTxt.empty() && entry.IsActionable()) {
        CheckTextFile(LineOf(section, "InfoTxt"), "InfoTxt", Value(section, "InfoTxt"),
                      entry.InfoTxt, "the Info dialog shows no text");
    }
    if (!entry.InstallTxt.empty()) {
        CheckTextFile(LineOf(section, "InstallTxt"), "InstallTxt", Value(section, "InstallTxt"),
                      entry.InstallTxt, "the installation notes are empty");
    }
    if (!entry.InstallApp.empty()) {
        CheckInstaller(LineOf(section, "InstallApp"), Value(section, "InstallApp"),
                       entry.InstallApp);
    }
    if (!entry.ClipboardNotifyText.empty() && entry.ClipboardText.empty()) {
        Warn(LineOf(section, "ClipboardNotifyText"),
             "ClipboardNotifyText is never shown: ClipboardText is empty");
    }
}

const char* SeverityName(Severity severity) {
    switch (severity) {
    case Severity::Note:
        return "note";
    case Severity::Warning:
        return "warning";
    case Severity::Error:
        return "error";
    }
    return "error";
}

std::string JsonText(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 32) {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

}  // namespace

std::vector<Finding> CheckCollection(const CollectionFiles& files, std::string_view switches) {
    return Checker(files, switches).Run();
}

int ExitCodeFor(const std::vector<Finding>& findings) {
    int code = 0;
    for (const Finding& f : findings) {
        if (f.severity == Severity::Error) return 2;
        if (f.severity == Severity::Warning) code = 1;
    }
    return code;
}

std::string FormatFinding(const Finding& finding, std::string_view folderPrefix) {
    std::string line = std::string(folderPrefix) + finding.file;
    if (finding.line != 0) line += ":" + std::to_string(finding.line);
    line += ": ";
    line += SeverityName(finding.severity);
    line += ": " + finding.message;
    if (!finding.hint.empty()) line += "; " + finding.hint;
    return line;
}

std::string FormatJson(const std::vector<Finding>& findings, std::string_view folderPrefix) {
    std::size_t counts[3] = {0, 0, 0};
    std::string out = "{\"findings\": [";
    for (std::size_t i = 0; i < findings.size(); ++i) {
        const Finding& f = findings[i];
        ++counts[static_cast<int>(f.severity)];
        out += i == 0 ? "\n  " : ",\n  ";
        out += "{\"file\": " + JsonText(std::string(folderPrefix) + f.file) +
               ", \"line\": " + std::to_string(f.line) +
               ", \"severity\": " + JsonText(SeverityName(f.severity)) +
               ", \"message\": " + JsonText(f.message) + ", \"hint\": " + JsonText(f.hint) + "}";
    }
    out += findings.empty() ? "]" : "\n]";
    out += ", \"errors\": " + std::to_string(counts[2]) +
           ", \"warnings\": " + std::to_string(counts[1]) +
           ", \"notes\": " + std::to_string(counts[0]) + "}\n";
    return out;
}

}  // namespace launcher
