// The splash picture: borderless, topmost, centred, as large as the picture;
// it closes after the time-out or on a left click, and its sound plays meanwhile.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "framework/handles.h"
#include "framework/plain_window.h"
#include "media/splash.h"

namespace launcher {

struct SplashSettings {  // texts in UTF-8
    std::string Caption;
    std::string SplashBMP;
    std::int32_t SplashTimeout = 0;
    std::string SplashWAV;
};

class SplashWindow : public fw::PlainWindow {
public:
    // nullptr when the picture cannot be loaded; the user has then been told.
    static std::unique_ptr<SplashWindow> Make(const SplashSettings& settings) noexcept;
    ~SplashWindow() override;

protected:
    const char* ClassName() const noexcept override { return "Brelvane Splash"; }
    void GetClassAttributes(WNDCLASSW& wc) const noexcept override;
    bool SetUp() noexcept override;
    std::optional<LRESULT> OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) noexcept override;

private:
    SplashWindow(const SplashSettings& settings, fw::Bitmap bitmap, std::int32_t width,
                 std::int32_t height) noexcept;
    // Resizes the window to the picture at this DPI, centred in `around`.
    void FollowDpi(int dpi, const RECT& around) noexcept;
    void Paint() noexcept;
    void StartSplashSound() noexcept;

    std::string sound_;
    fw::Bitmap bitmap_;
    std::int32_t bitmapWidth_;
    std::int32_t bitmapHeight_;
    int dpi_ = 96;  // the window's, once it exists
    SplashClock clock_;
    UINT_PTR timer_ = 0;
    bool soundPending_;
};

}  // namespace launcher
