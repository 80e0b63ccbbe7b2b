#include "framework/disk_file.h"

#include "framework/wide_text.h"

namespace fw {

KernelHandle OpenDiskFile(const std::string& path) noexcept {
    const UINT oldErrorMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    // Opening returns at once for devices and pipes too (a pipe with no free
    // instance fails with ERROR_PIPE_BUSY, there is no wait for one); only
    // reading them can block. Anonymous: a pipe's server learns nothing of
    // the user it was opened by.
    const std::wstring widePath = SystemPath(path);
    const HANDLE opened =
        CreateFileW(widePath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | SECURITY_SQOS_PRESENT | SECURITY_ANONYMOUS,
                    nullptr);
    const DWORD error = GetLastError();
    SetErrorMode(oldErrorMode);
    if (opened == INVALID_HANDLE_VALUE) {
        SetLastError(error);
        return {};
    }
    KernelHandle file(opened);
    if (GetFileType(file.Get()) != FILE_TYPE_DISK) {
        file.Reset();
        SetLastError(kNotADiskFile);
    }
    return file;
}

}  // namespace fw
