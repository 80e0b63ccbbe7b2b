#include "startup/single_instance_win32.h"

#include <windows.h>

#include <string>

#include "startup/command_line.h"

namespace launcher {

SingleInstance::SingleInstance(std::string_view modulePath) noexcept {
    const std::string name = InstanceMutexName(modulePath);
    mutex_.Reset(CreateMutexA(nullptr, FALSE, name.c_str()));
    previousRunning_ = mutex_ && GetLastError() == ERROR_ALREADY_EXISTS;
}

}  // namespace launcher
