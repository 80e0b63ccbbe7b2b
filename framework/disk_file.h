// Opening a file the program only reads: settings, texts, pictures, sounds.
#pragma once

#include <windows.h>

#include <string>

#include "framework/handles.h"

namespace fw {

// Given for a name that opens as something other than a file on a disk: a
// device (AUX, COM1, "com1.txt" in any folder), a pipe or a console.
inline constexpr DWORD kNotADiskFile = ERROR_BAD_FILE_TYPE;

// Opens an existing file for reading, sharing it with readers and writers,
// only when it is a file on a disk: a read from a device or a pipe may wait
// for ever. No system message box comes up for a missing disk. An empty
// handle on failure, GetLastError() then says why (kNotADiskFile for the
// above). The path is UTF-8, of any length.
KernelHandle OpenDiskFile(const std::string& utf8Path) noexcept;

}  // namespace fw
