// Starting an installer in its own folder, and the clipboard text it may ask for.
#pragma once

#include <windows.h>

#include <string>

namespace launcher {

// What starting a process goes through: CreateProcessW unless a test puts its
// own in place, to make the system's refusals happen on demand.
using CreateProcessCall = BOOL(WINAPI*)(LPCWSTR application, LPWSTR commandLine,
                                        LPSECURITY_ATTRIBUTES process, LPSECURITY_ATTRIBUTES thread,
                                        BOOL inheritHandles, DWORD flags, LPVOID environment,
                                        LPCWSTR directory, LPSTARTUPINFOW startup,
                                        LPPROCESS_INFORMATION info);
void SetCreateProcessCall(CreateProcessCall call) noexcept;  // nullptr puts the system's back

// Starts the command line with `directory` made current for the call and the
// previous current directory restored afterwards; the launcher does not wait.
// A program that needs elevation is started through the shell, which asks the
// user; a document is opened with its program. True when something started.
// The texts are UTF-8.
bool RunInDirectory(const std::string& program, const std::string& parameters,
                    const std::string& directory) noexcept;

// Replaces the clipboard's contents with the text, so that every text format
// (ANSI, OEM and Unicode) gives it. Waits up to a second while another program
// holds the clipboard open; false when the text did not get there.
bool PutTextOnClipboard(HWND owner, const std::wstring& text) noexcept;

}  // namespace launcher
