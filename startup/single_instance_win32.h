// Tells a copy of the launcher whether the same program file already runs.
#pragma once

#include <string_view>

#include "framework/handles.h"

namespace launcher {

class SingleInstance {
public:
    // Every copy holds the mark, whether or not it may share the machine, so
    // that a later copy that may not sees it. The system drops it when the
    // process ends, however it ends.
    explicit SingleInstance(std::string_view modulePath) noexcept;  // UTF-8

    bool PreviousInstanceRunning() const noexcept { return previousRunning_; }

private:
    fw::KernelHandle mutex_;
    bool previousRunning_ = false;
};

}  // namespace launcher
