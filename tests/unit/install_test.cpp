/*
 * Checks the text handling needed before an installer or document is started: finding its
 * directory, joining parameters, splitting program from arguments and recognising programs by
 * extension. None of it touches the disk, because SplitCommandLine asks a function passed by the
 * caller whether a file exists.
 */
#include "ui/install.h"

#include <gtest/gtest.h>

#include <set>

namespace launcher {
namespace {

// Quotes at the start limit the search to the text between them, and the quotes are dropped. An
// unclosed quote has no such effect: the whole text is searched and the quote stays in the result.
TEST(InstallerDirectory, EndsAtTheLastBackslashOrColonOfTheWholeText) {
    struct Case { const char* installApp; const char* directory; };
    const Case cases[] = {
        {"d:\\setup\\setup.exe", "d:\\setup\\"},
        {"d:\\setup.exe", "d:\\"},
        {"setup.exe", ""},
        {"d:setup.exe", "d:"},
        {"x:\\disk1\\setup.exe /q", "x:\\disk1\\"},
        {"x:\\disk1\\setup.exe /dir=c:\\apps", "x:\\disk1\\setup.exe /dir=c:\\"},  // arguments count too
        {"\\setup.exe", "\\"},
        {"", ""},
        {"\"c:\\my tools\\setup.exe\" /q", "c:\\my tools\\"},  // inside the quotes
        {"\"setup.exe\" /dir=c:\\x", ""},
        {"\"c:\\unclosed\\setup.exe", "\"c:\\unclosed\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.installApp);
        EXPECT_EQ(InstallerDirectory(c.installApp), c.directory);
    }
}

TEST(InstallerDirectory, KeepsLongPathsWhole) {
    const std::string dir = "c:\\" + std::string(150, 'a') + "\\";
    EXPECT_EQ(InstallerDirectory(dir + "setup.exe"), dir);
}

// "x:\" without its backslash would mean the drive's current directory instead of its root, so it
// is kept. Just one backslash goes, even when two end the text.
TEST(DirectoryToEnter, DropsOneTrailingBackslashButNotADrivesRoot) {
    struct Case { const char* directory; const char* entered; };
    const Case cases[] = {{"x:\\setup\\", "x:\\setup"}, {"x:\\", "x:\\"}, {"x:", "x:"},
                          {"", ""},                     {"\\", "\\"},     {"a\\b\\\\", "a\\b\\"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.directory);
        EXPECT_EQ(DirectoryToEnter(c.directory), c.entered);
    }
}

// Empty parameters add no trailing blank.
TEST(CommandLine, AddsParametersAfterOneBlank) {
    EXPECT_EQ(CommandLine("a.exe /q", ""), "a.exe /q");
    EXPECT_EQ(CommandLine("a.exe", "/q"), "a.exe /q");
}

// An unquoted line is tried at its blanks, as CreateProcess does. For "d:\disk 1\install now",
// "d:\disk" does not exist, but "d:\disk 1\install" does, so "now" is the argument. A quoted
// program is taken as it stands, even though its file is not in the set.
TEST(SplitCommandLine, FindsTheProgramAsTheSystemWould) {
    const std::set<std::string> files = {"c:\\program files\\app\\setup.exe", "d:\\setup.exe",
                                         "d:\\disk 1\\install"};
    // The set plays the part of the disk and compares exactly, including case.
    auto exists = [&](const std::string& path) { return files.count(path) > 0; };
    struct Case { const char* line; const char* program; const char* arguments; };
    const Case cases[] = {
        {"d:\\setup.exe /q", "d:\\setup.exe", "/q"},
        {"d:\\setup /q /s", "d:\\setup.exe", "/q /s"},  // found with .exe added
        {"c:\\program files\\app\\setup.exe /s", "c:\\program files\\app\\setup.exe", "/s"},
        {"\"c:\\my app\\x.exe\" a b", "c:\\my app\\x.exe", "a b"},
        {"d:\\disk 1\\install now", "d:\\disk 1\\install", "now"},
        {"d:\\unknown.exe /q", "d:\\unknown.exe /q", ""},  // nothing exists: the whole line
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const ProgramAndArguments split = SplitCommandLine(c.line, exists);
        EXPECT_EQ(split.program, c.program);
        EXPECT_EQ(split.arguments, c.arguments);
    }
}

// The extension is compared without regard to case and must belong to the last part of the path,
// so "d:\a.exe\readme" is no program.
TEST(HasProgramExtension, KnowsProgramsFromDocuments) {
    struct Case { const char* path; bool program; };
    const Case cases[] = {{"setup.exe", true},      {"SETUP.EXE", true},   {"run.bat", true},
                          {"readme.txt", false},    {"manual.pdf", false}, {"setup", false},
                          {"d:\\a.exe\\readme", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(HasProgramExtension(c.path), c.program);
    }
}

}  // namespace
}  // namespace launcher
