// collection-check.exe on a collection in a folder named in Cyrillic and
// Japanese, which no ANSI code page spells: the folder comes on a wide
// command line, and the names come back in its UTF-8 output as written.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/wine/wine_driver.h"

namespace {

using wine_test::Utf8;
using wine_test::Widen;

// A folder of its own, and in it the collection's folder with the wide name.
class Collection {
public:
    Collection() {
        static unsigned counter = 0;
        std::wstring temp(MAX_PATH, L'\0');
        temp.resize(GetTempPathW(MAX_PATH, temp.data()));
        base_ = temp + L"bv-checker-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(++counter);
        CreateDirectoryW(base_.c_str(), nullptr);
        folder_ = base_ + L"\\Программы 日本語";
        CreateDirectoryW(folder_.c_str(), nullptr);
    }
    ~Collection() { wine_test::RemoveWideTree(base_); }
    Collection(const Collection&) = delete;
    Collection& operator=(const Collection&) = delete;

    const std::wstring& Base() const { return base_; }
    const std::wstring& Folder() const { return folder_; }

    void Write(const std::string& utf8Name, const std::string& bytes) const {
        const HANDLE file = CreateFileW((folder_ + L"\\" + Widen(utf8Name)).c_str(), GENERIC_WRITE,
                                        0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
        ASSERT_EQ(written, bytes.size());
    }

private:
    std::wstring base_;
    std::wstring folder_;
};

// The C runtime writes a line end to a file as CR LF.
std::string WithoutCarriageReturns(std::string text) {
    std::erase(text, '\r');
    return text;
}

struct CheckerRun {
    DWORD exitCode = 0xFFFFFFFF;
    std::string out;
    std::string err;
};

// The checker with its output and errors in files, as a pipe would get them.
CheckerRun Check(const Collection& collection, const std::wstring& arguments) {
    const std::wstring outPath = collection.Base() + L"\\out.txt";
    const std::wstring errPath = collection.Base() + L"\\err.txt";
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const HANDLE out = CreateFileW(outPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                                   CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    const HANDLE err = CreateFileW(errPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                                   CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = out;
    startup.hStdError = err;
    const std::wstring program = Widen(wine_test::ProgramsDir()) + L"\\collection-check.exe";
    std::wstring commandLine = L"\"" + program + L"\" " + arguments;
    PROCESS_INFORMATION process{};
    CheckerRun run;
    // Without a console of its own (CREATE_NO_WINDOW) Wine gives it no output.
    if (CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                       nullptr, &startup, &process)) {
        CloseHandle(process.hThread);
        if (WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0) {
            GetExitCodeProcess(process.hProcess, &run.exitCode);
        } else {
            TerminateProcess(process.hProcess, 1);
        }
        CloseHandle(process.hProcess);
    }
    CloseHandle(out);
    CloseHandle(err);
    run.out = WithoutCarriageReturns(wine_test::ReadWide(outPath));
    run.err = WithoutCarriageReturns(wine_test::ReadWide(errPath));
    return run;
}

std::wstring Quoted(const std::wstring& path) { return L"\"" + path + L"\""; }

// UTF-8 with a mark: the launcher takes its names as they are written.
std::string Settings(const std::string& installTxt) {
    return "\xEF\xBB\xBF[Options]\r\nNumEntries=1\r\n[Entry1]\r\nName=Notes\r\n"
           "InstallTxt=$CURRENTPATH$\\" +
           installTxt + "\r\n";
}

// Each line after the collection's folder, as the checker names its files.
std::string InFolder(const Collection& collection, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += Utf8(collection.Folder()) + "\\" + line + "\n";
    return text;
}

TEST(CheckerPaths, NamedFilesInAnyScriptAreFound) {
    struct Case {
        const char* what;
        std::string installTxt;
        DWORD exitCode;
        std::string finding;  // after the note on the encoding
    };
    const std::string notes = "Заметки ノート.txt";
    const std::vector<Case> cases = {
        {"present", notes, 0, "launcher.ini: 1 entry, 1 file named, no problems"},
        {"found whatever the case of A to Z", "Заметки ノート.TXT", 0,
         "launcher.ini: 1 entry, 1 file named, no problems"},
        {"missing", "説明.txt", 2,
         "launcher.ini:5: error: InstallTxt \"$CURRENTPATH$\\説明.txt\" names 説明.txt, which is "
         "not in the collection: the installation notes are empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Collection collection;
        collection.Write("launcher.ini", Settings(c.installTxt));
        collection.Write(notes, "Read me.\r\n");
        const CheckerRun run = Check(collection, Quoted(collection.Folder()));
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.out,
                  InFolder(collection,
                           {"launcher.ini: note: read as UTF-8 with a byte order mark", c.finding}));
        EXPECT_EQ(run.err, "");
    }
}

// An ANSI settings file's names are the code page's characters, wherever the
// folder is: the file is there, and only its encoding is reported.
TEST(CheckerPaths, AnsiSettingsNameFilesInTheCodePage) {
    const std::wstring name = L"Café.txt";
    char ansi[64] = {};
    BOOL lossy = FALSE;
    const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, name.c_str(), -1, ansi,
                                         sizeof ansi, nullptr, &lossy);
    if (size <= 0 || lossy) GTEST_SKIP() << "the ANSI code page has no é";
    Collection collection;
    collection.Write("launcher.ini", "[Options]\r\nNumEntries=1\r\n[Entry1]\r\nName=Notes\r\n"
                                     "InstallTxt=$CURRENTPATH$\\" +
                                         std::string(ansi) + "\r\n");
    collection.Write(Utf8(name), "Read me.\r\n");
    const CheckerRun run = Check(collection, Quoted(collection.Folder()));
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_EQ(run.out, InFolder(collection, {"launcher.ini:5: warning: this line is the first with "
                                             "bytes that are not UTF-8, so the file is read in the "
                                             "ANSI code page: its non-ASCII characters look "
                                             "different on systems with another code page; save "
                                             "it as UTF-8"}));
}

// The renamed launcher is found by the names the folder lists.
TEST(CheckerPaths, RenamedLauncherKeepsItsName) {
    Collection collection;
    collection.Write("Меню.exe", "MZ");
    collection.Write("Меню.ini", "[Options]\r\n");
    const CheckerRun run = Check(collection, Quoted(collection.Folder()));
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.out, InFolder(collection, {"Меню.ini: note: there is no launcher.ini, so this is "
                                             "checked as the settings file of Меню.exe, the "
                                             "launcher renamed",
                                             "Меню.ini: 0 entries, 0 files named, no problems"}));
}

TEST(CheckerPaths, SettingsFileNamedDirectly) {
    Collection collection;
    collection.Write("メニュー.ini", "[Options]\r\n");
    const CheckerRun run = Check(collection, Quoted(collection.Folder() + L"\\メニュー.ini"));
    EXPECT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_EQ(run.out, InFolder(collection, {"メニュー.ini: 0 entries, 0 files named, no problems"}));
}

TEST(CheckerPaths, MissingFolderIsNamedInUtf8) {
    Collection collection;
    const std::wstring missing = collection.Folder() + L"\\Нет 無い";
    const CheckerRun run = Check(collection, Quoted(missing));
    EXPECT_EQ(run.exitCode, 2u);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "collection-check: there is no folder or settings file \"" + Utf8(missing) + "\"\n");
}

}  // namespace
