// Run-time binding to the 3D-controls library (CTL3DV2.DLL, else CTL3D.DLL).
// The library is optional: without it every call here is harmless and the
// windows keep the standard look. One process-wide binding, GUI thread only.
#pragma once

#include <windows.h>

#include <cstdint>

namespace launcher {

// Leaves the binding inactive and notes whether this is Windows 3.0. Called
// first thing at start-up.
void InitCtl3dBinding() noexcept;
// The same with the value GetVersion would give, so the tests can have the
// Windows 3.0 path taken on a current system.
void InitCtl3dBindingFor(std::uint32_t getVersionValue) noexcept;

// Loads, registers and checks the library; true when the binding is active
// afterwards (also when it already was). A library that lacks CTL3DREGISTER,
// CTL3DGETVER or CTL3DENABLED cannot be checked, so it counts as unusable and
// is freed again; one that lacks CTL3DAUTOSUBCLASS or CTL3DCOLORCHANGE is used
// without them. moduleName names the module whose directory the Windows 3.0
// search looks in.
bool InstallCtl3d(const char* moduleName, bool autoSubclass) noexcept;

// Unregisters and frees the library when the binding is active and the
// library can unregister; otherwise does nothing.
void RemoveCtl3d() noexcept;

bool Ctl3dActive() noexcept;

// The library's brush for a WM_CTLCOLOR* message, or nullptr when the binding
// is inactive, the library has no CTL3DCTLCOLOREX, or it gives no brush.
HBRUSH Ctl3dCtlColorEx(UINT msg, WPARAM wParam, LPARAM lParam) noexcept;
// Gives one control the 3D look when the library can; false when it cannot.
bool Ctl3dSubclassCtl(HWND control) noexcept;
// Tells an active library that the system colours changed.
void Ctl3dColorChange() noexcept;

}  // namespace launcher
