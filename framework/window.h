// The base of every window object: it owns its HWND and gets its messages.
#pragma once

#include <windows.h>

#include <optional>

namespace fw {

class Window {
public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    virtual ~Window();

    HWND Handle() const noexcept { return hwnd_; }

    // Makes the HWND; false when the window cannot be created.
    virtual bool Create(HWND parent) noexcept = 0;

    // Whether the message loop gives this window the dialog keyboard
    // interface (Tab, Enter as command 1, Escape as command 2, mnemonics).
    virtual bool UsesDialogKeys() const noexcept { return false; }

    // Called once the application has shown its main window and before its
    // loop takes the first message: the place for work the first paint does
    // not need but input does.
    virtual void AfterShow() noexcept {}

    // The application's main window posts the quit message when destroyed.
    void SetEndsLoopWhenDestroyed(bool ends) noexcept { endsLoop_ = ends; }

protected:
    // Empty: let the system's default handling have the message.
    virtual std::optional<LRESULT> OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) noexcept;
    virtual void OnCommand(int id, int code) noexcept;
    // WM_CLOSE: command 2 (Escape, Cancel), unless a kind of window closes otherwise.
    virtual void OnClose() noexcept { OnCommand(IDCANCEL, 0); }

    // Every window procedure of the framework ends here.
    std::optional<LRESULT> Dispatch(UINT msg, WPARAM wParam, LPARAM lParam) noexcept;
    void Attach(HWND hwnd) noexcept { hwnd_ = hwnd; }

    // Registers the class wc describes, unless the program already has it.
    static bool RegisterClassOnce(const WNDCLASSW& wc) noexcept;
    // How a top-level window of its own closes: the application may refuse,
    // otherwise the window is destroyed.
    void DestroyUnlessApplicationRefuses() noexcept;

    // For destructors: a window still there is destroyed without its messages
    // reaching an object that is half gone. Call it before freeing what the
    // window draws with.
    void DestroyDetached() noexcept;

private:
    HWND hwnd_ = nullptr;
    bool endsLoop_ = false;
};

}  // namespace fw
