// Texts and paths in any script: a collection in a folder named in three
// scripts with its settings in UTF-8 without a mark or in UTF-16 LE, a
// Windows-1252 collection that answers as it always did (and one in a folder
// that code page cannot spell), texts cut at their limit, settings deeper than
// 260 characters, the sample's packages in other languages, and dummy's field.
// Everything is read back through the wide messages and compared in UTF-8.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/wine/launcher_session.h"
#include "ui/resource_ids.h"

namespace {

using wine_test::Program;
using wine_test::ReadWide;
using wine_test::RemoveWideTree;
using wine_test::TempFolder;
using wine_test::Utf8;
using wine_test::WaitForWindowWithCaption;
using wine_test::WaitUntil;
using wine_test::Widen;
using wine_test::WindowTextUtf8;

constexpr char kSplashClass[] = "Brelvane Splash";

void WriteWide(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << Utf8(path);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    ASSERT_EQ(written, bytes.size()) << Utf8(path);
}

// Only A to Z, as $CURRENTPATH$ lowers the launcher's folder.
std::string LowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// A folder named in any script (the driver makes its folders with the ANSI
// functions), inside a temporary folder of its own that stays ASCII.
class ScriptFolder {
public:
    explicit ScriptFolder(const std::string& name)
        : utf8_(parent_.Path() + "\\" + name), path_(Widen(utf8_)) {
        CreateDirectoryW(path_.c_str(), nullptr);
    }
    ~ScriptFolder() { RemoveWideTree(path_); }
    ScriptFolder(const ScriptFolder&) = delete;
    ScriptFolder& operator=(const ScriptFolder&) = delete;

    const std::wstring& Path() const { return path_; }
    const std::string& Utf8Path() const { return utf8_; }
    std::wstring operator/(const std::string& name) const { return path_ + L"\\" + Widen(name); }
    const TempFolder& Parent() const { return parent_; }

    void Write(const std::string& name, const std::string& bytes) const { WriteWide(*this / name, bytes); }
    std::string Read(const std::string& name) const { return ReadWide(*this / name); }
    void MakeFolder(const std::string& name) const { CreateDirectoryW((*this / name).c_str(), nullptr); }
    std::wstring CopyProgram(const std::string& program, const std::string& as) const {
        const std::wstring target = *this / as;
        const std::wstring source = Widen(wine_test::ProgramsDir() + "\\" + program);
        EXPECT_TRUE(CopyFileW(source.c_str(), target.c_str(), FALSE)) << program;
        return target;
    }

private:
    TempFolder parent_{"uni"};
    std::string utf8_;
    std::wstring path_;
};

void PutUnicodeOnClipboard(const std::wstring& text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    memcpy(GlobalLock(block), text.c_str(), bytes);
    GlobalUnlock(block);
    SetClipboardData(CF_UNICODETEXT, block);
    CloseClipboard();
}

// The clipboard's CF_UNICODETEXT in UTF-8 ("(none)" when it holds none).
std::string ClipboardUnicodeText() {
    std::string text = "(none)";
    if (!OpenClipboard(nullptr)) return "(busy)";
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) text = Utf8(chars);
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

// The lines a file holds, its CR LF line ends dropped.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 2;
    }
    return lines;
}

void Press(HWND window, int id) {
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
}

// Selects the entry at that place in the list, as a click does.
void Select(HWND main, int index) {
    HWND list = GetDlgItem(main, IDC_ENTRY_LIST);
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageW(main, WM_COMMAND, MAKEWPARAM(IDC_ENTRY_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

// The texts of an Info dialog's fields, in the template's order.
std::vector<std::string> InfoTexts(HWND info) {
    std::vector<std::string> texts;
    for (int id : {IDC_INFO_NAME, IDC_INFO_DESCRIPTION, IDC_INFO_LOCATION, IDC_INFO_INSTALLER,
                   IDC_INFO_TEXT})
        texts.push_back(WindowTextUtf8(GetDlgItem(info, id)));
    return texts;
}

// ---------------------------------------------------------------------------
// A collection in a folder named in three scripts.

constexpr char kCollectionFolder[] = "Café-Ελλάδα-Москва-東京";
constexpr char kInstallerFolder[] = "Установка";
constexpr char kInstaller[] = "セットアップ.exe";

// Eight names whose code point order is the reverse of the settings order
// (by Windows-1252's bytes Œ, 8C, would come before Ä, C4); the first,
// selected at start, has everything Info and Install show.
constexpr char kUnicodeSettings[] =
    "[Options]\r\n"
    "Caption=Sammlung · Συλλογή · Коллекция · コレクション\r\n"
    "SplashBMP=$CURRENTPATH$\\スプラッシュ.bmp\r\n"
    "SplashWAV=$CURRENTPATH$\\звук.wav\r\n"
    "SplashTimeout=0\r\n"
    "BackBMP=$CURRENTPATH$\\фон.bmp\r\n"
    "SortList=1\r\n"
    "AskBeforeInstall=0\r\n"
    "CloseOnInstall=0\r\n"
    "NumEntries=8\r\n"
    "AutoSelect=1\r\n"
    "[Entry1]\r\n"
    "Name=日本語ツール\r\n"
    "Description=Werkzeug · Εργαλείο · Инструмент 𝄞\r\n"
    "Location=$CURRENTPATH$\\Установка\r\n"
    "InfoTxt=$CURRENTPATH$\\説明.txt\r\n"
    "InstallApp=$CURRENTPATH$\\Установка\\セットアップ.exe /name=Ωμέγα /dir=日本語\r\n"
    "InstallButText=インストール\r\n"
    "ClipboardText=Ключ-鍵-Κλειδί-Été\r\n"
    "[Entry2]\r\nName=Русский\r\n"
    "[Entry3]\r\nName=Ελληνικά\r\n"
    "[Entry4]\r\nName=Œuvre\r\n"
    "[Entry5]\r\nName=Ärger\r\n"
    "[Entry6]\r\nName=apple\r\n"
    "[Entry7]\r\nName=Zürich\r\n"
    "[Entry8]\r\nName=Zebra\r\n";

constexpr char kUnicodeInfo[] = "説明 · Описание · Περιγραφή\r\nÉté, 𝄞 and ½\r\n";

enum class Saved { Utf8WithoutMark, Utf16Le };

// A text as a file saved in that encoding holds it.
std::string AsSaved(const std::string& utf8, Saved saved) {
    if (saved == Saved::Utf8WithoutMark) return utf8;
    std::string bytes = "\xFF\xFE";
    for (wchar_t unit : Widen(utf8)) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>((unit >> 8) & 0xFF);
    }
    return bytes;
}

class UnicodeCollection : public testing::TestWithParam<Saved> {
protected:
    UnicodeCollection() {
        folder_.Write("launcher.ini", AsSaved(kUnicodeSettings, GetParam()));
        folder_.Write("説明.txt", AsSaved(kUnicodeInfo, GetParam()));
        folder_.Write("スプラッシュ.bmp", wine_test::SolidBmp(180, 90, RGB(0, 120, 60)));
        folder_.Write("фон.bmp", wine_test::SolidBmp(60, 40, RGB(200, 30, 120)));
        folder_.Write("звук.wav", "RIFF");  // only its name is recorded
        folder_.MakeFolder(kInstallerFolder);
        folder_.CopyProgram("install_recorder.exe", std::string(kInstallerFolder) + "\\" + kInstaller);
        exe_ = folder_.CopyProgram("launcher_seams.exe", "launcher.exe");
    }

    // The folder as $CURRENTPATH$ gives it.
    std::string CurrentPath() const { return LowerAscii(folder_.Utf8Path()); }

    ScriptFolder folder_{kCollectionFolder};
    std::wstring exe_;
};

INSTANTIATE_TEST_SUITE_P(Saved, UnicodeCollection,
                         testing::Values(Saved::Utf8WithoutMark, Saved::Utf16Le),
                         [](const testing::TestParamInfo<Saved>& saved) {
                             return saved.param == Saved::Utf8WithoutMark ? "Utf8WithoutMark"
                                                                         : "Utf16Le";
                         });

TEST_P(UnicodeCollection, ListShowsEveryScriptInCodePointOrder) {
    Program program(exe_, L"/S");
    HWND main = program.WaitForWindow(wine_test::kMainClass);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(WindowTextUtf8(main), "Sammlung · Συλλογή · Коллекция · コレクション");
    HWND list = GetDlgItem(main, IDC_ENTRY_LIST);
    EXPECT_EQ(wine_test::ListTextsUtf8(list),
              (std::vector<std::string>{"Zebra", "Zürich", "apple", "Ärger", "Œuvre", "Ελληνικά",
                                        "Русский", "日本語ツール"}));
    EXPECT_EQ(Data(wine_test::ListItems(list)), (std::vector<std::int32_t>{7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(wine_test::ListSelection(list), 7) << "AutoSelect=1";
    EXPECT_EQ(WindowTextUtf8(GetDlgItem(main, IDC_INSTALL)), "インストール");
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.WaitForExit(), 0u);
}

TEST_P(UnicodeCollection, InfoShowsTheEntrysTextsAndItsFile) {
    Program program(exe_, L"/S");
    HWND main = program.WaitForWindow(wine_test::kMainClass);
    ASSERT_NE(main, nullptr);
    Press(main, IDC_INFO);
    HWND info = WaitForWindowWithCaption(program.ProcessId(), "Info");
    ASSERT_NE(info, nullptr);
    const std::string installerFolder = CurrentPath() + "\\Установка";
    EXPECT_EQ(InfoTexts(info),
              (std::vector<std::string>{
                  "日本語ツール", "Werkzeug · Εργαλείο · Инструмент 𝄞", installerFolder + "\\",
                  installerFolder + "\\セットアップ.exe /name=Ωμέγα /dir=日本語", kUnicodeInfo}));
    PostMessageA(info, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(info); }));
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.WaitForExit(), 0u);
}

// The settings with one line's value replaced, or the line dropped for none.
std::string WithSetting(std::string settings, const std::string& key, const char* value) {
    const std::size_t begin = settings.find("\r\n" + key + "=");
    if (begin == std::string::npos) {
        ADD_FAILURE() << "no " << key << " in the settings";
        return settings;
    }
    const std::size_t end = settings.find("\r\n", begin + 2);
    settings.replace(begin + 2, end - begin, value ? key + "=" + value + "\r\n" : "");
    return settings;
}

TEST_P(UnicodeCollection, InstallPutsTheTextOnTheClipboardAndStartsTheInstallerInItsFolder) {
    const std::string installerFolder = CurrentPath() + "\\Установка";
    struct Case {
        const char* name;
        const char* installApp;
        const char* closeOnInstall;  // nullptr: the default, which closes
        std::string command;
    };
    const Case cases[] = {
        {"plain, stays open", "$CURRENTPATH$\\Установка\\セットアップ.exe /name=Ωμέγα /dir=日本語", "0",
         installerFolder + "\\セットアップ.exe /name=Ωμέγα /dir=日本語"},
        // The quotes reach the installer as written.
        {"quoted, closes by default", "\"$CURRENTPATH$\\Установка\\セットアップ.exe\" --név=Ωmega 日本", nullptr,
         "\"" + installerFolder + "\\セットアップ.exe\" --név=Ωmega 日本"},
    };
    const std::string record = std::string(kInstallerFolder) + "\\recorded-utf8.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string settings = WithSetting(WithSetting(kUnicodeSettings, "InstallApp", c.installApp),
                                                 "CloseOnInstall", c.closeOnInstall);
        folder_.Write("launcher.ini", AsSaved(settings, GetParam()));
        DeleteFileW((folder_ / record).c_str());
        EmptyTheClipboard();
        Program program(exe_, L"/S");
        HWND main = program.WaitForWindow(wine_test::kMainClass);
        ASSERT_NE(main, nullptr);
        Press(main, IDC_INSTALL);
        ASSERT_TRUE(WaitUntil([&] { return !folder_.Read(record).empty(); }))
            << "the installer did not start; shown: " << WindowTextUtf8(GetForegroundWindow());
        EXPECT_EQ(ClipboardUnicodeText(), "Ключ-鍵-Κλειδί-Été");
        EXPECT_EQ(Lines(folder_.Read(record)),
                  (std::vector<std::string>{"cwd=" + installerFolder, "cmd=" + c.command}));
        EXPECT_EQ(WaitForWindowWithCaption(program.ProcessId(), "Execute Error", 200), nullptr);
        if (c.closeOnInstall) PostMessageA(main, WM_CLOSE, 0, 0);
        EXPECT_EQ(program.WaitForExit(), 0u)
            << (c.closeOnInstall ? "closed as the user does"
                                 : "the launcher closes once the installer has started");
    }
}

TEST_P(UnicodeCollection, SplashBackgroundAndSoundAreFound) {
    const std::string log = folder_.Parent() / "sound.log";
    SetEnvironmentVariableA("BRELVANE_TEST_SOUND_LOG", log.c_str());
    Program program(exe_, L"");
    SetEnvironmentVariableA("BRELVANE_TEST_SOUND_LOG", nullptr);
    HWND splash = program.WaitForWindow(kSplashClass);
    ASSERT_NE(splash, nullptr) << "no splash";
    RECT r;
    GetWindowRect(splash, &r);
    EXPECT_EQ(r.right - r.left, 180) << "the picture's size: it was read";
    EXPECT_EQ(r.bottom - r.top, 90);
    EXPECT_EQ(WindowTextUtf8(splash), "Sammlung · Συλλογή · Коллекция · コレクション");
    const std::string played = CurrentPath() + "\\звук.wav 3";  // async, no default sound
    EXPECT_TRUE(WaitUntil([&] { return TempFolder::ReadAny(log).find(played) != std::string::npos; }))
        << "sound calls: " << TempFolder::ReadAny(log);
    EXPECT_EQ(Lines(TempFolder::ReadAny(log)), (std::vector<std::string>{"(none) 0", played}))
        << "a stop, then the sound";

    PostMessageA(splash, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    HWND main = program.WaitForWindow(wine_test::kMainClass);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(WaitForWindowWithCaption(program.ProcessId(), "Background BMP Error", 200), nullptr);
    POINT probe{5, 5};  // inside the 60 x 40 banner, above the list
    ClientToScreen(main, &probe);
    EXPECT_TRUE(WaitUntil([&] {
        const RECT area{probe.x, probe.y, probe.x + 1, probe.y + 1};
        return wine_test::ScreenCopy(area).At(probe.x, probe.y) == RGB(200, 30, 120);
    }, 3000)) << "the background picture is not painted";
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.WaitForExit(), 0u);
}

// ---------------------------------------------------------------------------
// A collection in Windows-1252, with a folder of that code page's name: its
// answers and its list order stay what they always were.

constexpr char kAnsiSettings[] =
    "[Options]\r\n"
    "Caption=Logiciels \x80 Caf\xE9\r\n"
    "SortList=1\r\n"
    "AskBeforeInstall=0\r\n"
    "CloseOnInstall=0\r\n"
    "NumEntries=6\r\n"
    "AutoSelect=6\r\n"
    "[Entry1]\r\nName=Z\xFCrich\r\n"
    "[Entry2]\r\nName=\xC4rger\r\n"
    "[Entry3]\r\nName=apple\r\n"
    "[Entry4]\r\nName=Zebra\r\n"
    "[Entry5]\r\nName=\x8Cuvre\r\n"
    "[Entry6]\r\n"
    "Name=caf\xE9\r\n"
    "Description=D\xE9j\xE0 vu \x97 5 \x80\r\n"
    "Location=$CURRENTPATH$\\Programm\xE9\r\n"
    "InfoTxt=$CURRENTPATH$\\Pr\xE9sentation.txt\r\n"
    "InstallApp=$CURRENTPATH$\\Programm\xE9\\setup.exe /n=cr\xE8me\r\n"
    "InstallButText=T\xE9l\xE9\x63harger\r\n"
    "ClipboardText=Cl\xE9-\x8C-\x80\r\n";

constexpr char kAnsiInfo[] = "Gr\xF6\xDF\x65: 5 \x80 \x97 d\xE9j\xE0 vu\r\n";

// A Windows-1252 text in UTF-8, by the system's own conversion.
std::string AnsiToUtf8(const std::string& ansi) {
    std::wstring wide(ansi.size(), L'\0');
    const int length = MultiByteToWideChar(1252, 0, ansi.data(), static_cast<int>(ansi.size()),
                                           wide.data(), static_cast<int>(wide.size()));
    wide.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    return Utf8(wide);
}

// A character beyond the basic plane is four bytes and two UTF-16 units, so
// a name of nothing else is half as long in the list as in the file; macros
// can make a name longer than any read size.
TEST(EntryListTexts, ComeThroughWholeBeyondTheBasicPlaneAndPastAFewHundredUnits) {
    std::string clefs;
    for (int i = 0; i < 24; ++i) clefs += "\xF0\x9D\x84\x9E";
    std::string paths;
    for (int i = 0; i < 7; ++i) paths += "$CURRENTPATH$";
    ScriptFolder folder(kCollectionFolder);
    const std::wstring exe = folder.CopyProgram("launcher.exe", "launcher.exe");
    folder.Write("launcher.ini", "\xEF\xBB\xBF[Options]\r\nNumEntries=4\r\n[Entry1]\r\nName=" + clefs +
                                     "\r\n[Entry2]\r\nName=a\xF0\x9D\x84\x9E\r\n[Entry3]\r\nName=$CURRENTPATH$"
                                     "\r\n[Entry4]\r\nName=" + paths + "\r\n");
    Program program(exe, L"");
    HWND main = program.WaitForWindow(wine_test::kMainClass);
    ASSERT_NE(main, nullptr);
    const std::vector<std::string> texts = wine_test::ListTextsUtf8(GetDlgItem(main, IDC_ENTRY_LIST));
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], clefs);
    EXPECT_EQ(texts[1], "a\xF0\x9D\x84\x9E");
    ASSERT_FALSE(texts[2].empty());
    std::string sevenTimes;
    for (int i = 0; i < 7; ++i) sevenTimes += texts[2];
    EXPECT_EQ(texts[3], sevenTimes);
    EXPECT_GT(Widen(texts[3]).size(), 300u) << "beyond what a short name needs";
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.WaitForExit(), 0u);
}

TEST(AnsiCollection, Windows1252NamesGiveTheSameAnswersAsBefore) {
    ASSERT_EQ(GetACP(), 1252u) << "the expected texts are those of Windows-1252";
    TempFolder folder("\xDC\x62ung");
    folder.WriteFile("launcher.ini", kAnsiSettings);
    folder.WriteFile("Pr\xE9sentation.txt", kAnsiInfo);
    folder.MakeFolder("Programm\xE9");
    folder.CopyProgram("install_recorder.exe", "Programm\xE9\\setup.exe");
    EmptyTheClipboard();
    Program program(folder.CopyProgram("launcher.exe"), "/S");
    HWND main = program.WaitForWindow(wine_test::kMainClass);
    ASSERT_NE(main, nullptr);

    EXPECT_EQ(WindowTextUtf8(main), "Logiciels € Café");
    HWND list = GetDlgItem(main, IDC_ENTRY_LIST);
    // In the code page's byte order: Œ (8C) before Ä (C4).
    EXPECT_EQ(wine_test::ListTextsUtf8(list),
              (std::vector<std::string>{"Zebra", "Zürich", "apple", "café", "Œuvre", "Ärger"}));
    EXPECT_EQ(Data(wine_test::ListItems(list)), (std::vector<std::int32_t>{3, 0, 2, 5, 4, 1}));
    EXPECT_EQ(wine_test::ListSelection(list), 3) << "AutoSelect=6";
    EXPECT_EQ(WindowTextUtf8(GetDlgItem(main, IDC_INSTALL)), "Télécharger");

    const std::string installerFolder = LowerAscii(AnsiToUtf8(folder.Path())) + "\\programmé";
    Press(main, IDC_INFO);
    HWND info = WaitForWindowWithCaption(program.ProcessId(), "Info");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(InfoTexts(info),
              (std::vector<std::string>{"café", "Déjà vu — 5 €", installerFolder + "\\",
                                        installerFolder + "\\setup.exe /n=crème",
                                        "Größe: 5 € — déjà vu\r\n"}));
    PostMessageA(info, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(info); }));

    Press(main, IDC_INSTALL);
    const std::string record = "Programm\xE9\\recorded-utf8.txt";
    ASSERT_TRUE(WaitUntil([&] { return !folder.ReadFile(record).empty(); }));
    EXPECT_EQ(ClipboardUnicodeText(), "Clé-Œ-€");
    EXPECT_EQ(Lines(folder.ReadFile(record)),
              (std::vector<std::string>{"cwd=" + installerFolder,
                                        "cmd=" + installerFolder + "\\setup.exe /n=crème"}));
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.WaitForExit(), 0u);
}

// A settings file in the ANSI code page cannot spell the folder; the macro
// gives the folder's short name, which it can, so the files are found.
TEST(AnsiCollection, InAFolderTheCodePageCannotSpellFindsItsFilesByTheShortName) {
    if (GetACP() != 1252) GTEST_SKIP() << "written for Windows-1252, this system has " << GetACP();
    ScriptFolder folder(kCollectionFolder);
    wchar_t shortForm[MAX_PATH] = {};
    const DWORD length = GetShortPathNameW(folder.Path().c_str(), shortForm, MAX_PATH);
    if (length == 0 || length >= MAX_PATH || std::wstring(shortForm) == folder.Path())
        GTEST_SKIP() << "no short names on this volume";
    const std::wstring exe = folder.CopyProgram("launcher.exe", "launcher.exe");
    folder.CopyProgram("install_recorder.exe", "setup.exe");
    folder.Write("notes.txt", "Caf\xE9 notes");
    folder.Write("launcher.ini",
                 "[Options]\r\nNumEntries=1\r\n[Entry1]\r\nName=Caf\xE9 cr\xE8me\r\n"
                 "InstallTxt=$CURRENTPATH$\\notes.txt\r\nInstallApp=$CURRENTPATH$\\setup.exe /x\r\n");
    Program program(exe, L"");
    HWND main = program.WaitForWindow(wine_test::kMainClass);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(wine_test::ListTextsUtf8(GetDlgItem(main, IDC_ENTRY_LIST)),
              std::vector<std::string>{"Café crème"});
    Select(main, 0);
    Press(main, IDC_INSTALL);
    HWND notes = WaitForWindowWithCaption(program.ProcessId(), "Installation notes");
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(WindowTextUtf8(GetDlgItem(notes, IDC_NOTES_TEXT)), "Café notes");
    PostMessageA(notes, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(program.WaitForExit().has_value());
    ASSERT_TRUE(WaitUntil([&] { return !folder.Read("recorded-utf8.txt").empty(); }));
    const std::string record = folder.Read("recorded-utf8.txt");
    EXPECT_NE(record.find("\\setup.exe /x\r\n"), std::string::npos) << record;
    EXPECT_EQ(record.find('?'), std::string::npos) << record;
}

// ---------------------------------------------------------------------------
// Limits: the length of a text file shown, the depth of a settings file.

// Only the first 10,240 bytes of a text file show, and never the first part
// of a character that the limit cuts in two.
TEST(InfoText, CutAtTheLimitEndsOnAWholeCharacter) {
    const std::string filler(10238, 'a');
    struct Case {
        const char* name;
        std::string bytes;
        std::string shown;
    };
    const Case cases[] = {
        // 10,238 + the first two of the three bytes of U+65E5.
        {"UTF-8 without a mark", filler + "\xE6\x97\xA5" + "tail", filler},
        // The mark and 10,238 + two of the three bytes: the mark does not count as text.
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + std::string(10235, 'a') + "\xE6\x97\xA5",
         std::string(10235, 'a')},
        // 10,236 bytes of text after the mark, then a pair whose second half is cut off.
        {"UTF-16 LE", AsSaved(std::string(5118, 'a') + "\xF0\x9F\x98\x80" + "z", Saved::Utf16Le),
         std::string(5118, 'a')},
        {"ANSI, whole at the limit", filler + "\xE9\xE8" + "tail", filler + "éè"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptFolder folder(kCollectionFolder);
        const std::wstring exe = folder.CopyProgram("launcher.exe", "launcher.exe");
        folder.Write("info.txt", c.bytes);
        folder.Write("launcher.ini",
                     "[Options]\r\nNumEntries=1\r\n[Entry1]\r\nName=Pä\r\nInstallApp=x.exe\r\n"
                     "InfoTxt=$CURRENTPATH$\\info.txt\r\n");
        Program program(exe, L"");
        HWND main = program.WaitForWindow(wine_test::kMainClass);
        ASSERT_NE(main, nullptr);
        Select(main, 0);
        Press(main, IDC_INFO);
        HWND info = WaitForWindowWithCaption(program.ProcessId(), "Info");
        ASSERT_NE(info, nullptr);
        // Compared in UTF-8: a half pair left at the end would show as U+FFFD.
        EXPECT_EQ(WindowTextUtf8(GetDlgItem(info, IDC_INFO_TEXT)), c.shown);
        PostMessageA(info, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(info); }));
        PostMessageA(main, WM_CLOSE, 0, 0);
        EXPECT_EQ(program.WaitForExit(), 0u);
    }
}

// The program sits as deep as this system starts programs from; the settings
// file named on the command line takes its path past 260 characters, which
// the ANSI functions never reach and the wide ones do (under Wine as they
// are, on Windows without its long-path setting in their \\?\ form).
TEST(DeepCollection, SettingsBeyondTwoHundredSixtyCharactersAreRead) {
    ScriptFolder folder(kCollectionFolder);
    std::wstring deep = folder.Path() + L"\\Глубоко ";
    ASSERT_LT(deep.size(), 245u);
    deep.append(245 - deep.size(), L'd');
    ASSERT_TRUE(CreateDirectoryW(deep.c_str(), nullptr));
    const std::string relative = Utf8(deep.substr(folder.Path().size() + 1));
    const std::wstring exe = folder.CopyProgram("launcher.exe", relative + "\\launcher.exe");
    const std::wstring name = L"настройки-этой-коллекции.ini";
    ASSERT_GE(deep.size() + 1 + name.size(), 260u);
    // Beyond what the plain paths of the folder's clean-up reach.
    const std::wstring settings = L"\\\\?\\" + deep + L"\\" + name;
    WriteWide(settings, "[Options]\r\nNumEntries=1\r\nCaption=Глубоко\r\n[Entry1]\r\nName=Пакет\r\n");

    Program program(exe, L"/I=" + name);
    HWND main = program.WaitForWindow(wine_test::kMainClass);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(WindowTextUtf8(main), "Глубоко");
    EXPECT_EQ(wine_test::ListTextsUtf8(GetDlgItem(main, IDC_ENTRY_LIST)), std::vector<std::string>{"Пакет"});
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.WaitForExit(), 0u);
    DeleteFileW(settings.c_str());
}

// ---------------------------------------------------------------------------
// The sample collection's packages in other languages, in a copy of dist/
// made with the wide functions (one of its folders is named in Cyrillic).

void CopyWideTree(const std::wstring& from, const std::wstring& to) {
    CreateDirectoryW(to.c_str(), nullptr);
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((from + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            CopyWideTree(from + L"\\" + name, to + L"\\" + name);
        else
            CopyFileW((from + L"\\" + name).c_str(), (to + L"\\" + name).c_str(), FALSE);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

struct CaptionSearch {
    DWORD pid;
    std::string caption;
    HWND found;
};

BOOL CALLBACK MatchUtf8Caption(HWND hwnd, LPARAM param) {
    auto* search = reinterpret_cast<CaptionSearch*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid != search->pid || !IsWindowVisible(hwnd) || WindowTextUtf8(hwnd) != search->caption)
        return TRUE;
    search->found = hwnd;
    return FALSE;
}

// A top-level window of the process with this caption, in any script.
HWND WaitForCaptionUtf8(DWORD pid, const std::string& caption) {
    CaptionSearch search{pid, caption, nullptr};
    WaitUntil([&] {
        EnumWindows(&MatchUtf8Caption, reinterpret_cast<LPARAM>(&search));
        return search.found != nullptr;
    });
    return search.found;
}

// The program file of the process that made the window.
std::string ProgramOf(HWND window) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process) return {};
    std::wstring path(32768, L'\0');
    DWORD size = static_cast<DWORD>(path.size());
    if (!QueryFullProcessImageNameW(process, 0, path.data(), &size)) size = 0;
    CloseHandle(process);
    path.resize(size);
    return Utf8(path);
}

class SampleInOtherLanguages : public testing::Test {
protected:
    SampleInOtherLanguages() {
        std::string dist = SAMPLE_DIST_FROM_PROGRAMS;
        for (char& c : dist)
            if (c == '/') c = '\\';
        CopyWideTree(Widen(wine_test::ProgramsDir() + "\\" + dist), Widen(copy_.Path()));
    }

    // The folder as $CURRENTPATH$ gives it.
    std::string CurrentPath() const { return LowerAscii(copy_.Path()); }

    TempFolder copy_{"dist"};
};

TEST_F(SampleInOtherLanguages, InfoShowsEachPackagesTextFromItsFolder) {
    struct Case {
        int index;
        const char* name;
        const char* location;  // below the collection's folder
        const char* installer;
        const char* textBegins;
    };
    const Case cases[] = {
        {11, "Übersetzer für Reisende", "", "dummy.exe", "Übersetzer für Reisende 2.0\r\n"},
        {12, "Ελληνικά Γράμματα", "", "dummy.exe", "Ελληνικά Γράμματα 1.3\r\n"},
        {13, "Русская библиотека", "\\Программы", "Программы\\dummy.exe", "Русская библиотека 4.0\r\n"},
        {14, "日本語ツール", "", "dummy.exe", "日本語ツール 5.0\r\n"},
    };
    Program program(copy_ / "launcher.exe", "/S");
    HWND main = program.WaitForWindow(wine_test::kMainClass);
    ASSERT_NE(main, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(main, c.index);
        Press(main, IDC_INFO);
        HWND info = WaitForWindowWithCaption(program.ProcessId(), "Info");
        ASSERT_NE(info, nullptr);
        const std::vector<std::string> texts = InfoTexts(info);
        EXPECT_EQ(texts[0], c.name);
        EXPECT_EQ(texts[2], CurrentPath() + c.location + "\\");
        EXPECT_EQ(texts[3], CurrentPath() + "\\" + c.installer);
        EXPECT_EQ(texts[4].substr(0, std::string(c.textBegins).size()), c.textBegins);
        PostMessageW(info, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(info); }));
    }
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.WaitForExit(), 0u);
}

// The whole way of a serial number in another script: the question and the
// notice in the package's language, the installer from its own folder, and
// the text pasted into its field as it was written.
TEST_F(SampleInOtherLanguages, InstallGivesTheInstallerTheSerialAsWritten) {
    struct Case {
        int index;
        const char* name;
        const char* notice;  // the message after the clipboard was set, if any
        const char* installer;
        const char* serial;
    };
    const Case cases[] = {
        {13, "Русская библиотека", nullptr, "Программы\\dummy.exe", "РУС-3390-КНИГ-0451"},
        {14, "日本語ツール",
         "シリアル番号 JPN-8042-NIHO-2210 をクリップボードにコピーしました。インストーラーに "
         "Ctrl+V で貼り付けてください。",
         "dummy.exe", "JPN-8042-NIHO-2210"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Program program(copy_ / "launcher.exe", "/S");
        HWND main = program.WaitForWindow(wine_test::kMainClass);
        ASSERT_NE(main, nullptr);
        Select(main, c.index);
        Press(main, IDC_INSTALL);
        HWND question = WaitForCaptionUtf8(program.ProcessId(), c.name);
        ASSERT_NE(question, nullptr);
        PostMessageW(question, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), 0);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(question); }));
        if (c.notice) {
            HWND notice = WaitForCaptionUtf8(program.ProcessId(), c.name);
            ASSERT_NE(notice, nullptr);
            EXPECT_EQ(WindowTextUtf8(GetDlgItem(notice, 0xFFFF)), c.notice);
            PostMessageW(notice, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        }
        // Shown once its controls are made; the launcher did not wait for that.
        HWND dummy = nullptr;
        ASSERT_TRUE(WaitUntil([&] {
            dummy = FindWindowA("Dummy Installer", nullptr);
            return dummy && IsWindowVisible(dummy);
        }));
        EXPECT_EQ(LowerAscii(ProgramOf(dummy)), LowerAscii(CurrentPath() + "\\" + c.installer));
        EXPECT_EQ(ClipboardUnicodeText(), c.serial);
        HWND field = FindWindowExA(dummy, nullptr, "Edit", nullptr);
        ASSERT_NE(field, nullptr);
        PostMessageW(field, WM_CHAR, 0x16, 0);  // Ctrl+V
        EXPECT_TRUE(WaitUntil([&] { return WindowTextUtf8(field) == c.serial; }))
            << "pasted: " << WindowTextUtf8(field);
        PostMessageA(dummy, WM_CLOSE, 0, 0);
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dummy); }));
        PostMessageA(main, WM_CLOSE, 0, 0);
        EXPECT_EQ(program.WaitForExit(), 0u);
    }
}

// ---------------------------------------------------------------------------

TEST(DummyField, KeepsAPastedTextInEveryScript) {
    TempFolder folder("dummy");
    Program dummy(folder.CopyProgram("dummy.exe"));
    HWND window = dummy.WaitForWindow("Dummy Installer");
    ASSERT_NE(window, nullptr);
    HWND field = FindWindowExA(window, nullptr, "Edit", nullptr);
    ASSERT_NE(field, nullptr);
    // A dialog made by the ANSI functions gets ANSI controls, and Windows
    // keeps an ANSI edit control's text in the code page: a paste there
    // loses every character outside it. Wine keeps every edit control's
    // text in UTF-16, so here only the dialog's kind can tell.
    EXPECT_TRUE(IsWindowUnicode(window)) << "the dialog and its field are ANSI windows";
    const std::wstring text = L"Été · Ελληνικά · Русский · 日本語";
    PutUnicodeOnClipboard(text);
    PostMessageW(field, WM_CHAR, 0x16, 0);  // Ctrl+V, as the field gets it
    EXPECT_TRUE(WaitUntil([&] { return !WindowTextUtf8(field).empty(); }));
    EXPECT_EQ(WindowTextUtf8(field), Utf8(text));
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(dummy.WaitForExit(), 0u);
}

}  // namespace
