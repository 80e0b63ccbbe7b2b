/*
 * Turns small pieces of settings text into LauncherOptions and compares the fields with worked-out
 * values. Most tests go through the Load helper, which puts the given lines under an [Options]
 * header, parses them from memory and hands the reader to LoadOptions with a set of startup paths.
 * The later tests look at the parts behind that: ExpandMacros sets the rule for replacing macros,
 * MacroExpander is held to the same results, and the OptionKeys table is checked against what
 * loading really does. Tables of cases drive most tests, with SCOPED_TRACE naming the case that
 * failed.
 */
#include "startup/options.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace launcher {
namespace {

// Neither the directory nor the drive ends in a backslash, so settings text has to bring its own,
// as in $CURRENTPATH$\splash.bmp.
const StartupPaths kSetupPaths{"d:\\setup", "d:", "d:\\setup\\launcher.ini"};

// An empty optionsLines still yields an [Options] section, only without keys, which is a different
// case from having no section. Several keys can be passed at once by separating them with a
// newline.
LauncherOptions Load(const std::string& optionsLines, const StartupPaths& paths = kSetupPaths) {
    return LoadOptions(SettingsReader::FromBytes("[Options]\n" + optionsLines + "\n"), paths);
}

TEST(LoadOptions, NoFileOrNoSectionGivesDefaults) {
    const SettingsReader noFile;
    // NumEntries=4 and the caption sit under another section on purpose: the checks below expect 0
    // and the default caption, so a lookup that ignored section names would fail here.
    const SettingsReader otherSection =
        SettingsReader::FromBytes("[Entry1]\nCaption=Not mine\nNumEntries=4\n");
    // Pointers let both readers run through the same checks, and comparing addresses tells the
    // trace which one is in use.
    for (const SettingsReader* settings : {&noFile, &otherSection}) {
        SCOPED_TRACE(settings == &noFile ? "no file" : "no [Options]");
        const LauncherOptions o = LoadOptions(*settings, kSetupPaths);
        EXPECT_EQ(o.Caption, "Brelvane");
        EXPECT_EQ(o.MainWindowWidth, 100);
        EXPECT_EQ(o.MainWindowHeight, 100);
        EXPECT_EQ(o.MainWindowFont, 1);
        EXPECT_TRUE(o.UseCtl3D);
        EXPECT_FALSE(o.SortList);
        EXPECT_FALSE(o.AskBeforeInstall);
        EXPECT_TRUE(o.ShowInfoButton);
        EXPECT_TRUE(o.CloseOnInstall);
        EXPECT_FALSE(o.MultiInstance);
        EXPECT_EQ(o.SplashBMP, "");
        EXPECT_EQ(o.SplashTimeout, 5);
        EXPECT_EQ(o.SplashWAV, "");
        // The value with all bits set means that no colour is given. The colours read from text in
        // these tests leave the top byte zero, so they can't be mistaken for it.
        EXPECT_EQ(o.LBTextColor, 0xFFFFFFFFu);
        EXPECT_EQ(o.LBBackColor, 0xFFFFFFFFu);
        EXPECT_EQ(o.LBSelTextColor, 0xFFFFFFFFu);
        EXPECT_EQ(o.LBSelBackColor, 0xFFFFFFFFu);
        EXPECT_EQ(o.BackBMP, "");
        EXPECT_EQ(o.BackColor, 0xFFFFFFFFu);
        EXPECT_EQ(o.LBLineFormat, "$NAME$,100,L,");
        EXPECT_EQ(o.NumEntries, 0);
        EXPECT_EQ(o.AutoSelect, 0);
    }
}

TEST(LoadOptions, WindowPercentIsSigned16BitsThenClamped) {
    struct Case {
        const char* value;
        int percent;
    };
    // The order of steps matters: cut to the low 16 bits, read as signed, turn 0 into 100, then
    // clamp to 50..300. So 65586 is 65536 + 50 and gives 50, while 4294967295 has the low word
    // 0xFFFF, which is -1 and clamps up to 50. Clamping before the cut would turn both into 300.
    // Text that is no number ends at 100 like a zero, and hexadecimal is accepted: 0x96 is 150.
    const Case cases[] = {
        {"0", 100},     {"49", 50},    {"50", 50},     {"150", 150},   {"300", 300},
        {"301", 300},   {"1000", 300}, {"-1", 50},     {"65535", 50},  {"32767", 300},
        {"32768", 50},  // the low word read as signed is -32768
        {"65536", 100},  // low word 0, which means the default
        {"65586", 50},  {"4294967295", 50}, {"", 100},  {"abc", 100},  {"0x96", 150},
    };
    for (const char* key : {"MainWindowWidth", "MainWindowHeight"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << key << '=' << c.value);
            const LauncherOptions o = Load(std::string(key) + "=" + c.value);
            const bool width = std::string(key) == "MainWindowWidth";
            EXPECT_EQ(width ? o.MainWindowWidth : o.MainWindowHeight, c.percent);
            // The dimension that was not set has to stay at its default, which shows that the two
            // keys are not mixed up.
            EXPECT_EQ(width ? o.MainWindowHeight : o.MainWindowWidth, 100);
        }
    }
}

TEST(LoadOptions, MainWindowFontIsSigned16BitsUnclamped) {
    struct Case {
        const char* lines;
        int font;
    };
    // Only a missing key gives the default 1 here; an explicit 0 is kept, unlike with the window
    // percentages. 70000 - 65536 leaves 4464, and 65535 read as signed is -1.
    const Case cases[] = {
        {"", 1},
        {"MainWindowFont=3", 3},
        {"MainWindowFont=0", 0},
        {"MainWindowFont=-2", -2},
        {"MainWindowFont=65535", -1},
        {"MainWindowFont=70000", 4464},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        EXPECT_EQ(Load(c.lines).MainWindowFont, c.font);
    }
}

TEST(LoadOptions, FlagIsOnOnlyWhenLowWordIsOne) {
    struct Flag {
        const char* key;
        // A pointer to member ties the key's name to its field, so that one loop can check flags
        // with different defaults.
        bool LauncherOptions::*member;
        bool byDefault;
    };
    const Flag flags[] = {
        {"UseCtl3D", &LauncherOptions::UseCtl3D, true},
        {"SortList", &LauncherOptions::SortList, false},
        {"AskBeforeInstall", &LauncherOptions::AskBeforeInstall, false},
        {"ShowInfoButton", &LauncherOptions::ShowInfoButton, true},
        {"CloseOnInstall", &LauncherOptions::CloseOnInstall, true},
        {"MultiInstance", &LauncherOptions::MultiInstance, false},
    };
    for (const Flag& f : flags) {
        SCOPED_TRACE(f.key);
        const std::string key = f.key;
        EXPECT_EQ(Load("").*f.member, f.byDefault);
        // A key with nothing after the equals sign counts as absent and falls back to the default.
        EXPECT_EQ(Load(key + "=").*f.member, f.byDefault);
        EXPECT_TRUE(Load(key + "=1").*f.member);
        // 65537 is 0x10001, whose low word is 1, so the flag is on although the full number is not
        // 1.
        EXPECT_TRUE(Load(key + "=65537").*f.member);
        EXPECT_FALSE(Load(key + "=0").*f.member);
        EXPECT_FALSE(Load(key + "=2").*f.member);
        EXPECT_FALSE(Load(key + "=-1").*f.member);
        // Text that is no number turns the flag off even where the default is on, so it does not
        // act like an empty value.
        EXPECT_FALSE(Load(key + "=yes").*f.member);
    }
}

TEST(LoadOptions, FlagKeysDoNotTouchEachOther) {
    // The keys stand in another order than in the flag table above, and one of them turns off a
    // flag that is on by default. The three flags not named must keep their defaults.
    const LauncherOptions o = Load("SortList=1\nUseCtl3D=0\nMultiInstance=1");
    EXPECT_FALSE(o.UseCtl3D);
    EXPECT_TRUE(o.SortList);
    EXPECT_FALSE(o.AskBeforeInstall);
    EXPECT_TRUE(o.ShowInfoButton);
    EXPECT_TRUE(o.CloseOnInstall);
    EXPECT_TRUE(o.MultiInstance);
}

TEST(LoadOptions, SplashTimeoutIsUnsigned16BitsUpTo300) {
    struct Case {
        const char* lines;
        std::int32_t timeout;
    };
    // The low word is taken before the limit is applied: 65536 becomes 0 and 65541 becomes 5,
    // where limiting first would give 300 for both. An explicit 0 is kept and does not fall back
    // to 5.
    const Case cases[] = {
        {"", 5},
        {"SplashTimeout=0", 0},
        {"SplashTimeout=300", 300},
        {"SplashTimeout=301", 300},
        {"SplashTimeout=-1", 300},  // 65535, not negative
        {"SplashTimeout=65536", 0},
        {"SplashTimeout=65541", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        EXPECT_EQ(Load(c.lines).SplashTimeout, c.timeout);
    }
}

TEST(LoadOptions, EntryCountsAreUnsigned16BitsUpTo5000) {
    struct Case {
        const char* value;
        std::int32_t count;
    };
    // Here -1 is 65535 and is cut to 5000, while 65537 wraps round to 1.
    const Case cases[] = {
        {"3", 3},       {"5000", 5000}, {"5001", 5000}, {"6000", 5000},
        {"-1", 5000},   {"65537", 1},   {"0", 0},       {"x", 0},
    };
    for (const char* key : {"NumEntries", "AutoSelect"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << key << '=' << c.value);
            const LauncherOptions o = Load(std::string(key) + "=" + c.value);
            const bool numEntries = std::string(key) == "NumEntries";
            EXPECT_EQ(numEntries ? o.NumEntries : o.AutoSelect, c.count);
            // AutoSelect is loaded up to 5000 while NumEntries is still 0, so loading does not
            // limit one by the other. Code that uses AutoSelect as a position can't rely on it
            // being within the number of entries.
            EXPECT_EQ(numEntries ? o.AutoSelect : o.NumEntries, 0);
        }
    }
}

TEST(LoadOptions, ColourKeysFillOnlyTheirOwnField) {
    Color LauncherOptions::*const colours[] = {
        &LauncherOptions::LBTextColor, &LauncherOptions::LBBackColor,
        &LauncherOptions::LBSelTextColor, &LauncherOptions::LBSelBackColor,
        &LauncherOptions::BackColor};
    struct Case {
        const char* line;
        Color LauncherOptions::*member;
        Color colour;
    };
    // A colour is nine decimal digits, three each for red, green and blue, with red in the lowest
    // byte. 010020030 is 10, 20, 30, or 0x0A, 0x14, 0x1E, which gives 0x001E140A. Eight digits, a
    // part above 255 or commas make the whole value count as not given; nothing is clamped or
    // partly used.
    const Case cases[] = {
        {"LBTextColor=255000000", &LauncherOptions::LBTextColor, 0x000000FFu},
        {"LBBackColor=000255000", &LauncherOptions::LBBackColor, 0x0000FF00u},
        {"LBSelTextColor=000000255", &LauncherOptions::LBSelTextColor, 0x00FF0000u},
        {"LBSelBackColor=000000128", &LauncherOptions::LBSelBackColor, 0x00800000u},
        {"BackColor=010020030", &LauncherOptions::BackColor, 0x001E140Au},
        {"LBTextColor=\"255000000\"", &LauncherOptions::LBTextColor, 0x000000FFu},
        {"LBTextColor=25500000", &LauncherOptions::LBTextColor, 0xFFFFFFFFu},
        {"LBTextColor=256000000", &LauncherOptions::LBTextColor, 0xFFFFFFFFu},
        {"LBTextColor=255,0,0", &LauncherOptions::LBTextColor, 0xFFFFFFFFu},
        {"BackColor=red", &LauncherOptions::BackColor, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const LauncherOptions o = Load(c.line);
        for (Color LauncherOptions::*member : colours) {
            // The fields that the line does not name must still hold the no-colour value.
            EXPECT_EQ(o.*member, member == c.member ? c.colour : 0xFFFFFFFFu);
        }
    }
}

TEST(LoadOptions, MacrosExpandInCaptionAndFileNamesOnly) {
    struct Case {
        const char* line;
        std::string LauncherOptions::*member;
        const char* text;
    };
    // Macro names are matched with their exact case, and a text may hold more than one.
    // LBLineFormat is left as written because its own $NAME$ style fields use the same dollar
    // signs.
    const Case cases[] = {
        {"Caption=", &LauncherOptions::Caption, "Brelvane"},
        {"Caption=Setup from $CURRENTDRIVE$", &LauncherOptions::Caption, "Setup from d:"},
        {"Caption=$CURRENTPATH$ on $CURRENTDRIVE$", &LauncherOptions::Caption, "d:\\setup on d:"},
        {"Caption=$currentpath$", &LauncherOptions::Caption, "$currentpath$"},
        {"SplashBMP=$CURRENTPATH$\\splash.bmp", &LauncherOptions::SplashBMP,
         "d:\\setup\\splash.bmp"},
        // Expanded but not lower-cased.
        {"SplashWAV=$CURRENTDRIVE$\\Sounds\\Start.WAV", &LauncherOptions::SplashWAV,
         "d:\\Sounds\\Start.WAV"},
        {"BackBMP=$CURRENTPATH$\\$CURRENTDRIVE$.bmp", &LauncherOptions::BackBMP,
         "d:\\setup\\d:.bmp"},
        {"LBLineFormat=$CURRENTPATH$,100,L,", &LauncherOptions::LBLineFormat,
         "$CURRENTPATH$,100,L,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Load(c.line).*c.member, c.text);
    }
}

TEST(LoadOptions, CaptionThatExpandsToNothingStaysEmpty) {
    // A network share has no drive letter, so the drive is empty. The default caption is chosen by
    // looking at the text before expansion; "Caption=" gives the default, but a macro that expands
    // to nothing does not.
    const StartupPaths share{"\\\\server\\share", "", "\\\\server\\share\\launcher.ini"};
    EXPECT_EQ(Load("Caption=$CURRENTDRIVE$", share).Caption, "");
}

TEST(LoadOptions, TextsAreReadWithTheirSizes) {
    struct Case {
        const char* key;
        std::string LauncherOptions::*member;
        std::size_t kept;
    };
    // The number kept is one less than the read size, so a size of 80 keeps 79 characters and a
    // size of 100 keeps 99.
    const Case cases[] = {
        {"Caption", &LauncherOptions::Caption, 99},
        {"SplashBMP", &LauncherOptions::SplashBMP, 79},
        {"SplashWAV", &LauncherOptions::SplashWAV, 79},
        {"BackBMP", &LauncherOptions::BackBMP, 79},
        {"LBLineFormat", &LauncherOptions::LBLineFormat, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // 150 characters exceed both limits, so each text is really cut.
        EXPECT_EQ(Load(std::string(c.key) + "=" + std::string(150, 'x')).*c.member,
                  std::string(c.kept, 'x'));
    }
}

TEST(LoadOptions, ExpansionIsNotCut) {
    const std::string dir =
        "e:\\software collections\\nineteen ninety-four\\volume twelve\\"
        "utilities and tools for the office\\setup programs";
    // The directory must be longer than the largest read size, otherwise the test could pass even
    // if expanded text were cut.
    ASSERT_GT(dir.size(), 100u);
    const StartupPaths deep{dir, "e:", dir + "\\launcher.ini"};
    // The limits apply to the text as read, before expansion. The caption line is 45 characters
    // and fits within 99, then grows to three copies of the directory and must stay whole.
    const LauncherOptions o =
        Load("SplashBMP=$CURRENTPATH$\\splash.bmp\n"
             "Caption=$CURRENTPATH$ | $CURRENTPATH$ | $CURRENTPATH$",
             deep);
    EXPECT_EQ(o.SplashBMP, dir + "\\splash.bmp");
    EXPECT_EQ(o.Caption, dir + " | " + dir + " | " + dir);
}

TEST(LoadOptions, LineFormatIsTrimmedOrDefault) {
    struct Case {
        const char* lines;
        const char* format;
    };
    // Blanks are trimmed before the test for empty, so a value of three blanks ends as the default
    // format. A semicolon inside a value does not begin a comment; it is kept as part of the
    // format.
    const Case cases[] = {
        {"", "$NAME$,100,L,"},
        {"LBLineFormat=", "$NAME$,100,L,"},
        // Quoted, so that the blanks reach the options.
        {"LBLineFormat=\"   \"", "$NAME$,100,L,"},
        {"LBLineFormat=\" $NAME$,50,L, \"", "$NAME$,50,L,"},
        {"LBLineFormat=\"\t$NAME$,50,L,\"", "\t$NAME$,50,L,"},  // only code 32 is a blank
        {"LBLineFormat=$NAME$,60,L,;$TEXT1$,40,R,", "$NAME$,60,L,;$TEXT1$,40,R,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        EXPECT_EQ(Load(c.lines).LBLineFormat, c.format);
    }
}

TEST(LoadOptions, SectionForADriveRoot) {
    // For a root the directory is just "d:", so adding \splash.bmp gives d:\splash.bmp with a
    // single backslash.
    const StartupPaths root{"d:", "d:", "d:\\launcher.ini"};
    // This calls FromBytes directly because Load adds bare newlines. With CR LF endings, a
    // carriage return left on a value would show up in the caption and the file name.
    const LauncherOptions o = LoadOptions(SettingsReader::FromBytes("[Options]\r\n"
                                                                    "Caption=Setup from $CURRENTDRIVE$\r\n"
                                                                    "SortList=1\r\n"
                                                                    "LBSelBackColor=000000128\r\n"
                                                                    "SplashBMP=$CURRENTPATH$\\splash.bmp\r\n"
                                                                    "NumEntries=3\r\n"),
                                          root);
    EXPECT_EQ(o.Caption, "Setup from d:");
    EXPECT_TRUE(o.SortList);
    EXPECT_EQ(o.LBSelBackColor, 0x00800000u);
    EXPECT_EQ(o.SplashBMP, "d:\\splash.bmp");
    EXPECT_EQ(o.NumEntries, 3);
}

TEST(ExpandMacros, PathFirstThenDrive) {
    struct Case {
        StartupPaths paths;
        const char* text;
        const char* expanded;
    };
    // The order shows only when a replacement itself holds a macro. With the drive step first, the
    // third case would end as <$CURRENTDRIVE$>, since nothing would look for the drive macro once
    // the path had brought it in.
    const Case cases[] = {
        {{"d:\\setup", "d:", ""}, "$CURRENTPATH$\\a;$CURRENTDRIVE$\\b", "d:\\setup\\a;d:\\b"},
        {{"d:\\setup", "d:", ""}, "$CurrentPath$", "$CurrentPath$"},
        // Text a path brings in is expanded by the drive step after it...
        {{"<$CURRENTDRIVE$>", "d:", ""}, "$CURRENTPATH$", "<d:>"},
        // ...but text the drive brings in is not expanded again.
        {{"d:\\setup", "$CURRENTPATH$", ""}, "$CURRENTDRIVE$", "$CURRENTPATH$"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // ExpandMacros changes the string in place, so each case works on its own copy of the
        // literal.
        std::string text = c.text;
        ExpandMacros(text, c.paths);
        EXPECT_EQ(text, c.expanded);
    }
}

// The one-pass expansion is only taken where it cannot differ, so it must
// give what ExpandMacros gives for every text, paths that form macros with
// the text around them included.
TEST(MacroExpander, GivesWhatExpandMacrosGives) {
    // Some of these values complete a macro name out of the text around them. With "ENT" as the
    // path, $CURR$CURRENTPATH$PATH$ becomes $CURRENTPATH$ after one replacement, which a plain
    // left-to-right scan of the original text would not see.
    const StartupPaths pathsList[] = {
        {"d:\\setup", "d:", ""},
        {"ENT", "d:", ""},                 // inside the path macro's name
        {"d:\\setup", "RIVE", ""},         // inside the drive macro's name
        {"<$CURRENTDRIVE$>", "d:", ""},
        {"d:\\setup", "$CURRENTPATH$", ""},
        {"", "", ""},
        {"T", "D", ""},
    };
    // Several texts let two macros share a dollar sign. In $CURRENTDRIVE$CURRENTPATH$ the path
    // step comes first and takes the middle dollar, so the drive macro is broken and stays as
    // text, although it stands further left. A single scan that took the first match would get
    // this wrong.
    const char* const texts[] = {
        "",
        "$",
        "plain text",
        "$CURRENTPATH$\\a;$CURRENTDRIVE$\\b",
        "$CURRENTPATH$$CURRENTPATH$",
        "$CURR$CURRENTPATH$PATH$",
        "$CURRENT$CURRENTPATH$RIVE$",
        "$CURRENTD$CURRENTDRIVE$$",
        "$CURRENTPATH$CURRENTDRIVE$",
        "$CURRENTDRIVE$CURRENTPATH$",
        "$$CURRENTPATH$$CURRENTDRIVE$$",
        "$CURRENTPATH",
        "$CurrentPath$",
        "$CURRENTPATH$",
        "$CURRENTPATH$\\setup.exe /q",
        "before $CURRENTPATH$",
        "a$CURRENTPATH$b$",
        "0123456789$CURRENTPATH$",
        "0123456789abcdef$",
        "0123456$CURRENTDRIVE$x",
        "$CURRENTDRIVE$",
    };
    for (const StartupPaths& paths : pathsList) {
        // One expander serves the whole list of texts, so anything left over from an earlier text
        // would show in a later one.
        MacroExpander expander(paths);
        for (const char* text : texts) {
            SCOPED_TRACE(testing::Message() << "\"" << text << "\" with \"" << paths.ProgramDir
                                            << "\" and \"" << paths.ProgramDrive << "\"");
            std::string expected = text;
            ExpandMacros(expected, paths);
            // The pieces start with known words so that the check at the end can tell whether
            // Expand wrote to them.
            MacroExpander::Expansion expanded{{"left", "alone", ""}};
            const bool made = expander.Expand(text, expanded);
            // The result is true for text with a dollar sign, even a lone "$" with nothing to
            // replace. It tells the caller to use the pieces, not that a macro was found.
            EXPECT_EQ(made, std::string_view(text).find('$') != std::string::npos);
            std::string joined;
            for (const std::string_view piece : expanded.pieces) joined += piece;
            EXPECT_EQ(joined.size(), expanded.Size());
            // When Expand returns false the caller goes on with the original text, so that must
            // already equal the expected result.
            EXPECT_EQ(made ? joined : text, expected);
            if (!made) {
                // On false the output must be untouched, so callers can't take the pieces without
                // looking at the result first.
                EXPECT_EQ(joined, "leftalone");
            }
        }
    }
}

// Every field, so that a test sees whatever a key changed.
std::string Rendered(const LauncherOptions& o) {
    std::ostringstream out;
    // The flags are written as 0 or 1 with no separator between them, which is enough for
    // comparing. A field added to LauncherOptions has to be added here too, or a key that changes
    // it will look as if it had no effect.
    out << o.Caption << '|' << o.MainWindowWidth << '|' << o.MainWindowHeight << '|'
        << o.MainWindowFont << '|' << o.UseCtl3D << o.SortList << o.AskBeforeInstall
        << o.ShowInfoButton << o.CloseOnInstall << o.MultiInstance << '|' << o.SplashBMP << '|'
        << o.SplashTimeout << '|' << o.SplashWAV << '|' << o.LBTextColor << '|' << o.LBBackColor
        << '|' << o.LBSelTextColor << '|' << o.LBSelBackColor << '|' << o.BackBMP << '|'
        << o.BackColor << '|' << o.LBLineFormat << '|' << o.NumEntries << '|' << o.AutoSelect;
    return out.str();
}

TEST(OptionKeys, EachIsReadAsItsKindSays) {
    const std::string defaults = Rendered(Load(""));
    // The count matches the number of fields that Rendered writes. Without this check, a key
    // dropped from the table would just shorten the loop and the test would still pass.
    ASSERT_EQ(OptionKeys().size(), 22u);
    for (const OptionKey& key : OptionKeys()) {
        SCOPED_TRACE(key.name);
        const std::string name(key.name);
        switch (key.kind) {
        case OptionKind::Text: {
            const std::string loaded = Rendered(Load(name + "=" + std::string(150, 'x')));
            // A run of readSize - 1 letters must be there and a run of readSize must not, which
            // pins the cut to the exact character. For a size of 80 that means 79 are found and 80
            // are not.
            EXPECT_NE(loaded.find(std::string(key.readSize - 1, 'x')), std::string::npos);
            EXPECT_EQ(loaded.find(std::string(key.readSize, 'x')), std::string::npos);
            break;
        }
        case OptionKind::ColorText:
            EXPECT_EQ(key.readSize, 80u);
            // 000000001 is blue 1, stored as 0x00010000, so it differs from the default; the form
            // with commas is refused and leaves the default in place.
            EXPECT_NE(Rendered(Load(name + "=000000001")), defaults);
            EXPECT_EQ(Rendered(Load(name + "=0,0,1")), defaults);
            break;
        case OptionKind::Flag:
            // On is compared with off and not with the defaults, because some flags are on by
            // default and setting those to 1 changes nothing.
            EXPECT_NE(Rendered(Load(name + "=1")), Rendered(Load(name + "=0")));
            EXPECT_EQ(Rendered(Load(name + "=2")), Rendered(Load(name + "=0")));
            break;
        case OptionKind::Integer:
            // 57 and 58 lie inside the range of each integer key, so no limit can make them equal.
            // Values such as 40 and 41 would both become 50 for the window sizes.
            EXPECT_NE(Rendered(Load(name + "=57")), Rendered(Load(name + "=58")));
            break;
        }
    }
}

}  // namespace
}  // namespace launcher
