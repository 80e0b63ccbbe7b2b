// The sample collection the build makes in dist/, and the example settings
// files that come with it, started as a new user starts them.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/wine/launcher_session.h"
#include "ui/resource_ids.h"

namespace {

using wine_test::Program;
using wine_test::Session;
using wine_test::TempFolder;
using wine_test::VisibleWindows;
using wine_test::WaitForWindowWithCaption;
using wine_test::WaitUntil;
using wine_test::WindowText;

// Runs the built launcher from a private copy of dist/ and checks from outside what its windows,
// list lines, captions, dialogs and the clipboard show. Each test makes a CopiedDist, starts
// launcher.exe in it through Program or Session, asserts that the expected window appeared, then
// drives it with window messages. Clicks are posted and take effect later, so every step waits for
// a window to open or close before the next one. The installers started here are separate
// processes, found by window class and closed by the test itself.
constexpr char kSplashClass[] = "Brelvane Splash";

// dist/ as the build left it, found from this program's folder.
std::string BuiltDist() {
    // The build supplies this path relative to the programs' folder, with forward slashes; they
    // become backslashes, so "a/b" turns into "a\b", to match the Windows paths it is joined to.
    std::string relative = SAMPLE_DIST_FROM_PROGRAMS;
    for (char& c : relative)
        if (c == '/') c = '\\';
    return wine_test::ProgramsDir() + "\\" + relative;
}

// Copies depth first, making each target folder before its contents because CopyFileA does not
// create folders. An already existing target is fine, as the failure of CreateDirectoryA is
// ignored. Nothing is reported from here: a missing source leaves an empty copy, and the test then
// stops at its first window assertion.
void CopyTree(const std::string& from, const std::string& to) {
    CreateDirectoryA(to.c_str(), nullptr);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((from + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::string name = found.cFileName;
        // Every folder listing can contain these two; following "." would recurse into the same
        // folder again and ".." would climb out of the tree.
        if (name == "." || name == "..") continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            CopyTree(from + "\\" + name, to + "\\" + name);
        else
            CopyFileA((from + "\\" + name).c_str(), (to + "\\" + name).c_str(), FALSE);
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

// A copy of dist/ in a fresh folder: the collection must work wherever it is
// copied to, with nothing from outside it.
class CopiedDist {
public:
    // The member initializer of folder_ runs before this body, so the folder's path is already
    // available to copy into.
    CopiedDist() { CopyTree(BuiltDist(), folder_.Path()); }
    std::string Exe() const { return folder_ / "launcher.exe"; }
    const TempFolder& Folder() const { return folder_; }

private:
    TempFolder folder_{"dist"};
};

// What the process shows instead, for the failure message: an error box's caption.
std::string Captions(DWORD pid) {
    // Each caption brings its own leading space and quotes, so the result can follow "shown:"
    // directly; with no visible window it reads "shown: nothing".
    std::string captions;
    for (HWND window : VisibleWindows(pid)) captions += " \"" + WindowText(window) + "\"";
    return captions.empty() ? " nothing" : captions;
}

// Returns an empty string when the clipboard cannot be opened or holds no text. The characters are
// copied while the block is locked, because the clipboard keeps ownership of the handle and the
// pointer is not valid afterwards.
std::string ClipboardText() {
    std::string text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const auto* chars = static_cast<const char*>(GlobalLock(data))) text = chars;
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

// Index counts from 0 and includes blank and heading lines. A list box does not notify its parent
// when LB_SETCURSEL changes the selection, so the notification is sent by hand. Both messages are
// sent, not posted: the window has handled them on return, and a test can read the Install caption
// straight away.
void Select(const Session& session, int index) {
    HWND list = session.Control(IDC_ENTRY_LIST);
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageA(session.Window(), WM_COMMAND, MAKEWPARAM(IDC_ENTRY_LIST, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
}

// Posted because Install can open a modal box: a sent message would not return until that box
// closed, and it is this test that has to answer it.
void PressInstall(const Session& session) {
    PostMessageA(session.Window(), WM_COMMAND, MAKEWPARAM(IDC_INSTALL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(session.Control(IDC_INSTALL)));
}

// Acts as a click on the button with this ID. It returns before the box has closed, so callers
// wait for the window to disappear.
void Answer(HWND box, int button) {
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
}

// The dummy runs as a process of its own, which the test did not start.
HWND WaitForDummy() {
    // The lambda stores each lookup's result here, so a match is kept when the wait ends and null
    // remains after 15 seconds without one. Callers assert on it.
    HWND dummy = nullptr;
    WaitUntil([&] { return (dummy = FindWindowA("Dummy Installer", nullptr)) != nullptr; }, 15000);
    return dummy;
}

TEST(SampleCollection, OpensAfterItsSplashWithEveryLineAndNoErrorBox) {
    CopiedDist dist;
    Program program(dist.Exe());
    HWND splash = program.WaitForWindow(kSplashClass);
    ASSERT_NE(splash, nullptr) << "no splash from " << BuiltDist();
    RECT r;
    GetWindowRect(splash, &r);
    EXPECT_EQ(r.right - r.left, 440);  // splash.bmp's size: the picture was read
    EXPECT_EQ(r.bottom - r.top, 260);
    // At this point the splash is the process's only visible window: neither the main window nor
    // an error box may be up yet.
    EXPECT_EQ(VisibleWindows(program.ProcessId()), std::vector<HWND>{splash});

    // Nobody clicks: the splash goes by itself after its four seconds.
    HWND main = program.WaitForWindow(wine_test::kMainClass, 20000);
    ASSERT_NE(main, nullptr) << "shown:" << Captions(program.ProcessId());
    EXPECT_FALSE(IsWindow(splash));
    EXPECT_EQ(VisibleWindows(program.ProcessId()), std::vector<HWND>{main});
    EXPECT_EQ(WindowText(main), "Brelvane Sample Collection");

    HWND list = GetDlgItem(main, IDC_ENTRY_LIST);
    const auto items = wine_test::ListItems(list);
    EXPECT_EQ(wine_test::ListTextsUtf8(list),
              (std::vector<std::string>{
                  "Packages on this disc", "", "Read me first", "Dummy Office Suite",
                  "Dummy Paint Studio", "Dummy Utilities", "", "Dummy Games Pack", "",
                  "More: launcher.exe /I=examples\\cd-columns.ini", "", "Übersetzer für Reisende",
                  "Ελληνικά Γράμματα", "Русская библиотека", "日本語ツール"}));
    // Every line's item data is its position in the settings, blanks included. Sorting would move
    // the lines with their numbers, so 0 to 14 in sequence proves the order was kept.
    EXPECT_EQ(Data(items), (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}))
        << "SortList=0 keeps the settings order";
    // The setting counts lines from 1 and the list box from 0, so the fourth line, "Dummy Office
    // Suite", has index 3.
    EXPECT_EQ(wine_test::ListSelection(list), 3) << "AutoSelect=4";
    EXPECT_EQ(WindowText(GetDlgItem(main, IDC_INSTALL)), "Install...");
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(main, IDC_INSTALL)));

    // The banner is smaller than the window: right of it, the band above the
    // list shows BackColor.
    RECT client;
    GetClientRect(main, &client);
    // Six pixels in from the right and top edges of the client area, then converted, since the
    // screen copy is addressed in screen coordinates.
    POINT probe{client.right - 6, 6};
    ClientToScreen(main, &probe);
    // Right and bottom are exclusive in a RECT, so adding 1 makes an area of exactly one pixel.
    const RECT area{probe.x, probe.y, probe.x + 1, probe.y + 1};
    EXPECT_EQ(wine_test::ScreenCopy(area).At(probe.x, probe.y), RGB(16, 42, 92));

    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.WaitForExit(), 0u);
}

TEST(SampleCollection, OfficeSuiteStartsTheDummyWithItsSerialOnTheClipboard) {
    // Declared before the session, so it is destroyed after it: the folder outlasts the session
    // that runs from it.
    CopiedDist dist;
    Session session(dist.Exe(), "/S");
    ASSERT_NE(session.Window(), nullptr) << "shown:" << Captions(session.Process().ProcessId());
    // Install acts on the selected line, so the rest of the test depends on this starting
    // selection.
    ASSERT_EQ(session.Selection(), 3);
    PressInstall(session);

    HWND question = WaitForWindowWithCaption(session.Process().ProcessId(), "Dummy Office Suite");
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(wine_test::MessageBoxText(question), "\rDo you want to install this program ?\r ");
    Answer(question, IDYES);
    // The notice that follows has the same caption as the question. Without this wait the next
    // lookup could return the question again.
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(question); }));

    HWND notice = WaitForWindowWithCaption(session.Process().ProcessId(), "Dummy Office Suite");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(wine_test::MessageBoxText(notice),
              "The serial number BRV-2417-OFFC-9035 is now on the clipboard. When the installer "
              "asks for it, paste it with Ctrl+V.");
    // Read while the notice is still open, which shows that the text was placed before the user is
    // told about it.
    EXPECT_EQ(ClipboardText(), "BRV-2417-OFFC-9035");
    Answer(notice, IDOK);

    HWND dummy = WaitForDummy();
    ASSERT_NE(dummy, nullptr);
    EXPECT_EQ(WindowText(dummy), "Dummy Installation Program");
    // The dummy is not the session's process, so it is closed here; one left running could be
    // picked up by the next test that looks for that class.
    PostMessageA(dummy, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dummy); }));
    EXPECT_TRUE(IsWindow(session.Window())) << "CloseOnInstall=0 keeps the sample open";
    EXPECT_EQ(session.Close(), 0u);
}

// The text of a notes dialog or of a message box.
std::string TextOf(HWND window) {
    // Only the notes dialog has this control; for a message box the lookup gives null and the text
    // is read the message box way.
    HWND notes = GetDlgItem(window, IDC_NOTES_TEXT);
    return notes ? WindowText(notes) : wine_test::MessageBoxText(window);
}

TEST(SampleCollection, NotesOnlyAndMissingInstallerLinesShowWhatTheySay) {
    struct Case {
        int index;
        const char* install;     // the Install button's caption on that line
        const char* first;       // the caption of the first window Install opens
        const char* textBegins;  // and the start of its text
        int firstAnswer;
        const char* then;        // the window that follows, if any
        int thenAnswer;
    };
    const Case cases[] = {
        {2, "Read", "Installation notes", "Welcome to the Brelvane sample collection\r\n", IDOK,
         nullptr, 0},
        {5, "Install...", "Installation notes", "Before you install Dummy Utilities\r\n", IDOK,
         "Dummy Utilities", IDNO},
        {7, "Install...", "Dummy Games Pack", "\rDo you want to install this program ?", IDYES,
         "Execute Error", IDOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        CopiedDist dist;
        // A new copy and launcher for every case, so no line starts from the state an earlier one
        // left.
        Session session(dist.Exe(), "/S");
        ASSERT_NE(session.Window(), nullptr) << "shown:" << Captions(session.Process().ProcessId());
        const DWORD pid = session.Process().ProcessId();
        Select(session, c.index);
        EXPECT_EQ(WindowText(session.Control(IDC_INSTALL)), c.install);
        PressInstall(session);
        HWND first = WaitForWindowWithCaption(pid, c.first);
        ASSERT_NE(first, nullptr);
        // Only the opening is compared, cut to the expected length, so the rest of a notes text
        // can change without breaking the test.
        EXPECT_EQ(TextOf(first).substr(0, std::string(c.textBegins).size()), c.textBegins);
        Answer(first, c.firstAnswer);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(first); }));
        if (c.then) {
            HWND then = WaitForWindowWithCaption(pid, c.then);
            ASSERT_NE(then, nullptr);
            Answer(then, c.thenAnswer);
            ASSERT_TRUE(WaitUntil([&] { return !IsWindow(then); }));
        } else {
            // Passes only if the full 500 ms go by without a second window. The main window counts
            // as one, hence the comparison with 1.
            EXPECT_FALSE(WaitUntil([&] { return VisibleWindows(pid).size() > 1; }, 500))
                << "notes only: nothing is asked or started";
        }
        EXPECT_EQ(VisibleWindows(pid), std::vector<HWND>{session.Window()});
        EXPECT_EQ(session.Close(), 0u);
    }
}

TEST(SampleCollection, InfoShowsEachPackagesOwnText) {
    struct Case {
        int index;
        const char* installer;  // relative to the collection; empty: "(None)"
        const char* textBegins;
    };
    const Case cases[] = {
        {2, "", ""},  // notes only: no InfoTxt
        {3, "dummy.exe", "Dummy Office Suite 2.0\r\n"},
        {4, "dummy.exe", "Dummy Paint Studio 3.1\r\n"},
        {5, "dummy.exe", "Dummy Utilities 1.0\r\n"},
        {7, "games\\setup.exe", "Dummy Games Pack\r\n"},
    };
    CopiedDist dist;
    Session session(dist.Exe(), "/S");
    ASSERT_NE(session.Window(), nullptr) << "shown:" << Captions(session.Process().ProcessId());
    std::string folder = dist.Folder().Path();
    // The dialog is expected to show the installer path in lower case, so the folder is lowered to
    // match: "C:\Temp" becomes "c:\temp". Only A to Z change; other bytes stay as they are.
    for (char& c : folder)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        Select(session, c.index);
        PostMessageA(session.Window(), WM_COMMAND, MAKEWPARAM(IDC_INFO, BN_CLICKED),
                     reinterpret_cast<LPARAM>(session.Control(IDC_INFO)));
        HWND info = WaitForWindowWithCaption(session.Process().ProcessId(), "Info");
        ASSERT_NE(info, nullptr);
        const std::string installer = *c.installer ? folder + "\\" + c.installer : "(None)";
        EXPECT_EQ(WindowText(GetDlgItem(info, IDC_INFO_INSTALLER)), installer);
        const std::string text = WindowText(GetDlgItem(info, IDC_INFO_TEXT));
        // An empty expectation needs an exact comparison, because a prefix of length zero would
        // match any text.
        if (*c.textBegins) {
            EXPECT_EQ(text.substr(0, std::string(c.textBegins).size()), c.textBegins);
        } else {
            EXPECT_EQ(text, "");
        }
        Answer(info, IDOK);
        // Every Info dialog has the same caption, so the old one must be gone before the next case
        // searches for it.
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(info); }));
    }
    EXPECT_EQ(session.Close(), 0u);
}

TEST(Examples, EachOpensWithItsCaptionAndLines) {
    struct Case {
        const char* file;
        const char* caption;
        std::vector<std::string> lines;
        int selection;
    };
    const Case cases[] = {
        {"plain-list.ini", "Install a program",
         {"Archiver", "Backup Tool", "Image Viewer", "Text Editor"}, LB_ERR},
        {"cd-columns.ini", "Shareware CD - Spring Edition",
         {"Package", "", "Paint Program", "Spreadsheet", "Chess", "Modem Dialer"}, 2},
        {"menu-sections.ini", "Company Software",
         {"Office", "", "Word Processor", "Mail Client", "Graphics", "", "Diagram Editor",
          "Photo Album", "Tools", "", "Remote Help"},
         LB_ERR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CopiedDist dist;
        // As the sample's launcher.txt says to try them. Without /S: the examples
        // have no splash, and a stray one would fail the window check.
        Session session(dist.Exe(), std::string("/I=examples\\") + c.file);
        ASSERT_NE(session.Window(), nullptr) << "shown:" << Captions(session.Process().ProcessId());
        EXPECT_EQ(WindowText(session.Window()), c.caption);
        EXPECT_EQ(Texts(session.Items()), c.lines);
        EXPECT_EQ(session.Selection(), c.selection);
        // The main window must be alone, so an error box beside a correct-looking list still fails
        // the case.
        EXPECT_EQ(VisibleWindows(session.Process().ProcessId()),
                  std::vector<HWND>{session.Window()});
        EXPECT_EQ(session.Close(), 0u);
    }
}

TEST(Examples, TheirInstallersAreThereToTry) {
    CopiedDist dist;
    Session session(dist.Exe(), "/I=examples\\plain-list.ini");
    ASSERT_NE(session.Window(), nullptr) << "shown:" << Captions(session.Process().ProcessId());
    // This example opens with nothing selected, so a line has to be chosen before Install. No
    // question is expected here: the dummy is awaited directly.
    Select(session, 0);
    PressInstall(session);
    HWND dummy = WaitForDummy();
    ASSERT_NE(dummy, nullptr);
    PostMessageA(dummy, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dummy); }));
    // The launcher has to end by itself after starting the installer, so the test waits for its
    // exit and does not close it.
    EXPECT_EQ(session.Process().WaitForExit(), 0u) << "CloseOnInstall is on by default";
}

}  // namespace
