// The launcher's boundary with the system for a collection in any language:
// a folder named in three scripts, settings in UTF-8 without a mark, and what
// the launcher shows, puts on the clipboard and starts, read back through the
// wide functions.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/wine/wine_driver.h"
#include "ui/resource_ids.h"

namespace {

using wine_test::WaitUntil;

// The first call measures and the second fills. The length is passed explicitly, so no closing
// zero is counted in the size. An empty text returns early because the function fails on a length
// of zero.
std::string Utf8(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size,
                        nullptr, nullptr);
    return text;
}

// $CURRENTPATH$ is the folder with A to Z lowered, and nothing else.
std::string LowerAscii(std::string text) {
    // Working on bytes is enough for UTF-8: every byte of a character outside ASCII is 0x80 or
    // above and never falls between A and Z, so the Ü of the folder's name keeps its case.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The counterpart for paths that come from the wine_driver helpers, which are in the system's ANSI
// code page.
std::wstring WideOfAnsi(const std::string& text) {
    if (text.empty()) return {};
    const int size = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

// Empties a folder from the bottom up, because RemoveDirectoryW refuses one that still holds
// something. Failures are not reported: whatever cannot be deleted stays, along with the folders
// above it.
void RemoveTree(const std::wstring& path) {
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            // These two entries lead to the folder itself and to its parent, so following them
            // would recurse without end or delete outside the tree. The continue still goes
            // through FindNextFileW in the loop's condition.
            if (name == L"." || name == L"..") continue;
            const std::wstring child = path + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(child);
            } else {
                // DeleteFileW refuses a read-only file, so the attribute is cleared first.
                SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(child.c_str());
            }
        } while (FindNextFileW(search, &found));
        // The search is closed before the folder is removed, since an open search can hold on to
        // the folder.
        FindClose(search);
    }
    RemoveDirectoryW(path.c_str());
}

// A folder of its own whose last part is named in Latin with accents, Greek
// and Japanese; the wine_driver folders are reached through ANSI paths only.
class WideFolder {
public:
    WideFolder() {
        // The process id keeps apart test programs running at the same time, and the counter keeps
        // apart the folders of one program.
        static unsigned counter = 0;
        std::wstring temp(MAX_PATH, L'\0');
        // GetTempPathW returns the length without the closing zero, and the path ends in a
        // backslash, so the name below is joined to it without one.
        temp.resize(GetTempPathW(MAX_PATH, temp.data()));
        base_ = temp + L"bv-unicode-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(++counter);
        // The outer folder comes first because CreateDirectoryW makes only the last part of a
        // path.
        CreateDirectoryW(base_.c_str(), nullptr);
        path_ = base_ + L"\\Übersetzer Ελληνικά 日本語";
        CreateDirectoryW(path_.c_str(), nullptr);
    }
    // Removing the outer folder takes the named one with it, and also the logs written beside
    // that.
    ~WideFolder() { RemoveTree(base_); }
    // Each object owns its folder on disk; a copy's destructor would delete it while the other
    // still used it.
    WideFolder(const WideFolder&) = delete;
    WideFolder& operator=(const WideFolder&) = delete;

    const std::wstring& Path() const { return path_; }
    // The folder above, named in ASCII: for what the seams take through getenv.
    const std::wstring& Base() const { return base_; }
    // The name may lead through a subfolder, as in Программы\setup.exe, but that subfolder must
    // have been made before.
    std::wstring operator/(const std::wstring& name) const { return path_ + L"\\" + name; }

    std::wstring MakeFolder(const std::wstring& name) const {
        CreateDirectoryW((*this / name).c_str(), nullptr);
        return *this / name;
    }
    // The bytes go to disk unchanged, so each test chooses the encoding, and an existing file is
    // replaced. A failed ASSERT leaves only this method: the failure is recorded, but the calling
    // test runs on.
    void Write(const std::wstring& name, const std::string& bytes) const {
        HANDLE file = CreateFileW((*this / name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
        ASSERT_EQ(written, bytes.size());
    }
    std::string Read(const std::wstring& name) const { return ReadAny(*this / name); }
    // A file that is missing or cannot be opened reads as empty, which lets callers poll for one
    // that the launcher or the installer has yet to write. Sharing for writing allows the read
    // while the other side still has it open.
    static std::string ReadAny(const std::wstring& path) {
        std::string bytes;
        HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return bytes;
        char chunk[4096];
        DWORD got = 0;
        while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) bytes.append(chunk, got);
        CloseHandle(file);
        return bytes;
    }
    void CopyProgram(const std::string& program, const std::wstring& as) const {
        const std::wstring from = WideOfAnsi(wine_test::ProgramsDir() + "\\" + program);
        ASSERT_TRUE(CopyFileW(from.c_str(), (*this / as).c_str(), FALSE)) << program;
    }

private:
    std::wstring base_;
    std::wstring path_;
};

// Carries the question into the EnumWindows callback and the answer back out. The two pointers are
// borrowed and must stay valid until the enumeration returns; an empty caption matches any window.
struct WindowSearch {
    DWORD pid;
    const char* className;
    const std::wstring* caption;
    HWND found;
};

// TRUE asks for the next window and FALSE ends the enumeration, so the first match wins.
BOOL CALLBACK MatchWindow(HWND hwnd, LPARAM param) {
    auto& s = *reinterpret_cast<WindowSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    // Hidden windows are passed over, so waiting for a window here means waiting until it shows.
    if (owner != s.pid || !IsWindowVisible(hwnd)) return TRUE;
    char name[64] = {};
    GetClassNameA(hwnd, name, sizeof name);
    if (std::string(name) != s.className) return TRUE;
    if (!s.caption->empty()) {
        wchar_t text[256] = {};
        GetWindowTextW(hwnd, text, 256);
        if (*s.caption != text) return TRUE;
    }
    s.found = hwnd;
    return FALSE;
}

// A top-level window of the process, found as the other tests find theirs:
// by its class name through the ANSI functions.
HWND FindTopLevel(DWORD pid, const char* className, const std::wstring& caption = {}) {
    WindowSearch search{pid, className, &caption, nullptr};
    EnumWindows(&MatchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Returns null if nothing matches within 15 seconds; the lambda keeps the last search result, so
// the result of the wait itself is not needed.
HWND WaitForTopLevel(DWORD pid, const char* className, const std::wstring& caption = {}) {
    HWND found = nullptr;
    WaitUntil([&] { return (found = FindTopLevel(pid, className, caption)) != nullptr; }, 15000);
    return found;
}

// WM_GETTEXT is carried across processes, GetWindowText of a control is not.
std::wstring TextOf(HWND hwnd) {
    // Both messages wait for the other process to answer. The length may be more than the text
    // needs and leaves out the closing zero, hence the extra character here and the cut at the
    // first zero afterwards.
    const auto length = SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<std::size_t>(length < 0 ? 0 : length) + 1, L'\0');
    SendMessageW(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(wcslen(text.c_str()));
    return text;
}

std::vector<std::wstring> ListTexts(HWND list) {
    std::vector<std::wstring> texts;
    // An error comes back as -1, so the loop does not run and the list is empty.
    const auto count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        // LB_GETTEXT is given no buffer size and writes the whole text, so the room for it and its
        // closing zero must be measured first.
        const auto length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        std::wstring text(static_cast<std::size_t>(length < 0 ? 0 : length) + 1, L'\0');
        SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
        text.resize(wcslen(text.c_str()));
        texts.push_back(text);
    }
    return texts;
}

// The text is copied while the clipboard is open, because the handle belongs to the clipboard and
// must be neither kept nor freed. A clipboard that cannot be opened gives the same empty result as
// one without text.
std::wstring ClipboardUnicode() {
    std::wstring text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(data))) text = wide;
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

void EmptyTheClipboard() {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
}

// One started program, ended by force if it still runs at the end.
class WideProgram {
public:
    // The program's path is quoted because the test folder's name contains spaces. If the start
    // fails, the id stays 0 and the handle null, which tests can check through Id().
    explicit WideProgram(const std::wstring& exe, const std::wstring& arguments = {}) {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        std::wstring line = L"\"" + exe + L"\"";
        if (!arguments.empty()) line += L" " + arguments;
        // CreateProcessW may write into the command line, so it gets the string's own buffer. No
        // folder is passed, so the program inherits the test's current one and has to find its
        // files from its own path.
        if (!CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                            &startup, &info))
            return;
        CloseHandle(info.hThread);
        process_ = info.hProcess;
        pid_ = info.dwProcessId;
    }
    // A program must be gone before its folder is removed, or its files cannot be deleted. Tests
    // therefore declare the folder first: the program is destroyed before it, and the wait after a
    // forced end gives the system time to let go.
    ~WideProgram() {
        if (!process_) return;
        if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) TerminateProcess(process_, 99);
        WaitForSingleObject(process_, 5000);
        CloseHandle(process_);
    }
    WideProgram(const WideProgram&) = delete;
    WideProgram& operator=(const WideProgram&) = delete;

    DWORD Id() const { return pid_; }
    // Also false when the program never started, since waiting on a null handle fails.
    bool Ended(DWORD timeoutMs) const { return WaitForSingleObject(process_, timeoutMs) == WAIT_OBJECT_0; }

private:
    HANDLE process_ = nullptr;
    DWORD pid_ = 0;
};

// LB_SETCURSEL does not notify the parent, so the notification that a user's click would cause is
// sent by hand. The first entry is the first one shown, after any sorting.
void SelectFirst(HWND main) {
    HWND list = GetDlgItem(main, IDC_ENTRY_LIST);
    SendMessageW(list, LB_SETCURSEL, 0, 0);
    SendMessageW(main, WM_COMMAND, MAKEWPARAM(IDC_ENTRY_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

std::wstring WideOfUtf8(const std::string& text) {
    if (text.empty()) return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

// With its byte order mark.
std::string Utf16Le(const std::string& utf8) {
    std::string bytes = "\xFF\xFE";
    // The low byte goes first: U+65E5 becomes E5 65. A character beyond U+FFFF is already two
    // units here and comes out as four bytes.
    for (const wchar_t unit : WideOfUtf8(utf8)) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

// Gives the unchanged text the same signature as Utf16Le, so that a case can hold either.
std::string AsIs(const std::string& utf8) { return utf8; }

TEST(UnicodeCollection, ShowsCopiesAndStartsItsTextsAndPathsExactly) {
    struct Case {
        const char* name;
        std::string (*encode)(const std::string& utf8);
    };
    // The same settings run in both encodings against the same expectations. Only launcher.ini
    // changes; the info text is UTF-8 both times.
    for (const Case& c : {Case{"UTF-8 without a mark", &AsIs}, Case{"UTF-16 LE", &Utf16Le}}) {
    SCOPED_TRACE(c.name);
    WideFolder folder;
    folder.MakeFolder(L"Программы");
    folder.CopyProgram("launcher_seams.exe", L"launcher.exe");
    // This program takes the installer's place and records its current folder and its command line
    // in recorded.txt.
    folder.CopyProgram("unicode_recorder.exe", L"Программы\\setup.exe");
    folder.Write(L"Заставка.bmp", wine_test::SolidBmp(32, 32, RGB(0, 0, 200)));
    folder.Write(L"背景.bmp", wine_test::SolidBmp(20, 10, RGB(255, 0, 0)));
    // No playable sound is needed, because the seams build only writes the call down.
    folder.Write(L"Ήχος.wav", "RIFF");
    folder.Write(L"info – Ελληνικά.txt", "Ελληνικά – 日本語 – Русский ✓\r\nÜbersetzer");
    // Settings order is not code point order: sorting must put Ü, then Р, then 日.
    folder.Write(L"launcher.ini", c.encode(
                 "[Options]\r\nCaption=Sammlung – Ελληνικά – 日本語\r\nNumEntries=3\r\nSortList=1\r\n"
                 "SplashBMP=$CURRENTPATH$\\Заставка.bmp\r\nSplashTimeout=0\r\n"
                 "SplashWAV=$CURRENTPATH$\\Ήχος.wav\r\nBackBMP=$CURRENTPATH$\\背景.bmp\r\n"
                 "[Entry1]\r\nName=日本語ツール\r\n"
                 "[Entry2]\r\nName=Русский\r\n"
                 "[Entry3]\r\nName=Übersetzer 2.0\r\nInstallButText=Установить\r\n"
                 "InfoTxt=$CURRENTPATH$\\info – Ελληνικά.txt\r\n"
                 "InstallApp=\"$CURRENTPATH$\\Программы\\setup.exe\" --név=Ωmega 日本\r\n"
                 "ClipboardText=Schlüssel-Ключ-鍵\r\n"));
    // Both rounds copy the same text, so what the first left behind could otherwise pass for the
    // second's.
    EmptyTheClipboard();

    const std::wstring soundLog = folder.Base() + L"\\sound.log";
    SetEnvironmentVariableW(L"BRELVANE_TEST_SOUND_LOG", soundLog.c_str());
    WideProgram launcher(folder / L"launcher.exe");
    SetEnvironmentVariableW(L"BRELVANE_TEST_SOUND_LOG", nullptr);
    ASSERT_NE(launcher.Id(), 0u);

    HWND splash = WaitForTopLevel(launcher.Id(), "Brelvane Splash");
    ASSERT_NE(splash, nullptr) << "the splash picture was not found";
    EXPECT_EQ(TextOf(splash), L"Sammlung – Ελληνικά – 日本語");
    // The splash can be found before its sound call is logged, so the log is polled for the call
    // that starts the sound.
    ASSERT_TRUE(WaitUntil([&] { return WideFolder::ReadAny(soundLog).find("wav 3") != std::string::npos; }));
    const std::string current = LowerAscii(Utf8(folder.Path()));
    // Only what the macro puts in is lowered; the rest of the path keeps the spelling of the
    // settings file, so the capital Ή stays.
    EXPECT_EQ(WideFolder::ReadAny(soundLog), "(none) 0\r\n" + current + "\\Ήχος.wav 3\r\n");
    PostMessageW(splash, WM_LBUTTONDOWN, MK_LBUTTON, 0);

    HWND main = WaitForTopLevel(launcher.Id(), "Brelvane");
    ASSERT_NE(main, nullptr) << "no main window (the background picture not found?)";
    EXPECT_EQ(TextOf(main), L"Sammlung – Ελληνικά – 日本語");
    EXPECT_EQ(ListTexts(GetDlgItem(main, IDC_ENTRY_LIST)),
              (std::vector<std::wstring>{L"Übersetzer 2.0", L"Русский", L"日本語ツール"}));
    SelectFirst(main);
    EXPECT_EQ(TextOf(GetDlgItem(main, IDC_INSTALL)), L"Установить");

    // Posted, not sent: a sent message might not return until the dialog it opens is closed again.
    // #32770 is the system's class for dialogs, so the caption has to tell this one apart.
    PostMessageW(main, WM_COMMAND, IDC_INFO, 0);
    HWND info = WaitForTopLevel(launcher.Id(), "#32770", L"Info");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(TextOf(GetDlgItem(info, IDC_INFO_NAME)), L"Übersetzer 2.0");
    EXPECT_EQ(TextOf(GetDlgItem(info, IDC_INFO_TEXT)), L"Ελληνικά – 日本語 – Русский ✓\r\nÜbersetzer");
    PostMessageW(info, WM_COMMAND, IDOK, 0);
    // The dialog must be gone before the main window is given its next command.
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(info); }));

    PostMessageW(main, WM_COMMAND, IDC_INSTALL, 0);
    ASSERT_TRUE(launcher.Ended(15000)) << "the launcher closes once the installer has started";
    ASSERT_TRUE(WaitUntil([&] { return !folder.Read(L"Программы\\recorded.txt").empty(); }));
    // The installer runs in its own folder, not in the launcher's, and its arguments arrive
    // exactly as written, with the quotes still around the path.
    EXPECT_EQ(folder.Read(L"Программы\\recorded.txt"),
              "cwd=" + current + "\\Программы\r\ncmd=\"" + current +
                  "\\Программы\\setup.exe\" --név=Ωmega 日本\r\n");
    // Read after the launcher has ended, so the text must also outlive the program that put it
    // there.
    EXPECT_EQ(ClipboardUnicode(), L"Schlüssel-Ключ-鍵");
    }
}

// A settings file in the ANSI code page cannot spell the folder; the macro
// gives the folder's short name, which it can, so the files are found.
TEST(AnsiCollection, InAFolderTheCodePageCannotSpellFindsItsFilesByTheShortName) {
    if (GetACP() != 1252) GTEST_SKIP() << "written for Windows-1252, this system has " << GetACP();
    WideFolder folder;
    wchar_t shortForm[MAX_PATH] = {};
    const DWORD length = GetShortPathNameW(folder.Path().c_str(), shortForm, MAX_PATH);
    // Zero means failure, and MAX_PATH or more means that the buffer was too small. A result equal
    // to the long path means that the volume keeps no short names, and the case cannot be set up.
    if (length == 0 || length >= MAX_PATH || std::wstring(shortForm) == folder.Path())
        GTEST_SKIP() << "no short names on this volume";
    folder.CopyProgram("launcher.exe", L"launcher.exe");
    folder.CopyProgram("unicode_recorder.exe", L"setup.exe");
    // The byte E9 is é in Windows-1252 but cannot be read as UTF-8 here: it would open a
    // three-byte character, and a space cannot continue one.
    folder.Write(L"notes.txt", "Caf\xE9 notes");
    folder.Write(L"launcher.ini",
                 "[Options]\r\nNumEntries=1\r\n[Entry1]\r\nName=Caf\xE9 cr\xE8me\r\n"
                 "InstallTxt=$CURRENTPATH$\\notes.txt\r\nInstallApp=$CURRENTPATH$\\setup.exe /x\r\n");
    WideProgram launcher(folder / L"launcher.exe");
    HWND main = WaitForTopLevel(launcher.Id(), "Brelvane");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(ListTexts(GetDlgItem(main, IDC_ENTRY_LIST)), std::vector<std::wstring>{L"Café crème"});
    SelectFirst(main);
    PostMessageW(main, WM_COMMAND, IDC_INSTALL, 0);
    // InstallTxt puts this dialog between the button and the start of the installer, which follows
    // only after OK.
    HWND notes = WaitForTopLevel(launcher.Id(), "#32770", L"Installation notes");
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(TextOf(GetDlgItem(notes, IDC_NOTES_TEXT)), L"Café notes");
    PostMessageW(notes, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(launcher.Ended(15000));
    ASSERT_TRUE(WaitUntil([&] { return !folder.Read(L"recorded.txt").empty(); }));
    const std::string record = folder.Read(L"recorded.txt");
    // Only the end of the command line is compared, because the system chooses the short name
    // before it.
    EXPECT_NE(record.find("\\setup.exe /x\r\n"), std::string::npos) << record;
    // A question mark is what a character outside the code page usually turns into, so one here
    // would mean that the folder's name was damaged on the way.
    EXPECT_EQ(record.find('?'), std::string::npos) << record;
}

// Only the first 10,240 bytes of a text file show, and never the first part
// of a character that the limit cuts in two.
TEST(InfoText, CutAtTheLimitEndsOnAWholeCharacter) {
    // Two bytes short of the limit of 10,240, so whatever follows begins inside it and a character
    // of three bytes is cut.
    const std::string filler(10238, 'a');
    struct Case {
        const char* name;
        std::string bytes;
        std::wstring shown;
    };
    const std::wstring fillerShown(filler.begin(), filler.end());
    // The second case is 3 + 10,235 + 3 = 10,241 bytes, one over the limit. In the third, 2 +
    // 10,236 bytes leave room for just the first half of the pair. The last fills the limit
    // exactly: E9 and E8 look like openings of UTF-8 characters but are whole letters in ANSI, so
    // neither may be dropped as a cut one.
    const Case cases[] = {
        // 10,238 + the first two of the three bytes of U+65E5.
        {"UTF-8 without a mark", filler + "\xE6\x97\xA5" + "tail", fillerShown},
        // The mark and 10,238 + two of the three bytes: the mark does not count as text.
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + std::string(10235, 'a') + "\xE6\x97\xA5",
         std::wstring(10235, L'a')},
        // 10,236 bytes of text after the mark, then a pair whose second half is cut off.
        {"UTF-16 LE", Utf16Le(std::string(5118, 'a') + "\xF0\x9F\x98\x80" + "z"), std::wstring(5118, L'a')},
        {"ANSI, whole at the limit", filler + "\xE9\xE8" + "tail", fillerShown + L"éè"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WideFolder folder;
        folder.CopyProgram("launcher.exe", L"launcher.exe");
        folder.Write(L"info.txt", c.bytes);
        // The installer named here does not exist in the folder; the test opens only the info
        // dialog and never installs.
        folder.Write(L"launcher.ini",
                     "[Options]\r\nNumEntries=1\r\n[Entry1]\r\nName=Pä\r\nInstallApp=x.exe\r\n"
                     "InfoTxt=$CURRENTPATH$\\info.txt\r\n");
        WideProgram launcher(folder / L"launcher.exe");
        HWND main = WaitForTopLevel(launcher.Id(), "Brelvane");
        ASSERT_NE(main, nullptr);
        SelectFirst(main);
        PostMessageW(main, WM_COMMAND, IDC_INFO, 0);
        HWND info = WaitForTopLevel(launcher.Id(), "#32770", L"Info");
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(TextOf(GetDlgItem(info, IDC_INFO_TEXT)), c.shown);
        PostMessageW(info, WM_COMMAND, IDOK, 0);
        // The main window is asked to close only once the dialog is gone, so that the launcher can
        // end normally.
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(info); }));
        PostMessageW(main, WM_CLOSE, 0, 0);
        EXPECT_TRUE(launcher.Ended(15000));
    }
}

// The program sits as deep as this system starts programs from; the settings
// file named on the command line takes its path past 260 characters, which
// the ANSI functions never reach and the wide ones do (under Wine as they
// are, on Windows without its long-path setting in their \\?\ form).
TEST(DeepCollection, SettingsBeyondTwoHundredSixtyCharactersAreRead) {
    WideFolder folder;
    std::wstring deep = folder.Path() + L"\\Глубоко ";
    // At 245 characters the folder stays under the 248 that CreateDirectoryW allows a plain path,
    // and \launcher.exe brings the program to 258, just within 260 with its closing zero. The path
    // so far must be no longer than 245, because the subtraction is unsigned.
    deep.append(245 - deep.size(), L'd');
    ASSERT_TRUE(CreateDirectoryW(deep.c_str(), nullptr));
    const std::wstring relative = deep.substr(folder.Path().size() + 1);
    folder.CopyProgram("launcher.exe", relative + L"\\launcher.exe");
    const std::wstring name = L"настройки-этой-коллекции.ini";
    // The settings path comes to 245 + 1 + 28 = 274 characters.
    ASSERT_GE(deep.size() + 1 + name.size(), 260u);
    // The prefix lifts the length limit, but the path must then be full and use backslashes.
    // WideFolder's Write builds plain paths, so the file is created here by hand.
    const std::wstring settings = L"\\\\?\\" + deep + L"\\" + name;
    HANDLE file = CreateFileW(settings.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const std::string bytes = "[Options]\r\nNumEntries=1\r\nCaption=Глубоко\r\n[Entry1]\r\nName=Пакет\r\n";
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);

    // The settings file is named without a folder while the current folder is the test's own, so
    // the launcher has to look for it beside itself.
    WideProgram launcher(deep + L"\\launcher.exe", L"/I=" + name);
    ASSERT_NE(launcher.Id(), 0u);
    HWND main = WaitForTopLevel(launcher.Id(), "Brelvane");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(TextOf(main), L"Глубоко");
    EXPECT_EQ(ListTexts(GetDlgItem(main, IDC_ENTRY_LIST)), std::vector<std::wstring>{L"Пакет"});
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(launcher.Ended(15000));
    // This comes after the launcher has ended and before the folder's destructor, which could not
    // remove the deep folder with this file still in it.
    DeleteFileW(settings.c_str());  // beyond what the clean-up's plain paths reach
}

}  // namespace
