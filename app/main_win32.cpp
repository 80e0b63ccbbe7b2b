// Program entry: switches, the settings file, the single-instance rule, then
// the phases one after the other on the one GUI thread.
#include <windows.h>

#include <memory>
#include <string>
#include <utility>

#include "ctl3d/ctl3d_binding_win32.h"
#include "ctl3d/ctl3d_classes_win32.h"
#include "framework/application.h"
#include "framework/wide_text.h"
#include "media/splash_window_win32.h"
#include "startup/command_line.h"
#include "startup/long_path_win32.h"
#include "startup/options.h"
#include "startup/settings_file_win32.h"
#include "startup/single_instance_win32.h"
#include "ui/launcher_window_win32.h"

namespace launcher {
namespace {

// What start-up works out once; it lives until the program ends, but for the
// settings, which the main window takes.
struct Startup {
    CommandLineFlags flags;
    StartupPaths paths;  // UTF-8
    SettingsReader settings;
    StartupPaths macroPaths;  // in the settings' encoding
    LauncherOptions options;
};

// The program file's path in UTF-8, however long: the collection may sit
// deep in a folder tree, in a folder named in any language.
std::string ModulePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return fw::Utf8FromWide(path);
        }
        if (path.size() >= 32768) return {};
        path.resize(path.size() * 2);
    }
}

// The splash phase never installs the 3D-controls library.
class SplashApp : public Ctl3dApplication {
public:
    SplashApp(const LauncherOptions& options, int showCommand) noexcept
        : Ctl3dApplication(kProductName, showCommand), options_(options) {}

protected:
    std::unique_ptr<fw::Window> CreateMainWindow() noexcept override {
        return SplashWindow::Make({options_.Caption, options_.SplashBMP, options_.SplashTimeout,
                                   options_.SplashWAV});
    }

private:
    const LauncherOptions& options_;
};

class LauncherApp : public Ctl3dApplication {
public:
    LauncherApp(Startup& startup, int showCommand) noexcept
        : Ctl3dApplication(kProductName, showCommand), startup_(startup) {}

protected:
    void InitInstance() noexcept override {
        // Changed in the record itself, so every later reader sees the effective value.
        if (startup_.flags.NoCtl3D) startup_.options.UseCtl3D = false;
        // Without the library the standard look is fine; nothing to report.
        if (startup_.options.UseCtl3D) InstallCtl3d("LAUNCHER", true);
        Ctl3dApplication::InitInstance();
    }

    std::unique_ptr<fw::Window> CreateMainWindow() noexcept override {
        // Nothing reads the settings once the window has its entries.
        return std::make_unique<LauncherWindow>(startup_.options, std::move(startup_.settings),
                                                startup_.macroPaths);
    }

private:
    Startup& startup_;
};

int RunLauncher(int showCommand) {
    InitCtl3dBinding();
    Startup startup;
    const std::string commandLine = fw::Utf8FromWide(GetCommandLineW());
    startup.flags = ParseCommandLine(SkipProgramName(commandLine));
    const std::string modulePath = ModulePath();
    startup.paths = LocateSettingsFile(modulePath, startup.flags);
    if (SettingsFileOutOfReach(startup.paths.SettingsPath)) {
        ShowFolderOutOfReach(FolderOf(modulePath));  // its own case, not the lowered one
        return 1;
    }
    startup.settings = ReadSettingsFile(startup.paths.SettingsPath);
    startup.macroPaths = MacroPaths(startup.paths, startup.settings.Encoding());
    startup.options = LoadOptions(startup.settings, startup.macroPaths);
    // Read and cut in the file's encoding; from here on the window and the
    // file functions take them as UTF-8.
    for (std::string* text : {&startup.options.Caption, &startup.options.SplashBMP,
                              &startup.options.SplashWAV, &startup.options.BackBMP})
        *text = fw::Utf8From(*text, startup.settings.Encoding());

    const SingleInstance instance(modulePath);
    if (!startup.options.MultiInstance && instance.PreviousInstanceRunning()) return 0;

    if (!startup.flags.NoSplash && !startup.options.SplashBMP.empty()) {
        // The splash may stay for long, and the file can be saved only once
        // nothing maps it. Without memory for the copy, it stays mapped until
        // the window has its entries, which is no worse than a slow start.
        static_cast<void>(startup.settings.CopyText());
        SplashApp splash(startup.options, showCommand);
        if (splash.Run() == fw::PhaseEnd::EndProgram) return fw::Application::kInvalidWindowStatus;
    }
    {
        LauncherApp app(startup, showCommand);
        if (app.Run() == fw::PhaseEnd::EndProgram) return fw::Application::kInvalidWindowStatus;
    }
    return 0;
}

}  // namespace
}  // namespace launcher

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int showCommand) {
    return launcher::RunLauncher(showCommand);
}
