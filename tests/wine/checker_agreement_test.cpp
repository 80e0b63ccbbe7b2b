// collection-check against the launcher on the same collections: wherever the
// launcher shows an error box, the checker reports an error for that key, and
// where the launcher goes on without one, the checker reports none.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/wine/launcher_session.h"

namespace {

using wine_test::Collection;
using wine_test::Program;
using wine_test::ProgramsDir;
using wine_test::RunToEnd;
using wine_test::WaitForWindowWithCaption;
using wine_test::WaitUntil;

// What shows the launcher's verdict on a collection.
enum class Action {
    Start,    // the background picture: an error box before the main window, or none
    Install,  // the first entry's Install: "Execute Error", or the installer starts
};

struct Case {
    const char* name;
    Action action;
    const char* key;  // the key whose error the checker reports
    std::string value;
    std::vector<std::pair<std::string, std::string>> files;
};

// The 8-bit picture the launcher draws, with another compression field.
std::string Compressed(std::uint32_t compression) {
    std::string picture = wine_test::SolidBmp(4, 4, RGB(200, 0, 0));
    for (int i = 0; i < 4; ++i) picture[30 + i] = static_cast<char>(compression >> (8 * i));
    return picture;
}

const std::string kPng = std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + std::string(64, '\0');

// The recorder stands in for an installer; it writes recorded.txt when started.
const std::pair<std::string, std::string> kInstaller{"setup.exe", ""};

std::vector<Case> Cases() {
    const std::string good = wine_test::SolidBmp(4, 4, RGB(200, 0, 0));
    return {
        {"a picture the launcher draws", Action::Start, "BackBMP", "$CURRENTPATH$\\back.bmp",
         {{"back.bmp", good}}},
        {"a picture named with a trailing dot", Action::Start, "BackBMP",
         "$CURRENTPATH$\\back.bmp.", {{"back.bmp", good}}},
        {"a picture named in another case", Action::Start, "BackBMP", "$CURRENTPATH$\\BACK.BMP",
         {{"back.bmp", good}}},
        {"a picture named with forward slashes", Action::Start, "BackBMP",
         "$CURRENTPATH$/pics/back.bmp", {{"pics\\back.bmp", good}}},
        {"a missing picture", Action::Start, "BackBMP", "$CURRENTPATH$\\none.bmp", {}},
        {"a device for a picture", Action::Start, "BackBMP", "$CURRENTPATH$\\com1.bmp", {}},
        {"a PNG file named .bmp", Action::Start, "BackBMP", "$CURRENTPATH$\\png.bmp",
         {{"png.bmp", kPng}}},
        {"a picture with BI_BITFIELDS", Action::Start, "BackBMP", "$CURRENTPATH$\\bf.bmp",
         {{"bf.bmp", Compressed(3)}}},
        {"a picture with an unknown compression", Action::Start, "BackBMP",
         "$CURRENTPATH$\\u.bmp", {{"u.bmp", Compressed(9)}}},
        {"a picture with BI_PNG", Action::Start, "BackBMP", "$CURRENTPATH$\\p.bmp",
         {{"p.bmp", Compressed(5)}}},
        {"an 8-bit picture with BI_RLE8", Action::Start, "BackBMP", "$CURRENTPATH$\\r8.bmp",
         {{"r8.bmp", Compressed(1)}}},
        {"an 8-bit picture with BI_RLE4", Action::Start, "BackBMP", "$CURRENTPATH$\\r4.bmp",
         {{"r4.bmp", Compressed(2)}}},
        {"an installer that starts", Action::Install, "InstallApp",
         "$CURRENTPATH$\\setup.exe", {kInstaller}},
        {"an installer quoted", Action::Install, "InstallApp", "\"$CURRENTPATH$\\setup.exe\" /q",
         {kInstaller}},
        {"an installer named with a trailing dot", Action::Install, "InstallApp",
         "$CURRENTPATH$\\setup.exe.", {kInstaller}},
        {"an installer whose quote is never closed", Action::Install, "InstallApp",
         "\"$CURRENTPATH$\\setup.exe", {kInstaller}},
        // A value both starting and ending with a quote loses the pair.
        {"an installer that is only quotes", Action::Install, "InstallApp", "\"\" /q",
         {kInstaller}},
        {"a missing installer", Action::Install, "InstallApp", "$CURRENTPATH$\\none.exe",
         {kInstaller}},
    };
}

std::string Settings(const Case& c) {
    std::string settings = "[Options]\r\nCaption=Agreement\r\nNumEntries=1\r\nAutoSelect=1\r\n"
                           "CloseOnInstall=0\r\n";
    if (c.action == Action::Start) settings += std::string(c.key) + "=" + c.value + "\r\n";
    settings += "[Entry1]\r\nName=One\r\n";
    if (c.action == Action::Install) settings += std::string(c.key) + "=" + c.value + "\r\n";
    return settings;
}

// True when the launcher shows its error box for the case.
std::optional<bool> LauncherShowsError(const Case& c, const Collection& collection) {
    Program program(collection.Exe());
    const DWORD pid = program.ProcessId();
    if (c.action == Action::Start) {
        const char* caption = "Background BMP Error";
        HWND box = nullptr;
        const bool decided = WaitUntil([&] {
            box = WaitForWindowWithCaption(pid, caption, 0);
            return box != nullptr || program.FindWindowOfClass(wine_test::kMainClass) != nullptr;
        });
        if (!decided) return std::nullopt;
        // The box comes before the main window shows: look once more.
        if (!box) box = WaitForWindowWithCaption(pid, caption, 300);
        return box != nullptr;
    }
    HWND main = program.WaitForWindow(wine_test::kMainClass);
    if (!main) return std::nullopt;
    PostMessageA(main, WM_COMMAND, MAKEWPARAM(IDC_INSTALL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(main, IDC_INSTALL)));
    HWND box = nullptr;
    const bool decided = WaitUntil([&] {
        box = WaitForWindowWithCaption(pid, "Execute Error", 0);
        return box != nullptr || !collection.Folder().ReadFile("recorded.txt").empty();
    });
    if (!decided) return std::nullopt;
    return box != nullptr;
}

// The checker's errors for the key, from its JSON: one finding a line.
std::optional<bool> CheckerReportsError(const Case& c, const Collection& collection,
                                        std::string& output) {
    const std::optional<wine_test::ProgramOutput> run =
        RunToEnd(ProgramsDir() + "\\collection-check.exe",
                 "--format=json \"" + collection.Folder().Path() + "\"");
    if (!run) return std::nullopt;
    output = run->output;
    const std::string mark = "\"severity\": \"error\", \"message\": \"" + std::string(c.key);
    return output.find(mark) != std::string::npos;
}

TEST(CheckerAgreement, TheCheckerReportsAnErrorExactlyWhereTheLauncherShowsOne) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        Collection collection(Settings(c));
        for (const auto& [name, bytes] : c.files) {
            if (name == kInstaller.first) {
                collection.Folder().CopyProgram("install_recorder.exe", name);
            } else {
                if (name.find('\\') != std::string::npos)
                    collection.Folder().MakeFolder(name.substr(0, name.find('\\')));
                collection.Folder().WriteFile(name, bytes);
            }
        }
        const std::optional<bool> launcher = LauncherShowsError(c, collection);
        std::string output;
        const std::optional<bool> checker = CheckerReportsError(c, collection, output);
        ASSERT_TRUE(launcher.has_value()) << "the launcher showed neither its window nor a box";
        ASSERT_TRUE(checker.has_value()) << "collection-check did not run to its end";
        EXPECT_EQ(*checker, *launcher) << "the launcher " << (*launcher ? "shows" : "shows no")
                                       << " error box; the checker says:\n"
                                       << output;
    }
}

}  // namespace
