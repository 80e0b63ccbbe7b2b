#include "media/splash_window_win32.h"

#include "framework/dpi.h"
#include "icons/icon_ids.h"
#include "media/bitmap_win32.h"
#include "media/dpi_scale.h"
#include "media/sound_win32.h"

namespace launcher {
namespace {

constexpr UINT_PTR kSplashTimer = 200;
constexpr UINT kTimerPeriodMs = 1000;

// The picture's size on a screen of this DPI.
SIZE ShownSize(std::int32_t width, std::int32_t height, int dpi) {
    return {ScaleToDpi(width & 0xFFFF, dpi), ScaleToDpi(height & 0xFFFF, dpi)};
}

// Made before the window: the system's DPI is the best guess of the screen's.
fw::WindowPlacement PlacementFor(std::int32_t width, std::int32_t height) {
    const SIZE size = ShownSize(width, height, fw::SystemDpi());
    fw::WindowPlacement p;
    p.style = WS_POPUP | WS_VISIBLE;
    p.exStyle = WS_EX_TOPMOST;
    p.width = size.cx;
    p.height = size.cy;
    p.x = SplashOrigin(GetSystemMetrics(SM_CXSCREEN), size.cx);
    p.y = SplashOrigin(GetSystemMetrics(SM_CYSCREEN), size.cy);
    return p;
}

}  // namespace

std::unique_ptr<SplashWindow> SplashWindow::Make(const SplashSettings& settings) noexcept {
    std::int32_t width = 0;
    std::int32_t height = 0;
    fw::Bitmap bitmap = LoadBitmapFile(settings.SplashBMP, width, height);
    if (!bitmap) {
        MessageBoxW(nullptr, L"Error loading splash file.\r\rPlease check file !!", L"Splash Error",
                    MB_OK);
        if (!settings.SplashWAV.empty()) StopSound();
        return nullptr;
    }
    return std::unique_ptr<SplashWindow>(
        new SplashWindow(settings, std::move(bitmap), width, height));
}

SplashWindow::SplashWindow(const SplashSettings& settings, fw::Bitmap bitmap, std::int32_t width,
                           std::int32_t height) noexcept
    : fw::PlainWindow(settings.Caption, PlacementFor(width, height)),
      sound_(settings.SplashWAV),
      bitmap_(std::move(bitmap)),
      bitmapWidth_(width),
      bitmapHeight_(height),
      clock_(settings.SplashTimeout),
      soundPending_(!settings.SplashWAV.empty()) {}

SplashWindow::~SplashWindow() {
    if (timer_ && Handle()) KillTimer(Handle(), kSplashTimer);
    DestroyDetached();
    bitmap_.Reset();
    // A sound still playing is cut off with the splash.
    if (!sound_.empty()) StopSound();
}

void SplashWindow::GetClassAttributes(WNDCLASSW& wc) const noexcept {
    fw::PlainWindow::GetClassAttributes(wc);
    wc.hIcon = LoadIconW(wc.hInstance, MAKEINTRESOURCEW(IDI_LAUNCHER));
}

bool SplashWindow::SetUp() noexcept {
    dpi_ = fw::WindowDpi(Handle());
    RECT r;
    GetWindowRect(Handle(), &r);
    const SIZE size = ShownSize(bitmapWidth_, bitmapHeight_, dpi_);
    // A monitor of its own DPI: the picture grows or shrinks about its centre.
    if (size.cx != r.right - r.left || size.cy != r.bottom - r.top) FollowDpi(dpi_, r);
    // Counting starts with the window, not with its first paint.
    if (clock_.NeedsTimer()) timer_ = SetTimer(Handle(), kSplashTimer, kTimerPeriodMs, nullptr);
    return true;
}

void SplashWindow::FollowDpi(int dpi, const RECT& around) noexcept {
    dpi_ = dpi;
    const SIZE size = ShownSize(bitmapWidth_, bitmapHeight_, dpi);
    const int x = around.left + (around.right - around.left - size.cx) / 2;
    const int y = around.top + (around.bottom - around.top - size.cy) / 2;
    SetWindowPos(Handle(), nullptr, x, y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(Handle(), nullptr, FALSE);
}

void SplashWindow::Paint() noexcept {
    {
        const fw::PaintDC paint(Handle());
        const int width = bitmapWidth_ & 0xFFFF;
        const int height = bitmapHeight_ & 0xFFFF;
        const SIZE size = ShownSize(bitmapWidth_, bitmapHeight_, dpi_);
        if (bitmap_) PaintBitmap(paint.Get(), bitmap_.Get(), {0, 0, size.cx, size.cy}, width, height);
    }
    // After the first blit, once: repaints never restart the sound.
    if (soundPending_) StartSplashSound();
}

void SplashWindow::StartSplashSound() noexcept {
    soundPending_ = false;
    if (!sound_.empty()) PlaySoundFile(sound_, false);
}

std::optional<LRESULT> SplashWindow::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) noexcept {
    switch (msg) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_TIMER:
        DefWindowProcW(Handle(), msg, wParam, lParam);
        // Every timer message counts, whichever timer sent it.
        if (clock_.Tick()) SendMessageW(Handle(), WM_CLOSE, 0, 0);
        return 0;
    case WM_DPICHANGED:
        // Centred where the system would put the window, at the picture's new size.
        FollowDpi(fw::DpiOf(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_LBUTTONDOWN:
        DefWindowProcW(Handle(), msg, wParam, lParam);
        SendMessageW(Handle(), WM_CLOSE, 0, 0);
        return 0;
    }
    return fw::PlainWindow::OnMessage(msg, wParam, lParam);
}

}  // namespace launcher
