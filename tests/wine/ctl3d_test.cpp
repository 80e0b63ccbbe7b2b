// The 3D-controls binding against a stand-in library that logs every call:
// first in this process, then inside the real launcher.exe.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ctl3d/ctl3d_binding_win32.h"
#include "ctl3d/ctl3d_classes_win32.h"
#include "tests/wine/wine_driver.h"
#include "ui/resource_ids.h"

namespace launcher {
namespace {

using wine_test::Program;
using wine_test::TempFolder;
using wine_test::WaitUntil;

// The colour of the stand-in's CTL3DCTLCOLOREX brush.
constexpr COLORREF kStandinBrushColor = 0x00563412;

// As the stand-in writes numbers: upper-case hex without leading zeros.
std::string Hex(std::uintptr_t value) {
    std::ostringstream text;
    text << std::uppercase << std::hex << value;
    return text.str();
}
// Handles are pointer types, so HWND, HBRUSH and HMODULE values come through here and compare by
// number: a window handle 0x4321 gives "4321".
template <typename T>
std::string Hex(T* pointer) {
    return Hex(reinterpret_cast<std::uintptr_t>(pointer));
}

// bin/ctl3d_standin holds CTL3DV2.DLL and CTL3D.DLL; its subfolders hold
// CTL3DV2.DLL variants that lack entry points.
std::string StandinFile(const std::string& variant, const std::string& fileName) {
    std::string path = wine_test::ProgramsDir() + "\\ctl3d_standin\\";
    // An empty variant takes the complete library from the top folder; "partial" with CTL3DV2.DLL
    // gives ...\ctl3d_standin\partial\CTL3DV2.DLL.
    if (!variant.empty()) path += variant + "\\";
    return path + fileName;
}

// The final FALSE lets CopyFileA overwrite, so a test may provide the same file again in each
// round of a loop.
bool CopyStandin(const std::string& variant, const std::string& fileName,
                 const TempFolder& folder) {
    return CopyFileA(StandinFile(variant, fileName).c_str(), (folder / fileName).c_str(), FALSE) !=
           FALSE;
}

// What the stand-in answers; inherited by the programs this test starts.
void SetAnswers(const char* answers) { SetEnvironmentVariableA("CTL3D_STANDIN", answers); }

// The stand-in's log, in a folder of its own; the variable naming it is
// inherited by the programs this test starts.
class StandinLog {
public:
    StandinLog() : path_(folder_ / "calls.log") {
        SetEnvironmentVariableA("CTL3D_STANDIN_LOG", path_.c_str());
    }
    ~StandinLog() { SetEnvironmentVariableA("CTL3D_STANDIN_LOG", nullptr); }
    // A copy's destructor would remove the variable while the first log is still in use.
    StandinLog(const StandinLog&) = delete;
    StandinLog& operator=(const StandinLog&) = delete;

    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::istringstream text(Read());
        for (std::string line; std::getline(text, line);) lines.push_back(line);
        return lines;
    }
    void Clear() const { DeleteFileA(path_.c_str()); }

private:
    // Shared for writing: the stand-in in another process may be appending,
    // and a reader that locked it out would lose that line.
    std::string Read() const {
        HANDLE file = CreateFileA(path_.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return {};
        std::string bytes;
        char buffer[4096];
        DWORD read = 0;
        // At the end of the file ReadFile succeeds with 0 bytes, so the loop has to test the count
        // as well as the result.
        while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
            bytes.append(buffer, read);
        CloseHandle(file);
        return bytes;
    }

    // Must stay above path_: members are initialised in the order they are declared, and path_ is
    // built from this folder.
    TempFolder folder_{"ctl3d-log"};
    std::string path_;
};

// Compares whole lines, so a handle 1234 is not found in a line that ends in 12345.
bool HasLine(const std::vector<std::string>& lines, const std::string& wanted) {
    for (const std::string& line : lines)
        if (line == wanted) return true;
    return false;
}

// rfind with position 0 can match only at the start of the line. Callers end the prefix with a
// space where the next field follows, so that "CTL3DCTLCOLOREX 136 " cannot match a longer number.
std::vector<std::string> LinesStartingWith(const std::vector<std::string>& lines,
                                           const std::string& start) {
    std::vector<std::string> found;
    for (const std::string& line : lines)
        if (line.rfind(start, 0) == 0) found.push_back(line);
    return found;
}

// GetObjectA returns the size it filled in, so anything that is not a brush gives CLR_INVALID. GDI
// objects belong to the process that made them, so this suits only brushes made in this process;
// the launcher tests look at a pixel on the screen instead.
COLORREF BrushColor(HBRUSH brush) {
    LOGBRUSH logBrush{};
    if (GetObjectA(brush, sizeof logBrush, &logBrush) != sizeof logBrush) return CLR_INVALID;
    return logBrush.lbColor;
}

// ---------------------------------------------------------------------------
// In this process: the library files in a folder of their own that only the
// DLL directory points at (this program's folder holds none).

class Ctl3dBinding : public testing::Test {
protected:
    void SetUp() override {
        SetAnswers("version=9;enabled=1;register=1;brush=1");
        SetErrorMode(0);
        InitCtl3dBinding();
        ASSERT_TRUE(SetDllDirectoryA(libraries_.Path().c_str()));
        // A library left loaded would spoil the logs: loading it again only raises its reference
        // count, without another DLL_PROCESS_ATTACH, so the expected "load" line would be missing.
        ASSERT_EQ(GetModuleHandleA("CTL3DV2.DLL"), nullptr);
        ASSERT_EQ(GetModuleHandleA("CTL3D.DLL"), nullptr);
    }
    // Runs while the members still exist, so the library is let go before the folder it was loaded
    // from and the log it writes to are destroyed.
    void TearDown() override {
        RemoveCtl3d();
        InitCtl3dBinding();  // also lets go of a library that cannot unregister
        // Null puts the standard DLL search order back.
        SetDllDirectoryA(nullptr);
        SetErrorMode(0);
    }

    // Call it before InstallCtl3d, which is when the file is looked for. A failed ASSERT leaves
    // only this helper, not the test that called it.
    void Provide(const std::string& fileName, const std::string& variant = {}) const {
        ASSERT_TRUE(CopyStandin(variant, fileName, libraries_)) << variant << " " << fileName;
    }

    // The binding hands the program's own module handle to the register, subclass and unregister
    // calls, so the expected lines end in this number.
    const std::string instance_ = Hex(GetModuleHandleA(nullptr));
    StandinLog log_;
    TempFolder libraries_{"ctl3d-lib"};
};

TEST_F(Ctl3dBinding, InstallRegistersChecksAndSubclassesInThatOrder) {
    Provide("CTL3DV2.DLL");
    // A mode of 1 beforehand shows that the binding replaces the mode rather than adding to it:
    // 0x8000 combined with 1 would be logged as 8001, and restoring the old mode would leave 1
    // instead of 0 at the end.
    SetErrorMode(SEM_FAILCRITICALERRORS);
    EXPECT_TRUE(InstallCtl3d("LAUNCHER", true));
    EXPECT_TRUE(Ctl3dActive());
    EXPECT_NE(GetModuleHandleA("CTL3DV2.DLL"), nullptr);
    // The error mode is only the no-box one while loading, and 0 afterwards,
    // not the one there was before.
    const std::vector<std::string> expected = {"load CTL3DV2.DLL errormode=8000",
                                               "CTL3DREGISTER " + instance_, "CTL3DGETVER",
                                               "CTL3DENABLED", "CTL3DAUTOSUBCLASS " + instance_};
    // Comparing the whole log also catches an extra, missing or reordered call.
    EXPECT_EQ(log_.Lines(), expected);
    EXPECT_EQ(GetErrorMode(), 0u);
}

TEST_F(Ctl3dBinding, NoAutomaticSubclassingUnlessAsked) {
    Provide("CTL3DV2.DLL");
    EXPECT_TRUE(InstallCtl3d("LAUNCHER", false));
    const std::vector<std::string> expected = {"load CTL3DV2.DLL errormode=8000",
                                               "CTL3DREGISTER " + instance_, "CTL3DGETVER",
                                               "CTL3DENABLED"};
    EXPECT_EQ(log_.Lines(), expected);
}

TEST_F(Ctl3dBinding, RemoveUnregistersAndFrees) {
    Provide("CTL3DV2.DLL");
    ASSERT_TRUE(InstallCtl3d("LAUNCHER", true));
    // Drops the lines of the installation, so that what follows is the work of RemoveCtl3d alone.
    log_.Clear();
    RemoveCtl3d();
    EXPECT_FALSE(Ctl3dActive());
    EXPECT_EQ(GetModuleHandleA("CTL3DV2.DLL"), nullptr);
    // Unregistering has to come first: its code is in the library that is then freed.
    const std::vector<std::string> expected = {"CTL3DUNREGISTER " + instance_,
                                               "free CTL3DV2.DLL"};
    EXPECT_EQ(log_.Lines(), expected);
    // Inactive now: a second removal calls nothing.
    log_.Clear();
    RemoveCtl3d();
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(Ctl3dBinding, LibraryIsKeptOnlyWhenRegisteredEnabledAndRecentEnough) {
    struct Case {
        const char* answers;
        bool installed;
        // Without the "load" line, which is the same for each case and is put in front in the
        // loop.
        std::vector<std::string> callsAfterLoad;
    };
    const std::string task = instance_;
    // Version 9 is accepted and 8 refused, which puts the limit at 9. The version=8 case still
    // logs CTL3DENABLED, so both questions are asked before the decision. register=0x100 has a low
    // byte of 0, so a test of that byte alone would wrongly read it as false.
    const Case cases[] = {
        {"version=9;enabled=1;register=1", true,
         {"CTL3DREGISTER " + task, "CTL3DGETVER", "CTL3DENABLED", "CTL3DAUTOSUBCLASS " + task}},
        {"version=8;enabled=1;register=1", false,
         {"CTL3DREGISTER " + task, "CTL3DGETVER", "CTL3DENABLED", "free CTL3DV2.DLL"}},
        // Unsigned: 0xFFFF is not -1.
        {"version=0xFFFF;enabled=1;register=1", true,
         {"CTL3DREGISTER " + task, "CTL3DGETVER", "CTL3DENABLED", "CTL3DAUTOSUBCLASS " + task}},
        {"version=9;enabled=0;register=1", false,
         {"CTL3DREGISTER " + task, "CTL3DGETVER", "CTL3DENABLED", "free CTL3DV2.DLL"}},
        // Any value but 0 is true.
        {"version=9;enabled=2;register=0x100", true,
         {"CTL3DREGISTER " + task, "CTL3DGETVER", "CTL3DENABLED", "CTL3DAUTOSUBCLASS " + task}},
        // Not registered: nothing more is asked, and nothing is unregistered.
        {"version=9;enabled=1;register=0", false, {"CTL3DREGISTER " + task, "free CTL3DV2.DLL"}},
    };
    Provide("CTL3DV2.DLL");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers);
        log_.Clear();
        SetAnswers(c.answers);
        EXPECT_EQ(InstallCtl3d("LAUNCHER", true), c.installed);
        EXPECT_EQ(Ctl3dActive(), c.installed);
        EXPECT_EQ(GetModuleHandleA("CTL3DV2.DLL") != nullptr, c.installed);
        std::vector<std::string> expected = {"load CTL3DV2.DLL errormode=8000"};
        expected.insert(expected.end(), c.callsAfterLoad.begin(), c.callsAfterLoad.end());
        EXPECT_EQ(log_.Lines(), expected);

        // After a refusal there is nothing to remove.
        log_.Clear();
        RemoveCtl3d();
        // Calls are logged here exactly when the library had been installed. Either way the module
        // must be gone afterwards, so that the next case loads it afresh and logs a new "load"
        // line.
        EXPECT_EQ(log_.Lines().empty(), !c.installed);
        EXPECT_EQ(GetModuleHandleA("CTL3DV2.DLL"), nullptr);
    }
}

TEST_F(Ctl3dBinding, OlderLibraryIsUsedWhenItIsTheOnlyOne) {
    Provide("CTL3D.DLL");
    EXPECT_TRUE(InstallCtl3d("LAUNCHER", true));
    const std::vector<std::string> lines = log_.Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "load CTL3D.DLL errormode=8000");
    EXPECT_NE(GetModuleHandleA("CTL3D.DLL"), nullptr);
    RemoveCtl3d();
    EXPECT_EQ(GetModuleHandleA("CTL3D.DLL"), nullptr);
}

TEST_F(Ctl3dBinding, NewerLibraryIsPreferredWhenBothArePresent) {
    Provide("CTL3DV2.DLL");
    Provide("CTL3D.DLL");
    EXPECT_TRUE(InstallCtl3d("LAUNCHER", true));
    // A single "load" line shows that the older library is not even tried once the newer one has
    // been accepted.
    EXPECT_EQ(LinesStartingWith(log_.Lines(), "load "),
              std::vector<std::string>{"load CTL3DV2.DLL errormode=8000"});
    EXPECT_EQ(GetModuleHandleA("CTL3D.DLL"), nullptr);
}

// With no library the binding's functions can still be called: they give a null brush or false, or
// do nothing. The error mode ends at 0 here too, although loading failed and the mode was 1
// before.
TEST_F(Ctl3dBinding, NoLibraryLeavesEverythingInactive) {
    SetErrorMode(SEM_FAILCRITICALERRORS);
    EXPECT_FALSE(InstallCtl3d("LAUNCHER", true));
    EXPECT_FALSE(Ctl3dActive());
    EXPECT_EQ(GetErrorMode(), 0u);
    RemoveCtl3d();
    EXPECT_EQ(Ctl3dCtlColorEx(WM_CTLCOLORDLG, 0, 0), nullptr);
    // The handle names no real window; it is only a recognisable number to pass along.
    EXPECT_FALSE(Ctl3dSubclassCtl(reinterpret_cast<HWND>(0x4321)));
    Ctl3dColorChange();
    EXPECT_TRUE(log_.Lines().empty());
}

// LoadLibraryA counts references, so a second load would go unnoticed in the log but would keep
// the module in memory after one FreeLibrary. The check after the removal catches that.
TEST_F(Ctl3dBinding, InstallWhileActiveKeepsTheLibrary) {
    Provide("CTL3DV2.DLL");
    ASSERT_TRUE(InstallCtl3d("LAUNCHER", true));
    HMODULE loaded = GetModuleHandleA("CTL3DV2.DLL");
    log_.Clear();
    SetAnswers("version=8;enabled=0;register=0");  // would refuse, were it asked again
    EXPECT_TRUE(InstallCtl3d("LAUNCHER", true));
    EXPECT_TRUE(Ctl3dActive());
    EXPECT_TRUE(log_.Lines().empty());
    EXPECT_EQ(GetModuleHandleA("CTL3DV2.DLL"), loaded);
    // Loaded once: one removal frees it.
    RemoveCtl3d();
    EXPECT_EQ(GetModuleHandleA("CTL3DV2.DLL"), nullptr);
}

TEST_F(Ctl3dBinding, OnWindows30TheFileIsSearchedAndNotSubclassedAutomatically) {
    // Replaces the set-up done in SetUp, and TearDown's InitCtl3dBinding replaces it in turn. In
    // the form GetVersion uses, the low byte is the major version and the next the minor one, so
    // 0x0003 is 3.0.
    InitCtl3dBindingFor(0x0003);
    Provide("CTL3DV2.DLL");
    // The current directory is the search's first place; the DLL directory
    // then lets LoadLibraryA find the same file.
    char previousDir[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, previousDir);
    ASSERT_TRUE(SetCurrentDirectoryA(libraries_.Path().c_str()));
    SetErrorMode(SEM_FAILCRITICALERRORS);
    // The result is kept and checked later, so the current directory is put back first and no
    // longer lies in the temporary folder when that is removed.
    const bool installed = InstallCtl3d("LAUNCHER", true);
    SetCurrentDirectoryA(previousDir);
    EXPECT_TRUE(installed);
    // The error mode is left alone there.
    const std::vector<std::string> expected = {"load CTL3DV2.DLL errormode=1",
                                               "CTL3DREGISTER " + instance_, "CTL3DGETVER",
                                               "CTL3DENABLED"};
    // Automatic subclassing was asked for with true, yet the list has no CTL3DAUTOSUBCLASS line.
    EXPECT_EQ(log_.Lines(), expected);
    EXPECT_EQ(GetErrorMode(), static_cast<UINT>(SEM_FAILCRITICALERRORS));
}

// This variant can register, give its version and say that it is enabled, which is enough to be
// accepted. For the missing entry points the binding gives the same answers as with no library,
// and the automatic subclassing is skipped although it was asked for.
TEST_F(Ctl3dBinding, LibraryWithOnlyTheCheckingEntryPointsIsUsedWithoutTheRest) {
    Provide("CTL3DV2.DLL", "partial");
    EXPECT_TRUE(InstallCtl3d("LAUNCHER", true));
    EXPECT_TRUE(Ctl3dActive());
    EXPECT_EQ(Ctl3dCtlColorEx(WM_CTLCOLORDLG, 0, 0), nullptr);
    EXPECT_FALSE(Ctl3dSubclassCtl(reinterpret_cast<HWND>(0x4321)));
    Ctl3dColorChange();
    // It cannot unregister, so it stays as it is.
    RemoveCtl3d();
    // Still active after RemoveCtl3d; the InitCtl3dBinding call in TearDown is what frees this
    // library.
    EXPECT_TRUE(Ctl3dActive());
    EXPECT_NE(GetModuleHandleA("CTL3DV2.DLL"), nullptr);
    const std::vector<std::string> expected = {"load CTL3DV2.DLL errormode=8000",
                                               "CTL3DREGISTER " + instance_, "CTL3DGETVER",
                                               "CTL3DENABLED"};
    EXPECT_EQ(log_.Lines(), expected);
}

// The entry points are looked up before the first call is made, so a library without this one is
// freed with no line between "load" and "free".
TEST_F(Ctl3dBinding, LibraryThatCannotSayWhetherItIsEnabledIsNotUsed) {
    Provide("CTL3DV2.DLL", "no_enabled");
    EXPECT_FALSE(InstallCtl3d("LAUNCHER", true));
    EXPECT_FALSE(Ctl3dActive());
    EXPECT_EQ(GetModuleHandleA("CTL3DV2.DLL"), nullptr);
    // Not even registered: nothing would undo it.
    const std::vector<std::string> expected = {"load CTL3DV2.DLL errormode=8000",
                                               "free CTL3DV2.DLL"};
    EXPECT_EQ(log_.Lines(), expected);
}

// The message handler of a Ctl3dDialog without a window: it only passes
// messages to the library and reads its answer.
class ProbeDialog : public Ctl3dDialog {
public:
    // The template name is never used to make a window, because the tests call OnMessage directly.
    // The using-declaration below makes that handler public for them.
    ProbeDialog() : Ctl3dDialog("NONE") {}
    using Ctl3dDialog::OnMessage;

protected:
    const char* ClassName() const noexcept override { return "Ctl3dProbe"; }
};

// The seven messages have consecutive numbers, 0x132 to 0x138. For each one the brush has to come
// back as the message's result, and wParam and lParam have to reach the library unchanged.
TEST_F(Ctl3dBinding, DialogTakesTheLibrarysBrushForEveryColourMessage) {
    Provide("CTL3DV2.DLL");
    ASSERT_TRUE(InstallCtl3d("LAUNCHER", true));
    ProbeDialog dialog;
    const UINT messages[] = {WM_CTLCOLORMSGBOX, WM_CTLCOLOREDIT,      WM_CTLCOLORLISTBOX,
                             WM_CTLCOLORBTN,    WM_CTLCOLORDLG,       WM_CTLCOLORSCROLLBAR,
                             WM_CTLCOLORSTATIC};
    for (UINT msg : messages) {
        SCOPED_TRACE(testing::Message() << std::hex << msg);
        log_.Clear();
        const std::optional<LRESULT> result = dialog.OnMessage(msg, 0x1234, 0x5678);
        ASSERT_TRUE(result.has_value());
        HBRUSH brush = reinterpret_cast<HBRUSH>(*result);
        EXPECT_EQ(BrushColor(brush), kStandinBrushColor);
        EXPECT_EQ(log_.Lines(), std::vector<std::string>{"CTL3DCTLCOLOREX " + Hex(msg) +
                                                         " 1234 5678 " + Hex(brush)});
    }
}

TEST_F(Ctl3dBinding, DialogKeepsTheStandardColoursWithoutABrush) {
    ProbeDialog dialog;
    // Inactive: the library is not asked.
    EXPECT_EQ(dialog.OnMessage(WM_CTLCOLORDLG, 0x1234, 0x5678), std::nullopt);
    EXPECT_EQ(dialog.OnMessage(WM_SYSCOLORCHANGE, 0, 0), std::nullopt);
    EXPECT_TRUE(log_.Lines().empty());

    // Active, but the library gives no brush.
    Provide("CTL3DV2.DLL");
    ASSERT_TRUE(InstallCtl3d("LAUNCHER", true));
    // Names only the brush; the other answers go back to their defaults. It is set after the
    // installation because the brush is asked for at each message.
    SetAnswers("brush=0");
    log_.Clear();
    EXPECT_EQ(dialog.OnMessage(WM_CTLCOLORBTN, 0x1234, 0x5678), std::nullopt);
    // Unlike the inactive case, the library was asked: 135 is WM_CTLCOLORBTN and the final 0 is
    // the null brush, which the dialog turns into no result.
    EXPECT_EQ(log_.Lines(), std::vector<std::string>{"CTL3DCTLCOLOREX 135 1234 5678 0"});
}

TEST_F(Ctl3dBinding, DialogPassesSystemColourChangesOnWhenActive) {
    Provide("CTL3DV2.DLL");
    ASSERT_TRUE(InstallCtl3d("LAUNCHER", true));
    ProbeDialog dialog;
    log_.Clear();
    // The library is told, but the message still counts as unhandled, so its normal processing
    // goes on.
    EXPECT_EQ(dialog.OnMessage(WM_SYSCOLORCHANGE, 0, 0), std::nullopt);
    // Not a colour message: just outside the range on either side.
    EXPECT_EQ(dialog.OnMessage(WM_CTLCOLORMSGBOX - 1, 0, 0), std::nullopt);
    // The colour messages run from 0x132 to 0x138, so 0x131 and 0x139 must not reach the library.
    EXPECT_EQ(dialog.OnMessage(WM_CTLCOLORSTATIC + 1, 0, 0), std::nullopt);
    EXPECT_EQ(log_.Lines(), std::vector<std::string>{"CTL3DCOLORCHANGE"});
}

TEST_F(Ctl3dBinding, ListBoxSetUpSubclassesTheControlWhenTheLibraryCan) {
    const Ctl3dListBox list(reinterpret_cast<HWND>(0x4321));
    list.SetUp();
    EXPECT_TRUE(log_.Lines().empty());

    Provide("CTL3DV2.DLL");
    ASSERT_TRUE(InstallCtl3d("LAUNCHER", true));
    log_.Clear();
    // The same object, made before the installation, now reaches the library: whether one is
    // active is decided at each SetUp, not when the list box object is made.
    list.SetUp();
    EXPECT_EQ(log_.Lines(), std::vector<std::string>{"CTL3DSUBCLASSCTL 4321"});
}

// The test only constructs and destroys this application, so it needs no main window.
class EmptyApp : public Ctl3dApplication {
public:
    EmptyApp() : Ctl3dApplication("Ctl3dTest", SW_HIDE) {}

protected:
    std::unique_ptr<fw::Window> CreateMainWindow() noexcept override { return nullptr; }
};

TEST_F(Ctl3dBinding, ApplicationEndRemovesTheInstallation) {
    Provide("CTL3DV2.DLL");
    {
        EmptyApp app;
        ASSERT_TRUE(InstallCtl3d("LAUNCHER", true));
        // Last statement of the block, so the log holds only what the destruction of app causes.
        log_.Clear();
    }
    EXPECT_FALSE(Ctl3dActive());
    const std::vector<std::string> expected = {"CTL3DUNREGISTER " + instance_,
                                               "free CTL3DV2.DLL"};
    EXPECT_EQ(log_.Lines(), expected);
}

// ---------------------------------------------------------------------------
// Inside launcher.exe: a collection folder with the launcher, its settings
// and the library files the test puts there.

constexpr char kMainClass[] = "Brelvane";
// Starts with a key of the [Options] section, because Start puts it right after the test's own
// options. Those must therefore be whole lines ending in CR LF, as "UseCtl3D=0\r\n" is.
constexpr char kOneEntry[] = "NumEntries=1\r\n[Entry1]\r\nName=One\r\nInstallApp=x.exe\r\n";

class Ctl3dInLauncher : public testing::Test {
protected:
    // The launcher inherits the environment as it is when it starts, so a test that wants other
    // answers sets them before Start.
    void SetUp() override { SetAnswers("version=9;enabled=1;register=1;brush=1"); }

    // Starts the launcher and waits for its main window.
    HWND Start(const std::string& options, const std::string& arguments = {}) {
        folder_.CopyProgram("launcher.exe");
        folder_.WriteFile("launcher.ini", "[Options]\r\n" + options + kOneEntry);
        program_.emplace(folder_ / "launcher.exe", arguments);
        window_ = program_->WaitForWindow(kMainClass);
        if (!window_) {
            // A wait of 0 only looks: it tells a launcher that has already ended, with its exit
            // code, from one that runs without a window. ADD_FAILURE does not stop the test, so
            // callers also assert that the result is not null.
            const std::optional<DWORD> exitCode = program_->WaitForExit(0);
            ADD_FAILURE() << "no main window; " << (exitCode ? "exit code " : "still running")
                          << (exitCode ? std::to_string(*exitCode) : "");
        }
        return window_;
    }
    // Puts the library beside the launcher; call it before Start.
    void Provide(const std::string& fileName) const {
        ASSERT_TRUE(CopyStandin("", fileName, folder_)) << fileName;
    }
    // Closes the main window as the user does; the exit code.
    std::optional<DWORD> Close() {
        // Posted rather than sent, so the test does not block in the launcher's handling of the
        // message. If the launcher does not end, the result is empty and a comparison with 0
        // fails.
        PostMessageA(window_, WM_CLOSE, 0, 0);
        return program_->WaitForExit();
    }
    // The launcher's own module handle, read from its window. It can be read only while the window
    // exists, so tests that need it after Close keep a copy.
    std::string Instance() const {
        return Hex(static_cast<std::uintptr_t>(GetWindowLongPtrA(window_, GWLP_HINSTANCE)));
    }

    StandinLog log_;
    TempFolder folder_{"ctl3d-coll"};
    // Declared after folder_ and log_, so it is destroyed before the folder the launcher runs from
    // and the log its library writes.
    std::optional<Program> program_;
    HWND window_ = nullptr;
};

TEST_F(Ctl3dInLauncher, InstallsBeforeTheWindowAndSubclassesTheList) {
    Provide("CTL3DV2.DLL");
    ASSERT_NE(Start(""), nullptr);
    const std::string subclassList =
        "CTL3DSUBCLASSCTL " + Hex(GetDlgItem(window_, IDC_ENTRY_LIST));
    // The window can be found before the launcher has set up its list, so the test waits for the
    // line instead of reading the log once.
    EXPECT_TRUE(WaitUntil([&] { return HasLine(log_.Lines(), subclassList); }));
    const std::vector<std::string> lines = log_.Lines();
    // Five lines for the installation and at least one for the list; this also protects the range
    // taken below.
    ASSERT_GE(lines.size(), 6u);
    const std::vector<std::string> expected = {
        "load CTL3DV2.DLL errormode=8000", "CTL3DREGISTER " + Instance(), "CTL3DGETVER",
        "CTL3DENABLED", "CTL3DAUTOSUBCLASS " + Instance()};
    // Only the first five lines have a fixed order. Painting adds colour calls after them, and
    // their number is not fixed.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 5), expected);
    EXPECT_EQ(LinesStartingWith(lines, "CTL3DSUBCLASSCTL "),
              std::vector<std::string>{subclassList});
    EXPECT_EQ(Close(), 0u);
}

TEST_F(Ctl3dInLauncher, OlderLibraryBesideTheLauncherIsUsed) {
    Provide("CTL3D.DLL");
    ASSERT_NE(Start(""), nullptr);
    const std::vector<std::string> lines = log_.Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "load CTL3D.DLL errormode=8000");
    EXPECT_EQ(Close(), 0u);
}

TEST_F(Ctl3dInLauncher, UnregistersAndFreesWhenTheMainPhaseEnds) {
    Provide("CTL3DV2.DLL");
    ASSERT_NE(Start(""), nullptr);
    const std::string instance = Instance();
    EXPECT_EQ(Close(), 0u);
    const std::vector<std::string> lines = log_.Lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "CTL3DUNREGISTER " + instance);
    EXPECT_EQ(lines.back(), "free CTL3DV2.DLL");
    EXPECT_EQ(LinesStartingWith(lines, "CTL3DUNREGISTER ").size(), 1u);
}

// The library is there in each round, so an empty log, without even a "load" line, can only come
// from the switch: either form of the argument, or the setting.
TEST_F(Ctl3dInLauncher, SwitchedOffLoadsNothing) {
    struct Case {
        const char* options;
        const char* arguments;
    };
    const Case cases[] = {{"", "/O"}, {"", "-options"}, {"UseCtl3D=0\r\n", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.options << c.arguments);
        Provide("CTL3DV2.DLL");
        ASSERT_NE(Start(c.options, c.arguments), nullptr);
        EXPECT_EQ(Close(), 0u);
        EXPECT_TRUE(log_.Lines().empty());
    }
}

// A point of the dialog's own background, left of and above the list.
COLORREF BackgroundPixel(HWND window) {
    POINT corner{3, 3};
    ClientToScreen(window, &corner);
    // The right and bottom edges are exclusive, so this is a single pixel, in screen coordinates:
    // a corner at (103, 203) gives 103 to 104 and 203 to 204.
    const RECT area{corner.x, corner.y, corner.x + 1, corner.y + 1};
    return wine_test::ScreenCopy(area).At(corner.x, corner.y);
}

TEST_F(Ctl3dInLauncher, DialogBackgroundTakesTheLibrarysBrush) {
    Provide("CTL3DV2.DLL");
    ASSERT_NE(Start(""), nullptr);
    // The window may be found before it has painted, hence the wait for the colour.
    EXPECT_TRUE(WaitUntil([&] { return BackgroundPixel(window_) == kStandinBrushColor; }))
        << std::hex << BackgroundPixel(window_);
    const std::vector<std::string> colourCalls =
        LinesStartingWith(log_.Lines(), "CTL3DCTLCOLOREX " + Hex(WM_CTLCOLORDLG) + " ");
    ASSERT_FALSE(colourCalls.empty());
    // Asked for the dialog itself (its window is the lParam), and given a brush.
    const std::string& call = colourCalls.front();
    EXPECT_NE(call.find(" " + Hex(window_) + " "), std::string::npos) << call;
    EXPECT_NE(call.substr(call.rfind(' ') + 1), "0") << call;
    EXPECT_EQ(Close(), 0u);
}

TEST_F(Ctl3dInLauncher, WithoutABrushTheBackgroundIsTheSystems) {
    SetAnswers("version=9;enabled=1;register=1;brush=0");
    Provide("CTL3DV2.DLL");
    ASSERT_NE(Start(""), nullptr);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_TRUE(WaitUntil([&] { return BackgroundPixel(window_) == face; }))
        << std::hex << BackgroundPixel(window_);
    const std::string dialogColour = "CTL3DCTLCOLOREX " + Hex(WM_CTLCOLORDLG) + " ";
    // The library was asked and gave no brush; without this check, a launcher that never asked
    // would pass as well.
    EXPECT_FALSE(LinesStartingWith(log_.Lines(), dialogColour).empty());
    EXPECT_EQ(Close(), 0u);
}

TEST_F(Ctl3dInLauncher, RefusingLibraryIsFreedAndNeverAskedAgain) {
    SetAnswers("version=8;enabled=1;register=1;brush=1");
    Provide("CTL3DV2.DLL");
    ASSERT_NE(Start(""), nullptr);
    EXPECT_TRUE(WaitUntil([&] { return BackgroundPixel(window_) == GetSysColor(COLOR_BTNFACE); }));
    const std::string task = Instance();
    EXPECT_EQ(Close(), 0u);
    // The whole log, read after the launcher has ended: although the window was painted in
    // between, no CTL3DCTLCOLOREX or CTL3DSUBCLASSCTL line follows the "free" line.
    const std::vector<std::string> expected = {"load CTL3DV2.DLL errormode=8000",
                                               "CTL3DREGISTER " + task, "CTL3DGETVER",
                                               "CTL3DENABLED", "free CTL3DV2.DLL"};
    EXPECT_EQ(log_.Lines(), expected);
}

TEST_F(Ctl3dInLauncher, NoLibraryGivesTheStandardLook) {
    ASSERT_NE(Start(""), nullptr);
    EXPECT_TRUE(WaitUntil([&] { return BackgroundPixel(window_) == GetSysColor(COLOR_BTNFACE); }))
        << std::hex << BackgroundPixel(window_);
    EXPECT_EQ(Close(), 0u);
    EXPECT_TRUE(log_.Lines().empty());
}

}  // namespace
}  // namespace launcher
