// The real launcher against files and programs that get in its way: locked,
// missing, read-only, huge. Whatever happens it keeps working, leaves its
// settings file as it was and leaves no process behind.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/wine/launcher_session.h"

namespace {

using wine_test::Collection;
using wine_test::MessageBoxText;
using wine_test::Program;
using wine_test::Responds;
using wine_test::Session;
using wine_test::WaitForWindowWithCaption;
using wine_test::WaitUntil;
using wine_test::WindowText;

// The settings file in the collection's folder that the launcher reads when the command line names
// no other with /I=.
constexpr char kSettingsName[] = "launcher.ini";

DWORD Pid(Session& session) { return session.Process().ProcessId(); }

// Posts the click instead of sending it: the handler may open a modal dialog, and a sent message
// would keep the test waiting until that dialog closed. The button's handle goes along in lParam,
// as in a real BN_CLICKED.
void Press(const Session& session, int id) {
    PostMessageA(session.Window(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(session.Control(id)));
}

// A wait of 0 only asks how things stand now, so this never delays the test.
bool Runs(Session& session) { return !session.Process().WaitForExit(0); }

// Names only, subfolders and the "." and ".." entries included; sizes and contents are not looked
// at. A folder that cannot be searched gives an empty set. Being a set, two listings compare equal
// whatever order the file system returns.
std::set<std::string> Listing(const std::string& folder) {
    std::set<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    // FindFirstFileA has already filled in the first entry, so it is inserted before the next one
    // is asked for.
    do names.insert(found.cFileName);
    while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

// The checks after every fault: the launcher answers, closes as the user
// closes it, writes nothing on its way out, and nothing it started still runs.
void ExpectStillWorks(Session& session, const Collection& collection, const std::string& settings) {
    // Ends only this helper: the calling test goes on after a failure here.
    ASSERT_NE(session.Window(), nullptr);
    EXPECT_TRUE(Responds(session.Window()));
    // Taken while the launcher is still open, so that a file it writes or removes while closing
    // shows as a difference below.
    const std::set<std::string> before = Listing(collection.Folder().Path());
    EXPECT_EQ(session.Close(), 0u);
    EXPECT_FALSE(Runs(session));
    // A started program may outlive the launcher by a moment, so its end is waited for, up to five
    // seconds, instead of being checked once.
    EXPECT_TRUE(WaitUntil([&] { return session.Process().Children().empty(); }, 5000))
        << "a process the launcher started still runs";
    // Compares the whole text, so a rewrite that changed only the order of keys or the line ends
    // would fail too.
    EXPECT_EQ(collection.Folder().ReadFile(kSettingsName), settings);
    EXPECT_EQ(Listing(collection.Folder().Path()), before);
}

// Opened by this process without sharing, until destroyed. (Wine 8 does not
// stop another process's ReadFile at a byte-range lock, so that kind of lock
// tests nothing there.)
class HeldFile {
public:
    // Share mode 0 makes other attempts to open the file fail while the handle lives.
    // OPEN_EXISTING creates nothing, so the file must be there first. A folder cannot be opened
    // this way, since that takes FILE_FLAG_BACKUP_SEMANTICS; the handle is then invalid and Held()
    // is false.
    explicit HeldFile(const std::string& path)
        : handle_(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~HeldFile() {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    }
    // Not copyable: two objects with the same handle would close it twice, and the file would be
    // free as soon as the first one went.
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    bool Held() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

// The caption differs from "Brelvane", which the launcher shows without settings, so the window
// title alone tells whether this file was read.
const char kTwoEntries[] =
    "[Options]\r\nCaption=Faults\r\nNumEntries=2\r\nAutoSelect=1\r\nCloseOnInstall=0\r\n"
    "[Entry1]\r\nName=First\r\nInstallApp=$CURRENTPATH$\\setup.exe\r\n"
    "[Entry2]\r\nName=Second\r\n";

TEST(Faults, LockedSettingsFileReadsAsNoFileAndStaysAsItWas) {
    Collection collection(kTwoEntries);
    {
        // Declared before the session, so the file is locked when the launcher starts and is
        // released only after the session object is gone.
        HeldFile held(collection.Folder() / kSettingsName);
        ASSERT_TRUE(held.Held());
        Session session(collection.Exe());
        ASSERT_NE(session.Window(), nullptr);
        EXPECT_EQ(WindowText(session.Window()), "Brelvane");
        EXPECT_TRUE(session.Items().empty());
        ASSERT_TRUE(Responds(session.Window()));
        // ExpectStillWorks cannot be used here: it reads the settings file, and the lock also
        // refuses a second open from this process. The run after the release compares the contents
        // and so covers both starts.
        EXPECT_EQ(session.Close(), 0u);
        EXPECT_FALSE(Runs(session));
    }
    // Released, the same file is read in full by the next start.
    Session session(collection.Exe());
    ASSERT_NE(session.Window(), nullptr);
    EXPECT_EQ(WindowText(session.Window()), "Faults");
    EXPECT_EQ(session.Items().size(), 2u);
    ExpectStillWorks(session, collection, kTwoEntries);
}

TEST(Faults, SettingsThatAreAFolderReadAsNoFile) {
    struct Case {
        const char* folder;
        const char* arguments;
    };
    // The name the launcher looks for by itself, and one given on the command line: both ways of
    // finding the settings have to cope with a folder.
    const Case cases[] = {{"launcher.ini", ""}, {"other.ini", "/I=other.ini"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        Collection collection("");
        collection.Folder().MakeFolder(c.folder);
        Session session(collection.Exe(), c.arguments);
        ASSERT_NE(session.Window(), nullptr);
        EXPECT_EQ(WindowText(session.Window()), "Brelvane");
        EXPECT_TRUE(session.Items().empty());
        // In the first case launcher.ini is itself the folder, so the expected empty text means
        // that nothing could be read from that name.
        ExpectStillWorks(session, collection, "");
        EXPECT_EQ(GetFileAttributesA((collection.Folder() / c.folder).c_str()) &
                      FILE_ATTRIBUTE_DIRECTORY,
                  static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    }
}

TEST(Faults, ReadOnlyFolderAndFilesAreEnough) {
    Collection collection(kTwoEntries);
    const std::string ini = collection.Folder() / kSettingsName;
    ASSERT_TRUE(SetFileAttributesA(ini.c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(SetFileAttributesA(collection.Exe().c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(SetFileAttributesA(collection.Folder().Path().c_str(), FILE_ATTRIBUTE_READONLY));
    // Taken before the launcher starts. ExpectStillWorks makes its own listing only just before
    // closing, so it would miss a file created at startup; the comparison after this block catches
    // that.
    const std::set<std::string> before = Listing(collection.Folder().Path());
    {
        Session session(collection.Exe());
        ASSERT_NE(session.Window(), nullptr);
        EXPECT_EQ(WindowText(session.Window()), "Faults");
        EXPECT_EQ(session.Items().size(), 2u);
        ExpectStillWorks(session, collection, kTwoEntries);
    }
    EXPECT_EQ(Listing(collection.Folder().Path()), before);
    // The launcher must not have cleared the attribute to get at the file.
    EXPECT_NE(GetFileAttributesA(ini.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    SetFileAttributesA(collection.Folder().Path().c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(Faults, ClipboardHeldOpenStillStartsTheInstaller) {
    const std::string settings =
        "[Options]\r\nNumEntries=1\r\nAutoSelect=1\r\nCloseOnInstall=0\r\n"
        "[Entry1]\r\nName=Office\r\nInstallApp=$CURRENTPATH$\\setup.exe\r\nClipboardText=KEY-1\r\n";
    Collection collection(settings);
    collection.Folder().CopyProgram("install_recorder.exe", "setup.exe");
    // Only one opener can have the clipboard at a time, so the launcher's own attempts fail until
    // CloseClipboard below.
    ASSERT_TRUE(OpenClipboard(nullptr));
    // With the old contents gone, text found later could only have been put there during the test.
    EmptyClipboard();
    Session session(collection.Exe());
    ASSERT_NE(session.Window(), nullptr);
    Press(session, IDC_INSTALL);
    // The user is told that the text is not there; the installer starts after that.
    HWND told = WaitForWindowWithCaption(Pid(session), "Office");
    EXPECT_NE(told, nullptr);
    PostMessageA(told, WM_COMMAND, IDOK, 0);
    // Kept in a variable and checked after CloseClipboard, so that a launcher that never starts
    // the installer does not leave the clipboard open for the tests that follow.
    const bool recorded =
        WaitUntil([&] { return !collection.Folder().ReadFile("recorded.txt").empty(); });
    // Still held by this process: nothing can have been put on it.
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    CloseClipboard();
    EXPECT_TRUE(recorded);
    // Looks for a box that should not come, so the wait is cut to 200; with the default wait each
    // passing run would be held up for nothing.
    EXPECT_EQ(WaitForWindowWithCaption(Pid(session), "Execute Error", 200), nullptr);
    ExpectStillWorks(session, collection, settings);
}

// CloseOnInstall=1 is set on purpose: a start that failed must not count as an install, so the
// launcher has to be open still when ExpectStillWorks looks at it.
TEST(Faults, InstallerThatIsAFolderGivesTheExecuteError) {
    const std::string settings =
        "[Options]\r\nNumEntries=1\r\nAutoSelect=1\r\nCloseOnInstall=1\r\n"
        "[Entry1]\r\nName=P\r\nInstallApp=$CURRENTPATH$\\setup\r\n";
    Collection collection(settings);
    collection.Folder().MakeFolder("setup");
    Session session(collection.Exe());
    ASSERT_NE(session.Window(), nullptr);
    Press(session, IDC_INSTALL);
    HWND box = WaitForWindowWithCaption(Pid(session), "Execute Error");
    ASSERT_NE(box, nullptr);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    // The posted OK is handled later, in the launcher's own time. The closing checks must not
    // begin while the box is still up.
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
    ExpectStillWorks(session, collection, settings);
}

// An 8-bit picture header claiming 30000 x 30000 pixels (900,000,000 bytes),
// with a few rows behind it.
std::string HugePicture() {
    // Only the header is changed: the string keeps the length of a 4 x 4 picture, so the file ends
    // long before the rows it promises.
    std::string picture = wine_test::SolidBmp(4, 4, 0);
    // Writes the value lowest byte first, as a BMP header stores it: 30000 is 0x7530 and becomes
    // the bytes 30 75 00 00.
    const auto put = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) picture[at + i] = static_cast<char>(value >> (8 * i));
    };
    // In a BMP file the width lies at offset 18 and the height at 22: 14 bytes of file header,
    // then the info header with its own 4-byte size in front of them.
    put(18, 30000);
    put(22, 30000);
    return picture;
}

TEST(Faults, PictureClaimingThirtyThousandSquarePixelsShowsTheErrorBox) {
    {
        SCOPED_TRACE("splash");
        const std::string settings = "[Options]\r\nCaption=After\r\nSplashBMP=$CURRENTPATH$\\huge.bmp\r\n";
        Collection collection(settings);
        collection.Folder().WriteFile("huge.bmp", HugePicture());
        // A Program and not a Session, because the error boxes have to be answered before there is
        // a main window.
        Program program(collection.Exe());
        HWND error = WaitForWindowWithCaption(program.ProcessId(), "Splash Error");
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(MessageBoxText(error), "Error loading splash file.\r\rPlease check file !!");
        PostMessageA(error, WM_COMMAND, IDOK, 0);
        // A failed splash brings a second box that asks whether to go on. Yes leads to the main
        // window, and the caption "After" shows that the settings were still used.
        HWND prompt = WaitForWindowWithCaption(program.ProcessId(), "Application Error");
        ASSERT_NE(prompt, nullptr);
        PostMessageA(prompt, WM_COMMAND, IDYES, 0);
        HWND main = program.WaitForWindow(wine_test::kMainClass);
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(WindowText(main), "After");
        EXPECT_TRUE(Responds(main));
        PostMessageA(main, WM_CLOSE, 0, 0);
        EXPECT_EQ(program.WaitForExit(), 0u);
        EXPECT_EQ(collection.Folder().ReadFile(kSettingsName), settings);
    }
    {
        SCOPED_TRACE("background");
        const std::string settings = "[Options]\r\nCaption=Behind\r\nBackBMP=$CURRENTPATH$\\huge.bmp\r\n";
        Collection collection(settings);
        collection.Folder().WriteFile("huge.bmp", HugePicture());
        Program program(collection.Exe());
        // Unlike the splash, a failed background asks nothing more: after OK the main window comes
        // straight up.
        HWND error = WaitForWindowWithCaption(program.ProcessId(), "Background BMP Error");
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(MessageBoxText(error), "Error loading background file.\r\rPlease check file !!");
        PostMessageA(error, WM_COMMAND, IDOK, 0);
        HWND main = program.WaitForWindow(wine_test::kMainClass);
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(WindowText(main), "Behind");
        EXPECT_TRUE(Responds(main));
        // Forces a full repaint, background included, with the picture missing. The second
        // Responds then shows that the painting neither hung nor ended the launcher.
        InvalidateRect(main, nullptr, TRUE);
        UpdateWindow(main);
        EXPECT_TRUE(Responds(main));
        PostMessageA(main, WM_CLOSE, 0, 0);
        EXPECT_EQ(program.WaitForExit(), 0u);
        EXPECT_EQ(collection.Folder().ReadFile(kSettingsName), settings);
    }
}

// Notes and Info texts that cannot be read show an empty text, and Install goes on.
TEST(Faults, UnreadableNotesAndInfoTextsShowEmpty) {
    for (const bool folder : {true, false}) {
        SCOPED_TRACE(folder ? "a folder" : "opened without sharing");
        // Both keys name the same file, so one folder or one lock spoils the text of both dialogs.
        const std::string settings =
            "[Options]\r\nNumEntries=1\r\nAutoSelect=1\r\nCloseOnInstall=0\r\n"
            "[Entry1]\r\nName=P\r\nInstallApp=$CURRENTPATH$\\setup.exe\r\n"
            "InstallTxt=$CURRENTPATH$\\notes.txt\r\nInfoTxt=$CURRENTPATH$\\notes.txt\r\n";
        Collection collection(settings);
        collection.Folder().CopyProgram("install_recorder.exe", "setup.exe");
        if (folder) {
            collection.Folder().MakeFolder("notes.txt");
        } else {
            collection.Folder().WriteFile("notes.txt", "Secret notes nobody may read.");
        }
        // Made after the file is written, since the lock would refuse that write as well. For the
        // folder nothing is held, which the next line checks, so each pass meets just the one
        // obstacle it is named for.
        HeldFile held(collection.Folder() / "notes.txt");
        ASSERT_EQ(held.Held(), !folder);

        Session session(collection.Exe());
        ASSERT_NE(session.Window(), nullptr);
        Press(session, IDC_INFO);
        HWND info = WaitForWindowWithCaption(Pid(session), "Info");
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(WindowText(GetDlgItem(info, IDC_INFO_TEXT)), "");
        // The name is still filled in: only the text is lost, not the rest of the dialog.
        EXPECT_EQ(WindowText(GetDlgItem(info, IDC_INFO_NAME)), "P");
        PostMessageA(info, WM_COMMAND, IDCANCEL, 0);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(info); }));

        Press(session, IDC_INSTALL);
        HWND notes = WaitForWindowWithCaption(Pid(session), "Installation notes");
        ASSERT_NE(notes, nullptr);
        EXPECT_EQ(WindowText(GetDlgItem(notes, IDC_NOTES_TEXT)), "");
        PostMessageA(notes, WM_COMMAND, IDOK, 0);
        // recorded.txt is the sign that setup.exe, a copy of the recorder, really ran after the
        // notes were accepted.
        EXPECT_TRUE(WaitUntil([&] { return !collection.Folder().ReadFile("recorded.txt").empty(); }));
        ExpectStillWorks(session, collection, settings);
    }
}

// Gives exactly the length asked for, cutting a longer start. Each added letter depends on its
// position, so a lost or shifted character shows in a comparison: Filled("Big", 10) adds d to j
// and gives "Bigdefghij".
std::string Filled(const std::string& start, std::size_t length) {
    std::string text = start;
    while (text.size() < length) text += static_cast<char>('a' + text.size() % 26);
    return text.substr(0, length);
}

TEST(Faults, LargestCatalogueWithEveryTextAtItsLongest) {
    // The longest text each key keeps (its buffer less one); a tenth are separators.
    std::string settings = "[Options]\r\nNumEntries=5000\r\nCaption=" + Filled("Big", 99) +
                           "\r\nLBLineFormat=" +
                           Filled("$NAME$,40,L,255000000;$TEXT1$,30,C,;$TEXT3$,30,R,000000255;", 99) +
                           "\r\n";
    for (int n = 1; n <= 5000; ++n) {
        const std::string number = std::to_string(n);
        settings += "[Entry" + number + "]\r\n";
        // The number in front makes each name different, so the checks below can tell which entry
        // a list line came from.
        settings += "Name=" + Filled("N" + number + "-", 99) + "\r\n";
        settings += "Description=" + Filled("D", 99) + "\r\n";
        settings += "Location=" + Filled("c:\\l", 79) + "\r\n";
        settings += "Text1=" + Filled("T1", 99) + "\r\nText2=" + Filled("T2", 99) +
                    "\r\nText3=" + Filled("T3", 99) + "\r\n";
        settings += "InfoTxt=" + Filled("c:\\missing\\I", 79) + "\r\n";
        settings += "InstallApp=" + Filled("c:\\missing\\A", 79) + "\r\n";
        settings += "InstallTxt=" + Filled("c:\\missing\\T", 79) + "\r\n";
        settings += "InstallButText=" + Filled("B", 19) + "\r\n";
        settings += "ClipboardText=" + Filled("C", 99) + "\r\n";
        settings += "ClipboardNotifyText=" + Filled("CN", 249) + "\r\n";
        // Entries 10, 20 and so on up to 5000 get the key, 500 in all.
        if (n % 10 == 0) settings += "Separator=" + Filled("10,000000255", 19) + "\r\n";
        settings += "LBLineFormat=" + Filled("$DESCRIPTION$,50,L,;$TEXT2$,50,L,;", 99) + "\r\n";
    }
    Collection collection(settings);
    Session session(collection.Exe());
    ASSERT_NE(session.Window(), nullptr);
    const std::vector<wine_test::ListItem> items = session.Items();
    ASSERT_EQ(items.size(), 5000u);
    EXPECT_EQ(items.front().text, Filled("N1-", 99));
    EXPECT_EQ(items.back().text, Filled("N5000-", 99));
    // An item's data is the entry's index from 0, so entry 5000 carries 4999.
    EXPECT_EQ(items.back().data, 4999);
    EXPECT_EQ(WindowText(session.Window()), Filled("Big", 99));

    // The last one selected, drawn and shown in Info.
    HWND list = session.Control(IDC_ENTRY_LIST);
    // Index 4998 is entry 4999, the last one without a Separator key. LB_SETCURSEL sends no
    // LBN_SELCHANGE by itself, so the notification is sent by hand. SendMessageA returns only once
    // it has been handled, so the button text can be read below without waiting.
    SendMessageA(list, LB_SETCURSEL, 4998, 0);
    SendMessageA(session.Window(), WM_COMMAND, MAKEWPARAM(IDC_ENTRY_LIST, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
    // Scrolls to the end and paints at once, so that the last lines are really drawn with their
    // overlong texts and formats.
    SendMessageA(list, LB_SETTOPINDEX, 4990, 0);
    UpdateWindow(list);
    EXPECT_TRUE(Responds(session.Window()));
    EXPECT_EQ(WindowText(session.Control(IDC_INSTALL)), Filled("B", 19));
    Press(session, IDC_INFO);
    HWND info = WaitForWindowWithCaption(Pid(session), "Info");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(WindowText(GetDlgItem(info, IDC_INFO_NAME)), Filled("N4999-", 99));
    // The dialog adds the closing backslash, which makes 80 characters of the 79 kept from the
    // settings.
    EXPECT_EQ(WindowText(GetDlgItem(info, IDC_INFO_LOCATION)), Filled("c:\\l", 79) + "\\");
    PostMessageA(info, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(info); }));
    ExpectStillWorks(session, collection, settings);
}

// Counts the GDI objects of another process from inside it: the probe
// library is loaded there, and its counter run, by threads started in it.
class GdiProbe {
public:
    // Each early return leaves counter_ at 0, which Ready() reports, so a failed step needs no
    // exception. The process must already be running, as its id is opened here.
    explicit GdiProbe(DWORD pid)
        : process_(OpenProcess(PROCESS_ALL_ACCESS, FALSE, pid)),
          path_(wine_test::ProgramsDir() + "\\gdi_probe.dll") {
        // Loaded here as well, only to learn how far CountGdiObjects lies from the module's start.
        // That distance holds in the other process too: with the library here at 0x10000000, the
        // function at 0x10001230 and the remote copy at 0x20000000, the remote function is at
        // 0x20001230.
        HMODULE local = LoadLibraryA(path_.c_str());
        if (!process_ || !local) return;
        const auto counter = reinterpret_cast<ULONG_PTR>(GetProcAddress(local, "CountGdiObjects"));
        if (!counter) return;
        // LoadLibraryA will run in the launcher and can read only the launcher's memory, so the
        // path is copied there, with its closing zero.
        void* remotePath = VirtualAllocEx(process_, nullptr, path_.size() + 1, MEM_COMMIT, PAGE_READWRITE);
        if (!remotePath ||
            !WriteProcessMemory(process_, remotePath, path_.c_str(), path_.size() + 1, nullptr))
            return;
        // kernel32 lies at the same address in every process.
        const auto load = reinterpret_cast<ULONG_PTR>(
            GetProcAddress(GetModuleHandleA("kernel32.dll"), "LoadLibraryA"));
        // LoadLibraryA takes one pointer and returns one value, so it can serve as a thread's
        // start routine, with the module handle as the exit code.
        const std::optional<DWORD> base = RunThere(load, remotePath);
        VirtualFreeEx(process_, remotePath, 0, MEM_RELEASE);
        // The thread's exit code is the whole module address on 32 bits.
        if (base && *base != 0) counter_ = *base + (counter - reinterpret_cast<ULONG_PTR>(local));
    }
    ~GdiProbe() {
        if (process_) CloseHandle(process_);
    }
    GdiProbe(const GdiProbe&) = delete;
    GdiProbe& operator=(const GdiProbe&) = delete;

    // Has to be true before Count() is called, which would otherwise start a thread at address 0
    // in the launcher.
    bool Ready() const { return counter_ != 0; }
    std::optional<DWORD> Count() const { return RunThere(counter_, nullptr); }

private:
    // Starts a thread in the other process and returns its exit code. Both arguments must be valid
    // there, not here. No value means that the thread could not be started, did not end within 30
    // seconds or gave no code.
    std::optional<DWORD> RunThere(ULONG_PTR start, void* parameter) const {
        HANDLE thread = CreateRemoteThread(process_, nullptr, 0,
                                           reinterpret_cast<LPTHREAD_START_ROUTINE>(start),
                                           parameter, 0, nullptr);
        if (!thread) return std::nullopt;
        std::optional<DWORD> code;
        DWORD exitCode = 0;
        // The code is asked for only after the thread has ended; a running thread would report
        // STILL_ACTIVE, which looks like an ordinary number.
        if (WaitForSingleObject(thread, 30000) == WAIT_OBJECT_0 && GetExitCodeThread(thread, &exitCode))
            code = exitCode;
        CloseHandle(thread);
        return code;
    }

    HANDLE process_;
    std::string path_;
    // An address inside the launcher's process, of no use as a pointer in this one.
    ULONG_PTR counter_ = 0;
};

// Passed through the enumeration callbacks as their LPARAM: which process to look for, and the
// running total.
struct WindowSearch {
    DWORD pid;
    int count;
};

// EnumChildWindows goes through the deeper descendants by itself, so calling it again from here
// would count them twice.
BOOL CALLBACK CountChild(HWND, LPARAM param) {
    ++reinterpret_cast<WindowSearch*>(param)->count;
    return TRUE;
}

BOOL CALLBACK CountTopLevel(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<WindowSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    // TRUE goes on to the next window; FALSE would end the whole enumeration at the first window
    // of another process.
    if (owner != search->pid) return TRUE;
    ++search->count;
    EnumChildWindows(window, CountChild, param);
    return TRUE;
}

// USER objects as far as they can be seen from outside: the windows of the process.
int WindowsOf(DWORD pid) {
    WindowSearch search{pid, 0};
    EnumWindows(CountTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.count;
}

TEST(Hygiene, InfoAndNotesOpenedManyTimesGiveBackTheirObjects) {
    // The entry has no InstallApp, so Install can be pressed again and again for its notes without
    // a program being started.
    const std::string settings =
        "[Options]\r\nNumEntries=1\r\nAutoSelect=1\r\nBackColor=000128000\r\n"
        "LBTextColor=255000000\r\nLBBackColor=000000255\r\n"
        "[Entry1]\r\nName=Notes only\r\nDescription=Read them\r\n"
        "InfoTxt=$CURRENTPATH$\\info.txt\r\nInstallTxt=$CURRENTPATH$\\notes.txt\r\n";
    Collection collection(settings);
    collection.Folder().WriteFile("info.txt", "Some information.");
    collection.Folder().WriteFile("notes.txt", "Some notes.");
    Session session(collection.Exe());
    ASSERT_NE(session.Window(), nullptr);
    const DWORD pid = Pid(session);
    GdiProbe probe(pid);
    ASSERT_TRUE(probe.Ready());

    // Reports by its return value, because ASSERT macros cannot be used in a function that returns
    // one. The text is read before OK is posted, while the control still exists, and a dialog with
    // the wrong text is still closed.
    const auto openAndClose = [&](int button, const char* caption, int textId, const char* text) {
        Press(session, button);
        HWND dialog = WaitForWindowWithCaption(pid, caption);
        if (!dialog) return false;
        const bool shown = WindowText(GetDlgItem(dialog, textId)) == text;
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        return WaitUntil([&] { return !IsWindow(dialog); }) && shown;
    };
    const auto round = [&] {
        return openAndClose(IDC_INFO, "Info", IDC_INFO_TEXT, "Some information.") &&
               openAndClose(IDC_INSTALL, "Installation notes", IDC_NOTES_TEXT, "Some notes.");
    };
    // The first rounds may load what stays for the program's life (fonts,
    // classes, the system's cursors and icons, some of them only when the
    // system gets round to it): go on until a round leaves the count as it was.
    std::optional<DWORD> gdiBefore;
    // At least two rounds, as the first has nothing to be compared with, and at most five. Counts
    // of 40, 43 and 43 stop the loop in the third round with 43 as the base; if they never settle,
    // the fifth count is the base.
    for (int warmUp = 0; warmUp < 5; ++warmUp) {
        ASSERT_TRUE(round());
        // Waits for the launcher to answer, so that the count is not taken while it is still
        // clearing up after the dialog.
        ASSERT_TRUE(Responds(session.Window()));
        const std::optional<DWORD> count = probe.Count();
        if (count && count == gdiBefore) break;
        gdiBefore = count;
    }
    const int windowsBefore = WindowsOf(pid);
    ASSERT_TRUE(gdiBefore.has_value());
    EXPECT_GT(*gdiBefore, 0u);
    EXPECT_GT(windowsBefore, 3);

    // The probe sees the launcher's own objects: an open dialog has some more.
    Press(session, IDC_INFO);
    HWND open = WaitForWindowWithCaption(pid, "Info");
    ASSERT_NE(open, nullptr);
    // Both counts are taken before OK is posted. If they did not rise with a dialog open, an
    // unchanged count after the rounds would prove nothing.
    const std::optional<DWORD> gdiWhileOpen = probe.Count();
    const int windowsWhileOpen = WindowsOf(pid);
    PostMessageA(open, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(open); }));
    ASSERT_TRUE(gdiWhileOpen.has_value());
    EXPECT_GT(*gdiWhileOpen, *gdiBefore);
    EXPECT_GT(windowsWhileOpen, windowsBefore);

    constexpr DWORD kRounds = 100;
    for (DWORD i = 0; i < kRounds; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(round());
    }
    ASSERT_TRUE(Responds(session.Window()));
    const std::optional<DWORD> gdiAfter = probe.Count();
    ASSERT_TRUE(gdiAfter.has_value());
    // One object kept by a round would be kRounds more; the system may still
    // load something of its own once, late.
    EXPECT_LT(*gdiAfter, *gdiBefore + kRounds / 2);
    // Windows get no such allowance: their number must be exactly what it was.
    EXPECT_EQ(WindowsOf(pid), windowsBefore);
    // Printed on success too, so that a slow rise below the limit can be seen. The 100 in the text
    // is typed out and has to follow kRounds.
    std::printf("GDI objects %lu before, %lu with Info open, %lu after 100 rounds; windows %d, %d open\n",
                static_cast<unsigned long>(*gdiBefore), static_cast<unsigned long>(*gdiWhileOpen),
                static_cast<unsigned long>(*gdiAfter), windowsBefore, windowsWhileOpen);
    ExpectStillWorks(session, collection, settings);
}

}  // namespace
