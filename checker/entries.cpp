// The [EntryN] sections and the list lines they make.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "checker/check_internal.h"
#include "startup/text.h"
#include "ui/line_format.h"

namespace launcher::checking {

namespace {

// Wide enough for every column's share to show; only empty or zero-width
// columns show nothing.
constexpr ItemRect kSampleItem{0, 0, 404, 20};

// "[Entry3], [Entry5] to [Entry7]"
std::string SectionRuns(const std::vector<std::int32_t>& numbers) {
    // Expects the numbers in ascending order, since a run grows only while the next number is
    // exactly one higher. For 3, 5, 6, 7 the first pass writes 3 alone, and the second moves j on
    // to 7 and writes the two ends joined by "to".
    std::string list;
    for (std::size_t i = 0; i < numbers.size();) {
        std::size_t j = i;
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
        if (!list.empty()) list += ", ";
        list += Bracketed(EntrySection(numbers[i]));
        // A run of two is listed with a comma, as "to" would suggest sections in between.
        if (j > i) list += (j == i + 1 ? ", " : " to ") + Bracketed(EntrySection(numbers[j]));
        i = j + 1;
    }
    return list;
}

std::string FieldList() {
    const std::span<const std::string_view> fields = FieldNames();
    std::string list;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) list += i + 1 == fields.size() ? " and " : ", ";
        list += fields[i];
    }
    return list;
}

}  // namespace

// Goes through the columns as ReadLineFormat returns them and sorts them by whether the width
// could be read. Only the columns that are drawn count towards the total width, so a dropped
// column cannot cause the warning about the right edge.
void Checker::CheckLineFormat(std::size_t line, std::string_view format, std::string_view owner) {
    const std::string who(owner);
    int total = 0;
    bool anyDrawn = false;
    for (const ColumnReading& r : ReadLineFormat(format)) {
        const std::string column = who + " column " + Quoted(r.column);
        if (r.percent.errorPos != 0) {
            CheckDroppedColumn(line, column, r);
            continue;
        }
        anyDrawn = true;
        total += r.percent.value;
        CheckDrawnColumn(line, column, r);
    }
    // A format without a drawn column gets this one summary besides the reasons for each dropped
    // column. The total is then still 0, so the two warnings exclude each other.
    if (!anyDrawn) {
        Warn(line, who + " " + Quoted(format) + " draws no column: the list line is empty");
    } else if (total > 100) {
        Warn(line, who + " widths add up to " + std::to_string(total) +
                       " percent: the columns run past the right edge of the list");
    }
}

// The number of commas decides which reason is given. Without a comma there is no width to quote,
// and with one comma the width may be a good number that is just not counted, so the digits are
// looked at only from two commas on.
void Checker::CheckDroppedColumn(std::size_t line, const std::string& column,
                                 const ColumnReading& r) {
    if (r.commas == 0) {
        Warn(line, column + " is dropped: it has no width",
             "a column is FIELD,WIDTH,ALIGN,COLOR, as in \"" + std::string(kDefaultLineFormat) +
                 "\"");
    } else if (r.commas == 1) {
        Warn(line, column + " is dropped: its width counts only before a second comma",
             "write " + Quoted(r.column + ",,"));
    } else {
        // Collects the digits the width begins with to offer them as the repair: "50%" gives the
        // hint "write 50", while "wide" gives no digits and so no hint.
        std::string digits;
        for (char c : r.width) {
            if (c < '0' || c > '9') break;
            digits += c;
        }
        Warn(line, column + " is dropped: its width " + Quoted(r.width) + " is not a whole number",
             digits.empty() ? std::string() : "write " + digits);
    }
}

// The tests are independent of each other, so one column can get several findings, such as an
// unknown field together with a bad colour.
void Checker::CheckDrawnColumn(std::size_t line, const std::string& column,
                               const ColumnReading& r) {
    CheckWrap(line, column, r.width, r.percent);
    if (r.commas == 2 && !r.lost.empty()) {
        Warn(line,
             column + " loses " + Quoted(r.lost) +
                 ": alignment and colour count only after a third comma, so it is centred",
             "write " + Quoted(r.column + ","));
    }
    // A close match among the field names gives a suggestion; failing that, the hint lists every
    // field.
    if (!r.namesText) {
        const std::optional<std::string_view> nearest = Nearest(r.field, FieldNames());
        Warn(line, column + " shows nothing: " + Quoted(r.field) + " is not a field",
             nearest ? DidYouMean(nearest) : "fields are " + FieldList());
    }
    if (r.commas == 3 && !r.align.empty() && !r.knownAlignment) {
        // Clearing bit 0x20 turns an ASCII small letter into its capital, so "left" gives L and
        // the hint "write L". A first letter other than L, C or R leaves the hint empty.
        const char first = r.align.front() & ~0x20;
        Warn(line, column + " is centred: alignment " + Quoted(r.align) + " is not L, C or R",
             first == 'L' || first == 'C' || first == 'R' ? "write " + std::string(1, first)
                                                          : std::string());
    }
    // An empty colour is a choice and passes in silence; only a text that was written and gave no
    // colour is reported.
    if (!r.color.empty() && r.colorValue == kColorNotSet) {
        Warn(line, column + " keeps the list's text colour: " + Quoted(r.color) + " is not a colour",
             ColorHint(r.color));
    }
    if (r.percent.value == 0) {
        Warn(line, column + " has width 0 and shows nothing");
    } else if (r.percent.value < 0) {
        Warn(line, column + " has a negative width: it draws over the columns before it");
    }
}

// Widths are read as 16-bit numbers: what does not fit wraps round.
void Checker::CheckWrap(std::size_t line, const std::string& said, std::string_view width,
                        const IntConversion& read) {
    // Compares the full number as written with the value that was read. Text without a full value
    // is left to the other checks. Written 65586 is 65536 + 50, so it reads as 50 and is reported.
    const std::optional<long long> written = FullValue(width);
    if (!written || *written == read.value) return;
    Warn(line, said + ": its width " + Quoted(width) +
                   " does not fit in 16 bits: the launcher reads it as " +
                   std::to_string(read.value));
}

void Checker::CheckSeparator(std::size_t line, std::string_view separator) {
    const SeparatorReading r = ReadSeparator(separator);
    const std::string said = std::string(EntryKeyName("Separator")) + " " + Quoted(separator);
    const bool hasComma = separator.find(',') != std::string_view::npos;
    // A wrapped width is reported even when the separator is then not drawn, because the wrap can
    // be what took it out of range.
    if (r.width.errorPos == 0) CheckWrap(line, said, r.widthText, r.width);
    if (!r.draws) {
        if (r.width.errorPos != 0) {
            std::string trimmed = r.widthText;
            TrimSpaces(trimmed);
            const IntConversion retry = TextToInt(trimmed);
            // The blanks are to blame only if trimming changed the text and the trimmed text reads
            // as a number. The hint then repeats the rest as it was written: "5 ,red" becomes
            // "5,red", and no comma is added where there was none.
            const bool blanks = retry.errorPos == 0 && trimmed != r.widthText;
            Warn(line,
                 said + " draws nothing: its width " + Quoted(r.widthText) +
                     " is not a whole number",
                 blanks
                     ? "remove the blanks: " + Quoted(trimmed + (hasComma ? "," + r.colorText : ""))
                     : std::string());
        } else {
            Warn(line, said + " draws nothing: its width must be 1 to " +
                           std::to_string(kMaxSeparatorWidth));
        }
        // The colour of a separator that is not drawn has no effect, so it is not checked.
        return;
    }
    if (!r.colorText.empty() && r.color == kColorNotSet) {
        std::string trimmed = r.colorText;
        TrimSpaces(trimmed);
        // Blanks around a valid colour get their own hint, found by parsing the trimmed text
        // again; otherwise the hint is about the colour itself.
        Warn(line,
             said + " is drawn in the list's text colour: " + Quoted(r.colorText) +
                 " is not a colour",
             ParseColor(trimmed) != kColorNotSet
                 ? "remove the blanks: " + Quoted(r.widthText + "," + trimmed)
                 : ColorHint(r.colorText));
    }
}

void Checker::CheckEntries() {
    EntryCatalogue catalogue;
    // The entries are loaded with the settings' own options, so the checks below see the values
    // after loading, while the section's lines still give the text as written.
    LoadEntries(reader_, paths_, options_.NumEntries, catalogue);

    std::vector<std::int32_t> missing;
    for (std::int32_t n = 1; n <= options_.NumEntries; ++n) {
        // Sections are numbered from 1 and the catalogue from 0, so [Entry1] is At(0). The pointer
        // can be null and is tested before use.
        const LaunchEntry* entry = catalogue.At(n - 1);
        if (!SectionNamed(EntrySection(n))) {
            // Missing sections are collected and told in one warning on the NumEntries line, as
            // they have no line of their own.
            missing.push_back(n);
        } else if (entry) {
            CheckEntry(n, *entry);
        }
    }
    const std::string_view numEntries = OptionName("NumEntries");
    if (!missing.empty()) {
        Warn(LineOf(kOptionsSection, numEntries),
             "NumEntries is " + std::to_string(options_.NumEntries) + " but there is no " +
                 SectionRuns(missing) + ": the list shows an empty line for " +
                 (missing.size() == 1 ? "it" : "each"),
             "lower NumEntries or add the " +
                 std::string(missing.size() == 1 ? "section" : "sections"));
    }
    if (options_.AutoSelect > options_.NumEntries) {
        Warn(LineOf(kOptionsSection, OptionName("AutoSelect")),
             "AutoSelect " + std::to_string(options_.AutoSelect) + " selects nothing: there " +
                 (options_.NumEntries == 0 ? std::string("are no entries")
                  : options_.NumEntries == 1
                      ? std::string("is only 1 entry")
                      : "are only " + std::to_string(options_.NumEntries) + " entries"));
    }
}

// The file checks get two forms of each path: Value gives the text to quote in the message, and
// the entry's field the one to look up. CheckEntryLine and CheckEntryActions rely on the section
// being there, which CheckEntries has tested before calling this.
void Checker::CheckEntry(std::int32_t number, const LaunchEntry& entry) {
    const std::string section = EntrySection(number);
    CheckEntryTexts(section);
    CheckEntryLine(section, entry);
    CheckEntryActions(section, entry);

    // For an entry that is not actionable the file is not looked at; CheckEntryActions reports
    // there that its InfoTxt never takes effect.
    if (!entry.InfoTxt.empty() && entry.IsActionable()) {
        const std::string_view key = EntryKeyName("InfoTxt");
        CheckTextFile(LineOf(section, key), key, Value(section, key), entry.InfoTxt,
                      "the Info dialog shows no text");
    }
    if (!entry.InstallTxt.empty()) {
        const std::string_view key = EntryKeyName("InstallTxt");
        CheckTextFile(LineOf(section, key), key, Value(section, key), entry.InstallTxt,
                      "the installation notes are empty");
    }
    if (!entry.InstallApp.empty()) {
        const std::string_view key = EntryKeyName("InstallApp");
        CheckInstaller(LineOf(section, key), Value(section, key), entry.InstallApp);
    }
    // Empty or left out, the option decides: only a value is read as a flag.
    const std::string_view askKey = EntryKeyName("AskBeforeInstall");
    const SettingsLine* ask = KeyLine(section, askKey);
    if (ask && ask->hasEquals && !reader_.GetString(section, askKey, "", kIntTextSize).empty()) {
        CheckFlagValue(section, askKey, *ask);
    }
    if (!entry.ClipboardNotifyText.empty() && entry.ClipboardText.empty()) {
        Warn(LineOf(section, EntryKeyName("ClipboardNotifyText")),
             "ClipboardNotifyText is never shown: ClipboardText is empty");
    }
}

void Checker::CheckEntryTexts(const std::string& section) {
    for (const EntryKey& key : EntryKeys()) {
        const SettingsLine* line = KeyLine(section, key.name);
        // A key without "=" has no value that could be cut, and only keys of the Text kind have a
        // reading size that matters here.
        if (line && line->hasEquals && key.kind == OptionKind::Text) {
            CheckCut(section, key.name, key.readSize);
        }
    }
    // The two lists differ in the flag handed to CheckMacros; a new text key that may hold macros
    // must be added to one of them.
    for (std::string_view key :
         {"Name", "Description", "Location", "InfoTxt", "InstallApp", "InstallTxt"}) {
        CheckMacros(section, EntryKeyName(key), true);
    }
    for (std::string_view key :
         {"Text1", "Text2", "Text3", "InstallButText", "ClipboardText", "ClipboardNotifyText"}) {
        CheckMacros(section, EntryKeyName(key), false);
    }
}

void Checker::CheckEntryLine(const std::string& section, const LaunchEntry& entry) {
    const std::string_view format = EntryKeyName("LBLineFormat");
    // A separator takes the place of the whole line, so neither the entry's format nor its texts
    // are examined further.
    if (!entry.Separator.empty()) {
        CheckSeparator(LineOf(section, EntryKeyName("Separator")), entry.Separator);
        if (!entry.LBLineFormat.empty()) {
            Warn(LineOf(section, format), std::string(format) + " of " + Bracketed(section) +
                                              " is ignored: the entry is a separator");
        }
        return;
    }
    if (!entry.LBLineFormat.empty()) {
        CheckLineFormat(LineOf(section, format), entry.LBLineFormat, format);
    }
    const LineLayout layout =
        LayOutLine(entry, options_.LBLineFormat, options_.LBTextColor, kSampleItem);
    const bool shows = std::any_of(
        layout.columns.begin(), layout.columns.end(),
        [](const LineColumn& c) { return !c.text.empty() && c.rect.right > c.rect.left; });
    // Tells a line whose columns have room but no text from one whose columns have no width. Only
    // the first is reported here; CheckLineFormat speaks of widths.
    const bool drawsColumns =
        std::any_of(layout.columns.begin(), layout.columns.end(),
                    [](const LineColumn& c) { return c.rect.right > c.rect.left; });
    if (!shows && drawsColumns && entry.IsActionable()) {
        Warn(SectionNamed(section)->header->number,
             Bracketed(section) +
                 " shows an empty line in the list: its line format shows none of its texts");
    }
}

void Checker::CheckEntryActions(const std::string& section, const LaunchEntry& entry) {
    if (entry.IsActionable() || !entry.Separator.empty()) return;
    // Without them it is a heading or a note, and says so by itself.
    std::string unused;
    for (std::string_view key :
         {"InfoTxt", "InstallButText", "ClipboardText", "ClipboardNotifyText"}) {
        if (Value(section, EntryKeyName(key)).empty()) continue;
        unused += (unused.empty() ? "" : ", ") + std::string(key);
    }
    // SectionNamed is used without a test for null: CheckEntries calls down to here only for
    // sections it has found.
    const std::size_t header = SectionNamed(section)->header->number;
    // Nothing unused means a plain heading, which earns only a note. Once a key such as InfoTxt
    // has a value, the entry looks meant for installing and gets a warning naming those keys.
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

}  // namespace launcher::checking
