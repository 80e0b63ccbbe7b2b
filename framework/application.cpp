#include "framework/application.h"

#include "framework/wide_text.h"

namespace fw {
namespace {
Application* g_current = nullptr;
}

Application::Application(const char* name, int showCommand) noexcept
    : name_(name), showCommand_(showCommand), previous_(g_current) {
    g_current = this;
}

Application::~Application() {
    mainWindow_.reset();
    g_current = previous_;
}

Application* Application::Current() noexcept { return g_current; }

void Application::InitInstance() noexcept {
    mainWindow_ = CreateMainWindow();
    if (!mainWindow_ || !mainWindow_->Create(nullptr)) {
        mainWindow_.reset();
        status_ = kInvalidWindowStatus;
        return;
    }
    mainWindow_->SetEndsLoopWhenDestroyed(true);
    // Painting is left to the loop, where it follows whatever was posted first.
    ShowWindow(mainWindow_->Handle(), showCommand_);
    mainWindow_->AfterShow();
}

PhaseEnd Application::Run() noexcept {
    InitInstance();
    if (status_ != 0) {
        char text[64];
        // wsprintfA, not snprintf: the C library's formatter (floating point
        // and all) would be a tenth of the program for this one line.
        wsprintfA(text, "Error code = %d. Continue?", status_);
        const int answer =
            MessageBoxW(nullptr, WideFromUtf8(text).c_str(), L"Application Error", MB_YESNO | MB_ICONSTOP);
        return answer == IDNO ? PhaseEnd::EndProgram : PhaseEnd::Finished;
    }
    MessageLoop();
    return PhaseEnd::Finished;
}

int Application::MessageLoop() noexcept {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        Window* main = mainWindow_.get();
        HWND mainHwnd = main ? main->Handle() : nullptr;
        if (mainHwnd && main->UsesDialogKeys() && IsDialogMessageW(mainHwnd, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}

}  // namespace fw
