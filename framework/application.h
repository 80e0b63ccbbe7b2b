// An application object runs one phase of the program: it makes its main
// window, runs a message loop until that window is destroyed, and is then
// destroyed itself, so that phases can follow each other with fresh loops.
#pragma once

#include <windows.h>

#include <memory>

#include "framework/window.h"

namespace fw {

enum class PhaseEnd {
    Finished,    // the main window was closed, or the user chose to go on
    EndProgram,  // the user chose to stop at the error prompt
};

class Application {
public:
    // The status reported when the main window cannot be created.
    static constexpr int kInvalidWindowStatus = -5;

    Application(const char* name, int showCommand) noexcept;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    virtual ~Application();

    // Initialises the instance, then runs the loop. When the main window
    // could not be created, asks whether to go on instead.
    PhaseEnd Run() noexcept;

    // Asked before the main window closes.
    virtual bool CanClose() noexcept { return true; }

    const char* Name() const noexcept { return name_; }
    Window* MainWindow() const noexcept { return mainWindow_.get(); }

    // The application whose phase is running, if any.
    static Application* Current() noexcept;

protected:
    // Makes the main window object; nullptr when it cannot be made.
    virtual std::unique_ptr<Window> CreateMainWindow() noexcept = 0;
    // Creates the main window and shows it with the program's show command.
    virtual void InitInstance() noexcept;

private:
    int MessageLoop() noexcept;

    const char* name_;
    int showCommand_;
    int status_ = 0;
    std::unique_ptr<Window> mainWindow_;
    Application* previous_;
};

}  // namespace fw
