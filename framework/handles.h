// One owner for every handle: the wrapper's destructor frees it.
#pragma once

#include <windows.h>

#include <utility>

namespace fw {

template <typename Handle, auto Free>
class Owned {  // move-only
    Handle h_{};

public:
    Owned() = default;
    explicit Owned(Handle h) noexcept : h_(h) {}
    Owned(Owned&& o) noexcept : h_(o.Detach()) {}
    Owned& operator=(Owned&& o) noexcept {
        Reset(o.Detach());
        return *this;
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    ~Owned() { Reset(); }

    Handle Get() const noexcept { return h_; }
    explicit operator bool() const noexcept { return h_ != Handle{}; }
    Handle Detach() noexcept { return std::exchange(h_, Handle{}); }
    void Reset(Handle h = Handle{}) noexcept {
        if (h_) Free(h_);
        h_ = h;
    }
};

using Brush = Owned<HBRUSH, &::DeleteObject>;
using Bitmap = Owned<HBITMAP, &::DeleteObject>;
using Pen = Owned<HPEN, &::DeleteObject>;
using GlobalBlock = Owned<HGLOBAL, &::GlobalFree>;
using Library = Owned<HMODULE, &::FreeLibrary>;
using KernelHandle = Owned<HANDLE, &::CloseHandle>;

}  // namespace fw
