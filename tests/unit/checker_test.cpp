/*
 * Feeds small made-up collections to the settings checker and compares what comes back with the
 * exact text a user would read. A test builds the settings text with Ini and the pictures with
 * Bmp, puts them into a MemoryFiles, and hands that to ExpectLines, which runs CheckCollection
 * through Lines and compares the formatted findings in order. A few tests call Check,
 * FormatSummary, FormatJson or ExitCodeFor themselves, or use SizedFiles, which reports sizes
 * without holding the bytes. The wording, the line numbers and the order of findings are all part
 * of the comparison, so a changed message in the checker needs the same change here.
 */
#include "checker/check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "startup/settings_reader.h"
#include "startup/text.h"
#include "startup/unicode.h"
#include "tests/common/bmp_file.h"

namespace launcher {
namespace {

using namespace std::string_literals;

// A collection in memory: paths folded as the launcher's file system folds them.
class MemoryFiles final : public CollectionFiles {
public:
    // Each path goes in twice: folded as the key for lookups, and as written in topNames_ when it
    // has no "/". The checker can thus find "Disc.Setup.EXE" under any ASCII case and still print
    // it in its own. A path given twice, even in another case, keeps the later bytes, but a
    // top-level one would then be listed twice.
    MemoryFiles(std::initializer_list<std::pair<std::string, std::string>> files) {
        for (const auto& [path, bytes] : files) {
            files_[Folded(path)] = bytes;
            if (path.find('/') == std::string::npos) topNames_.push_back(path);
        }
    }

    // Hands out a copy, and tells a missing file (nullopt) from an empty one (an empty string).
    // The path is folded the same way as in the constructor; without that, a settings value such
    // as Pics\Splash.bmp would miss the stored pics/splash.bmp.
    std::optional<std::string> Read(const std::string& path) const override {
        const auto found = files_.find(Folded(path));
        if (found == files_.end()) return std::nullopt;
        return found->second;
    }
    // Goes through Read, so it copies the whole content to answer yes or no. That costs nothing
    // worth saving with files of a few kilobytes, and it keeps both questions on the same folding
    // rule.
    bool Exists(const std::string& path) const override { return Read(path).has_value(); }
    std::vector<std::string> TopNames() const override { return topNames_; }

private:
    // Takes its argument by value, as LowerAscii changes it in place. Slashes and bytes beyond
    // ASCII stay as they are, so files in folders have to be listed with "/", the form the checker
    // asks for.
    static std::string Folded(std::string path) {
        LowerAscii(path);
        return path;
    }
    // Keyed by the folded path, so two spellings of one name share an entry.
    std::map<std::string, std::string> files_;
    // In the order and the case the test gave. The search for a renamed launcher reads these
    // names.
    std::vector<std::string> topNames_;
};

// The empty prefix leaves file names as the collection has them. The order of the findings is
// kept, so a test that compares these lines also checks their order. CheckCollection runs here
// with its default ANSI code page; a test that needs another one has to loop over the findings
// itself.
std::vector<std::string> Lines(const CollectionFiles& files, std::string_view switches = {}) {
    std::vector<std::string> lines;
    for (const Finding& finding : CheckCollection(files, switches)) {
        lines.push_back(FormatFinding(finding, ""));
    }
    return lines;
}

// Settings lines end in CR LF, as a Windows editor writes them.
std::string Ini(std::initializer_list<const char*> lines) {
    // The last line gets its CR LF too, so {"[Options]"} becomes 11 bytes and more text can be
    // appended as new lines. The lines are C strings: a NUL inside one would cut it there, and a
    // line built as a std::string has to live in a variable until the call is over.
    std::string text;
    for (const char* line : lines) text += std::string(line) + "\r\n";
    return text;
}

// The defaults describe a picture the loader accepts without a finding, and a test changes just
// the fields it is about. Nothing here is derived from anything else: a test that sets bits to 24
// must also set pixelBytes to 24 (rows of 4 x 3 bytes, two of them) and drop the colour table.
// Designated initialisers must follow the order of these fields, so reordering them breaks the
// callers.
struct Picture {
    std::uint32_t infoSize = 40;
    std::uint16_t bits = 8;
    std::int32_t width = 4;
    std::int32_t height = 2;
    std::uint32_t compression = 0;
    // What the header claims. It is separate from tableEntries, the number of colours really
    // written, so that the two can disagree.
    std::uint32_t colorsUsed = 0;
    std::size_t tableEntries = 256;
    std::int32_t pixelBytes = 8;  // 4 x 2 at 8 bits
    // The pixels of an 8-bit picture start after 14 bytes of file header, 40 of info header and
    // 256 colours of 4 bytes: 54 + 1024 = 1078. The value goes into the header only; it does not
    // move the pixels.
    std::uint32_t dataOffset = 1078;
};

// Writes headers, colour table and pixels one after another, wherever dataOffset says the pixels
// are. With the defaults that makes 1078 + 8 = 1086 bytes, a size several tests count from. A test
// gets a wrong offset by changing dataOffset alone, and a short table by changing tableEntries
// alone.
std::string Bmp(const Picture& p) {
    std::string out = test_bmp::FileAndInfoHeaders({.dataOffset = p.dataOffset,
                                                    .infoSize = p.infoSize,
                                                    .width = p.width,
                                                    .height = p.height,
                                                    .bits = p.bits,
                                                    .compression = p.compression,
                                                    .pixelsPerMetre = 0,
                                                    .colorsUsed = p.colorsUsed});
    // Four bytes for each colour, all with the same filler. The checker's findings here depend on
    // how long the table is, not on its colours.
    out += std::string(4 * p.tableEntries, '\x40');
    // pixelBytes is signed and is cast to a size, so a negative count would ask for an enormous
    // string.
    return out + std::string(static_cast<std::size_t>(p.pixelBytes), '\x11');
}

// The start of a WAVE file, 16 bytes: "RIFF", a four-byte length, "WAVE" and "fmt ". The s suffix
// is needed because the length holds NUL bytes: built from a plain C string, the text would end
// after five bytes and no longer pass as a sound.
const std::string kWave = "RIFF\x24\0\0\0WAVEfmt "s;

// Every test: one small collection, the exact lines the checker prints.
void ExpectLines(const CollectionFiles& files, const std::vector<std::string>& expected,
                 std::string_view switches = {}) {
    // EXPECT_EQ lets the test go on to its next collection after a mismatch. A failure is reported
    // at this line whichever test called, which is why the tests that loop over cases add a
    // SCOPED_TRACE with the case's name.
    EXPECT_EQ(Lines(files, switches), expected);
}

// A collection that uses many features correctly at once, to catch a check that has become too
// eager. The pictures and programs are named with backslashes and mixed case but stored with "/"
// in lower case, so a lookup that forgot either would show up here as a missing file. The
// separator entry has neither name nor program and still gets no finding, and AutoSelect=2 is the
// last of the two entries.
TEST(CheckCollection, CleanCollectionHasNoFindings) {
    const MemoryFiles files{
        {"launcher.ini",
         Ini({"; the whole collection", "[Options]", "Caption=Demo CD", "SortList=1",
              "LBTextColor=000000128", "SplashBMP=$CURRENTPATH$\\Pics\\Splash.bmp",
              "SplashWAV=$CURRENTPATH$\\chime.wav", "NumEntries=2", "AutoSelect=2", "[Entry1]",
              "Name=Editor", "InstallApp=$CURRENTPATH$\\editor\\setup.exe /q",
              "InfoTxt=$CURRENTPATH$\\editor\\info.txt", "[Entry2]", "Separator=2,000000255"})},
        {"pics/splash.bmp", Bmp({})},
        {"chime.wav", kWave},
        {"editor/setup.exe", "MZ"},
        {"editor/info.txt", "An editor.\r\nFor text.\r\n"},
    };
    ExpectLines(files, {});
    // No findings must also mean exit code 0, the result a script sees.
    EXPECT_EQ(ExitCodeFor(CheckCollection(files, "")), 0);
}

// The hint depends on what can be made of the value. "255,0,0" is padded to 255000000, and
// "#FF8000" is converted pair by pair: FF is 255, 80 is 128, 00 is 0, so 255128000. "25500000" has
// eight digits and could be split in several ways, so it gets the general form and an example. The
// last two lines, a "$" number and an empty value, get no finding.
TEST(CheckCollection, ColoursThatAreNotRrrGggBbb) {
    ExpectLines(MemoryFiles{{"launcher.ini", Ini({"[Options]", "LBTextColor=255,0,0",
                                                  "LBBackColor=#FF8000", "LBSelTextColor=25500000",
                                                  "LBSelBackColor=$FF000000", "BackColor="})}},
                {"launcher.ini:2: warning: LBTextColor \"255,0,0\" is not a colour: the system "
                 "colour is used instead; write 255000000",
                 "launcher.ini:3: warning: LBBackColor \"#FF8000\" is not a colour: the system "
                 "colour is used instead; write 255128000",
                 "launcher.ini:4: warning: LBSelTextColor \"25500000\" is not a colour: the system "
                 "colour is used instead; write RRRGGGBBB, three digits each for red, green and "
                 "blue: 255000000 is red"});
}

TEST(CheckCollection, LineFormatColumnsThatAreDroppedOrLoseTheirFields) {
    ExpectLines(
        MemoryFiles{
            {"launcher.ini",
             Ini({"[Options]", "LBLineFormat=$NAME$;$NAME$,40;$DESCRIPTION$,50%,L,;$TEXT1$,30,L",
                  "NumEntries=1", "[Entry1]", "Name=A", "InstallApp=a.exe",
                  "LBLineFormat=Name,60,Left,255,0,0;$TEXT2$,0,R,;$TXT3$,-10,C,;$BLANK$,60,C,"})},
            {"a.exe", "MZ"}},
        {"launcher.ini:2: warning: LBLineFormat column \"$NAME$\" is dropped: it has no width; a "
         "column is FIELD,WIDTH,ALIGN,COLOR, as in \"$NAME$,100,L,\"",
         "launcher.ini:2: warning: LBLineFormat column \"$NAME$,40\" is dropped: its width counts "
         "only before a second comma; write \"$NAME$,40,,\"",
         "launcher.ini:2: warning: LBLineFormat column \"$DESCRIPTION$,50%,L,\" is dropped: its "
         "width \"50%\" is not a whole number; write 50",
         "launcher.ini:2: warning: LBLineFormat column \"$TEXT1$,30,L\" loses \"L\": alignment and "
         "colour count only after a third comma, so it is centred; write \"$TEXT1$,30,L,\"",
         "launcher.ini:4: warning: [Entry1] shows an empty line in the list: its line format shows "
         "none of its texts",
         "launcher.ini:7: warning: LBLineFormat column \"Name,60,Left,255,0,0\" shows nothing: "
         "\"Name\" is not a field; did you mean \"$NAME$\"?",
         "launcher.ini:7: warning: LBLineFormat column \"Name,60,Left,255,0,0\" is centred: "
         "alignment \"Left\" is not L, C or R; write L",
         "launcher.ini:7: warning: LBLineFormat column \"Name,60,Left,255,0,0\" keeps the list's "
         "text colour: \"255,0,0\" is not a colour; write 255000000",
         "launcher.ini:7: warning: LBLineFormat column \"$TEXT2$,0,R,\" has width 0 and shows "
         "nothing",
         "launcher.ini:7: warning: LBLineFormat column \"$TXT3$,-10,C,\" shows nothing: \"$TXT3$\" "
         "is not a field; did you mean \"$TEXT3$\"?",
         "launcher.ini:7: warning: LBLineFormat column \"$TXT3$,-10,C,\" has a negative width: it "
         "draws over the columns before it",
         "launcher.ini:7: warning: LBLineFormat widths add up to 110 percent: the columns run past "
         "the right edge of the list"});
}

TEST(CheckCollection, FormatsThatDrawNothing) {
    ExpectLines(MemoryFiles{{"launcher.ini",
                             Ini({"[Options]", "LBLineFormat=$NAME$,x", "NumEntries=2", "[Entry1]",
                                  "InstallApp=a.exe", "LBLineFormat=$NAME$,100,L,", "[Entry2]",
                                  "Name=Two", "InstallApp=a.exe"})},
                            {"a.exe", "MZ"}},
                {"launcher.ini:2: warning: LBLineFormat column \"$NAME$,x\" is dropped: its width "
                 "counts only before a second comma; write \"$NAME$,x,,\"",
                 "launcher.ini:2: warning: LBLineFormat \"$NAME$,x\" draws no column: the list "
                 "line is empty",
                 "launcher.ini:4: warning: [Entry1] shows an empty line in the list: its line "
                 "format shows none of its texts"});
}

// The place of a blank decides what is lost. Before the comma it spoils the width, and nothing is
// drawn; after the comma it spoils the colour, and the line is drawn in the list's text colour. 11
// is the first width above the range 1 to 10. "thick" has no number in it to suggest, so its
// finding carries no hint.
TEST(CheckCollection, SeparatorsThatDrawNothingOrLoseTheirColour) {
    ExpectLines(
        MemoryFiles{
            {"launcher.ini", Ini({"[Options]", "NumEntries=4", "[Entry1]", "Separator=2 ,000000255",
                                  "[Entry2]", "Separator=11", "[Entry3]", "Separator=2, 000000255",
                                  "LBLineFormat=$NAME$,100,L,", "[Entry4]", "Separator=thick"})}},
        {"launcher.ini:4: warning: Separator \"2 ,000000255\" draws nothing: its width \"2 \" is "
         "not a whole number; remove the blanks: \"2,000000255\"",
         "launcher.ini:6: warning: Separator \"11\" draws nothing: its width must be 1 to 10",
         "launcher.ini:8: warning: Separator \"2, 000000255\" is drawn in the list's text colour: "
         "\" 000000255\" is not a colour; remove the blanks: \"2,000000255\"",
         "launcher.ini:9: warning: LBLineFormat of [Entry3] is ignored: the entry is a separator",
         "launcher.ini:11: warning: Separator \"thick\" draws nothing: its width \"thick\" is not "
         "a whole number"});
}

TEST(CheckCollection, KeysNoPartOfTheLauncherReads) {
    ExpectLines(
        MemoryFiles{
            {"launcher.ini", Ini({"Caption=Too early", "[Options]", "SortLst=1", "Name=Misplaced",
                                  "; a comment", "# another", "NumEntrys=1", "=orphan", "[Entry1",
                                  "Captoin=x", "[Entry1]", "Nmae=Typo", "LBTextColor=000000255",
                                  "InstallApp=a.exe", "Description", "[Option]", "[]"})},
            {"a.exe", "MZ"}},
        {"launcher.ini:1: warning: line \"Caption=Too early\" is before the first section and is "
         "never read; move it into [Options]",
         "launcher.ini:3: warning: key \"SortLst\" is not read in [Options]; did you mean "
         "\"SortList\"?",
         "launcher.ini:4: warning: key \"Name\" is not read in [Options]; \"Name\" is read in "
         "[EntryN] sections only",
         "launcher.ini:7: warning: key \"NumEntrys\" is not read in [Options]; did you mean "
         "\"NumEntries\"?",
         "launcher.ini:8: warning: line \"=orphan\" has no key name and is never read",
         "launcher.ini:9: warning: \"[Entry1\" is not a section header: it has no \"]\"; write "
         "\"[Entry1]\"",
         "launcher.ini:10: warning: key \"Captoin\" is not read in [Options]; did you mean "
         "\"Caption\"?",
         "launcher.ini:11: warning: section [Entry1] is never read: NumEntries is not set, so 0; "
         "set NumEntries=1 or more",
         "launcher.ini:16: warning: section [Option] is never read; did you mean [Options]?",
         "launcher.ini:17: warning: a section named [] is never read"});
}

// A flag is judged by the number the launcher reads, and reported when the text is neither 0 nor 1
// in effect. "01" reads as 1 and is accepted. 65537 wraps in 16 bits to 65537 - 65536 = 1, so the
// flag is on, but it is reported all the same because the value only works by accident. An empty
// value falls back to the default rather than to 0.
TEST(CheckCollection, FlagsThatAreNotZeroOrOne) {
    ExpectLines(MemoryFiles{{"launcher.ini", Ini({"[Options]", "UseCtl3D=yes", "SortList=2",
                                                  "ShowInfoButton=", "CloseOnInstall=1",
                                                  "MultiInstance=01", "AskBeforeInstall=65537"})}},
                {"launcher.ini:2: warning: UseCtl3D \"yes\" is read as 0, so it is off: a flag is "
                 "on only when it is 1; write 1 or 0",
                 "launcher.ini:3: warning: SortList \"2\" is read as 2, so it is off: a flag is on "
                 "only when it is 1; write 1 or 0",
                 "launcher.ini:4: warning: ShowInfoButton is empty: the default, on, applies",
                 "launcher.ini:7: warning: AskBeforeInstall \"65537\" is read as 1, so it is on: a "
                 "flag is on only when it is 1; write 1 or 0"});
}

// AutoSelect gets two findings on one line: 70000 - 65536 = 4464 is what the launcher reads, and
// that number then selects nothing. The second depends on NumEntries, which stands one line
// further down, so the checks need the values of the whole file while the output stays in line
// order.
TEST(CheckCollection, NumbersThatAreClampedOrWrapped) {
    ExpectLines(MemoryFiles{{"launcher.ini",
                             Ini({"[Options]", "MainWindowWidth=1000", "MainWindowHeight=-1",
                                  "MainWindowFont=5", "SplashTimeout=400", "AutoSelect=70000",
                                  "NumEntries=abc"})}},
                {"launcher.ini:2: warning: MainWindowWidth \"1000\" becomes 300: the window is 50 "
                 "to 300 percent",
                 "launcher.ini:3: warning: MainWindowHeight \"-1\" becomes 50: the window is 50 to "
                 "300 percent",
                 "launcher.ini:4: warning: MainWindowFont \"5\" selects the first layout: only 2, "
                 "3 and 4 choose another",
                 "launcher.ini:5: warning: SplashTimeout \"400\" becomes 300: the splash stays at "
                 "most 300 seconds",
                 "launcher.ini:6: warning: AutoSelect \"70000\" does not fit in 16 bits: the "
                 "launcher reads it as 4464",
                 "launcher.ini:6: warning: AutoSelect 4464 selects nothing: there are no entries",
                 "launcher.ini:7: warning: NumEntries \"abc\" is not a decimal number: the "
                 "launcher reads it as 0"});
    // The other edges. A width of 0 gets no finding, while 49, just under the range, becomes 50.
    // The missing sections are counted up to the clamped 5000, not up to 6000. "0x10" is reported
    // for its form, but it is read as 16, which lies within the 5000 entries, so there is no
    // second finding as there was for 70000.
    ExpectLines(
        MemoryFiles{
            {"launcher.ini", Ini({"[Options]", "MainWindowWidth=0", "MainWindowHeight=49",
                                  "MainWindowFont=", "NumEntries=6000", "AutoSelect=0x10"})}},
        {"launcher.ini:3: warning: MainWindowHeight \"49\" becomes 50: the window is 50 to 300 "
         "percent",
         "launcher.ini:4: warning: MainWindowFont is empty: the default, 1, applies",
         "launcher.ini:5: warning: NumEntries \"6000\" becomes 5000: at most 5000 entries are read",
         "launcher.ini:5: warning: NumEntries is 5000 but there is no [Entry1] to [Entry5000]: the "
         "list shows an empty line for each; lower NumEntries or add the sections",
         "launcher.ini:6: warning: AutoSelect \"0x10\" is not a decimal number: the launcher reads "
         "it as 16"});
}

// Both limits are crossed so that the lost part is easy to name. The caption has 95 + 8 = 103
// characters: the first 99 end with "ABCD", and "EFGH" is lost. The button text has 22, and its
// first 19 are "Install the editor " with the blank, so "now" is lost.
TEST(CheckCollection, ValuesCutByTheirReadSize) {
    // Held in a variable, as is the button text below, because Ini takes C strings and the
    // pointers must stay valid during the call.
    const std::string caption = "Caption=" + std::string(95, 'c') + "ABCDEFGH";
    const std::string button = "InstallButText=Install the editor now";
    ExpectLines(
        MemoryFiles{{"launcher.ini", Ini({"[Options]", caption.c_str(), "NumEntries=1", "[Entry1]",
                                          "Name=A", "InstallApp=a.exe", button.c_str()})},
                    {"a.exe", "MZ"}},
        {"launcher.ini:2: warning: Caption is 103 characters long: the launcher keeps the first 99 "
         "and loses \"EFGH\"",
         "launcher.ini:7: warning: InstallButText is 22 characters long: the launcher keeps the "
         "first 19 and loses \"now\""});
}

// With NumEntries=6 the sections 1, 2 and 6 exist, the last written [entry6], since case does not
// count. The gap 3 to 5 becomes one finding with a range, not three. [Entry01] is not taken as a
// second [Entry1] but as a name that is not read, [Entry0] lies below the range and [Entry7] above
// it, and each of them gets its own reason.
TEST(CheckCollection, EntrySectionsAgainstNumEntries) {
    ExpectLines(
        MemoryFiles{{"launcher.ini",
                     Ini({"[Options]", "NumEntries=6", "AutoSelect=9", "[Entry1]", "Name=One",
                          "InstallApp=a.exe", "[Entry01]", "Name=Zero one", "[Entry0]", "[Entry2]",
                          "Name=Two", "InstallApp=a.exe", "[Entry7]", "Name=Seven", "[entry6]",
                          "Name=Six", "InstallApp=a.exe"})},
                    {"a.exe", "MZ"}},
        {"launcher.ini:2: warning: NumEntries is 6 but there is no [Entry3] to [Entry5]: the list "
         "shows an empty line for each; lower NumEntries or add the sections",
         "launcher.ini:3: warning: AutoSelect 9 selects nothing: there are only 6 entries",
         "launcher.ini:7: warning: section [Entry01] is never read: entry sections are numbered "
         "without leading zeros; rename it [Entry1]",
         "launcher.ini:9: warning: section [Entry0] is never read: entries count from [Entry1]",
         "launcher.ini:13: warning: section [Entry7] is never read: NumEntries is 6; set "
         "NumEntries=7 or more"});
    // Without [Options] the number of entries is 0, and the message says so instead of quoting a
    // number that stands nowhere in the file.
    ExpectLines(MemoryFiles{{"launcher.ini", Ini({"[Entry1]", "Name=One", "InstallApp=a.exe"})},
                            {"a.exe", "MZ"}},
                {"launcher.ini:1: warning: section [Entry1] is never read: NumEntries is not set, "
                 "so 0; set NumEntries=1 or more"});
}

// Keys and section names are compared without case, so CAPTION repeats Caption and [ENTRY1]
// repeats [Entry1]. The finding stands on the later line and points back to the one that wins.
// Nothing is said about the keys inside a repeated section: the advice to move them covers them
// all.
TEST(CheckCollection, DuplicatesWhereTheFirstWins) {
    ExpectLines(MemoryFiles{{"launcher.ini",
                             Ini({"[Options]", "NumEntries=1", "Caption=First", "CAPTION=Second",
                                  "[Entry1]", "Name=One", "InstallApp=a.exe", "[options]",
                                  "SortList=1", "[ENTRY1]", "Name=Again"})},
                            {"a.exe", "MZ"}},
                {"launcher.ini:4: warning: key \"CAPTION\" appears again in [Options] and is "
                 "ignored: the one on line 3 wins",
                 "launcher.ini:8: warning: section [options] appears again and is ignored: the one "
                 "on line 1 wins; move its keys into the first one",
                 "launcher.ini:10: warning: section [ENTRY1] appears again and is ignored: the one "
                 "on line 5 wins; move its keys into the first one"});
}

// Four entries, each with one finding. A name alone is a legitimate heading, so [Entry1] gets a
// note. [Entry2] has texts that would matter during an installation but nothing to install, so its
// finding lists them by key; its InfoTxt is a relative name, and that is not reported on top.
// [Entry3] has a program but no name to show. ClipboardNotifyText in [Entry4] needs a
// ClipboardText to announce.
TEST(CheckCollection, EntriesThatCanNeverBeInstalledOrShown) {
    ExpectLines(
        MemoryFiles{{"launcher.ini",
                     Ini({"[Options]", "NumEntries=4", "[Entry1]", "Name=Heading", "[Entry2]",
                          "Name=Lost", "InfoTxt=lost.txt", "ClipboardText=SERIAL", "[Entry3]",
                          "InstallApp=a.exe", "[Entry4]", "Name=Four", "InstallApp=a.exe",
                          "ClipboardNotifyText=The serial is on the clipboard."})},
                    {"a.exe", "MZ"},
                    {"lost.txt", "x"}},
        {"launcher.ini:3: note: [Entry1] is a heading: with neither InstallApp nor InstallTxt, "
         "Install and Info only beep on it",
         "launcher.ini:5: warning: [Entry2] can never be installed: it has neither InstallApp nor "
         "InstallTxt, so its InfoTxt, ClipboardText never take effect",
         "launcher.ini:9: warning: [Entry3] shows an empty line in the list: its line format shows "
         "none of its texts",
         "launcher.ini:14: warning: ClipboardNotifyText is never shown: ClipboardText is empty"});
}

// The severity follows what the checker can know. A name inside the collection that is missing is
// an error; one outside it, such as c:\windows\back.bmp or ..\notes.txt, is a note, because it
// cannot be looked up; a bare program such as notepad.exe is a warning, because the system may
// find it elsewhere. [Entry4] and [Entry5] must stay silent: "disk4\setup" is found once .exe is
// added, and the unquoted "disk 5\setup.exe" is found despite the blank in its folder.
TEST(CheckCollection, FilesThatDoNotExist) {
    ExpectLines(
        MemoryFiles{{"launcher.ini", Ini({"[Options]",
                                          "SplashBMP=$CURRENTPATH$\\splash.bmp",
                                          "SplashWAV=$CURRENTDRIVE$\\sounds\\chime.wav",
                                          "BackBMP=c:\\windows\\back.bmp",
                                          "NumEntries=5",
                                          "[Entry1]",
                                          "Name=One",
                                          "InstallApp=$CURRENTPATH$\\Disk1\\SETUP.EXE /q",
                                          "InfoTxt=info\\one.txt",
                                          "InstallTxt=..\\notes.txt",
                                          "[Entry2]",
                                          "Name=Two",
                                          "InstallApp=notepad.exe readme.txt",
                                          "[Entry3]",
                                          "Name=Three",
                                          "InstallApp=\"disk 3\\setup.exe\" /s",
                                          "[Entry4]",
                                          "Name=Four",
                                          "InstallApp=$CURRENTPATH$\\disk4\\setup /s",
                                          "[Entry5]",
                                          "Name=Five",
                                          "InstallApp=$CURRENTPATH$\\disk 5\\setup.exe"})},
                    {"disk4/setup.exe", "MZ"},
                    {"disk 5/setup.exe", "MZ"}},
        {"launcher.ini:2: error: SplashBMP \"$CURRENTPATH$\\splash.bmp\" names splash.bmp, which "
         "is not in the collection: the launcher shows \"Splash Error\"",
         "launcher.ini:3: error: SplashWAV \"$CURRENTDRIVE$\\sounds\\chime.wav\" names "
         "sounds\\chime.wav, which is not in the collection: the splash is silent",
         "launcher.ini:4: note: BackBMP \"c:\\windows\\back.bmp\" is outside the collection and is "
         "not checked",
         "launcher.ini:8: error: InstallApp \"$CURRENTPATH$\\Disk1\\SETUP.EXE /q\" names "
         "disk1\\setup.exe, which is not in the collection: Install shows \"Execute Error\"",
         "launcher.ini:9: error: InfoTxt \"info\\one.txt\" is not in the collection: the Info "
         "dialog shows no text",
         "launcher.ini:10: note: InstallTxt \"..\\notes.txt\" is outside the collection and is not "
         "checked",
         "launcher.ini:13: warning: InstallApp \"notepad.exe readme.txt\" is not in the "
         "collection: it starts only if the system finds \"notepad.exe\" on its search path",
         "launcher.ini:16: error: InstallApp \"\\\"disk 3\\setup.exe\\\" /s\" names disk "
         "3\\setup.exe, which is not in the collection: Install shows \"Execute Error\""});
}

// Both files are missing and would be errors without the switch, but with /S the launcher shows no
// splash and opens neither of them. The switches therefore have to reach the file checks, not just
// the choice of the settings file.
TEST(CheckCollection, SplashFilesAreNotCheckedWithTheSplashSwitchedOff) {
    const MemoryFiles files{
        {"launcher.ini", Ini({"[Options]", "SplashBMP=splash.bmp", "SplashWAV=chime.wav"})}};
    ExpectLines(files, {}, "/S");
}

// A ";" at the start of a value does not comment it out: the picture's name really is ";back.bmp",
// so this is an error although back.bmp exists. The sound is present and valid, yet it plays with
// the splash picture alone, and that is the one thing reported about it.
TEST(CheckCollection, PictureNamesCommentedOutOrWithoutASplash) {
    ExpectLines(
        MemoryFiles{
            {"launcher.ini", Ini({"[Options]", "BackBMP=;back.bmp", "SplashWAV=chime.wav"})},
            {"back.bmp", Bmp({})},
            {"chime.wav", kWave}},
        {"launcher.ini:2: error: BackBMP \";back.bmp\" starts with \";\", so no picture is loaded "
         "and the launcher shows \"Background BMP Error\"; to have no picture, leave BackBMP out",
         "launcher.ini:3: warning: SplashWAV \"chime.wav\" is never played: there is no "
         "SplashBMP"});
}

// "RIFF" alone is a right beginning that stops before the "WAVE" mark, so a check of the first
// four bytes would let it pass. The two pictures are good, which leaves the sound as the single
// finding.
TEST(CheckCollection, SoundsThatAreNotWaveFiles) {
    ExpectLines(MemoryFiles{{"launcher.ini", Ini({"[Options]", "SplashBMP=$CURRENTPATH$\\splash.bmp",
                                                  "SplashWAV=riff.wav",
                                                  "BackBMP=$CURRENTPATH$\\back.bmp"})},
                            {"splash.bmp", Bmp({})},
                            {"back.bmp", Bmp({})},
                            {"riff.wav", "RIFF"}},
                {"launcher.ini:3: warning: SplashWAV \"riff.wav\" is not a WAVE file: the splash "
                 "is silent"});
}

// Each picture is wrong in one respect, so that each reason for refusal is seen alone. The advice
// fits the reason: a conversion command where the format is wrong, plain words where saving again
// is enough, and none for a file that was cut short. The numbers come from the loader's fixed view
// that an 8-bit picture has 256 colours and its pixels at 1078. For used.bmp that means 54 + 64 +
// 1000 = 1118 bytes in the file, and 1118 - 1078 = 40 left to read.
TEST(CheckCollection, PicturesTheLoaderRefuses) {
    std::string cut = Bmp({});
    // The full picture has 1086 bytes; without the last three, 1083 remain, so 5 of the 8 pixel
    // bytes lie past offset 1078.
    cut.resize(cut.size() - 3);
    // A 24-bit picture has no palette, hence tableEntries = 0, and its two rows take 4 x 3 = 12
    // bytes each. For core.bmp the header size alone is changed, and that is enough for a refusal.
    ExpectLines(
        MemoryFiles{{"launcher.ini", Ini({"[Options]", "SplashBMP=true.bmp", "BackBMP=core.bmp"})},
                    {"true.bmp", Bmp({.bits = 24, .tableEntries = 0, .pixelBytes = 24})},
                    {"core.bmp", Bmp({.infoSize = 12})}},
        {"launcher.ini:2: error: SplashBMP \"true.bmp\" is refused by the loader: it has 24 bits "
         "per pixel, and only pictures with a palette (1, 4 or 8) load; the launcher shows "
         "\"Splash Error\"; convert it with ImageMagick: convert true.bmp -background white "
         "-alpha remove -alpha off -colors 256 -type Palette -compress none BMP3:true.bmp",
         "launcher.ini:3: error: BackBMP \"core.bmp\" is refused by the loader: its header is 12 "
         "bytes, and only the 40-byte Windows 3 header is read; the launcher shows \"Background "
         "BMP Error\"; convert it with ImageMagick: convert core.bmp -background white -alpha "
         "remove -alpha off -colors 256 -type Palette -compress none BMP3:core.bmp"});
    // Truncation and a negative height. topdown.bmp has the full number of pixel bytes, so its
    // refusal cannot come from a length check that trips over the sign.
    ExpectLines(MemoryFiles{{"launcher.ini",
                             Ini({"[Options]", "SplashBMP=cut.bmp", "BackBMP=topdown.bmp"})},
                            {"cut.bmp", cut},
                            {"topdown.bmp", Bmp({.height = -2})}},
                {"launcher.ini:2: error: SplashBMP \"cut.bmp\" is refused by the loader: it is cut "
                 "short: its 4 x 2 pixels (8 bytes) are read from offset 1078, and the file has 5 "
                 "bytes there; the launcher shows \"Splash Error\"",
                 "launcher.ini:3: error: BackBMP \"topdown.bmp\" is refused by the loader: it is "
                 "stored top-down (its height is negative); the launcher shows \"Background BMP "
                 "Error\"; save it bottom-up, as most programs do"});
    // photo.bmp gets 100 bytes after its PNG signature so that it is longer than the 54 bytes of
    // BMP headers: it has to be refused for what it is, not for being too short. short.bmp holds
    // 54 + 16 x 4 + 8 = 126 bytes, far from the 1078 that the loader needs before the first pixel.
    ExpectLines(
        MemoryFiles{
            {"launcher.ini", Ini({"[Options]", "SplashBMP=photo.bmp", "BackBMP=short.bmp"})},
            {"photo.bmp", "\x89PNG\r\n\x1a\n" + std::string(100, '\0')},
            {"short.bmp", Bmp({.colorsUsed = 16, .tableEntries = 16})}},
        {"launcher.ini:2: error: SplashBMP \"photo.bmp\" is refused by the loader: it is not a BMP "
         "picture; the launcher shows \"Splash Error\"; convert it with ImageMagick: convert "
         "photo.bmp -background white -alpha remove -alpha off -colors 256 -type Palette "
         "-compress none BMP3:photo.bmp",
         "launcher.ini:3: error: BackBMP \"short.bmp\" is refused by the loader: its colour table "
         "has 16 colours, and the loader reads 256: the file ends before them; the launcher shows "
         "\"Background BMP Error\"; save it with a full colour table"});
    // These two load, but look wrong, so they are warnings. shifted.bmp claims its pixels at 118,
    // the place after 16 colours (54 + 64), while the loader goes to 1078. That offset exists in
    // the file and has all 8 bytes after it, so the loader does not refuse it.
    ExpectLines(
        MemoryFiles{
            {"launcher.ini", Ini({"[Options]", "SplashBMP=shifted.bmp", "BackBMP=rle.bmp"})},
            {"shifted.bmp", Bmp({.tableEntries = 256, .pixelBytes = 8, .dataOffset = 118})},
            {"rle.bmp", Bmp({.compression = 1})}},
        {"launcher.ini:2: warning: SplashBMP \"shifted.bmp\" keeps its pixels at offset 118, and "
         "the loader reads them from 1078: the picture shows shifted; save it again, with its "
         "pixels right after the colour table",
         "launcher.ini:3: warning: BackBMP \"rle.bmp\" is compressed, and the loader reads it as "
         "if it were not; save it uncompressed"});
    // The pixels follow a table of 16 colours: from offset 1078 on, 40 of their bytes remain.
    ExpectLines(MemoryFiles{{"launcher.ini", Ini({"[Options]", "SplashBMP=used.bmp"})},
                            {"used.bmp", Bmp({.width = 40,
                                              .height = 25,
                                              .colorsUsed = 16,
                                              .tableEntries = 16,
                                              .pixelBytes = 1000,
                                              .dataOffset = 118})}},
                {"launcher.ini:2: error: SplashBMP \"used.bmp\" is refused by the loader: its "
                 "colour table has 16 colours, and the loader reads 256, so it takes its 40 x 25 "
                 "pixels (1000 bytes) from offset 1078, where the file has 40 bytes left; the "
                 "launcher shows \"Splash Error\"; save it with a full colour table"});
}

// The command is meant to be pasted into a shell in the collection's folder. The macro is gone,
// backslashes have become "/", and the case is that of the settings line, not the folded one used
// for the lookup. The blank in the name calls for quotes, and for the output these enclose the
// BMP3: prefix as well, so that it stays one argument.
TEST(CheckCollection, TheConvertCommandNamesThePictureInTheCollection) {
    ExpectLines(
        MemoryFiles{{"launcher.ini", Ini({"[Options]", "SplashBMP=$CURRENTPATH$\\Pics\\True Colour.bmp"})},
                    {"pics/true colour.bmp", Bmp({.bits = 24, .tableEntries = 0, .pixelBytes = 24})}},
        {"launcher.ini:2: error: SplashBMP \"$CURRENTPATH$\\Pics\\True Colour.bmp\" is refused by "
         "the loader: it has 24 bits per pixel, and only pictures with a palette (1, 4 or 8) load; "
         "the launcher shows \"Splash Error\"; convert it with ImageMagick: convert \"Pics/True "
         "Colour.bmp\" -background white -alpha remove -alpha off -colors 256 -type Palette "
         "-compress none \"BMP3:Pics/True Colour.bmp\""});
}

TEST(CheckCollection, CommentsAfterAValueStayInTheValue) {
    ExpectLines(
        MemoryFiles{{"launcher.ini",
                     Ini({"[Options]", "Caption=Demo ; the title",
                          "LBLineFormat=$NAME$,50,L, ;$TEXT1$,50,R,", "NumEntries=1", "[Entry1]",
                          "Name=Editor", "InstallApp=$CURRENTPATH$\\a.exe",
                          "ClipboardText=OFF-1234 ; serial from the licence sheet",
                          "Description=Tabbed\t; a note", "Text1=one;two"})},
                    {"a.exe", "MZ"}},
        {"launcher.ini:2: warning: Caption \"Demo ; the title\" keeps \" ; the title\" as part of "
         "its value: comments are whole lines only; write \"Demo\" and put the comment on a line "
         "of its own",
         "launcher.ini:8: warning: ClipboardText \"OFF-1234 ; serial from the licence sheet\" "
         "keeps \" ; serial from the licence sheet\" as part of its value: comments are whole "
         "lines only; write \"OFF-1234\" and put the comment on a line of its own",
         "launcher.ini:9: warning: Description \"Tabbed\\x09; a note\" keeps \"\\x09; a note\" as "
         "part of its value: comments are whole lines only; write \"Tabbed\" and put the comment "
         "on a line of its own"});
}

// All three lines have a backslash in their arguments, and just the first is hurt by it. Cut at
// the last backslash of the line, its folder becomes "$CURRENTPATH$\setup\setup.exe /log=c:\temp",
// which is no folder. In [Entry2] the quotes mark where the program ends, and in [Entry3] the
// program has no folder of its own, so both stay silent. The suggestion quotes the program and
// leaves the arguments alone.
TEST(CheckCollection, UnquotedInstallersWithABackslashInTheirArguments) {
    ExpectLines(
        MemoryFiles{{"launcher.ini",
                     Ini({"[Options]", "NumEntries=3", "[Entry1]", "Name=One",
                          "InstallApp=$CURRENTPATH$\\setup\\setup.exe /log=c:\\temp\\setup.log",
                          "[Entry2]", "Name=Two",
                          "InstallApp=\"$CURRENTPATH$\\setup\\setup.exe\" /log=c:\\temp\\setup.log",
                          "[Entry3]", "Name=Three", "InstallApp=setup.exe /dir=c:\\x"})},
                    {"setup/setup.exe", "MZ"},
                    {"setup.exe", "MZ"}},
        {"launcher.ini:5: warning: InstallApp \"$CURRENTPATH$\\setup\\setup.exe /log=c:\\temp\\setup."
         "log\" starts its installer in the launcher's current folder, not in its own: unquoted, "
         "its folder is read up to the last \"\\\" of the whole line, arguments included, and "
         "\"$CURRENTPATH$\\setup\\setup.exe /log=c:\\temp\" cannot be entered; quote the program: "
         "write \"\\\"$CURRENTPATH$\\setup\\setup.exe\\\" /log=c:\\temp\\setup.log\""});
}

TEST(CheckCollection, RelativeNamesDependOnTheFolderTheLauncherStartsIn) {
    ExpectLines(
        MemoryFiles{{"launcher.ini",
                     Ini({"[Options]", "SplashBMP=splash.bmp", "SplashWAV=sounds\\chime.wav",
                          "BackBMP=.\\back.bmp", "NumEntries=3", "[Entry1]", "Name=One",
                          "InfoTxt=info.txt", "InstallTxt=notes\\one.txt",
                          "InstallApp=disk1\\setup.exe /q", "[Entry2]", "Name=Two",
                          "InstallApp=setup.exe", "InfoTxt=big.txt", "[Entry3]", "Name=Three",
                          "InstallApp=\"disk 2\\setup.exe\" /q"})},
                    {"splash.bmp", Bmp({})},
                    {"back.bmp", Bmp({})},
                    {"sounds/chime.wav", kWave},
                    {"info.txt", "x"},
                    {"notes/one.txt", "x"},
                    {"disk1/setup.exe", "MZ"},
                    {"disk 2/setup.exe", "MZ"},
                    {"setup.exe", "MZ"},
                    {"big.txt", std::string(10241, 'x')}},
        {"launcher.ini:2: warning: SplashBMP \"splash.bmp\" is a relative name, read from the "
         "folder the launcher was started in: it is sure to be found only when that is the "
         "launcher's own folder; write \"$CURRENTPATH$\\splash.bmp\"",
         "launcher.ini:3: warning: SplashWAV \"sounds\\chime.wav\" is a relative name, read from "
         "the folder the launcher was started in: it is sure to be found only when that is the "
         "launcher's own folder; write \"$CURRENTPATH$\\sounds\\chime.wav\"",
         "launcher.ini:4: warning: BackBMP \".\\back.bmp\" is a relative name, read from the "
         "folder the launcher was started in: it is sure to be found only when that is the "
         "launcher's own folder; write \"$CURRENTPATH$\\back.bmp\"",
         "launcher.ini:8: warning: InfoTxt \"info.txt\" is a relative name, read from the folder "
         "the launcher was started in: it is sure to be found only when that is the launcher's "
         "own folder; write \"$CURRENTPATH$\\info.txt\"",
         "launcher.ini:9: warning: InstallTxt \"notes\\one.txt\" is a relative name, read from "
         "the folder the launcher was started in: it is sure to be found only when that is the "
         "launcher's own folder; write \"$CURRENTPATH$\\notes\\one.txt\"",
         "launcher.ini:10: warning: InstallApp \"disk1\\setup.exe /q\" is a relative name, read "
         "from the folder the launcher was started in: it is sure to be found only when that is "
         "the launcher's own folder; write \"$CURRENTPATH$\\disk1\\setup.exe /q\"",
         // A bare program is found beside the launcher; a file with another problem has that one.
         "launcher.ini:14: warning: InfoTxt \"big.txt\" is 10241 bytes long: the dialog shows "
         "only the first 10240",
         "launcher.ini:17: warning: InstallApp \"\\\"disk 2\\setup.exe\\\" /q\" is a relative name, "
         "read from the folder the launcher was started in: it is sure to be found only when that "
         "is the launcher's own folder; write \"\\\"$CURRENTPATH$\\disk 2\\setup.exe\\\" /q\""});
}

// The settings file is chosen in steps: one named by /I=, then launcher.ini, then the file that
// belongs to a single renamed program. When the last step finds several candidates, the checker
// does not pick one but asks the user to.
TEST(CheckCollection, ARenamedLauncherReadsTheSettingsOfItsOwnName) {
    // dummy.exe has no settings file beside it and so is no rival to menu.exe. The note about the
    // choice comes first and without a line number, because it is about the file as a whole.
    ExpectLines(MemoryFiles{{"menu.exe", "MZ"},
                            {"dummy.exe", "MZ"},
                            {"menu.ini", Ini({"[Options]", "SortList=yes"})}},
                {"menu.ini: note: there is no launcher.ini, so this is checked as the settings "
                 "file of menu.exe, the launcher renamed",
                 "menu.ini:2: warning: SortList \"yes\" is read as 0, so it is off: a flag is on "
                 "only when it is 1; write 1 or 0"});
    // The launcher's name counts up to its first dot.
    ExpectLines(MemoryFiles{{"menu.exe", "MZ"},
                            {"menu.ini", Ini({"[Options]"})},
                            {"Disc.Setup.EXE", "MZ"},
                            {"disc.ini", Ini({"[Options]"})}},
                {"launcher.ini: error: there is no launcher.ini, and more than one program has "
                 "its settings file beside it: Disc.Setup.EXE reads disc.ini, menu.exe reads "
                 "menu.ini; name the settings file to check instead of the folder"});
    // A settings file named by /I= is the one read, whatever else is there.
    ExpectLines(MemoryFiles{{"menu.exe", "MZ"}, {"menu.ini", Ini({"[Options]"})}},
                {"demo.ini: error: there is no settings file: the launcher would show an empty "
                 "list titled \"Brelvane\""},
                "/I=demo.ini");
}

// Two commands name setup.exe, once as Setup.exe, and with back.bmp that makes two files, not
// three: a file counts once however often and in whatever case it is named. Check is called
// directly because the summary needs its counts as well as its findings.
TEST(FormatSummary, CountsTheEntriesAndTheFilesNamed) {
    const CheckResult two = Check(
        MemoryFiles{{"launcher.ini",
                     Ini({"[Options]", "BackBMP=$CURRENTPATH$\\back.bmp", "NumEntries=2",
                          "[Entry1]", "Name=A", "InstallApp=$CURRENTPATH$\\Setup.exe /a",
                          "[Entry2]", "Name=B", "InstallApp=$CURRENTPATH$\\setup.exe /b"})},
                    {"back.bmp", Bmp({})},
                    {"setup.exe", "MZ"}},
        "");
    // Looked at first, since the "no problems" of the summary is true only without findings.
    EXPECT_EQ(two.findings.size(), 0u);
    EXPECT_EQ(FormatSummary(two, "cd/"), "cd/launcher.ini: 2 entries, 2 files named, no problems");
    const CheckResult one = Check(
        MemoryFiles{{"launcher.ini", Ini({"[Options]", "NumEntries=1", "[Entry1]", "Name=A",
                                          "InstallTxt=$CURRENTPATH$\\notes.txt"})},
                    {"notes.txt", "x"}},
        "");
    // One of each, for the singular forms "1 entry" and "1 file".
    EXPECT_EQ(FormatSummary(one, ""), "launcher.ini: 1 entry, 1 file named, no problems");
}

// Names from a settings file end up on a terminal, where a raw escape character could change
// colours or move the cursor. Section names are checked both where they are unknown and where they
// repeat, as the two messages are put together separately, and 7F is included because it is a
// control character above the printable range.
TEST(CheckCollection, ControlCharactersReachTheOutputEscaped) {
    ExpectLines(MemoryFiles{{"launcher.ini", Ini({"[Options]", "[A\x1b[31mB]", "[A\x1b[31mB]",
                                                  "[Del\x7f]"})}},
                {"launcher.ini:2: warning: section [A\\x1b[31mB] is never read",
                 "launcher.ini:3: warning: section [A\\x1b[31mB] appears again and is ignored: the "
                 "one on line 2 wins; move its keys into the first one",
                 "launcher.ini:4: warning: section [Del\\x7f] is never read"});
    EXPECT_EQ(FormatFinding({"a\x1b.ini", 0, Severity::Error, "m\x0b", "h\x0c"}, "d\a/"),
              "d\\x07/a\\x1b.ini: error: m\\x0b; h\\x0c");
}

// Each value is a small number plus a multiple of 65536, so the launcher sees something ordinary:
// 65538 becomes 2, 4294967297 (2^32 + 1) becomes 1, 65636 becomes 100, and so does the hexadecimal
// $10064. The wrap comes before the range checks: NumEntries is taken as 2 and not lowered to
// 5000, which matches the two sections present. As the results are in range, the wrap is the one
// finding on each line.
TEST(CheckCollection, NumbersThatWrapRoundIn16Bits) {
    ExpectLines(
        MemoryFiles{{"launcher.ini",
                     Ini({"[Options]", "NumEntries=65538", "AutoSelect=4294967297",
                          "LBLineFormat=$NAME$,65636,L,", "[Entry1]", "Name=One",
                          "InstallApp=$CURRENTPATH$\\a.exe", "LBLineFormat=$NAME$,$10064,L,",
                          "[Entry2]", "Separator=65537,000000255"})},
                    {"a.exe", "MZ"}},
        {"launcher.ini:2: warning: NumEntries \"65538\" does not fit in 16 bits: the launcher "
         "reads it as 2",
         "launcher.ini:3: warning: AutoSelect \"4294967297\" does not fit in 16 bits: the launcher "
         "reads it as 1",
         "launcher.ini:4: warning: LBLineFormat column \"$NAME$,65636,L,\": its width \"65636\" "
         "does not fit in 16 bits: the launcher reads it as 100",
         "launcher.ini:8: warning: LBLineFormat column \"$NAME$,$10064,L,\": its width "
         "\"$10064\" does not fit in 16 bits: the launcher reads it as 100",
         "launcher.ini:10: warning: Separator \"65537,000000255\": its width \"65537\" does not "
         "fit in 16 bits: the launcher reads it as 1"});
}

// notes.txt has two faults and gets both on the same line. Its NUL is at offset 24: "First line"
// and LF take 11 bytes, "second" and CR LF 8, "third" 5. The s suffix keeps what follows the NUL
// in the string. Neither file gets the warning about relative names, since a finding of its own
// comes first.
TEST(CheckCollection, TextFilesTheDialogsShowOnlyInPart) {
    ExpectLines(
        MemoryFiles{{"launcher.ini", Ini({"[Options]", "NumEntries=1", "[Entry1]", "Name=One",
                                          "InfoTxt=big.txt", "InstallTxt=notes.txt"})},
                    {"big.txt", std::string(10241, 'x')},
                    {"notes.txt", "First line\nsecond\r\nthird\0hidden"s}},
        {"launcher.ini:5: warning: InfoTxt \"big.txt\" is 10241 bytes long: the dialog shows only "
         "the first 10240",
         "launcher.ini:6: warning: InstallTxt \"notes.txt\" has a NUL byte at offset 24: the "
         "dialog shows only the text before it",
         "launcher.ini:6: warning: InstallTxt \"notes.txt\" has line ends without CR: the dialog "
         "runs those lines together; save it with CR LF line ends"});
    // The text fills the dialog exactly: 10238 + 2 = 10240 bytes. The NUL stands at offset 10240,
    // the first byte that is not shown, so the length is reported and the NUL is not.
    ExpectLines(MemoryFiles{{"launcher.ini", Ini({"[Options]", "NumEntries=1", "[Entry1]",
                                                  "Name=One", "InstallTxt=exact.txt"})},
                            {"exact.txt", std::string(10238, 'x') + "\r\n" + "\0after"s}},
                {"launcher.ini:5: warning: InstallTxt \"exact.txt\" is 10246 bytes long: the "
                 "dialog shows only the first 10240"});
}

// Two different mistakes. Caption does expand macros, so a lower-case one is a spelling problem
// with a cure. Text1 and ClipboardText expand none, so there the field is the reason, even for
// $CurrentPath$, whose case is wrong as well: correcting the case would not help.
TEST(CheckCollection, MacrosInTheWrongCaseOrTheWrongField) {
    ExpectLines(
        MemoryFiles{
            {"launcher.ini", Ini({"[Options]", "Caption=Setup from $currentdrive$", "NumEntries=1",
                                  "[Entry1]", "Name=One", "InstallApp=a.exe",
                                  "Text1=$CURRENTPATH$\\one", "ClipboardText=$CurrentPath$"})},
            {"a.exe", "MZ"}},
        {"launcher.ini:2: warning: Caption \"Setup from $currentdrive$\": \"$currentdrive$\" is "
         "not expanded: macros are matched in upper case only; write $CURRENTDRIVE$",
         "launcher.ini:7: warning: Text1 \"$CURRENTPATH$\\one\" is shown as written: "
         "\"$CURRENTPATH$\" is expanded only in file names, Caption, Name, Description and "
         "Location",
         "launcher.ini:8: warning: ClipboardText \"$CurrentPath$\" is shown as written: "
         "\"$CurrentPath$\" is expanded only in file names, Caption, Name, Description and "
         "Location"});
}

// The two files have different faults, so the finding shows which one was read.
TEST(CheckCollection, ReadsTheSettingsFileTheSwitchesChoose) {
    const MemoryFiles files{{"launcher.ini", Ini({"[Options]", "SortList=yes"})},
                            {"sub/demo.ini", Ini({"[Options]", "UseCtl3D=2"})}};
    ExpectLines(files, {"launcher.ini:2: warning: SortList \"yes\" is read as 0, so it is off: a "
                        "flag is on only when it is 1; write 1 or 0"});
    // Backslash and capitals in the switch lead to the same file, and the output names it in the
    // checker's own form, sub/demo.ini.
    ExpectLines(files,
                {"sub/demo.ini:2: warning: UseCtl3D \"2\" is read as 2, so it is off: a flag is on "
                 "only when it is 1; write 1 or 0"},
                "/I=sub\\DEMO.INI");
    // A file that is asked for and not there is an error, although launcher.ini exists: the
    // launcher would not fall back to it either. The /S in front makes sure that the switches are
    // searched beyond the first one.
    ExpectLines(files,
                {"other.ini: error: there is no settings file: the launcher would show an empty "
                 "list titled \"Brelvane\""},
                "/S /I=other.ini");
    ExpectLines(files,
                {"launcher.ini:2: warning: SortList \"yes\" is read as 0, so it is off: a flag is "
                 "on only when it is 1; write 1 or 0"},
                "/I=demo.ini /Ix");  // no "=": back to launcher.ini
}

TEST(CheckCollection, AnExpectedProblemBecomesANote) {
    const MemoryFiles files{
        {"launcher.ini",
         Ini({"[Options]", "NumEntries=1", "[Entry1]", "Name=Games",
              "; collection-check: expected, to show the error box", "InstallApp=games\\setup.exe",
              "; collection-check: expected", "", "Text1=$CURRENTPATH$"})}};
    ExpectLines(files, {"launcher.ini:6: note: expected: InstallApp \"games\\setup.exe\" is not in "
                        "the collection: Install shows \"Execute Error\"",
                        "launcher.ini:9: note: expected: Text1 \"$CURRENTPATH$\" is shown as "
                        "written: \"$CURRENTPATH$\" is expanded only in file names, Caption, Name, "
                        "Description and Location"});
    // Both problems are notes now, so a script that checks this collection succeeds.
    EXPECT_EQ(ExitCodeFor(CheckCollection(files, "")), 0);
}

TEST(CheckCollection, NumbersLinesOfEveryLineEnd) {
    ExpectLines(MemoryFiles{{"launcher.ini", "[Options]\nSortLst=1\r\rUseCtl3D=yes\n\r\nCaption"}},
                {"launcher.ini:2: warning: key \"SortLst\" is not read in [Options]; did you mean "
                 "\"SortList\"?",
                 "launcher.ini:4: warning: UseCtl3D \"yes\" is read as 0, so it is off: a flag is "
                 "on only when it is 1; write 1 or 0",
                 "launcher.ini:6: warning: key \"Caption\" has no \"=\": the launcher reads it as "
                 "not set; write Caption=..."});
}

// Checks that damaged files bring findings and not a crash or an endless loop. What the findings
// say is left open; their order and their line numbers are not.
TEST(CheckCollection, SurvivesGarbageInEveryFile) {
    // A fixed seed, so a failing round fails again in the next run and can be found by the number
    // in the trace.
    std::mt19937 random(20240611);
    // One byte in eight, on average (8 of 64), is taken from the characters that give a settings
    // file its structure. Purely random bytes would seldom form a section or a key, and the parser
    // would see little more than noise.
    auto garbage = [&](std::size_t size) {
        std::string bytes(size, '\0');
        for (char& c : bytes)
            c = static_cast<char>(random() % 64 < 8 ? "\r\n=[],;$"[random() % 8] : random() & 0xFF);
        return bytes;
    };
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        // The valid lines come first so that every round really opens the pictures, the sound and
        // the text. The garbage then follows as further lines of [Entry1], or of whatever sections
        // it happens to open.
        const std::string settings =
            Ini({"[Options]", "SplashBMP=a.bmp", "BackBMP=b.bmp", "SplashWAV=c.wav", "NumEntries=3",
                 "[Entry1]", "InfoTxt=t.txt", "InstallApp=p.exe /q"}) +
            garbage(random() % 400);
        std::string picture = Bmp({});
        // The remainder is always below the full size, so at least the last byte is missing, and
        // the cut may fall in the headers, the colour table or the pixels. With 1086 bytes the
        // result has 0 to 1085.
        picture.resize(random() % picture.size());
        const MemoryFiles files{{"launcher.ini", settings},
                                {"a.bmp", picture},
                                {"b.bmp", garbage(random() % 300)},
                                {"c.wav", garbage(random() % 16)},
                                {"t.txt", garbage(random() % 200)}};
        const std::vector<Finding> findings = CheckCollection(files, "");
        // In line order, and never past the last line.
        const std::size_t lastLine =
            static_cast<std::size_t>(std::count(settings.begin(), settings.end(), '\r') +
                                     std::count(settings.begin(), settings.end(), '\n')) +
            1;
        for (std::size_t i = 0; i < findings.size(); ++i) {
            EXPECT_LE(findings[i].line, lastLine);
            if (i > 0) {
                EXPECT_LE(findings[i - 1].line, findings[i].line);
            }
        }
    }
}

// The text with its byte order mark, two bytes a unit.
std::string Utf16(std::u16string_view text, bool bigEndian = false) {
    // The byte order mark is U+FEFF written in the order of the text that follows, so FE FF for
    // big-endian and FF FE for little-endian.
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        // Each unit is split by itself, so U+65E5 becomes E5 65 in little-endian and 65 E5 in
        // big-endian. A character beyond U+FFFF arrives as two units and keeps their order. A NUL
        // in the text survives as two zero bytes, as the view carries its own length.
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

// The common end of two warnings, one about the settings file and one about a text that a dialog
// shows. It is a char array, so one side of each "+" has to be a std::string, hence the s on the
// literals in front of it.
const char kAnsiWarning[] =
    "read in the ANSI code page: its non-ASCII characters look different on systems with another "
    "code page; save it as UTF-8";

// How the encoding is told: a mark decides first, then the text counts as UTF-8 if all of it is
// valid, and what is left is ANSI. Plain ASCII reads the same in each case and gets no finding.
// The Unicode forms get a note for the whole file; ANSI gets a warning at the first line that is
// not UTF-8, where the user can see the character in question.
TEST(CheckCollection, SaysWhichEncodingTheSettingsFileIsReadIn) {
    struct Case {
        const char* name;
        std::string settings;
        std::vector<std::string> lines;
    };
    // The literal is split because "b" and "e" are hexadecimal digits and would be taken into the
    // escape before them. The one character beyond ASCII stands in a comment, and that is enough
    // to decide the encoding of the file.
    const std::string comment = "; \xC3\x9C" "bersetzer\r\n[Options]\r\nSortList=1\r\n";
    // The last two cases are nearly UTF-8. E6 97 opens a character of three bytes, and the file
    // ends before the third; C0 AF has the shape of a two-byte character but is a longer form than
    // needed, which UTF-8 forbids. A check that only looked at lead bytes would accept both.
    const Case cases[] = {
        {"ASCII", "[Options]\r\nSortList=1\r\n", {}},
        {"UTF-8 without a mark", comment,
         {"launcher.ini: note: read as UTF-8 without a byte order mark"}},
        {"UTF-8 with a mark, ASCII after it", "\xEF\xBB\xBF[Options]\r\nSortList=1\r\n",
         {"launcher.ini: note: read as UTF-8 with a byte order mark"}},
        {"UTF-16 LE", Utf16(u"[Options]\r\nCaption=\u65E5\u672C\u8A9E\r\n"),
         {"launcher.ini: note: read as UTF-16 LE"}},
        {"UTF-16 BE", Utf16(u"[Options]\r\nCaption=\u0395\u03BB\r\n", true),
         {"launcher.ini: note: read as UTF-16 BE"}},
        // The first line that is not UTF-8 is named, though others before it are not ASCII.
        {"ANSI", comment + "Caption=Caf\xE9\r\n",
         {"launcher.ini:4: warning: this line is the first with bytes that are not UTF-8, so the "
          "file is "s + kAnsiWarning}},
        {"ANSI that is UTF-8 up to a cut sequence", "[Options]\r\nCaption=\xC3\xA9\xE6\x97",
         {"launcher.ini:2: warning: this line is the first with bytes that are not UTF-8, so the "
          "file is "s + kAnsiWarning}},
        {"ANSI with an overlong form", "[Options]\nSortList=1\nCaption=\xC0\xAF\n",
         {"launcher.ini:3: warning: this line is the first with bytes that are not UTF-8, so the "
          "file is "s + kAnsiWarning}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MemoryFiles files{{"launcher.ini", c.settings}};
        ExpectLines(files, c.lines);
    }
}

// Texts of an ANSI file come out in UTF-8; a Unicode file counts and cuts its
// texts as the profile functions' wide form does.
TEST(CheckCollection, ShowsTheTextsOfEveryEncodingInUtf8) {
    struct Case {
        const char* name;
        std::string settings;
        std::vector<std::string> lines;
    };
    // Shared by the cases for ANSI, UTF-8 and UTF-16: whether the file holds E9, C3 A9 or the unit
    // 00E9, the output shows C3 A9.
    const std::string comma = "Caption \"Caf\xC3\xA9 ; CD\" keeps \" ; CD\" as part of its value: "
                              "comments are whole lines only; write \"Caf\xC3\xA9\" and put the "
                              "comment on a line of its own";
    // A character past U+FFFF where the 99 units end: the cut keeps one less.
    const std::string longCaption = std::string(98, 'a') + "\xF0\x9F\x98\x80\xC3\xA9";
    // Lengths count UTF-16 units, not bytes: 98 letters, two units for the character past U+FFFF
    // and one for the last make 101, while the same text has 104 bytes in UTF-8. Keeping 99 would
    // split the pair, so 98 are kept. Both encodings expect this same line.
    const std::string cut = "launcher.ini:2: warning: Caption is 101 characters long: the launcher "
                            "keeps the first 98 and loses \"\xF0\x9F\x98\x80\xC3\xA9\"";
    const Case cases[] = {
        {"ANSI", "[Options]\r\nCaption=Caf\xE9 ; CD\r\n",
         {"launcher.ini:2: warning: this line is the first with bytes that are not UTF-8, so the "
          "file is "s + kAnsiWarning,
          "launcher.ini:2: warning: " + comma}},
        {"UTF-8", "[Options]\r\nCaption=Caf\xC3\xA9 ; CD\r\n",
         {"launcher.ini: note: read as UTF-8 without a byte order mark",
          "launcher.ini:2: warning: " + comma}},
        {"UTF-16", Utf16(u"[Options]\r\nCaption=Caf\u00E9 ; CD\r\n"),
         {"launcher.ini: note: read as UTF-16 LE", "launcher.ini:2: warning: " + comma}},
        {"UTF-8 cut", "[Options]\r\nCaption=" + longCaption + "\r\n",
         {"launcher.ini: note: read as UTF-8 without a byte order mark", cut}},
        {"UTF-16 cut",
         Utf16(u"[Options]\r\nCaption=" + std::u16string(98, u'a') + u"\U0001F600\u00E9\r\n"),
         {"launcher.ini: note: read as UTF-16 LE", cut}},
        // Cut at 60 bytes, the quote ends before a character rather than inside it.
        {"UTF-8 quoted in part",
         "[Options]\r\nCaption=" + std::string(59, 'b') + "\xC3\xA9 ; c\r\n",
         {"launcher.ini: note: read as UTF-8 without a byte order mark",
          "launcher.ini:2: warning: Caption \"" + std::string(59, 'b') +
              "...\" keeps \" ; c\" as part of its value: comments are whole lines only; write \"" +
              std::string(59, 'b') + "\xC3\xA9\" and put the comment on a line of its own"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MemoryFiles files{{"launcher.ini", c.settings}};
        ExpectLines(files, c.lines);
    }
}

// The same file is read with two code pages. Under the default one E9 and 80 have characters, so
// Caption and Description pass and only Name is reported. Under the stricter one each byte from 80
// up is unknown, and all three texts are reported. The warning names the code page that was used,
// so the user knows whose limits apply.
TEST(CheckCollection, WarnsOfAnsiTextsTheCodePageCannotShow) {
    const MemoryFiles files{
        {"launcher.ini", Ini({"[Options]", "Caption=Caf\xE9", "NumEntries=1", "[Entry1]",
                              "Name=Men\x81 \x9D", "Description=\x80 5", "InstallApp=a.exe"})},
        {"a.exe", "MZ"}};
    // 80 is the euro sign; 81 and 9D are undefined, and show as the controls they become.
    ExpectLines(files, {"launcher.ini:2: warning: this line is the first with bytes that are not "
                        "UTF-8, so the file is "s + kAnsiWarning,
                        "launcher.ini:5: warning: Name \"Men\\x81 \\x9d\" holds bytes that "
                        "Windows-1252 has no character for: the launcher cannot show them; save "
                        "the file as UTF-8"});
    // Another code page, as the Win32 build passes the system's.
    const AnsiCodePage strict{"code page 20127", [](std::string_view ansi, bool* unshowable) {
                                  std::string out;
                                  for (char c : ansi) {
                                      const bool ascii = static_cast<unsigned char>(c) < 0x80;
                                      // The flag may be a null pointer when the caller wants just
                                      // the text. It is raised and not lowered here, so one
                                      // unknown byte is enough to mark the whole text.
                                      if (!ascii && unshowable) *unshowable = true;
                                      // One "?" for each unknown byte, which is why "Men\x81 \x9D"
                                      // comes back as "Men? ?".
                                      out += ascii ? c : '?';
                                  }
                                  return out;
                              }};
    // Spelled out because Lines has no parameter for a code page.
    std::vector<std::string> lines;
    for (const Finding& finding : CheckCollection(files, "", strict)) {
        lines.push_back(FormatFinding(finding, ""));
    }
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "launcher.ini:2: warning: this line is the first with bytes that are not "
                         "UTF-8, so the file is "s + kAnsiWarning,
                         "launcher.ini:2: warning: Caption \"Caf?\" holds bytes that code page "
                         "20127 has no character for: the launcher cannot show them; save the "
                         "file as UTF-8",
                         "launcher.ini:5: warning: Name \"Men? ?\" holds bytes that code page "
                         "20127 has no character for: the launcher cannot show them; save the "
                         "file as UTF-8",
                         "launcher.ini:6: warning: Description \"? 5\" holds bytes that code page "
                         "20127 has no character for: the launcher cannot show them; save the "
                         "file as UTF-8"}));
}

// Texts are told apart by the same rules as the settings file, but only as far as the dialog reads
// them. Offsets count bytes from the start of the file, mark included: in UTF-16 the NUL follows 2
// + 7 x 2 = 16 bytes, and after the UTF-8 mark it follows 3 + 2 + 2 = 7. A UTF-16 text is full of
// zero bytes, so the NUL and line-end checks have to look at characters.
TEST(CheckCollection, ReadsInfoAndNotesTextsInTheirEncoding) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    };
    // InfoTxt is the fifth line of the settings file built in the loop; adding a line above it
    // there means changing this number.
    const std::string said = "launcher.ini:5: ";
    const Case cases[] = {
        {"ASCII", "Plain.\r\n", {}},
        {"UTF-8", "Gr\xC3\xBC\xC3\x9F" "e\r\n",
         {said + "note: InfoTxt \"info.txt\" is read as UTF-8 without a byte order mark"}},
        // No NUL byte and no line end without CR in a UTF-16 text of CR LF lines.
        {"UTF-16 LE", Utf16(u"\u65E5\u672C\r\nline\r\n"),
         {said + "note: InfoTxt \"info.txt\" is read as UTF-16 LE"}},
        {"UTF-16 BE with a NUL and a lone LF", Utf16(u"one\ntwo\0three"s, true),
         {said + "note: InfoTxt \"info.txt\" is read as UTF-16 BE",
          said + "warning: InfoTxt \"info.txt\" has a NUL character at offset 16: the dialog "
                 "shows only the text before it",
          said + "warning: InfoTxt \"info.txt\" has line ends without CR: the dialog runs those "
                 "lines together; save it with CR LF line ends"}},
        {"UTF-8 with a mark and a NUL", "\xEF\xBB\xBF\xC3\xA9\r\n\0x"s,
         {said + "note: InfoTxt \"info.txt\" is read as UTF-8 with a byte order mark",
          said + "warning: InfoTxt \"info.txt\" has a NUL character at offset 7: the dialog "
                 "shows only the text before it"}},
        {"ANSI", "Caf\xE9\r\n",
         {said + "warning: InfoTxt \"info.txt\" has bytes that are not UTF-8, so it is " +
          kAnsiWarning}},
        // The limit cuts a UTF-8 character: the dialog looks past it to tell the encoding.
        {"UTF-8 cut at the limit", std::string(10239, 'x') + "\xE6\x97\xA5",
         {said + "note: InfoTxt \"info.txt\" is read as UTF-8 without a byte order mark",
          said + "warning: InfoTxt \"info.txt\" is 10242 bytes long: the dialog shows only the "
                 "first 10240"}},
        // Past what the dialog reads, bytes that are not UTF-8 do not count.
        {"UTF-8 up to the limit", std::string(10240, 'x') + "\xC3\xA9xyz\xE9",
         {said + "note: InfoTxt \"info.txt\" is read as UTF-8 without a byte order mark",
          said + "warning: InfoTxt \"info.txt\" is 10246 bytes long: the dialog shows only the "
                 "first 10240"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MemoryFiles files{
            {"launcher.ini", Ini({"[Options]", "NumEntries=1", "[Entry1]", "Name=One",
                                  "InfoTxt=$CURRENTPATH$\\info.txt", "InstallApp=a.exe"})},
            {"info.txt", c.text},
            {"a.exe", "MZ"}};
        // The cases name the file shortly to stay readable. The settings use the full name with
        // the macro, so that no warning about relative names mixes in, and the expected lines are
        // adapted to it.
        std::vector<std::string> lines = c.lines;
        for (std::string& line : lines) {
            // 10 is the length of the name with its quotes. Each expected line must contain it:
            // otherwise find returns npos, and replace throws.
            const std::size_t at = line.find("\"info.txt\"");
            line.replace(at, 10, "\"$CURRENTPATH$\\info.txt\"");
        }
        ExpectLines(files, lines);
    }
}

// Whatever the bytes of the files, each line and the JSON document are valid
// UTF-8 and show the same texts.
TEST(FormatJson, IsValidUtf8ForEveryEncoding) {
    // The same caption in four encodings: an accented letter, then the control characters U+0081
    // and ESC after the semicolon. In the ANSI file the byte 81 has no character and becomes
    // U+0081, so from there on all four must give the same texts.
    const std::string settings[] = {
        "[Options]\r\nCaption=Caf\xE9 ; \x81\x1B\r\n",
        "[Options]\r\nCaption=Caf\xC3\xA9 ; \xC2\x81\x1B\r\n",
        Utf16(u"[Options]\r\nCaption=Caf\u00E9 ; \u0081\u001B\r\n"),
        "\xEF\xBB\xBF[Options]\r\nCaption=Caf\xC3\xA9 ; \xC2\x81\x1B\r\n",
    };
    for (const std::string& bytes : settings) {
        SCOPED_TRACE(bytes);
        const std::vector<Finding> findings =
            CheckCollection(MemoryFiles{{"launcher.ini", bytes}}, "");
        // Searched for by its wording, because the files get other findings before it, such as the
        // one about their encoding, and not the same number of them.
        const auto comment = std::find_if(findings.begin(), findings.end(), [](const Finding& f) {
            return f.message.find(" keeps ") != std::string::npos;
        });
        // Ends the test if nothing was found; the lines below would otherwise dereference the end.
        ASSERT_NE(comment, findings.end());
        // In the message ESC is already spelled out as \x1b, while U+0081 is still a real
        // character, C2 81. Escaping that one is left to the two output forms, which write it
        // differently.
        EXPECT_EQ(comment->message,
                  "Caption \"Caf\xC3\xA9 ; \xC2\x81\\x1b\" keeps \" ; \xC2\x81\\x1b\" as part of its "
                  "value: comments are whole lines only");
        const std::string shown = "launcher.ini:2: warning: Caption \"Caf\xC3\xA9 ; \\x81\\x1b\"";
        // Just the beginning is compared, as the rest of the line was covered by the message above
        // and by the hint that follows it.
        EXPECT_EQ(FormatFinding(*comment, "").substr(0, shown.size()), shown);
        const std::string json = FormatJson(findings, "");
        EXPECT_TRUE(IsValidUtf8(json));
        EXPECT_NE(json.find("\"message\": \"Caption \\\"Caf\xC3\xA9 ; \\u0081\\\\x1b\\\" keeps"),
                  std::string::npos);
    }
}

// Findings are built by hand here, with bytes that no decoding has touched. Each stray byte
// becomes one replacement character, EF BF BD: E9 gives one, and the unfinished E6 97 gives two.
// Valid characters pass, with one exception: C2 9B is the control character U+009B, which some
// terminals take as the start of a command, so it is printed as \x9b.
TEST(FormatFinding, ShowsBytesThatAreNotUtf8AsReplacementCharacters) {
    const Finding finding{"caf\xE9.ini", 1, Severity::Note, "\xE9t\xC3\xA9 \xE6\x97 \xC2\x9B[2J",
                          "\xF0\x9F\x98\x80"};
    EXPECT_EQ(FormatFinding(finding, ""),
              "caf\xEF\xBF\xBD.ini:1: note: \xEF\xBF\xBDt\xC3\xA9 \xEF\xBF\xBD\xEF\xBF\xBD "
              "\\x9b[2J; \xF0\x9F\x98\x80");
    EXPECT_EQ(FormatJson({finding}, ""),
              "{\"findings\": [\n  {\"file\": \"caf\xEF\xBF\xBD.ini\", \"line\": 1, \"severity\": "
              "\"note\", \"message\": \"\xEF\xBF\xBDt\xC3\xA9 \xEF\xBF\xBD\xEF\xBF\xBD "
              "\\u009b[2J\", \"hint\": \"\xF0\x9F\x98\x80\"}\n], \"errors\": 0, \"warnings\": 0, "
              "\"notes\": 1}\n");
}

// The worst severity decides, wherever it stands in the list: in the last case the error lies
// between a warning and a note, so neither the first nor the last finding would give 2. A script
// can thus tell "nothing to do" (0) from "look at it" (1) and "broken" (2).
TEST(ExitCodeFor, ErrorsBeatWarningsBeatNotes) {
    const Finding note{"a.ini", 1, Severity::Note, "n", ""};
    const Finding warning{"a.ini", 2, Severity::Warning, "w", ""};
    const Finding error{"a.ini", 3, Severity::Error, "e", ""};
    EXPECT_EQ(ExitCodeFor({}), 0);
    EXPECT_EQ(ExitCodeFor({note}), 0);
    EXPECT_EQ(ExitCodeFor({note, warning}), 1);
    EXPECT_EQ(ExitCodeFor({warning, error, note}), 2);
}

TEST(FormatJson, EscapesTextsAndCountsEachSeverity) {
    const std::vector<Finding> findings = {
        {"launcher.ini", 3, Severity::Warning, "key \"A\\B\" is not read", "did you mean \"AB\"?"},
        {"launcher.ini", 0, Severity::Error, "tab\there", ""},
    };
    EXPECT_EQ(FormatJson(findings, "cd/"),
              "{\"findings\": [\n  {\"file\": \"cd/launcher.ini\", \"line\": 3, \"severity\": "
              "\"warning\", \"message\": \"key \\\"A\\\\B\\\" is not read\", \"hint\": \"did you "
              "mean \\\"AB\\\"?\"},\n  {\"file\": \"cd/launcher.ini\", \"line\": 0, \"severity\": "
              "\"error\", \"message\": \"tab\\u0009here\", \"hint\": \"\"}\n], \"errors\": 1, "
              "\"warnings\": 1, \"notes\": 0}\n");
    // Without findings the array closes at once, without the line breaks of the filled form, and
    // the three counts are still there.
    EXPECT_EQ(FormatJson({}, ""),
              "{\"findings\": [], \"errors\": 0, \"warnings\": 0, \"notes\": 0}\n");
}

// The same rule as for flags in [Options], with the section named in the message. 65536 wraps to
// 0, and 65537 and 4294967297 wrap to 1; each is reported although the result is a proper flag. An
// empty value differs: in [Options] it is reported because the default applies, while here it
// hands the decision to the option and is silent.
TEST(CheckCollection, AnEntrysOwnFlagIsReadAfterThe16BitWrap) {
    struct Case {
        const char* value;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"1", {}},
        {"0", {}},
        {"", {}},  // the option decides
        {"65537",
         {"launcher.ini:6: warning: AskBeforeInstall \"65537\" in [Entry1] is read as 1, so it is "
          "on: a flag is on only when it is 1; write 1 or 0"}},
        {"65536",
         {"launcher.ini:6: warning: AskBeforeInstall \"65536\" in [Entry1] is read as 0, so it is "
          "off: a flag is on only when it is 1; write 1 or 0"}},
        {"4294967297",
         {"launcher.ini:6: warning: AskBeforeInstall \"4294967297\" in [Entry1] is read as 1, so "
          "it is on: a flag is on only when it is 1; write 1 or 0"}},
        {"2",
         {"launcher.ini:6: warning: AskBeforeInstall \"2\" in [Entry1] is read as 2, so it is "
          "off: a flag is on only when it is 1; write 1 or 0"}},
        {"yes",
         {"launcher.ini:6: warning: AskBeforeInstall \"yes\" in [Entry1] is read as 0, so it is "
          "off: a flag is on only when it is 1; write 1 or 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // A variable, since the pointer given to Ini has to outlive the full expression's use of
        // it, and the s suffix makes the concatenation work on strings rather than pointers.
        const std::string ask = "AskBeforeInstall="s + c.value;
        ExpectLines(MemoryFiles{{"launcher.ini",
                                 Ini({"[Options]", "NumEntries=1", "[Entry1]", "Name=A",
                                      "InstallApp=$CURRENTPATH$\\a.exe", ask.c_str()})},
                                {"a.exe", "MZ"}},
                    c.expected);
    }
}

// Files of any size without their bytes: what the checker asks of them.
class SizedFiles final : public CollectionFiles {
public:
    // Content and size are separate so that a test can claim a file of three billion bytes and
    // hold a few thousand. A test that wants them to agree has to say so itself.
    struct File {
        std::string bytes;
        std::uint64_t size;  // as the file system says
    };
    explicit SizedFiles(std::map<std::string, File> files) : files_(std::move(files)) {}

    // Notes the path before anything else, so a request for a missing file is recorded as well.
    // ReadStart then does the work with no limit; the size it reports is not needed here and is
    // dropped.
    std::optional<std::string> Read(const std::string& path) const override {
        wholeReads_.push_back(path);
        std::uint64_t size = 0;
        return ReadStart(path, SIZE_MAX, size);
    }
    // Gives at most the bytes asked for and reports the claimed size beside them, which may be far
    // larger. When the file is missing, size is left untouched, so callers have to look at the
    // result first. Names must match exactly here: nothing is folded.
    std::optional<std::string> ReadStart(const std::string& path, std::size_t most,
                                         std::uint64_t& size) const override {
        const auto found = files_.find(path);
        if (found == files_.end()) return std::nullopt;
        size = found->second.size;
        return found->second.bytes.substr(0, most);
    }
    bool Exists(const std::string& path) const override { return files_.count(path) != 0; }
    // With no names to offer, these collections cannot take part in the search for a renamed
    // launcher, so their settings file has to be launcher.ini or one named by a switch.
    std::vector<std::string> TopNames() const override { return {}; }

    // Mutable because the reading functions are const. It grows with every call and is not
    // cleared, so a test that compares it should run the checker once on its object.
    mutable std::vector<std::string> wholeReads_;

private:
    std::map<std::string, File> files_;
};

// The same short text is offered twice, one byte apart in its claimed size. At the limit it is
// read as usual; one above, the checker stops with a single error about the whole file, as the
// launcher would have no settings at all. That the content is the same shows that the reported
// size decides, not the bytes received.
TEST(CheckCollection, ASettingsFileBeyondTheLimitIsOneError) {
    const std::string settings = Ini({"[Options]", "Caption=Big"});
    const SizedFiles atLimit({{"launcher.ini", {settings, kMaxSettingsFileSize}}});
    EXPECT_EQ(Lines(atLimit), std::vector<std::string>{});
    const SizedFiles beyond({{"launcher.ini", {settings, kMaxSettingsFileSize + 1}}});
    const std::vector<Finding> findings = CheckCollection(beyond, "");
    EXPECT_EQ(Lines(beyond),
              std::vector<std::string>{"launcher.ini: error: the settings file is " +
                                       std::to_string(kMaxSettingsFileSize + 1) +
                                       " bytes long, more than the " +
                                       std::to_string(kMaxSettingsFileSize) +
                                       " the launcher reads: it would show an empty list titled "
                                       "\"Brelvane\""});
    // An error, so exit code 2: with such a file the launcher's list stays empty.
    EXPECT_EQ(ExitCodeFor(findings), 2);
}

// The sound and the text claim three billion bytes each, which a check must not try to load. The
// sound's first bytes are enough to accept it, and the text is judged by its start and its
// reported size. launcher.ini is not in wholeReads_ although it was read, because it comes through
// ReadStart, where its size can be limited.
TEST(CheckCollection, TextsAndSoundsAreReadOnlyAsFarAsTheLauncherReadsThem) {
    const std::string settings =
        Ini({"[Options]", "SplashBMP=$CURRENTPATH$\\s.bmp", "SplashWAV=$CURRENTPATH$\\s.wav",
             "NumEntries=1", "[Entry1]", "Name=A", "InfoTxt=$CURRENTPATH$\\huge.txt",
             "InstallTxt=$CURRENTPATH$\\huge.txt", "InstallApp=$CURRENTPATH$\\a.exe"});
    // More than the 10240 bytes the dialog shows, so there is always enough to read, and without
    // line breaks or NUL bytes, so the length is the only finding.
    const std::string text = std::string(20000, 'x');
    const SizedFiles files({{"launcher.ini", {settings, settings.size()}},
                            {"s.bmp", {Bmp({}), Bmp({}).size()}},
                            {"s.wav", {kWave + std::string(100, '\0'), 3'000'000'000}},
                            {"huge.txt", {text, 3'000'000'000}},
                            {"a.exe", {"MZ", 2}}});
    EXPECT_EQ(Lines(files),
              (std::vector<std::string>{
                  "launcher.ini:7: warning: InfoTxt \"$CURRENTPATH$\\huge.txt\" is 3000000000 "
                  "bytes long: the dialog shows only the first 10240",
                  "launcher.ini:8: warning: InstallTxt \"$CURRENTPATH$\\huge.txt\" is 3000000000 "
                  "bytes long: the dialog shows only the first 10240"}));
    // Only the settings and the picture, which the launcher reads whole too.
    EXPECT_EQ(files.wholeReads_, (std::vector<std::string>{"s.bmp"}));
}

TEST(CheckCollection, ListsTheFirstProblemLinesAndCountsTheRest) {
    // Lines before the first section, unknown keys and sections never read
    // share the budget; the keys the launcher reads are checked all the same.
    // Names too long for a guess keep the test quick.
    const std::string unknown = "Unknown" + std::string(60, 'x');
    std::string settings = Ini({"early=1", "[Options]"});
    // Three more than the budget. With "early=1" and [Extra] that makes kMaxProblemLines + 5
    // problem lines, so 5 go unlisted. The running number keeps the keys different; equal ones
    // would be reported as repeated instead.
    for (std::size_t i = 0; i < kMaxProblemLines + 3; ++i) {
        settings += unknown + std::to_string(i) + "=1\r\n";
    }
    // Both stand after the budget is used up. [Extra] is only counted, but SortList is a key the
    // launcher reads, and its finding must still appear.
    settings += Ini({"SortList=2", "[Extra]"});
    const std::vector<Finding> findings = CheckCollection(MemoryFiles{{"launcher.ini", settings}}, "");
    // One line that counts the rest, the listed problems, and SortList. An assertion, because the
    // lines below use fixed positions in the list.
    ASSERT_EQ(findings.size(), kMaxProblemLines + 2);
    EXPECT_EQ(FormatFinding(findings[0], ""),
              "launcher.ini: warning: 5 more lines are never read or read otherwise than written: "
              "only the first " + std::to_string(kMaxProblemLines) + " such lines are listed");
    EXPECT_EQ(FormatFinding(findings[1], ""),
              "launcher.ini:1: warning: line \"early=1\" is before the first section and is never "
              "read");
    // The last listed: the unknown key on line kMaxProblemLines + 1.
    EXPECT_EQ(findings[kMaxProblemLines].line, kMaxProblemLines + 1);
    // Ends right after the section's name: there is no suggestion for a key this long.
    EXPECT_TRUE(findings[kMaxProblemLines].message.ends_with("is not read in [Options]"));
    EXPECT_EQ(FormatFinding(findings.back(), ""),
              "launcher.ini:" + std::to_string(kMaxProblemLines + 6) +
                  ": warning: SortList \"2\" is read as 2, so it is off: a flag is on only when "
                  "it is 1; write 1 or 0");
}

// The checker has to open what Windows would open. In [Options] and [Entry1] trailing dots and
// blanks fall away and both kinds of slash work, so "PICS/Back.bmp. ." finds pics/back.bmp and
// nothing is reported. docs/com1.txt is in the collection, and the error comes all the same: the
// name means the device, whatever its folder and extension. "Aux .log" shows that the blank before
// the dot does not hide the device either.
TEST(CheckCollection, NamesResolveAsWindowsOpensThem) {
    // The last name loses its trailing dots and blanks; a device is no file.
    ExpectLines(
        MemoryFiles{{"launcher.ini",
                     Ini({"[Options]", "NumEntries=3", "BackBMP=$CURRENTPATH$\\PICS/Back.bmp. .",
                          "[Entry1]", "Name=A", "InfoTxt=$CURRENTPATH$\\readme.txt.",
                          "InstallApp=$CURRENTPATH$\\setup.exe.", "[Entry2]", "Name=B",
                          "InstallTxt=$CURRENTPATH$\\docs\\com1.txt", "[Entry3]", "Name=C",
                          "InstallTxt=$CURRENTPATH$\\Aux .log"})},
                    {"pics/back.bmp", Bmp({})},
                    {"readme.txt", "Read me.\r\n"},
                    {"setup.exe", "MZ"},
                    {"docs/com1.txt", "x"}},
        {"launcher.ini:10: error: InstallTxt \"$CURRENTPATH$\\docs\\com1.txt\" names the device "
         "COM1, and the launcher reads files on a disk only: the installation notes are empty",
         "launcher.ini:13: error: InstallTxt \"$CURRENTPATH$\\Aux .log\" names the device AUX, "
         "and the launcher reads files on a disk only: the installation notes are empty"});
}

TEST(CheckCollection, CommandLinesTheSystemStartsNothingFrom) {
    ExpectLines(
        MemoryFiles{{"launcher.ini",
                     Ini({"[Options]", "NumEntries=3", "[Entry1]", "Name=A",
                          "InstallApp=\"$CURRENTPATH$\\setup.exe", "[Entry2]", "Name=B",
                          "InstallApp=\"\" /q", "[Entry3]", "Name=C",
                          "InstallApp= \"  \"$CURRENTPATH$\\setup.exe"})},
                    {"setup.exe", "MZ"}},
        {"launcher.ini:5: error: InstallApp \"\\\"$CURRENTPATH$\\setup.exe\" opens a quote that is "
         "never closed: Install shows \"Execute Error\"; close the quote after the program's name",
         "launcher.ini:8: error: InstallApp \"\\\"\\\" /q\" names no program between its quotes: "
         "Install shows \"Execute Error\"",
         "launcher.ini:11: error: InstallApp \"\\\"  \\\"$CURRENTPATH$\\setup.exe\" names no program "
         "between its quotes: Install shows \"Execute Error\""});
}

TEST(CheckCollection, CompressionsWindowsDoesNotDrawAreErrors) {
    // Run lengths of the picture's own depth draw; every other kind is refused.
    struct Case {
        std::uint16_t bits;
        std::uint32_t compression;
        bool refused;
    };
    // Compression 1 is run lengths for 8 bits and 2 is run lengths for 4, so each is tried at both
    // depths: it draws at its own and is refused at the other. The values after them are refused
    // at 8 bits, up to 9, which stands for a kind that is not known at all.
    for (const Case c : {Case{8, 1, false}, Case{4, 2, false}, Case{8, 2, true}, Case{4, 1, true},
                         Case{8, 3, true}, Case{8, 4, true}, Case{8, 5, true}, Case{8, 9, true}}) {
        SCOPED_TRACE(std::to_string(c.bits) + " bits, compression " + std::to_string(c.compression));
        // 256 colours for 8 bits and 16 for 4. The table and the offset follow from it, 54 + 4 x
        // 256 = 1078 or 54 + 4 x 16 = 118, so that the compression is the one thing wrong with the
        // picture. The 8 pixel bytes fit both depths: four pixels at 4 bits take 2 bytes, and a
        // row is padded to 4.
        const std::size_t colours = std::size_t{1} << c.bits;
        const MemoryFiles files{
            {"launcher.ini", Ini({"[Options]", "BackBMP=$CURRENTPATH$\\c.bmp"})},
            {"c.bmp", Bmp({.bits = c.bits, .compression = c.compression, .tableEntries = colours,
                           .dataOffset = static_cast<std::uint32_t>(54 + 4 * colours)})}};
        const std::vector<std::string> lines = Lines(files);
        // Exactly one finding, and an assertion, as lines[0] is read next. It also makes sure that
        // a refused picture does not get the warning about compression as well.
        ASSERT_EQ(lines.size(), 1u);
        if (c.refused) {
            EXPECT_EQ(lines[0], "launcher.ini:2: error: BackBMP \"$CURRENTPATH$\\c.bmp\" has "
                                "compression " + std::to_string(c.compression) +
                                    ", which Windows does not draw at " + std::to_string(c.bits) +
                                    " bits per pixel; the launcher shows \"Background BMP Error\"; " +
                                    "convert it with ImageMagick: convert c.bmp -background white "
                                    "-alpha remove -alpha off -colors 256 -type Palette -compress "
                                    "none BMP3:c.bmp");
        } else {
            EXPECT_EQ(lines[0], "launcher.ini:2: warning: BackBMP \"$CURRENTPATH$\\c.bmp\" is "
                                "compressed, and the loader reads it as if it were not; save it "
                                "uncompressed");
        }
    }
}

}  // namespace
}  // namespace launcher
