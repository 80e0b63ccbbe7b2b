// The settings file while the launcher runs: it is read once at start and
// then left alone, so that the collection's author can save it meanwhile.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "startup/settings_file_win32.h"
#include "startup/settings_reader.h"
#include "tests/wine/launcher_session.h"

namespace {

using wine_test::Collection;
using wine_test::Program;
using wine_test::Session;
using wine_test::TempFolder;
using wine_test::WindowText;

// Saved as editors save: written over with no sharing at all, then deleted
// and written anew. Either fails while any handle or mapping of the file is
// still open in the launcher.
void SaveAndReplace(const Collection& collection) {
    const std::string path = collection.Folder() / "launcher.ini";
    const std::string saved = "[Options]\r\nCaption=Saved\r\n";
    const HANDLE file =
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL,
                    nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << "error " << GetLastError();
    DWORD written = 0;
    const BOOL wrote = WriteFile(file, saved.data(), static_cast<DWORD>(saved.size()), &written, nullptr);
    CloseHandle(file);
    ASSERT_TRUE(wrote);
    EXPECT_EQ(TempFolder::ReadAny(path), saved);

    ASSERT_TRUE(DeleteFileA(path.c_str())) << "error " << GetLastError();
    collection.Folder().WriteFile("launcher.ini", "[Options]\r\nCaption=Replaced\r\n");
    EXPECT_EQ(TempFolder::ReadAny(path), "[Options]\r\nCaption=Replaced\r\n");
}

TEST(SettingsFile, CanBeSavedAndReplacedWhileTheMainWindowIsOpen) {
    Collection collection("[Options]\r\nCaption=As read\r\nNumEntries=1\r\n[Entry1]\r\nName=One\r\n");
    Session session(collection.Exe());
    ASSERT_NE(session.Window(), nullptr);
    SaveAndReplace(collection);

    // What the launcher shows stays what it read.
    EXPECT_EQ(WindowText(session.Window()), "As read");
    EXPECT_EQ(session.Close(), 0u);
}

// The settings are read before the splash, and its entries after it: what
// the main window then shows is still the file as it was read.
TEST(SettingsFile, CanBeSavedAndReplacedWhileTheSplashShows) {
    Collection collection(
        "[Options]\r\nCaption=As read\r\nSplashBMP=$CURRENTPATH$\\splash.bmp\r\n"
        "SplashTimeout=0\r\nNumEntries=1\r\n[Entry1]\r\nName=One\r\n");
    collection.Folder().WriteFile("splash.bmp", wine_test::SolidBmp(64, 64, RGB(0, 0, 200)));
    Program program(collection.Exe());
    HWND splash = program.WaitForWindow("Brelvane Splash");
    ASSERT_NE(splash, nullptr);
    SaveAndReplace(collection);

    PostMessageA(splash, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    HWND main = program.WaitForWindow(wine_test::kMainClass);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(WindowText(main), "As read");
    const std::vector<wine_test::ListItem> items =
        wine_test::ListItems(GetDlgItem(main, IDC_ENTRY_LIST));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].text, "One");
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.WaitForExit(), 0u);
}

// Grown to `size` bytes without writing them: the tail reads as NULs, which
// end the last line's name, so only the lines before count.
void GrowTo(const std::string& path, std::uint64_t size) {
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << "error " << GetLastError();
    LARGE_INTEGER end{};
    end.QuadPart = static_cast<LONGLONG>(size);
    EXPECT_TRUE(SetFilePointerEx(file, end, nullptr, FILE_BEGIN));
    EXPECT_TRUE(SetEndOfFile(file));
    CloseHandle(file);
}

// The limit collection-check reports a larger file by.
TEST(SettingsFile, AFileBeyondTheLimitReadsAsAnEmptyOne) {
    for (const std::uint64_t size : {std::uint64_t{launcher::kMaxSettingsFileSize},
                                     std::uint64_t{launcher::kMaxSettingsFileSize} + 1}) {
        SCOPED_TRACE(size);
        Collection collection("[Options]\r\nCaption=Large\r\n");
        GrowTo(collection.Folder() / "launcher.ini", size);
        Session session(collection.Exe());
        ASSERT_NE(session.Window(), nullptr);
        EXPECT_EQ(WindowText(session.Window()),
                  size <= launcher::kMaxSettingsFileSize ? "Large" : "Brelvane");
        EXPECT_EQ(session.Close(), 0u);
    }
}

// The file is read where the system maps it, whose pages can be lost while
// the launcher reads it: under Wine a program of the host may truncate the
// file, and Windows loses a network drive. Made unreadable here as they
// then are, they read as zeros, so the texts there are cut to nothing.
TEST(SettingsFile, ReadsTheLostPagesOfTheFileAsZeros) {
    const TempFolder folder("lost");
    const std::string path =
        folder.WriteFile("launcher.ini", "[Options]\r\nCaption=Mapped\r\nSplashBMP=s.bmp\r\n");
    const launcher::SettingsReader reader = launcher::ReadSettingsFile(path);
    const std::string_view caption = reader.ReadString("Options", "Caption", "D", 100);
    ASSERT_EQ(caption, "Mapped");
    DWORD protection = 0;
    ASSERT_TRUE(VirtualProtect(const_cast<char*>(caption.data()), 1, PAGE_NOACCESS, &protection));

    // The section's name is zeros now, so no section of that name is left.
    EXPECT_EQ(reader.GetString("Options", "SplashBMP", "D", 100), "D");
    EXPECT_EQ(caption, std::string(6, '\0'));
}

}  // namespace
