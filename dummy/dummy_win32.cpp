// A harmless stand-in installer: one window inviting the user to paste the
// clipboard, closed by OK, Escape or Close. Any number of copies may run.
#include <windows.h>

#include <memory>

#include "dummy/resource_ids.h"
#include "framework/application.h"
#include "framework/dialog_window.h"

namespace {

class DummyInstallerWindow : public fw::DialogWindow {
public:
    DummyInstallerWindow() noexcept : fw::DialogWindow("MAIN") {}

protected:
    const char* ClassName() const noexcept override { return "Dummy Installer"; }
    void GetClassAttributes(WNDCLASSW& wc) const noexcept override {
        fw::DialogWindow::GetClassAttributes(wc);
        wc.hIcon = LoadIconW(wc.hInstance, MAKEINTRESOURCEW(IDI_DUMMY));
    }
};

class DummyInstallerApp : public fw::Application {
public:
    explicit DummyInstallerApp(int showCommand) noexcept
        : fw::Application("Dummy Installer", showCommand) {}

protected:
    std::unique_ptr<fw::Window> CreateMainWindow() noexcept override {
        return std::make_unique<DummyInstallerWindow>();
    }
};

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int showCommand) {
    DummyInstallerApp app(showCommand);
    app.Run();
    return 0;
}
