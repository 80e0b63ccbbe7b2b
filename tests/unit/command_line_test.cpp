/*
 * Exercises string work on a command line and a module path, without touching the disk or the
 * running process. SkipProgramName cuts the program's name off a command line, ParseCommandLine
 * turns the remainder into flags and an optional settings file name, and LocateSettingsFile joins
 * that name to the module's directory. InstanceMutexName stands apart and hashes a path into a
 * short name. Tests with many inputs walk a table, and SCOPED_TRACE names the row that failed.
 */
#include "startup/command_line.h"

#include <gtest/gtest.h>

#include <string>

namespace launcher {
namespace {

// An argument is a switch when it starts with a slash or a hyphen; its second character, in either
// case, then selects the flag and the rest is ignored. A lone "/" has no second character and sets
// nothing, and unknown letters are skipped without an error.
TEST(ParseCommandLine, SecondCharacterOfASwitchDecides) {
    struct Case {
        const char* arguments;
        bool noCtl3D;
        bool noSplash;
        const char* settingsFileName;
    };
    const Case cases[] = {
        {"", false, false, ""},
        {"-s", false, true, ""},
        {"/S", false, true, ""},
        {"/s", false, true, ""},
        {"/Silent", false, true, ""},
        {"/O", true, false, ""},
        {"-options", true, false, ""},
        {"/S/O", false, true, ""},  // one argument: only its second character counts
        {"/", false, false, ""},
        {"-", false, false, ""},
        {"x/S", false, false, ""},
        {"S O", false, false, ""},
        {"/X -? /1", false, false, ""},
        {"/s /s -S", false, true, ""},
        {"  /O   /S  ", true, true, ""},
        {"\t/S\r\n/O", true, true, ""},  // every code up to 32 separates
        {"/O\x01/S", true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.arguments << '"');
        const CommandLineFlags flags = ParseCommandLine(c.arguments);
        EXPECT_EQ(flags.NoCtl3D, c.noCtl3D);
        EXPECT_EQ(flags.NoSplash, c.noSplash);
        EXPECT_EQ(flags.SettingsFileName, c.settingsFileName);
    }
}

TEST(ParseCommandLine, SettingsFileIsEverythingAfterTheFirstEquals) {
    struct Case {
        const char* arguments;
        const char* settingsFileName;
    };
    const Case cases[] = {
        {"/I=demo.ini", "demo.ini"},
        {"-i=Demo.INI", "Demo.INI"},
        {"/I=a=b.ini", "a=b.ini"},
        {"/I=sub\\demo.ini", "sub\\demo.ini"},
        {"/Ini=x.ini", "x.ini"},
        {"/I=", ""},
        {"/Ifoo.ini", ""},
        {"/I=other.ini /Ifoo.ini", ""},  // cancels the earlier one
        {"/I=a.ini /I=b.ini", "b.ini"},
        {"/I=a.ini /I=", ""},
        {"/I=my settings.ini", "my"},  // no quoting: a blank ends the argument
        {"/I=\"demo.ini\"", "\"demo.ini\""},
        {"/I=caf\xE9.ini /S", "caf\xE9.ini"},  // bytes above 127 do not separate
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.arguments << '"');
        EXPECT_EQ(ParseCommandLine(c.arguments).SettingsFileName, c.settingsFileName);
    }
}

TEST(ParseCommandLine, LongSettingsFileNameIsKeptWhole) {
    const std::string name =
        "collections\\nineteen_ninety-four\\volume_twelve\\utilities_and_tools\\"
        "for_the_office\\every_package_on_this_disc\\launcher-settings.ini";
    // Guards the test itself: a shortened literal would no longer show that long names survive.
    ASSERT_GT(name.size(), 100u);
    EXPECT_EQ(ParseCommandLine("/S /I=" + name + " /O").SettingsFileName, name);
}

// An unquoted name ends before the first blank or tab, and that separator stays in the result,
// where ParseCommandLine skips it. A quoted name ends after its closing quote; without one, the
// whole line counts as the name and nothing is left.
TEST(SkipProgramName, ReturnsWhatFollowsTheName) {
    struct Case {
        const char* commandLine;
        const char* rest;
    };
    const Case cases[] = {
        {"launcher.exe /S", " /S"},
        {"launcher.exe\t/S", "\t/S"},
        {"Z:\\tmp\\Coll\\Launcher.EXE", ""},
        {"\"C:\\My Setup\\launcher.exe\" /S /O", " /S /O"},
        {"\"C:\\a b\\l.exe\"/S", "/S"},
        {"\"C:\\x /S y\\launcher.exe\"", ""},
        {"\"unclosed /S", ""},
        {"\"\" /O", " /O"},
        {"", ""},
        {" /S", " /S"},  // an empty name: the blank already ends it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.commandLine);
        EXPECT_EQ(SkipProgramName(c.commandLine), c.rest);
    }
}

// SkipProgramName leaves " /O" of this line, so ParseCommandLine sets NoCtl3D alone.
TEST(SkipProgramName, SwitchesInsideAQuotedNameAreNotSeen) {
    const CommandLineFlags flags =
        ParseCommandLine(SkipProgramName("\"D:\\-s dir\\/S\\launcher.exe\" /O"));
    EXPECT_TRUE(flags.NoCtl3D);
    EXPECT_FALSE(flags.NoSplash);
}

// The directory is what precedes the last backslash, the drive what precedes the first one, and A
// to Z are lowered throughout. Without a given name, the module's file name up to its first dot
// gets ".ini": "C:\Apps\my.app.exe" gives "my" and so "c:\apps\my.ini". Dots in directory names do
// not count.
TEST(LocateSettingsFile, DerivesPathsFromTheModulePath) {
    struct Case {
        const char* modulePath;
        const char* settingsFileName;
        const char* programDir;
        const char* programDrive;
        const char* settingsPath;
    };
    const Case cases[] = {
        {"D:\\SETUP\\LAUNCHER.EXE", "", "d:\\setup", "d:", "d:\\setup\\launcher.ini"},
        {"D:\\SETUP\\LAUNCHER.EXE", "demo.ini", "d:\\setup", "d:", "d:\\setup\\demo.ini"},
        {"D:\\SETUP\\LAUNCHER.EXE", "Demo.INI", "d:\\setup", "d:", "d:\\setup\\demo.ini"},
        {"D:\\SETUP\\LAUNCHER.EXE", "a=b.ini", "d:\\setup", "d:", "d:\\setup\\a=b.ini"},
        {"D:\\SETUP\\LAUNCHER.EXE", "sub\\demo.ini", "d:\\setup", "d:",
         "d:\\setup\\sub\\demo.ini"},
        {"D:\\SETUP\\LAUNCHER.EXE", "notes", "d:\\setup", "d:", "d:\\setup\\notes"},
        {"D:\\LAUNCHER.EXE", "", "d:", "d:", "d:\\launcher.ini"},  // the root loses its backslash
        {"Z:\\tmp\\Coll\\Launcher.EXE", "", "z:\\tmp\\coll", "z:", "z:\\tmp\\coll\\launcher.ini"},
        {"C:\\Apps\\collection-menu.exe", "", "c:\\apps", "c:", "c:\\apps\\collection-menu.ini"},
        {"C:\\Apps\\my.app.exe", "", "c:\\apps", "c:", "c:\\apps\\my.ini"},
        {"C:\\Apps\\launcher", "", "c:\\apps", "c:", "c:\\apps\\launcher.ini"},
        {"C:\\My.Dir\\Setup.exe", "", "c:\\my.dir", "c:", "c:\\my.dir\\setup.ini"},
        {"D:\\\xC4PPS\\LAUNCHER.EXE", "", "d:\\\xC4pps", "d:", "d:\\\xC4pps\\launcher.ini"},
        // Without a backslash the colon ends the directory, and there is no drive.
        {"D:LAUNCHER.EXE", "", "d:", "", "d:launcher.ini"},
        {"LAUNCHER.EXE", "", "", "", "launcher.ini"},
        // A share has nothing before its first backslash.
        {"\\\\SERVER\\Share\\Launcher.exe", "", "\\\\server\\share", "",
         "\\\\server\\share\\launcher.ini"},
        {"", "", "", "", ".ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.modulePath << " with \"" << c.settingsFileName << '"');
        // Filling the flags by hand keeps ParseCommandLine out of this test, so a failure points
        // at the path handling.
        CommandLineFlags flags;
        flags.SettingsFileName = c.settingsFileName;
        const StartupPaths paths = LocateSettingsFile(c.modulePath, flags);
        EXPECT_EQ(paths.ProgramDir, c.programDir);
        EXPECT_EQ(paths.ProgramDrive, c.programDrive);
        EXPECT_EQ(paths.SettingsPath, c.settingsPath);
    }
}

TEST(LocateSettingsFile, DeepDirectoryIsNotCut) {
    const std::string dir =
        "E:\\Software Collections\\Nineteen Ninety-Four\\Volume Twelve\\"
        "Utilities And Tools For The Office\\Setup Programs";
    const std::string lowerDir =
        "e:\\software collections\\nineteen ninety-four\\volume twelve\\"
        "utilities and tools for the office\\setup programs";
    ASSERT_GT(dir.size(), 100u);
    CommandLineFlags flags;
    // A name with its own subdirectory is appended to the program directory and lowered with it.
    flags.SettingsFileName = "Sub\\Demo.ini";
    const StartupPaths paths = LocateSettingsFile(dir + "\\Collection-Menu.exe", flags);
    EXPECT_EQ(paths.ProgramDir, lowerDir);
    EXPECT_EQ(paths.ProgramDrive, "e:");
    EXPECT_EQ(paths.SettingsPath, lowerDir + "\\sub\\demo.ini");
    // Default flags carry no name, so the module's own name is used.
    EXPECT_EQ(LocateSettingsFile(dir + "\\Collection-Menu.exe", CommandLineFlags{}).SettingsPath,
              lowerDir + "\\collection-menu.ini");
}

// FNV-1a takes in each byte by XOR before it multiplies; the reverse order would give other
// digits. The hash is written as 16 lower-case hexadecimal digits.
TEST(InstanceMutexName, IsPrefixAndFnv1aOfTheLowerCasedPath) {
    // Published FNV-1a 64 test vectors.
    EXPECT_EQ(InstanceMutexName(""), "Brelvane.Instance.cbf29ce484222325");
    EXPECT_EQ(InstanceMutexName("a"), "Brelvane.Instance.af63dc4c8601ec8c");
    EXPECT_EQ(InstanceMutexName("foobar"), "Brelvane.Instance.85944171f73967e8");
    // Folding happens before hashing, so this spelling must give the digits of "foobar".
    EXPECT_EQ(InstanceMutexName("FooBAR"), "Brelvane.Instance.85944171f73967e8");
}

TEST(InstanceMutexName, SameFileInOtherCaseOnlyGivesTheSameName) {
    const std::string name = InstanceMutexName("Z:\\tmp\\Coll\\Launcher.EXE");
    EXPECT_EQ(InstanceMutexName("z:\\TMP\\coll\\launcher.exe"), name);
    EXPECT_NE(InstanceMutexName("Z:\\tmp\\Coll2\\Launcher.EXE"), name);
    // A trailing blank counts as part of the path; nothing is trimmed before hashing.
    EXPECT_NE(InstanceMutexName("Z:\\tmp\\Coll\\Launcher.EXE "), name);
    // Letters above 127 are not folded, so these are different files.
    EXPECT_NE(InstanceMutexName("C:\\\xC4\\l.exe"), InstanceMutexName("C:\\\xE4\\l.exe"));
}

// The prefix has 18 characters and the hash 16, so the name has 34 however long the path is.
// Windows limits the length of mutex names and reserves the backslash in them for namespace
// prefixes, so a raw path could not serve as one.
TEST(InstanceMutexName, HasFixedLengthAndNoBackslash) {
    const std::string name = InstanceMutexName("C:\\" + std::string(5000, 'd') + "\\launcher.exe");
    EXPECT_EQ(name.size(), 34u);
    EXPECT_EQ(name.find('\\'), std::string::npos);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(name.rfind("Brelvane.Instance.", 0), 0u);
}

}  // namespace
}  // namespace launcher
