// The DPI a window is drawn at. The per-monitor calls exist from Windows 10
// on (and not in every Wine); they are looked up, and without them the
// screen's DPI is the answer, as it is on Windows 7.
#pragma once

#include <windows.h>

namespace fw {

// The DPI of the window's monitor where the system knows it, else the screen's.
int WindowDpi(HWND window) noexcept;

// The DPI of the system font and the stock objects: the screen's at log-on.
int SystemDpi() noexcept;

// The DPI a WM_DPICHANGED brings.
inline int DpiOf(WPARAM wParam) noexcept { return LOWORD(wParam); }

// Stops the dialog manager's own answer to DPI changes (Windows 10 1703 on),
// for a window that follows them itself: the manager would lay the controls
// out again from the template and undo the window's own moves.
void TakeOverDpiChanges(HWND dialog) noexcept;

}  // namespace fw
