// Program entry: switches, the settings file, the single-instance rule, then
// the phases one after the other on the one GUI thread.
#include <windows.h>

#include <memory>
#include <string>

#include "framework/application.h"
#include "startup/command_line.h"
#include "startup/options.h"
#include "startup/settings_file_win32.h"
#include "startup/single_instance_win32.h"
#include "ui/launcher_window_win32.h"

namespace launcher {
namespace {

// What start-up works out once; it lives until the program ends.
struct Startup {
    CommandLineFlags flags;
    StartupPaths paths;
    SettingsReader settings;
    LauncherOptions options;
};

// The program file's path, however long: the collection may sit deep in a folder tree.
std::string ModulePath() {
    std::string path(MAX_PATH, '\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        if (path.size() >= 32768) return {};
        path.resize(path.size() * 2);
    }
}

class LauncherApp : public fw::Application {
public:
    LauncherApp(Startup& startup, int showCommand) noexcept
        : fw::Application(kProductName, showCommand), startup_(startup) {}

protected:
    void InitInstance() noexcept override {
        if (startup_.flags.NoCtl3D) startup_.options.UseCtl3D = false;
        fw::Application::InitInstance();
    }

    std::unique_ptr<fw::Window> CreateMainWindow() noexcept override {
        return std::make_unique<LauncherWindow>(startup_.options, startup_.settings,
                                                startup_.paths);
    }

private:
    Startup& startup_;
};

int RunLauncher(int showCommand) {
    Startup startup;
    startup.flags = ParseCommandLine(SkipProgramName(GetCommandLineA()));
    const std::string modulePath = ModulePath();
    startup.paths = LocateSettingsFile(modulePath, startup.flags);
    startup.settings = ReadSettingsFile(startup.paths.SettingsPath);
    startup.options = LoadOptions(startup.settings, startup.paths);

    const SingleInstance instance(modulePath);
    if (!startup.options.MultiInstance && instance.PreviousInstanceRunning()) return 0;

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
