// Install, Info and About in the real launcher: what the user sees, in order,
// and what the started installer finds (its folder and command line).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/wine/launcher_session.h"

namespace {

using wine_test::Collection;
using wine_test::MessageBoxText;
using wine_test::PressKey;
using wine_test::Responds;
using wine_test::Session;
using wine_test::WaitForWindowWithCaption;
using wine_test::WaitUntil;
using wine_test::WindowText;

// Folds only A to Z and leaves other bytes alone, so the result does not depend on the locale. The
// tests use it to build the expected paths, because the launcher hands its installers a lower-case
// command line: "C:\Temp\Coll" becomes "c:\temp\coll".
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// What the recorder wrote when it ran, or empty.
std::string Recorded(const Collection& collection, const std::string& folder) {
    // The recorder writes beside its own program, so the folder is the one its copy was put in.
    // "disk1" reads disk1\recorded.txt, and an empty folder reads the one in the collection's
    // root.
    return collection.Folder().ReadFile(folder.empty() ? "recorded.txt" : folder + "\\recorded.txt");
}

// The installer runs in a process of its own, so its record appears some time after the press. A
// file that exists but is still empty counts as not written yet.
bool WaitForRecord(const Collection& collection, const std::string& folder) {
    return WaitUntil([&] { return !Recorded(collection, folder).empty(); });
}

// Posted, not sent: the command may open a question, the notes or an error box, and a sent message
// would hold the test until that was closed, though the test itself has to close it.
void PressInstall(const Session& session) {
    PostMessageA(session.Window(), WM_COMMAND, MAKEWPARAM(IDC_INSTALL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(session.Control(IDC_INSTALL)));
}

// Window searches take this id so that they look at the launcher under test. The session is not
// const because Process() hands out a mutable program.
DWORD Pid(Session& session) { return session.Process().ProcessId(); }

// Gives an empty string when the clipboard cannot be opened or lacks the format. Wide characters
// are cut to one byte each, so the result can only be compared with ASCII text, which is all these
// tests put there.
std::string ClipboardText(UINT format) {
    std::string text;
    if (!OpenClipboard(nullptr)) return text;
    // The clipboard owns this handle. It is locked, read and unlocked but not freed, and the text
    // is copied out before CloseClipboard, after which the handle must not be used.
    if (HANDLE data = GetClipboardData(format)) {
        if (format == CF_UNICODETEXT) {
            const auto* wide = static_cast<const wchar_t*>(GlobalLock(data));
            for (const wchar_t* p = wide; p && *p; ++p) text += static_cast<char>(*p);
        } else if (const auto* narrow = static_cast<const char*>(GlobalLock(data))) {
            text = narrow;
        }
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

// ASSERT_TRUE returns from the function it stands in, so this helper has to return void, and a
// failure here ends the helper but not the test that called it.
void PutUnicodeOnClipboard(const wchar_t* text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // The format needs its terminating zero, so it is counted in: "kept" takes (4 + 1) * 2 = 10
    // bytes.
    const std::size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
    // SetClipboardData needs a movable block, which is why it has to be locked to get an address
    // for the copy.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    memcpy(GlobalLock(block), text, bytes);
    GlobalUnlock(block);
    // Once this succeeds the system owns the block, so it is not freed here.
    SetClipboardData(CF_UNICODETEXT, block);
    CloseClipboard();
}

// Ends inside [Entry1], so whatever a test appends becomes a key of that entry. AutoSelect=1 lets
// the tests press Install without choosing an item, and CloseOnInstall=0 keeps the launcher there
// to be checked afterwards.
const char kOneEntry[] =
    "[Options]\r\nNumEntries=1\r\nAutoSelect=1\r\nCloseOnInstall=0\r\n[Entry1]\r\nName=Package\r\n";

// Runs a copy of the recorder as setup.exe and compares its whole record, so a wrong current
// folder, a changed program path or a lost argument each fail the test.
TEST(Install, StartsTheInstallerInItsOwnFolderWithItsWholeCommandLine) {
    struct Case {
        const char* installApp;
        const char* folder;     // where the recorder sits, relative to the collection
        const char* arguments;  // what follows the program on its command line
    };
    // The upper-case letters are deliberate: "Disk1\Setup.exe" and "/Q /S" must arrive as
    // "disk1\setup.exe" and "/q /s". The last case has no subfolder, so the recorder sits and runs
    // in the collection's root.
    const Case cases[] = {{"$CURRENTPATH$\\Disk1\\Setup.exe", "disk1", ""},
                          {"$CURRENTPATH$\\disk1\\setup.exe /Q /S", "disk1", " /q /s"},
                          {"$CURRENTPATH$\\setup.exe", "", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.installApp);
        Collection collection(std::string(kOneEntry) + "InstallApp=" + c.installApp + "\r\n");
        const std::string folder = c.folder;
        if (!folder.empty()) collection.Folder().MakeFolder(folder);
        collection.Folder().CopyProgram("install_recorder.exe",
                                        folder.empty() ? "setup.exe" : folder + "\\setup.exe");
        Session session(collection.Exe());
        ASSERT_NE(session.Window(), nullptr);
        PressInstall(session);
        ASSERT_TRUE(WaitForRecord(collection, folder));
        const std::string dir =
            Lower(collection.Folder().Path()) + (folder.empty() ? "" : "\\" + folder);
        // For the second case, with the collection in c:\t\coll, this expects
        // "cwd=c:\t\coll\disk1" and "cmd=c:\t\coll\disk1\setup.exe /q /s", with no quotes round
        // the program.
        EXPECT_EQ(Recorded(collection, folder),
                  "cwd=" + dir + "\r\ncmd=" + dir + "\\setup.exe" + c.arguments + "\r\n");
        EXPECT_TRUE(IsWindow(session.Window())) << "CloseOnInstall=0 keeps the launcher open";
    }
}

// The settings leave CloseOnInstall out, so this also fixes the default: without the line, the
// launcher closes once the installer has started.
TEST(Install, CloseOnInstallEndsTheLauncherAfterTheStart) {
    Collection collection(
        "[Options]\r\nNumEntries=1\r\nAutoSelect=1\r\n[Entry1]\r\nName=P\r\nInstallApp=$CURRENTPATH$\\setup.exe\r\n");
    collection.Folder().CopyProgram("install_recorder.exe", "setup.exe");
    Session session(collection.Exe());
    ASSERT_NE(session.Window(), nullptr);
    PressInstall(session);
    // The launcher's end is awaited before the record, as the installer is a separate process and
    // may still be writing when the launcher is gone.
    EXPECT_EQ(session.Process().WaitForExit(), 0u);
    EXPECT_TRUE(WaitForRecord(collection, ""));
}

// Each way gets a new collection, so the record left by the first round cannot satisfy the wait in
// the second.
TEST(Install, EnterAndDoubleClickDoWhatTheButtonDoes) {
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "double click" : "Enter");
        Collection collection(std::string(kOneEntry) + "InstallApp=$CURRENTPATH$\\setup.exe\r\n");
        collection.Folder().CopyProgram("install_recorder.exe", "setup.exe");
        Session session(collection.Exe());
        ASSERT_NE(session.Window(), nullptr);
        HWND list = session.Control(IDC_ENTRY_LIST);
        // Only the list's notification is posted, with no mouse click behind it, so the entry that
        // gets installed is the one AutoSelect=1 selected.
        if (way == 0)
            PostMessageA(session.Window(), WM_COMMAND, MAKEWPARAM(IDC_ENTRY_LIST, LBN_DBLCLK),
                         reinterpret_cast<LPARAM>(list));
        else  // the dialog manager turns it into the default button, Install
            ASSERT_TRUE(PressKey(session.Window(), VK_RETURN));
        EXPECT_TRUE(WaitForRecord(collection, ""));
    }
}

// The games folder is never made, so the start has to fail. CloseOnInstall=1 is set to show that a
// failed start does not close the launcher as a successful one would.
TEST(Install, ProgramThatCannotStartGivesExecuteErrorAndTheLauncherStays) {
    Collection collection(
        "[Options]\r\nNumEntries=1\r\nAutoSelect=1\r\nCloseOnInstall=1\r\n"
        "[Entry1]\r\nName=P\r\nInstallApp=$CURRENTPATH$\\games\\setup.exe\r\n");
    Session session(collection.Exe());
    ASSERT_NE(session.Window(), nullptr);
    PressInstall(session);
    HWND box = WaitForWindowWithCaption(Pid(session), "Execute Error");
    ASSERT_NE(box, nullptr);
    // Compared character by character, bare carriage returns included, so any change of wording in
    // the launcher has to be made here too.
    EXPECT_EQ(MessageBoxText(box),
              "An error occured while executing the installation program.\r\r"
              "Please check launcher.ini and try again.");
    // Ownership by the main window keeps the box above the launcher and the launcher disabled
    // while it is open.
    EXPECT_EQ(GetWindow(box, GW_OWNER), session.Window());
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    // The box has to be gone before the launcher is looked at, or the checks below could pass
    // before it had acted on the answer.
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
    EXPECT_TRUE(IsWindow(session.Window()));
    EXPECT_EQ(session.Selection(), 0);
    EXPECT_EQ(session.Close(), 0u);
}

// Runs the same entry with both answers. The Yes round shows that the setup really can start, so
// that the missing start in the No round means something.
TEST(Install, AskFirstAndNoStopsSilently) {
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDYES ? "Yes" : "No");
        Collection collection(
            "[Options]\r\nNumEntries=1\r\nAutoSelect=1\r\nCloseOnInstall=0\r\nAskBeforeInstall=1\r\n"
            "[Entry1]\r\nName=Office\r\nInstallApp=$CURRENTPATH$\\setup.exe\r\n");
        collection.Folder().CopyProgram("install_recorder.exe", "setup.exe");
        Session session(collection.Exe());
        ASSERT_NE(session.Window(), nullptr);
        PressInstall(session);
        // The question carries the entry's Name as its caption, which is how it is told from the
        // launcher's other boxes.
        HWND question = WaitForWindowWithCaption(Pid(session), "Office");
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(MessageBoxText(question), "\rDo you want to install this program ?\r ");
        PostMessageA(question, WM_COMMAND, answer, 0);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(question); }));
        // Once the launcher answers, the command is over: an installer it
        // started either still runs as its child or has written its record.
        ASSERT_TRUE(Responds(session.Window()));
        // The order matters. The recorder writes its record before it ends, so if no child is
        // found because it has already finished, the record read afterwards is there. Reading the
        // record first could miss an installer that wrote and ended between the two looks.
        const bool started = !session.Process().Children().empty() || !Recorded(collection, "").empty();
        EXPECT_EQ(started, answer == IDYES);
        if (answer == IDYES)
            EXPECT_TRUE(WaitForRecord(collection, ""));
        else
            EXPECT_EQ(WaitForWindowWithCaption(Pid(session), "Execute Error", 0), nullptr);
    }
}

// Each step is checked while the window before the next one is still open, which proves the order
// and not just that all four things happened.
TEST(Install, NotesThenClipboardThenNoticeThenStart) {
    Collection collection(
        "[Options]\r\nNumEntries=1\r\nAutoSelect=1\r\nCloseOnInstall=0\r\n"
        "[Entry1]\r\nName=Office\r\nInstallApp=$CURRENTPATH$\\setup.exe\r\n"
        "InstallTxt=$CURRENTPATH$\\notes.txt\r\nClipboardText=ABCD-1234\r\n"
        "ClipboardNotifyText=The serial number is on the clipboard.\r\n");
    collection.Folder().WriteFile("notes.txt", "Read this first.\r\nSecond line.");
    collection.Folder().CopyProgram("install_recorder.exe", "setup.exe");
    // Planted so that two things show: the launcher leaves the clipboard alone while the notes are
    // open, and later replaces this text in the Unicode format as well.
    PutUnicodeOnClipboard(L"an older text");
    Session session(collection.Exe());
    ASSERT_NE(session.Window(), nullptr);
    PressInstall(session);

    HWND notes = WaitForWindowWithCaption(Pid(session), "Installation notes");
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(WindowText(GetDlgItem(notes, IDC_NOTES_TEXT)), "Read this first.\r\nSecond line.");
    EXPECT_EQ(ClipboardText(CF_UNICODETEXT), "an older text") << "nothing set before the notes close";
    ASSERT_TRUE(PressKey(notes, VK_ESCAPE));  // Escape does not stop the installation

    HWND notice = WaitForWindowWithCaption(Pid(session), "Office");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(MessageBoxText(notice), "The serial number is on the clipboard.");
    // Windows converts between the two text formats on request, so both reads give the new text
    // even if the launcher set only one of them, provided the older contents were emptied first.
    EXPECT_EQ(ClipboardText(CF_TEXT), "ABCD-1234");
    EXPECT_EQ(ClipboardText(CF_UNICODETEXT), "ABCD-1234") << "an older Unicode text must not stay";
    EXPECT_EQ(Recorded(collection, ""), "") << "the installer starts after the notice";
    PostMessageA(notice, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(WaitForRecord(collection, ""));
}

// No box is answered here, so one that appeared would hold the installer back and the wait for the
// record would fail.
TEST(Install, ClipboardTextWithoutNoticeIsSetSilently) {
    Collection collection(std::string(kOneEntry) +
                          "InstallApp=$CURRENTPATH$\\setup.exe\r\nClipboardText=SILENT-42\r\n");
    collection.Folder().CopyProgram("install_recorder.exe", "setup.exe");
    Session session(collection.Exe());
    ASSERT_NE(session.Window(), nullptr);
    PressInstall(session);
    ASSERT_TRUE(WaitForRecord(collection, ""));
    // Needs no wait of its own: the clipboard is set before the installer starts, and the
    // installer has already written its record.
    EXPECT_EQ(ClipboardText(CF_TEXT), "SILENT-42");
}

// Without an InstallApp the command ends with the notes. ClipboardText is given on purpose, to
// show that it is ignored when there is nothing to start.
TEST(Install, NotesOnlyEntryShowsTheNotesAndNothingElse) {
    Collection collection(std::string(kOneEntry) +
                          "InstallTxt=$CURRENTPATH$\\notes.txt\r\nClipboardText=NOT-SET\r\n");
    collection.Folder().WriteFile("notes.txt", "Only notes.");
    PutUnicodeOnClipboard(L"kept");
    Session session(collection.Exe());
    ASSERT_NE(session.Window(), nullptr);
    PressInstall(session);
    HWND notes = WaitForWindowWithCaption(Pid(session), "Installation notes");
    ASSERT_NE(notes, nullptr);
    PostMessageA(notes, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(notes); }));
    // The notes window disappears before the command has run to its end, so its closing alone
    // would not prove that the clipboard stays as it was.
    ASSERT_TRUE(Responds(session.Window()));  // the command is over
    EXPECT_EQ(ClipboardText(CF_UNICODETEXT), "kept");
    EXPECT_EQ(WaitForWindowWithCaption(Pid(session), "Execute Error", 0), nullptr);
    EXPECT_TRUE(IsWindow(session.Window()));
}

TEST(Install, ProgramNeedingElevationIsStartedThroughTheShell) {
    Collection collection(std::string(kOneEntry) + "InstallApp=$CURRENTPATH$\\sub\\setup.exe /s\r\n");
    collection.Folder().MakeFolder("sub");
    collection.Folder().CopyProgram("install_recorder.exe", "sub\\setup.exe");
    // Takes the place of the launcher that the collection put there. The name stays launcher.exe,
    // so the launcher.ini already written still belongs to it.
    const std::string exe = collection.Folder().CopyProgram("launcher_seams.exe", "launcher.exe");
    // 740 is the Windows error ERROR_ELEVATION_REQUIRED. A process gets its environment when it is
    // created, so the variable is set before the session starts the launcher and removed right
    // after, which keeps it from the launchers of later tests.
    SetEnvironmentVariableA("BRELVANE_TEST_FIRST_START_ERROR", "740");
    Session session(exe);
    SetEnvironmentVariableA("BRELVANE_TEST_FIRST_START_ERROR", nullptr);
    ASSERT_NE(session.Window(), nullptr);
    PressInstall(session);
    ASSERT_TRUE(WaitForRecord(collection, "sub"));
    const std::string record = Recorded(collection, "sub");
    const std::string dir = Lower(collection.Folder().Path()) + "\\sub";
    // Only the first line is compared whole. The shell puts the command line together itself and
    // may quote the program, so of the second line only the argument is looked for.
    EXPECT_EQ(record.substr(0, record.find("\r\n")), "cwd=" + dir);
    EXPECT_NE(record.find(" /s"), std::string::npos) << record;
}

TEST(Install, DocumentIsOpenedWithItsProgram) {
    // .txt files open with the recorder, which stands in for a text editor.
    Collection collection(std::string(kOneEntry) + "InstallApp=$CURRENTPATH$\\docs\\readme.txt\r\n");
    collection.Folder().MakeFolder("docs");
    collection.Folder().WriteFile("docs\\readme.txt", "hello");
    // The copy sits in the collection's root and not in docs, so that is where its record is
    // expected, although the document is in docs.
    const std::string viewer = collection.Folder().CopyProgram("install_recorder.exe", "viewer.exe");
    HKEY key;
    ASSERT_EQ(RegCreateKeyA(HKEY_CLASSES_ROOT, ".txt", &key), ERROR_SUCCESS);
    // With no subkey named, this sets the key's default value, which for an extension names the
    // class whose shell\open\command is run. The size may be 0, as the function measures the
    // string itself.
    RegSetValueA(key, nullptr, REG_SZ, "brelvanetest.txt", 0);
    RegCloseKey(key);
    ASSERT_EQ(RegCreateKeyA(HKEY_CLASSES_ROOT,
                            "brelvanetest.txt\\shell\\open\\command", &key),
              ERROR_SUCCESS);
    // Both parts are quoted so that a path with spaces stays one argument. The shell puts the
    // document's path in place of %1.
    const std::string command = "\"" + viewer + "\" \"%1\"";
    RegSetValueA(key, nullptr, REG_SZ, command.c_str(), 0);
    RegCloseKey(key);

    Session session(collection.Exe());
    ASSERT_NE(session.Window(), nullptr);
    PressInstall(session);
    ASSERT_TRUE(WaitForRecord(collection, ""));
    const std::string record = Lower(Recorded(collection, ""));
    EXPECT_NE(record.find("readme.txt"), std::string::npos) << record;
    EXPECT_EQ(WaitForWindowWithCaption(Pid(session), "Execute Error", 200), nullptr);
}

TEST(Install, DummyInstallerShowsItsWindowWithTheClipboardPastable) {
    Collection collection(std::string(kOneEntry) +
                          "InstallApp=$CURRENTPATH$\\dummy.exe\r\nClipboardText=SERIAL-0042\r\n");
    collection.Folder().CopyProgram("dummy.exe");
    Session session(collection.Exe());
    ASSERT_NE(session.Window(), nullptr);
    PressInstall(session);
    HWND dummy = nullptr;
    // Looks the window up by its class, afresh on each try, and also waits for it to be visible,
    // since a window exists before it is shown.
    ASSERT_TRUE(WaitUntil([&] {
        dummy = FindWindowA("Dummy Installer", nullptr);
        return dummy != nullptr && IsWindowVisible(dummy);
    }));
    EXPECT_EQ(WindowText(dummy), "Dummy Installation Program");
    HWND edit = FindWindowExA(dummy, nullptr, "Edit", nullptr);
    ASSERT_NE(edit, nullptr);
    // Sent, not posted, so the paste is done by the time the next line reads the edit control.
    SendMessageA(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(WindowText(edit), "SERIAL-0042");
    // The dummy is a process of its own that closing the launcher would not end, and a window left
    // open would be found by class in a later run.
    PostMessageA(dummy, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dummy); }));
}

TEST(Info, ShowsTheEntryAndItsTextFile) {
    // 12,000 characters with a line feed at every index divisible by 100, so 120 of them. It is
    // longer than the 10,240 bytes the dialog shows, so the cut can be seen.
    std::string big(12000, 'x');
    for (std::size_t i = 0; i < big.size(); i += 100) big[i] = '\n';
    struct Case {
        const char* name;
        std::string entry;
        std::string file;  // contents of info.txt, if written
        const char* installer;
        std::string text;
    };
    // The NUL case passes its length, 6 + 1 + 5 = 12, because a plain literal would end at the NUL
    // and the file would hold only "before". The dialog must show those 6 characters.
    const Case cases[] = {
        {"all four lines", "Description=Desc\r\nLocation=$CURRENTPATH$\\Apps\r\nInstallApp=x.exe /q\r\nInfoTxt=$CURRENTPATH$\\info.txt\r\n",
         "About this package.", "x.exe /q", "About this package."},
        {"no installer", "InstallTxt=notes.txt\r\nInfoTxt=$CURRENTPATH$\\info.txt\r\n", "Notes only.", "(None)",
         "Notes only."},
        {"a NUL byte ends the text", "InstallApp=x.exe\r\nInfoTxt=$CURRENTPATH$\\info.txt\r\n",
         std::string("before\0after", 12), "x.exe", "before"},
        {"only the first 10,240 bytes", "InstallApp=x.exe\r\nInfoTxt=$CURRENTPATH$\\info.txt\r\n", big, "x.exe",
         big.substr(0, 10240)},
        {"missing file", "InstallApp=x.exe\r\nInfoTxt=$CURRENTPATH$\\missing.txt\r\n", "", "x.exe", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Collection collection(std::string(kOneEntry) + c.entry);
        // An empty string means that no file is written, so the missing-file case has neither
        // info.txt nor the missing.txt it names.
        if (!c.file.empty()) collection.Folder().WriteFile("info.txt", c.file);
        Session session(collection.Exe());
        ASSERT_NE(session.Window(), nullptr);
        PostMessageA(session.Window(), WM_COMMAND, IDC_INFO, 0);
        HWND info = WaitForWindowWithCaption(Pid(session), "Info");
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(WindowText(GetDlgItem(info, IDC_INFO_NAME)), "Package");
        EXPECT_EQ(WindowText(GetDlgItem(info, IDC_INFO_INSTALLER)), c.installer);
        // The edit control may turn lone LFs into nothing else; compare lengths and a sample.
        const std::string shown = WindowText(GetDlgItem(info, IDC_INFO_TEXT));
        // The length is what proves the limits: 10,240 for the long file, 6 for the one with the
        // NUL and 0 for the missing one.
        EXPECT_EQ(shown.size(), c.text.size());
        EXPECT_EQ(shown.substr(0, 40), c.text.substr(0, 40));
        // The name is a plain pointer, so one side is made a std::string to compare the characters
        // and not the addresses.
        if (c.name == std::string("all four lines")) {
            EXPECT_EQ(WindowText(GetDlgItem(info, IDC_INFO_DESCRIPTION)), "Desc");
            // The location is shown expanded, in lower case and with a closing backslash:
            // "$CURRENTPATH$\Apps" ends as "\apps\".
            EXPECT_EQ(WindowText(GetDlgItem(info, IDC_INFO_LOCATION)),
                      Lower(collection.Folder().Path()) + "\\apps\\");
        }
        PostMessageA(info, WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(info); }));
    }
}

// An info text alone does not make an entry actionable; it has neither InstallApp nor InstallTxt.
// The command is posted past the disabled button, so the launcher must refuse it in its handler
// too.
TEST(Info, NonActionableEntryOpensNothing) {
    Collection collection(std::string(kOneEntry) + "InfoTxt=info.txt\r\n");
    Session session(collection.Exe());
    ASSERT_NE(session.Window(), nullptr);
    EXPECT_FALSE(IsWindowEnabled(session.Control(IDC_INFO)));
    PostMessageA(session.Window(), WM_COMMAND, IDC_INFO, 0);
    EXPECT_EQ(WaitForWindowWithCaption(Pid(session), "Info", 500), nullptr);
    // A modal dialog disables its owner, so an enabled main window is a second sign that none was
    // opened.
    EXPECT_TRUE(IsWindowEnabled(session.Window()));
}

// Empty settings make the collection write no ini file at all, so the About box must also work in
// a launcher without settings.
TEST(About, OpensFromTheHiddenButtonAndEscapeClosesIt) {
    Collection collection("");
    Session session(collection.Exe());
    ASSERT_NE(session.Window(), nullptr);
    PostMessageA(session.Window(), WM_COMMAND, IDC_ABOUT, 0);
    HWND about = WaitForWindowWithCaption(Pid(session), "About Brelvane");
    ASSERT_NE(about, nullptr);
    ASSERT_TRUE(PressKey(about, VK_ESCAPE));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(about); }));
    EXPECT_EQ(session.Close(), 0u);
}

}  // namespace

namespace {

TEST(Install, InstallerInADrivesRootRunsThereAndTheLaunchersFolderComesBack) {
    // The root of the collection's drive: here the test prefix's own C:.
    Collection collection(
        "[Options]\r\nNumEntries=2\r\nCloseOnInstall=0\r\n"
        "[Entry1]\r\nName=Root\r\nInstallApp=$CURRENTDRIVE$\\brelvane-root-setup.exe /r\r\n"
        "[Entry2]\r\nName=Relative\r\nInstallApp=relative.exe\r\n");
    const std::string path = collection.Folder().Path();
    // Keeps everything up to and including the first backslash: "C:\t\coll" gives "C:\".
    const std::string root = path.substr(0, path.find('\\') + 1);
    ASSERT_TRUE(CopyFileA((wine_test::ProgramsDir() + "\\install_recorder.exe").c_str(),
                          (root + "brelvane-root-setup.exe").c_str(), FALSE));
    // Cleans up in its destructor because a failed ASSERT returns from the test at once. Declared
    // before the session, it is destroyed after it, when the launcher has already been told to
    // close.
    struct Remove {
        std::string root;
        ~Remove() {
            DeleteFileA((root + "brelvane-root-setup.exe").c_str());
            DeleteFileA((root + "recorded.txt").c_str());
        }
    } remove{root};
    // The root outlives the test, unlike the collection folder, so a record left by an earlier run
    // would satisfy the wait below.
    DeleteFileA((root + "recorded.txt").c_str());
    collection.Folder().CopyProgram("install_recorder.exe", "relative.exe");
    Session session(collection.Exe());
    ASSERT_NE(session.Window(), nullptr);
    HWND list = session.Control(IDC_ENTRY_LIST);

    // Sent, so the selection is in place before Install is pressed. The list box sends no
    // selection notice for this message, so the launcher has to read the current item when the
    // command runs.
    SendMessageA(list, LB_SETCURSEL, 0, 0);
    PressInstall(session);
    std::string record;
    ASSERT_TRUE(WaitUntil([&] {
        record = wine_test::TempFolder::ReadAny(root + "recorded.txt");
        return !record.empty();
    }));
    const std::string drive = Lower(root);
    // The root is the one folder whose path ends in a backslash, so the expected lines are
    // "cwd=c:\" and "cmd=c:\brelvane-root-setup.exe /r", with none added between folder and
    // program.
    EXPECT_EQ(record, "cwd=" + drive + "\r\ncmd=" + drive + "brelvane-root-setup.exe /r\r\n");

    // A program without a folder runs where the launcher was before.
    SendMessageA(list, LB_SETCURSEL, 1, 0);
    PressInstall(session);
    ASSERT_TRUE(WaitForRecord(collection, ""));
    record = Recorded(collection, "");
    // Would show the drive's root if the first start had left the launcher there. Both sides are
    // lowered because only the folder matters here, not its case.
    EXPECT_EQ(Lower(record.substr(0, record.find("\r\n"))), "cwd=" + Lower(path));
}

// The key message is posted because the dialog manager only sees what passes through the
// launcher's message loop; a sent one would go straight to the window procedure. Bit 29 marks Alt
// as held down.
TEST(About, AltAPressesTheHiddenButton) {
    Collection collection("");
    Session session(collection.Exe());
    ASSERT_NE(session.Window(), nullptr);
    // What the keyboard sends for Alt+A: the dialog manager finds the "&About" mnemonic.
    PostMessageA(session.Window(), WM_SYSCHAR, 'a', 1 << 29);
    HWND about = WaitForWindowWithCaption(Pid(session), "About Brelvane");
    ASSERT_NE(about, nullptr);
    PostMessageA(about, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(about); }));
}

// An entry's own AskBeforeInstall, over the option either way; the Install
// caption follows the entry that asks.
TEST(Install, EntrysOwnAskBeforeInstallOverridesTheOption) {
    struct Case {
        const char* option;  // the [Options] line, or ""
        const char* entry;   // the [Entry1] line, or ""
        bool asks;
    };
    // Covers the entry's line winning in both directions, the option holding when that line is
    // absent or empty, and no question when neither is set.
    const Case cases[] = {
        {"", "AskBeforeInstall=1\r\n", true},
        {"AskBeforeInstall=1\r\n", "AskBeforeInstall=0\r\n", false},
        {"AskBeforeInstall=1\r\n", "", true},   // absent: the option holds
        {"AskBeforeInstall=1\r\n", "AskBeforeInstall=\r\n", true},  // empty, the same
        {"", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("option ") + c.option + ", entry " + c.entry);
        // The option's line has to come before [Entry1] and the entry's line after it, since a key
        // belongs to the section above it.
        Collection collection(
            std::string("[Options]\r\nNumEntries=1\r\nAutoSelect=1\r\nCloseOnInstall=0\r\n") + c.option +
            "[Entry1]\r\nName=Office\r\nInstallApp=$CURRENTPATH$\\setup.exe\r\n" + c.entry);
        collection.Folder().CopyProgram("install_recorder.exe", "setup.exe");
        Session session(collection.Exe());
        ASSERT_NE(session.Window(), nullptr);
        // Read before anything is pressed: the three dots already tell the user that a question
        // will follow.
        EXPECT_EQ(WindowText(session.Control(IDC_INSTALL)), c.asks ? "Install..." : "Install");
        PressInstall(session);
        if (c.asks) {
            HWND question = WaitForWindowWithCaption(Pid(session), "Office");
            ASSERT_NE(question, nullptr);
            EXPECT_EQ(MessageBoxText(question), "\rDo you want to install this program ?\r ");
            PostMessageA(question, WM_COMMAND, IDYES, 0);
        }
        // Without the question the installer starts straight away: a question
        // would hold it back and the record would not come.
        EXPECT_TRUE(WaitForRecord(collection, ""));
        EXPECT_EQ(session.Close(), 0u);
    }
}

}  // namespace
