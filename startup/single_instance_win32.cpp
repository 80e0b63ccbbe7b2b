#include "startup/single_instance_win32.h"

#include <windows.h>

#include <string>

#include "framework/wide_text.h"
#include "startup/command_line.h"

namespace launcher {

SingleInstance::SingleInstance(std::string_view modulePath) noexcept {
    const std::string name = InstanceMutexName(modulePath);
    // The name is ASCII whatever the path: a hash of its UTF-8 form.
    mutex_.Reset(CreateMutexW(nullptr, FALSE, fw::WideFromUtf8(name).c_str()));
    previousRunning_ = mutex_ && GetLastError() == ERROR_ALREADY_EXISTS;
}

}  // namespace launcher
