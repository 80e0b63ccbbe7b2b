/*
 * Checks a version test and the list of file names to try when looking for a library.
 * LibraryFileCandidates receives the directories as plain strings, so the search order can be
 * tested without a disk or a particular Windows installation. It joins the library's name to three
 * given directories, then to the module's directory, then to the parts of a PATH text. Tests of a
 * single rule leave the other places empty, which add no candidates.
 */
#include "ctl3d/ctl3d_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace launcher {
namespace {

// The lowest byte holds the major version and the next one the minor, so 0x0A03 is major 3, minor
// 10. In 0x0A280003 the low word is 0x0003, which makes it 3.00 whatever stands above.
TEST(IsWindows30, OnlyMajorThreeWithMinorBelowTen) {
    struct Case {
        std::uint32_t version;
        bool windows30;
    };
    const Case cases[] = {
        {0x0003, true},        // 3.00
        {0x0903, true},        // 3.09
        {0x0A03, false},       // 3.10
        {0x5F03, false},       // 3.95
        {0x0002, false},       // 2.00
        {0x0004, false},       // 4.00
        {0x0006, false},       // 6.00 with nothing above
        {0x0A280003, true},    // the high word (the DOS version) does not count
        {0x1DB10106, false},   // Windows 7 SP1: 6.1, the build number above
    };
    for (const Case& c : cases) {
        // Hexadecimal output makes the trace match the way the table writes its versions.
        SCOPED_TRACE(testing::Message() << std::hex << c.version);
        EXPECT_EQ(IsWindows30(c.version), c.windows30);
    }
}

TEST(LibraryFileCandidates, FollowsTheSearchOrder) {
    const LibrarySearchPlaces places{"D:\\SETUP", "C:\\WINDOWS", "C:\\WINDOWS\\SYSTEM",
                                     "D:\\SETUP\\LAUNCHER.EXE", "C:\\DOS;C:\\UTIL"};
    // The directory D:\SETUP appears twice, once as the first place and once as the module's
    // directory. Duplicates are kept, so the list mirrors the search step by step.
    const std::vector<std::string> expected = {
        "D:\\SETUP\\CTL3DV2.DLL",   "C:\\WINDOWS\\CTL3DV2.DLL", "C:\\WINDOWS\\SYSTEM\\CTL3DV2.DLL",
        "D:\\SETUP\\CTL3DV2.DLL",   "C:\\DOS\\CTL3DV2.DLL",     "C:\\UTIL\\CTL3DV2.DLL"};
    EXPECT_EQ(LibraryFileCandidates("CTL3DV2.DLL", places), expected);
}

// A backslash added after "C:" would turn the drive's current directory into its root, so a colon
// is left as it is. A forward slash gets no such treatment and is followed by a backslash.
TEST(LibraryFileCandidates, AddsABackslashOnlyWhereNoneOrColonEndsTheDirectory) {
    struct Case {
        const char* dir;
        const char* candidate;
    };
    const Case cases[] = {
        {"C:\\", "C:\\CTL3D.DLL"},        // a root keeps its one backslash
        {"C:", "C:CTL3D.DLL"},            // the drive's current directory
        {"C:\\WIN", "C:\\WIN\\CTL3D.DLL"},
        {"C:\\WIN\\", "C:\\WIN\\CTL3D.DLL"},
        {"WIN/", "WIN/\\CTL3D.DLL"},      // only a backslash counts as a separator
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        const LibrarySearchPlaces places{c.dir, "", "", "", ""};
        EXPECT_EQ(LibraryFileCandidates("CTL3D.DLL", places),
                  std::vector<std::string>{c.candidate});
    }
}

// Unlike the directories given directly, a module path with just a drive and a colon yields no
// candidate. The dot in "SETUP.V2" plays no part, and neither does a missing extension.
TEST(LibraryFileCandidates, ModuleDirectoryEndsAtTheLastBackslash) {
    struct Case {
        const char* modulePath;
        std::vector<std::string> candidates;
    };
    const Case cases[] = {
        {"D:\\CD\\SETUP\\LAUNCHER.EXE", {"D:\\CD\\SETUP\\CTL3D.DLL"}},
        {"D:\\LAUNCHER.EXE", {"D:\\CTL3D.DLL"}},
        {"D:\\SETUP.V2\\LAUNCHER", {"D:\\SETUP.V2\\CTL3D.DLL"}},
        {"D:LAUNCHER.EXE", {}},  // no backslash: no directory to look in
        {"", {}},                // the module was not found
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modulePath);
        const LibrarySearchPlaces places{"", "", "", c.modulePath, ""};
        EXPECT_EQ(LibraryFileCandidates("CTL3D.DLL", places), c.candidates);
    }
}

// The parts follow the same joining rule as the other directories: "D:\" gets no second backslash
// and "E:" gets none at all. Blanks inside a part are kept, since only semicolons separate.
TEST(LibraryFileCandidates, PathIsSplitAtSemicolonsAndEmptyPartsAreSkipped) {
    struct Case {
        const char* path;
        std::vector<std::string> candidates;
    };
    const Case cases[] = {
        {"", {}},  // no PATH at all: the search ends after the module's directory
        {"C:\\DOS", {"C:\\DOS\\CTL3D.DLL"}},
        {"C:\\DOS;", {"C:\\DOS\\CTL3D.DLL"}},
        {";;C:\\DOS;;D:\\;", {"C:\\DOS\\CTL3D.DLL", "D:\\CTL3D.DLL"}},
        {";", {}},
        {"C:\\PROGRAM FILES;E:", {"C:\\PROGRAM FILES\\CTL3D.DLL", "E:CTL3D.DLL"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const LibrarySearchPlaces places{"", "", "", "", c.path};
        EXPECT_EQ(LibraryFileCandidates("CTL3D.DLL", places), c.candidates);
    }
}

// The cut is made after directory and name are joined, and a shortened candidate still stays in
// the list.
TEST(LibraryFileCandidates, EachCandidateIsCutTo79Characters) {
    const std::string dir70 = "C:\\" + std::string(67, 'D');         // 70 characters
    const std::string dir68 = "C:\\" + std::string(65, 'E');         // 68 characters
    const std::string dir90 = "C:\\" + std::string(87, 'F');         // 90 characters
    const std::string path = dir70 + ";" + dir68 + ";" + dir90;
    const LibrarySearchPlaces places{"", "", "", "", path};
    const std::vector<std::string> candidates = LibraryFileCandidates("CTL3DV2.DLL", places);
    // Stops the test here if candidates are missing, because the lines below index into the
    // vector.
    ASSERT_EQ(candidates.size(), 3u);
    // 70 + 1 + 11 = 82: the name loses its last three characters.
    EXPECT_EQ(candidates[0], dir70 + "\\CTL3DV2.");
    // 68 + 1 + 11 = 80: one too many.
    EXPECT_EQ(candidates[1], dir68 + "\\CTL3DV2.DL");
    // Here the cut falls inside the directory, so nothing of the library's name is left.
    EXPECT_EQ(candidates[2], dir90.substr(0, 79));
}

// The longest length that is not cut, tried through the first directory instead of PATH, so the
// limit is seen to apply there too.
TEST(LibraryFileCandidates, SeventyNineCharactersAreKeptWhole) {
    const std::string dir67 = "C:\\" + std::string(64, 'G');  // 67 + 1 + 11 = 79
    const LibrarySearchPlaces places{dir67, "", "", "", ""};
    EXPECT_EQ(LibraryFileCandidates("CTL3DV2.DLL", places),
              std::vector<std::string>{dir67 + "\\CTL3DV2.DLL"});
}

}  // namespace
}  // namespace launcher
