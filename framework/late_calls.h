// Calls into system libraries that the first window never needs (starting a
// document through the shell, the splash sound): each library is loaded at
// the first call into it, not when the program starts, which saves their
// loading and set-up on every start. Each answers as its system function does
// when that fails if the library or the function cannot be had.
#pragma once

#include <windows.h>
#include <shellapi.h>

namespace fw {

BOOL LateShellExecuteExW(SHELLEXECUTEINFOW* info) noexcept;        // shell32; FALSE
HRESULT LateCoInitializeEx(void* reserved, DWORD flags) noexcept;  // ole32; E_FAIL
void LateCoUninitialize() noexcept;                                // ole32
BOOL LateSndPlaySoundW(const wchar_t* file, UINT flags) noexcept;  // winmm; FALSE

}  // namespace fw
