// Hostile collections against the real launcher: file names that are devices
// or pipes, a clipboard another program holds, a folder deeper than the
// file functions reach.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/wine/launcher_session.h"

namespace {

using wine_test::Collection;
using wine_test::MessageBoxText;
using wine_test::Program;
using wine_test::Session;
using wine_test::WaitForWindowWithCaption;
using wine_test::WaitUntil;
using wine_test::WindowText;

DWORD Pid(Session& session) { return session.Process().ProcessId(); }

void Press(const Session& session, int id) {
    PostMessageA(session.Window(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(session.Control(id)));
}

// A pipe whose server never writes: a reader waits on it for ever. A few
// instances, so that more than one open finds one free.
class SilentPipe {
public:
    SilentPipe() : name_("\\\\.\\pipe\\brelvane-hostile-" + std::to_string(GetCurrentProcessId()) + "-" +
                         std::to_string(++count_)) {
        for (HANDLE& instance : instances_)
            instance = CreateNamedPipeA(name_.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT,
                                        PIPE_UNLIMITED_INSTANCES, 0, 0, 0, nullptr);
    }
    ~SilentPipe() {
        for (HANDLE instance : instances_)
            if (instance != INVALID_HANDLE_VALUE) CloseHandle(instance);
    }
    SilentPipe(const SilentPipe&) = delete;
    SilentPipe& operator=(const SilentPipe&) = delete;

    bool Made() const { return instances_[0] != INVALID_HANDLE_VALUE; }
    const std::string& Name() const { return name_; }

private:
    static inline int count_ = 0;
    std::string name_;
    HANDLE instances_[4] = {};
};

// Each name opens at once (a device or a pipe) but never gives an end of file.
std::vector<std::string> NotDiskFiles(const SilentPipe& pipe) {
    return {"AUX", "COM1", "$CURRENTPATH$\\com1.txt", pipe.Name()};
}

TEST(NotADiskFile, InfoAndNotesShowWithoutText) {
    SilentPipe pipe;
    ASSERT_TRUE(pipe.Made());
    for (const std::string& name : NotDiskFiles(pipe)) {
        SCOPED_TRACE(name);
        Collection collection("[Options]\r\nNumEntries=1\r\nAutoSelect=1\r\n[Entry1]\r\nName=P\r\n"
                              "InfoTxt=" + name + "\r\nInstallTxt=" + name + "\r\n");
        Session session(collection.Exe());
        ASSERT_NE(session.Window(), nullptr);
        Press(session, IDC_INFO);
        HWND info = WaitForWindowWithCaption(Pid(session), "Info", 5000);
        ASSERT_NE(info, nullptr) << "the Info dialog must not wait for the file";
        EXPECT_EQ(WindowText(GetDlgItem(info, IDC_INFO_TEXT)), "");
        EXPECT_EQ(WindowText(GetDlgItem(info, IDC_INFO_NAME)), "P");
        PostMessageA(info, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(info); }));

        Press(session, IDC_INSTALL);
        HWND notes = WaitForWindowWithCaption(Pid(session), "Installation notes", 5000);
        ASSERT_NE(notes, nullptr);
        EXPECT_EQ(WindowText(GetDlgItem(notes, IDC_NOTES_TEXT)), "");
        PostMessageA(notes, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(notes); }));
        EXPECT_EQ(session.Close(), 0u);
    }
}

TEST(NotADiskFile, PicturesShowTheirErrorAsForAMissingFile) {
    SilentPipe pipe;
    ASSERT_TRUE(pipe.Made());
    struct Case {
        const char* key;
        const char* errorCaption;
    };
    for (const Case& c : {Case{"BackBMP", "Background BMP Error"}, Case{"SplashBMP", "Splash Error"}}) {
        for (const std::string& name : NotDiskFiles(pipe)) {
            SCOPED_TRACE(std::string(c.key) + "=" + name);
            Collection collection(std::string("[Options]\r\nNumEntries=0\r\n") + c.key + "=" + name + "\r\n");
            Program program(collection.Exe());
            HWND error = WaitForWindowWithCaption(program.ProcessId(), c.errorCaption, 5000);
            ASSERT_NE(error, nullptr);
            EXPECT_EQ(MessageBoxText(error), std::string("Error loading ") +
                                                 (c.key[0] == 'B' ? "background" : "splash") +
                                                 " file.\r\rPlease check file !!");
            PostMessageA(error, WM_COMMAND, IDOK, 0);
            if (c.key[0] == 'S') {
                // The splash phase then fails as a phase does; No ends the program.
                HWND report = WaitForWindowWithCaption(program.ProcessId(), "Application Error");
                ASSERT_NE(report, nullptr);
                PostMessageA(report, WM_COMMAND, IDNO, 0);
                EXPECT_EQ(program.WaitForExit(), static_cast<DWORD>(-5));
            } else {
                HWND main = program.WaitForWindow(wine_test::kMainClass);
                ASSERT_NE(main, nullptr);
                PostMessageA(main, WM_CLOSE, 0, 0);
                EXPECT_EQ(program.WaitForExit(), 0u);
            }
        }
    }
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 2;
    }
    return lines;
}

// The system would open the sound itself and wait on it; a name that does
// not open at all still goes to the system (it may be a sound of its scheme).
TEST(NotADiskFile, SoundIsNotPlayed) {
    SilentPipe pipe;
    ASSERT_TRUE(pipe.Made());
    std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"chime.wav", {"(none) 0", "chime.wav 3", "(none) 0"}}};
    for (const std::string& name : NotDiskFiles(pipe)) cases.push_back({name, {"(none) 0", "(none) 0"}});
    for (const auto& [name, calls] : cases) {
        SCOPED_TRACE(name);
        Collection collection("[Options]\r\nNumEntries=0\r\nSplashBMP=$CURRENTPATH$\\splash.bmp\r\n"
                              "SplashTimeout=0\r\nSplashWAV=" + name + "\r\n");
        collection.Folder().WriteFile("splash.bmp", wine_test::SolidBmp(64, 64, RGB(0, 0, 200)));
        const std::string exe = collection.Folder().CopyProgram("launcher_seams.exe", "launcher.exe");
        const std::string log = collection.Folder() / "sound.log";
        SetEnvironmentVariableA("BRELVANE_TEST_SOUND_LOG", log.c_str());
        Program program(exe);
        SetEnvironmentVariableA("BRELVANE_TEST_SOUND_LOG", nullptr);
        HWND splash = program.WaitForWindow("Brelvane Splash");
        ASSERT_NE(splash, nullptr);
        // The first stop comes just before the sound would start.
        ASSERT_TRUE(WaitUntil([&] { return !wine_test::TempFolder::ReadAny(log).empty(); }));
        PostMessageA(splash, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        HWND main = program.WaitForWindow(wine_test::kMainClass);
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(Lines(wine_test::TempFolder::ReadAny(log)), calls);
        PostMessageA(main, WM_CLOSE, 0, 0);
        EXPECT_EQ(program.WaitForExit(), 0u);
    }
}

TEST(NotADiskFile, SettingsReadAsMissing) {
    SilentPipe pipe;
    ASSERT_TRUE(pipe.Made());
    // The one case where a missing file is not the default: a file that is
    // there and cannot be opened leaves the default caption untouched, too.
    for (const std::string& name : {std::string("com1.txt"), std::string("aux"), pipe.Name()}) {
        SCOPED_TRACE(name);
        Collection collection("");
        Session session(collection.Exe(), "/I=" + name);
        ASSERT_NE(session.Window(), nullptr) << "the settings must not be waited for";
        EXPECT_EQ(WindowText(session.Window()), "Brelvane");
        EXPECT_TRUE(session.Items().empty());
        EXPECT_EQ(session.Close(), 0u);
    }
}

std::string ClipboardText() {
    std::string text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const auto* narrow = static_cast<const char*>(GlobalLock(data))) text = narrow;
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

void PutOnClipboard(const std::string& text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
}

// Holds the clipboard open, as another program may, until Release.
class ClipboardHolder {
public:
    ClipboardHolder() : held_(OpenClipboard(nullptr) != FALSE) {}
    ~ClipboardHolder() { Release(); }
    ClipboardHolder(const ClipboardHolder&) = delete;
    ClipboardHolder& operator=(const ClipboardHolder&) = delete;
    bool Held() const { return held_; }
    void Release() {
        if (held_) CloseClipboard();
        held_ = false;
    }

private:
    bool held_;
};

const char kClipboardEntry[] =
    "[Options]\r\nNumEntries=1\r\nAutoSelect=1\r\nCloseOnInstall=0\r\n"
    "[Entry1]\r\nName=Office\r\nInstallApp=$CURRENTPATH$\\setup.exe\r\nClipboardText=ABCD-1234\r\n"
    "ClipboardNotifyText=The serial number is on the clipboard.\r\n";

std::string Recorded(const Collection& collection) { return collection.Folder().ReadFile("recorded.txt"); }

// Install pressed while this test holds the clipboard open.
class BusyClipboard : public testing::Test {
protected:
    void SetUp() override {
        collection.Folder().CopyProgram("install_recorder.exe", "setup.exe");
        PutOnClipboard("another program's text");
        session.emplace(collection.Exe());
        ASSERT_NE(session->Window(), nullptr);
        holder.emplace();
        ASSERT_TRUE(holder->Held());
        Press(*session, IDC_INSTALL);
    }

    Collection collection{kClipboardEntry};
    std::optional<Session> session;
    std::optional<ClipboardHolder> holder;
};

TEST_F(BusyClipboard, UserIsGivenTheTextAndTheInstallerStillStarts) {

    HWND box = WaitForWindowWithCaption(Pid(*session), "Office");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxText(box),
              "The text could not be put on the clipboard. Please type it in yourself where the "
              "installation program asks for it:\r\n\r\nABCD-1234");
    holder->Release();
    EXPECT_EQ(ClipboardText(), "another program's text");
    EXPECT_EQ(Recorded(collection), "") << "the installer starts after the message";
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(WaitUntil([&] { return !Recorded(collection).empty(); }));
    EXPECT_EQ(WaitForWindowWithCaption(Pid(*session), "Office", 300), nullptr) << "no success notice after it";
}

TEST_F(BusyClipboard, TextGetsThereWhenTheClipboardIsFreedInTime) {
    // The launcher stops answering while it waits for the clipboard.
    ASSERT_TRUE(WaitUntil([&] {
        DWORD_PTR result = 0;
        return SendMessageTimeoutA(session->Window(), WM_NULL, 0, 0, SMTO_NORMAL, 50, &result) == 0;
    }, 5000, 5));
    holder->Release();

    HWND notice = WaitForWindowWithCaption(Pid(*session), "Office");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(MessageBoxText(notice), "The serial number is on the clipboard.");
    EXPECT_EQ(ClipboardText(), "ABCD-1234");
    PostMessageA(notice, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(WaitUntil([&] { return !Recorded(collection).empty(); }));
}

// A file written and removed through the wide functions, which reach any length.
class LongFile {
public:
    LongFile(const std::string& path, const std::string& bytes)
        : path_(L"\\\\?\\" + std::wstring(path.begin(), path.end())) {
        HANDLE file = CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return;
        DWORD written = 0;
        written_ = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                   written == bytes.size();
        CloseHandle(file);
    }
    ~LongFile() { DeleteFileW(path_.c_str()); }
    LongFile(const LongFile&) = delete;
    LongFile& operator=(const LongFile&) = delete;
    bool Written() const { return written_; }

private:
    std::wstring path_;
    bool written_ = false;
};

// This system starts no program from a path beyond 260 characters, so the
// folder is as deep as a program can be started from, and the settings file
// named on the command line takes its path past the limit.
TEST(DeepFolder, ErrorNamesTheFolderInsteadOfAnEmptyList) {
    wine_test::TempFolder base("deep");
    const std::string folder = base.MakeFolder(std::string(244 - base.Path().size(), 'd'));
    ASSERT_EQ(folder.size(), 245u);
    const std::string exe = base.CopyProgram("launcher.exe", folder.substr(base.Path().size() + 1) + "\\launcher.exe");
    const std::string name = "settings-of-this-collection.ini";
    const LongFile settings(folder + "\\" + name,
                            "[Options]\r\nNumEntries=1\r\nCaption=Deep\r\n[Entry1]\r\nName=P\r\n");
    ASSERT_TRUE(settings.Written());

    Program program(exe, "/I=" + name);
    ASSERT_TRUE(program.Started());
    // Where the system opens such paths the collection simply works; here it
    // does not, and the user learns which folder is the trouble.
    HWND main = nullptr;
    HWND error = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        main = program.FindWindowOfClass(wine_test::kMainClass);
        error = WaitForWindowWithCaption(program.ProcessId(), "Brelvane", 0);
        return main || error;
    }, 15000));
    if (main && WindowText(main) == "Deep") {
        EXPECT_EQ(wine_test::ListItems(GetDlgItem(main, IDC_ENTRY_LIST)).size(), 1u);
        PostMessageA(main, WM_CLOSE, 0, 0);
        EXPECT_EQ(program.WaitForExit(), 0u);
        return;
    }
    ASSERT_EQ(main, nullptr) << "an empty list instead of the error";
    const std::string text = MessageBoxText(error);
    EXPECT_NE(text.find(folder), std::string::npos) << text;
    EXPECT_NE(text.find("longer than this system allows"), std::string::npos) << text;
    PostMessageA(error, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(program.WaitForExit(), 1u);
}

// Windows 10 and later then open paths beyond 260 characters where long
// paths are turned on for the system.
TEST(DeepFolder, LauncherDeclaresItselfLongPathAware) {
    HMODULE module = LoadLibraryExA((wine_test::ProgramsDir() + "\\launcher.exe").c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));  // RT_MANIFEST
    ASSERT_NE(found, nullptr);
    const auto* data = static_cast<const char*>(LockResource(LoadResource(module, found)));
    const std::string manifest(data, SizeofResource(module, found));
    FreeLibrary(module);
    EXPECT_NE(manifest.find("<longPathAware xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">"
                            "true</longPathAware>"),
              std::string::npos);
}

}  // namespace
