// A top-level window of a class of its own, made with CreateWindowEx.
#pragma once

#include <windows.h>

#include <string>
#include <utility>

#include "framework/window.h"

namespace fw {

struct WindowPlacement {
    DWORD style = WS_OVERLAPPEDWINDOW;
    DWORD exStyle = 0;
    int x = CW_USEDEFAULT, y = CW_USEDEFAULT, width = CW_USEDEFAULT, height = CW_USEDEFAULT;
};

class PlainWindow : public Window {
public:
    // The text (the caption) is UTF-8.
    PlainWindow(std::string text, const WindowPlacement& placement) noexcept
        : text_(std::move(text)), placement_(placement) {}

    bool Create(HWND parent) noexcept override;

    // Closes as a main window does: asks the application, then destroys the window.
    void CloseWindow() noexcept;

protected:
    virtual const char* ClassName() const noexcept = 0;  // ASCII
    // CS_HREDRAW | CS_VREDRAW, the arrow, COLOR_WINDOW + 1; the procedure is the framework's.
    virtual void GetClassAttributes(WNDCLASSW& wc) const noexcept;
    // The window exists (during its creation); false refuses creation.
    virtual bool SetUp() noexcept { return true; }

    // WM_CLOSE closes as a main window does.
    void OnClose() noexcept override { CloseWindow(); }

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) noexcept;

    std::string text_;
    WindowPlacement placement_;
};

}  // namespace fw
