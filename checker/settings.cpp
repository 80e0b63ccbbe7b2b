// The settings file's sections, keys and values, against what the launcher
// reads of them.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "checker/check_internal.h"
#include "startup/text.h"
#include "ui/line_format.h"

namespace launcher::checking {

// Tells apart names that merely resemble an entry section from those with a usable number. The
// prefix matches in either case, so "entry5" gives 5. "Entry0" and "Entry007" set looksLikeEntry
// but leave number at its initial value, which CheckEntrySectionName tests as 0.
EntryName ReadEntryName(std::string_view name) {
    EntryName result;
    if (!StartsWithIgnoringAsciiCase(name, kEntrySectionPrefix)) return result;
    const std::string_view digits = name.substr(kEntrySectionPrefix.size());
    // IsPlainDigits refuses empty text, so a bare "Entry" is an unknown section, and
    // digits.front() below has a character to read.
    if (!IsPlainDigits(digits)) return result;
    result.looksLikeEntry = true;
    // Past nine digits the number is beyond every NumEntries anyway.
    if (digits.front() != '0') result.number = digits.size() > 9 ? 999999999 : DigitsValue(digits);
    return result;
}

namespace {

// The result borrows its text from the keys, so the key table must outlive the returned views.
template <typename Key>
std::vector<std::string_view> NamesOf(std::span<const Key> keys) {
    std::vector<std::string_view> names;
    for (const Key& key : keys) names.push_back(key.name);
    return names;
}

std::vector<std::string_view> OptionNames() { return NamesOf(OptionKeys()); }
std::vector<std::string_view> EntryNames() { return NamesOf(EntryKeys()); }

// Matching ignores ASCII case, so a key written "numentries" is known and gets no spelling hint.
bool Contains(std::span<const std::string_view> names, std::string_view name) {
    return std::any_of(names.begin(), names.end(),
                       [&](std::string_view k) { return EqualsIgnoringAsciiCase(k, name); });
}

}  // namespace

// Sends each section to one kind of check. Keys are looked at only in the options section and in
// entry sections whose number is in use, because in any other section a warning about a key would
// point at text that has no effect.
void Checker::CheckSections() {
    const std::size_t numEntriesLine = LineOf(kOptionsSection, OptionName("NumEntries"));
    // LineOf gives 0 for a key that is not there. The wording is settled here once, so that an
    // unused entry section is explained by a missing NumEntries as well as by a small one.
    const std::string numEntriesSaid = numEntriesLine == 0
                                           ? "NumEntries is not set, so 0"
                                           : "NumEntries is " + std::to_string(options_.NumEntries);
    for (const Section& section : sections_) {
        if (!section.header) {
            CheckLinesBeforeSections(section);
            continue;
        }
        const SettingsLine& header = *section.header;
        // Must come before the name tests: a repeated options or entry section would otherwise
        // have its keys checked as if they were read.
        if (!header.counts) {
            CheckRepeatedSection(header);
        } else if (EqualsIgnoringAsciiCase(header.name, kOptionsSection)) {
            // The names of the other kind of section go along too, so that a key put in the wrong
            // place is told where it belongs instead of getting a spelling guess.
            CheckKeys(section, OptionNames(), EntryNames(), "[EntryN] sections");
        } else if (ReadEntryName(header.name).looksLikeEntry) {
            if (CheckEntrySectionName(header, numEntriesSaid)) {
                CheckKeys(section, EntryNames(), OptionNames(), Bracketed(kOptionsSection));
            }
        } else {
            CheckUnknownSection(header);
        }
    }
}

// A line here may lack "=", so it is put together again from its parts for the message. The advice
// to move it is given only for a known option name, since other text has no evident place.
void Checker::CheckLinesBeforeSections(const Section& section) {
    for (const SettingsLine* line : section.keys) {
        if (IsComment(*line)) continue;
        Warn(line->number,
             "line " + Quoted(line->name + (line->hasEquals ? "=" + line->value : "")) +
                 " is before the first section and is never read",
             Contains(OptionNames(), line->name) ? "move it into " + Bracketed(kOptionsSection)
                                                 : std::string());
    }
}

// Handles headers that do not count, for either of two reasons: an empty name, or a name already
// used. The empty name is tested first, because it has no earlier section to refer to.
void Checker::CheckRepeatedSection(const SettingsLine& header) {
    if (header.name.empty()) {
        Warn(header.number, "a section named [] is never read");
        return;
    }
    const Section* first = SectionNamed(header.name);
    const std::size_t firstLine = first && first->header ? first->header->number : 0;
    Warn(header.number,
         "section " + Bracketed(header.name) + " appears again and is ignored: the one on line " +
             std::to_string(firstLine) + " wins",
         "move its keys into the first one");
}

// Returns true only for a section that is read, and CheckSections then goes on to its keys. The
// tests run from the name itself to the fixed limit to NumEntries, and the first that fails gives
// the one warning.
bool Checker::CheckEntrySectionName(const SettingsLine& header, std::string_view numEntriesSaid) {
    const EntryName entry = ReadEntryName(header.name);
    const std::string shown = "section " + Bracketed(header.name);
    if (entry.number == 0) {
        std::string digits = header.name.substr(kEntrySectionPrefix.size());
        // Strips leading zeros to tell two cases apart. "007" becomes "7", so the advice is to
        // rename the section; "000" has no other digit, so the whole text goes and the empty
        // result means entry zero.
        digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
        if (digits.empty()) {
            Warn(header.number, shown + " is never read: entries count from " +
                                    Bracketed(EntrySection(1)));
        } else {
            Warn(header.number,
                 shown + " is never read: entry sections are numbered without leading zeros",
                 "rename it " + Bracketed(std::string(kEntrySectionPrefix) + digits));
        }
        return false;
    }
    // Tested before NumEntries, since raising NumEntries cannot help an entry beyond the fixed
    // limit.
    if (entry.number > kMaxEntries) {
        Warn(header.number, shown + " is never read: at most " + std::to_string(kMaxEntries) +
                                " entries are read");
        return false;
    }
    // With NumEntries=10, [Entry12] ends here and the advice is NumEntries=12 or more.
    if (entry.number > options_.NumEntries) {
        Warn(header.number, shown + " is never read: " + std::string(numEntriesSaid),
             "set NumEntries=" + std::to_string(entry.number) + " or more");
        return false;
    }
    return true;
}

// Compared with the names that are read.
void Checker::CheckUnknownSection(const SettingsLine& header) {
    // Digits are collected from anywhere in the name, so that the guess carries the author's own
    // number: "Entyr12" is compared with "Entry12", one swap away, and not with some fixed entry.
    // A name without digits is compared with entry 1.
    std::string digits;
    for (char c : header.name) {
        if (c >= '0' && c <= '9') digits += c;
    }
    const std::string entryGuess = std::string(kEntrySectionPrefix) + (digits.empty() ? "1" : digits);
    // These are views, and nearest may be one of them, so entryGuess has to stay alive until the
    // warning is written.
    const std::string_view guesses[] = {kOptionsSection, entryGuess};
    const std::optional<std::string_view> nearest = Nearest(header.name, guesses);
    Warn(header.number, "section " + Bracketed(header.name) + " is never read",
         nearest ? "did you mean " + Bracketed(*nearest) + "?" : std::string());
}

// Takes the lines one by one, and the order of the tests decides what is said. An unknown name is
// reported as unknown even when repeated, and the value checks run only for a known key that
// counts and has "=", because they fetch the value by name and would otherwise describe another
// line's value.
void Checker::CheckKeys(const Section& section, std::span<const std::string_view> known,
                        std::span<const std::string_view> elsewhere,
                        std::string_view elsewhereName) {
    const std::string sectionName = section.header->name;
    for (const SettingsLine* line : section.keys) {
        if (IsComment(*line)) continue;
        if (!Contains(known, line->name)) {
            CheckUnknownKey(*line, sectionName, known, elsewhere, elsewhereName);
        } else if (!line->counts) {
            const SettingsLine* first = KeyLine(sectionName, line->name);
            Warn(line->number, "key " + Quoted(line->name) + " appears again in " +
                                   Bracketed(sectionName) + " and is ignored: the one on line " +
                                   std::to_string(first ? first->number : 0) + " wins");
        } else if (!line->hasEquals) {
            Warn(line->number,
                 "key " + Quoted(line->name) + " has no \"=\": the launcher reads it as not set",
                 "write " + line->name + "=...");
        } else {
            CheckComment(sectionName, *line);
            CheckShown(*line);
        }
    }
}

// The profile functions know only whole-line comments: what follows a
// value's ";" stays in the value.
void Checker::CheckComment(std::string_view section, const SettingsLine& line) {
    // There ";" parts the columns.
    if (EqualsIgnoringAsciiCase(line.name, OptionName("LBLineFormat"))) return;
    // The value is fetched by name and not taken from the line, so this must be called only for
    // the line that counts.
    const std::string value = Value(section, line.name);
    // Starting at 1 leaves out a ";" that opens the value and keeps value[at - 1] within the text.
    // Only a ";" after a space or tab is taken for a comment, so "a;b" passes.
    std::size_t at = value.find(';', 1);
    while (at != std::string::npos && value[at - 1] != ' ' && value[at - 1] != '\t') {
        at = value.find(';', at + 1);
    }
    if (at == std::string::npos) return;
    std::string before = value.substr(0, at);
    // For "Setup.bmp ; logo" this leaves "Setup.bmp", and the warning quotes the rest, " ; logo",
    // blanks included. If only blanks come before the ";", npos + 1 is 0 and nothing is left.
    before.erase(before.find_last_not_of(" \t") + 1);
    Warn(line.number,
         line.name + " " + Quoted(value) + " keeps " + Quoted(value.substr(before.size())) +
             " as part of its value: comments are whole lines only",
         "write " + QuotedInFull(before) + " and put the comment on a line of its own");
}

// Gives the first explanation that fits. The name must be tested for emptiness before front() is
// called on it, and a key known in the other kind of section is explained that way before any
// spelling guess is tried.
void Checker::CheckUnknownKey(const SettingsLine& line, std::string_view sectionName,
                              std::span<const std::string_view> known,
                              std::span<const std::string_view> elsewhere,
                              std::string_view elsewhereName) {
    if (line.name.empty()) {
        Warn(line.number, "line " + Quoted("=" + line.value) + " has no key name and is never read");
        return;
    }
    // A line such as "[Entry2" is taken as a key without "=", so the keys after it still belong to
    // the section above.
    if (line.name.front() == '[' && !line.hasEquals) {
        Warn(line.number, Quoted(line.name) + " is not a section header: it has no \"]\"",
             "write " + Quoted(line.name + "]"));
        return;
    }
    Warn(line.number, "key " + Quoted(line.name) + " is not read in " + Bracketed(sectionName),
         Contains(elsewhere, line.name)
             ? Quoted(line.name) + " is read in " + std::string(elsewhereName) + " only"
             : DidYouMean(Nearest(line.name, known)));
}

// readSize includes the place of the closing zero, so it must be at least 1. With a readSize of
// 256, a text of 255 characters fits and one of 256 is cut.
void Checker::CheckCut(std::string_view section, std::string_view key, std::size_t readSize) {
    const std::string whole = Value(section, key);
    const std::size_t length = ReadLength(whole);
    if (length < readSize) return;
    // A cut never splits a character, so a Unicode text may keep one less.
    const std::size_t kept = BytesOfFirst(whole, readSize - 1);
    // The kept length is counted again from the kept text, because kept is a position in bytes and
    // the cut may fall short of readSize - 1.
    Warn(LineOf(section, key), std::string(key) + " is " + std::to_string(length) +
                                   " characters long: the launcher keeps the first " +
                                   std::to_string(ReadLength(whole.substr(0, kept))) +
                                   " and loses " + Quoted(whole.substr(kept)));
}

// Gives at most one warning per call. With expanded false, a macro in either case is reported, as
// the key shows it literally; with expanded true, only a spelling that is not exactly the macro's
// own is reported.
void Checker::CheckMacros(std::string_view section, std::string_view key, bool expanded) {
    static constexpr std::string_view kMacros[] = {kCurrentPathMacro, kCurrentDriveMacro};
    const std::string value = Value(section, key);
    // The search runs on the folded copy and the spelling is then taken from value at the same
    // position, which relies on folding keeping the length unchanged.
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
        const SettingsLine* line = KeyLine(kOptionsSection, key.name);
        // A key without "=" has already been reported by CheckKeys, so it is passed over here.
        if (!line || !line->hasEquals) continue;
        if (key.kind == OptionKind::Text) CheckCut(kOptionsSection, key.name, key.readSize);
    }
    for (std::string_view key : {"Caption", "SplashBMP", "SplashWAV", "BackBMP"}) {
        CheckMacros(kOptionsSection, OptionName(key), true);
    }

    // What the launcher made of each number; the kind comes from its list.
    const std::pair<std::string_view, std::int32_t> numbers[] = {
        {"UseCtl3D", options_.UseCtl3D},          {"SortList", options_.SortList},
        {"AskBeforeInstall", options_.AskBeforeInstall},
        {"ShowInfoButton", options_.ShowInfoButton}, {"CloseOnInstall", options_.CloseOnInstall},
        {"MultiInstance", options_.MultiInstance},   {"MainWindowWidth", options_.MainWindowWidth},
        {"MainWindowHeight", options_.MainWindowHeight},
        {"MainWindowFont", options_.MainWindowFont}, {"SplashTimeout", options_.SplashTimeout},
        {"NumEntries", options_.NumEntries},         {"AutoSelect", options_.AutoSelect},
    };
    for (const OptionKey& key : OptionKeys()) {
        const auto number = std::find_if(std::begin(numbers), std::end(numbers),
                                          [&](const auto& n) { return n.first == key.name; });
        // An option without a row in numbers gets no number check, so a new flag or integer option
        // needs a row there as well as in the key list.
        if (number == std::end(numbers)) continue;
        if (key.kind == OptionKind::Flag) CheckFlag(key.name, number->second != 0);
        if (key.kind == OptionKind::Integer) CheckInteger(key.name, number->second);
    }
    CheckColors();

    const std::string_view format = OptionName("LBLineFormat");
    const std::size_t formatLine = LineOf(kOptionsSection, format);
    // The format is checked only when the file sets it, since the warnings need a line to point
    // at.
    if (formatLine != 0) CheckLineFormat(formatLine, options_.LBLineFormat, format);

    if (!flags_.NoSplash) {
        CheckPicture(OptionName("SplashBMP"), "the launcher shows \"Splash Error\"");
    }
    CheckPicture(OptionName("BackBMP"), "the launcher shows \"Background BMP Error\"");
    CheckSound();
}

void Checker::CheckColors() {
    const struct {
        std::string_view key;
        Color value;
    } colors[] = {{OptionName("LBTextColor"), options_.LBTextColor},
                  {OptionName("LBBackColor"), options_.LBBackColor},
                  {OptionName("LBSelTextColor"), options_.LBSelTextColor},
                  {OptionName("LBSelBackColor"), options_.LBSelBackColor},
                  {OptionName("BackColor"), options_.BackColor}};
    for (const auto& color : colors) {
        const std::string text = Value(kOptionsSection, color.key);
        // kColorNotSet also stands for a colour that was never given, so the text must be
        // non-empty before the value can mean an unreadable colour. For "#FF0000" the hint is
        // "write 255000000".
        if (text.empty() || color.value != kColorNotSet) continue;
        Warn(LineOf(kOptionsSection, color.key),
             std::string(color.key) + " " + Quoted(text) +
                 " is not a colour: the system colour is used instead",
             ColorHint(text));
    }
}

// effective is the value the launcher ended up with. It is used only for an empty value, where it
// is the default that applied; other text is judged by CheckFlagValue from what was written.
void Checker::CheckFlag(std::string_view key, bool effective) {
    const SettingsLine* line = KeyLine(kOptionsSection, key);
    if (!line || !line->hasEquals) return;
    if (reader_.GetString(kOptionsSection, key, "", kIntTextSize).empty()) {
        const std::string onOff = effective ? "on" : "off";
        Warn(line->number, std::string(key) + " is empty: the default, " + onOff + ", applies");
        return;
    }
    CheckFlagValue(kOptionsSection, key, *line);
}

// Only exactly 1 is on, after the 16-bit wrap: 65537 is as on as 1.
void Checker::CheckFlagValue(std::string_view section, std::string_view key,
                             const SettingsLine& line) {
    const std::string text = reader_.GetString(section, key, "", kIntTextSize);
    const auto read = static_cast<std::uint16_t>(reader_.GetInt(section, key, 0));
    const std::optional<long long> written = PlainNumber(text);
    // Silent only when the text is a plain number, survives the 16-bit read unchanged and is 0 or
    // 1. "65537" is read as 1 and "2" stays 2, and both are reported: the first as on, the second
    // as off.
    if (written && *written == read && read <= 1) return;
    const std::string where =
        EqualsIgnoringAsciiCase(section, kOptionsSection) ? "" : " in " + Bracketed(section);
    Warn(line.number,
         std::string(key) + " " + Quoted(text) + where + " is read as " + std::to_string(read) +
             ", so it is " + (read == 1 ? "on" : "off") + ": a flag is on only when it is 1",
         "write 1 or 0");
}

namespace {

// Why a number the launcher read became another.
std::string LimitReason(std::string_view key, std::int32_t word) {
    // The caller has already found that the launcher's value differs from word, so this only picks
    // the wording. A key not named in these tests falls through to the AutoSelect text, so a new
    // limited option needs its own branch.
    if (key == OptionName("MainWindowWidth") || key == OptionName("MainWindowHeight")) {
        return word == 0 ? "0 stands for 100"
                         : "the window is " + std::to_string(kMinWindowPercent) + " to " +
                               std::to_string(kMaxWindowPercent) + " percent";
    }
    if (key == OptionName("SplashTimeout")) {
        return "the splash stays at most " + std::to_string(kMaxSplashTimeout) + " seconds";
    }
    if (key == OptionName("NumEntries")) {
        return "at most " + std::to_string(kMaxEntries) + " entries are read";
    }
    return std::to_string(kMaxEntries) + " is the largest";  // AutoSelect
}

}  // namespace

// Follows a number through three stages: as written, as the 16-bit word, and as the effective
// value after limits. The changes are gathered in said, so that one line gives at most one warning
// even when both steps altered the number.
void Checker::CheckInteger(std::string_view key, std::int32_t effective) {
    const SettingsLine* line = KeyLine(kOptionsSection, key);
    if (!line || !line->hasEquals) return;
    const std::string text = reader_.GetString(kOptionsSection, key, "", kIntTextSize);
    const std::string name(key);
    if (text.empty()) {
        Warn(line->number,
             name + " is empty: the default, " + std::to_string(effective) + ", applies");
        return;
    }
    const std::uint32_t raw = reader_.GetInt(kOptionsSection, key, 0);
    const bool window = key == OptionName("MainWindowWidth") || key == OptionName("MainWindowHeight");
    const bool font = key == OptionName("MainWindowFont");
    // Window sizes and the font are signed words, the other numbers unsigned: 40000 becomes -25536
    // as a width but stays 40000 as NumEntries. The same reading must be used here, or word would
    // not be the number that the limits were applied to.
    const std::int32_t word = window || font
                                  ? static_cast<std::int16_t>(static_cast<std::uint16_t>(raw))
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
    // The font is settled before the comparison with effective, which plays no part in it. A plain
    // 1 to 4 passes without a word; other values are reported even when they were read exactly as
    // written.
    if (font) {
        if (word < 1 || word > 4) {
            Warn(line->number, said + (reported ? ", which" : "") +
                                   " selects the first layout: only 2, 3 and 4 choose another");
        } else if (reported) {
            Warn(line->number, said);
        }
        return;
    }
    if (word != effective) {
        // A plain 0 is accepted quietly, but "65536" also wraps to 0 and has reported set, so it
        // still gets the warning that it becomes the default.
        if (window && word == 0 && !reported) return;  // 0 is written for the default
        Warn(line->number, said + (reported ? ", which becomes " : " becomes ") +
                               std::to_string(effective) + ": " + LimitReason(key, word));
        return;
    }
    // The number was misread or wrapped, yet the result lies within the limits, so there is no
    // limit to explain.
    if (reported) Warn(line->number, said);
}

}  // namespace launcher::checking
