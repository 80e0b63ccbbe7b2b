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
using Font = Owned<HFONT, &::DeleteObject>;
using GlobalBlock = Owned<HGLOBAL, &::GlobalFree>;
using Library = Owned<HMODULE, &::FreeLibrary>;
using KernelHandle = Owned<HANDLE, &::CloseHandle>;

// The scope objects below undo themselves; declare them in the order made, so
// that C++ unwinds them in reverse (a bitmap leaves its DC before the DC goes).

// The DC of one WM_PAINT: BeginPaint now, EndPaint at the end of the scope.
class PaintDC {
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;

public:
    explicit PaintDC(HWND window) noexcept : window_(window), dc_(BeginPaint(window, &paint_)) {}
    PaintDC(const PaintDC&) = delete;
    PaintDC& operator=(const PaintDC&) = delete;
    ~PaintDC() { EndPaint(window_, &paint_); }

    HDC Get() const noexcept { return dc_; }
    const RECT& Dirty() const noexcept { return paint_.rcPaint; }
};

// A window's client-area DC, borrowed from the system and given back.
class ClientDC {
    HWND window_;
    HDC dc_;

public:
    explicit ClientDC(HWND window) noexcept : window_(window), dc_(GetDC(window)) {}
    ClientDC(const ClientDC&) = delete;
    ClientDC& operator=(const ClientDC&) = delete;
    ~ClientDC() {
        if (dc_) ReleaseDC(window_, dc_);
    }

    HDC Get() const noexcept { return dc_; }
    explicit operator bool() const noexcept { return dc_ != nullptr; }
};

// DCs that were created, not borrowed: DeleteDC frees them.
class MemoryDC : public Owned<HDC, &::DeleteDC> {
public:
    explicit MemoryDC(HDC compatibleWith) noexcept : Owned(CreateCompatibleDC(compatibleWith)) {}
};

class DisplayDC : public Owned<HDC, &::DeleteDC> {
public:
    DisplayDC() noexcept : Owned(CreateDCA("DISPLAY", nullptr, nullptr, nullptr)) {}
};

// An object selected into a DC for one scope; the previous one goes back.
class Selection {
    HDC dc_;
    HGDIOBJ previous_;

public:
    Selection(HDC dc, HGDIOBJ object) noexcept : dc_(dc), previous_(SelectObject(dc, object)) {}
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;
    ~Selection() {
        if (previous_) SelectObject(dc_, previous_);
    }
};

}  // namespace fw
