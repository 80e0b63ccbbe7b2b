// A dialog window that owns an owner-drawn list and paints it in its own
// colours; what an item shows is left to DrawItemText.
#pragma once

#include <windows.h>

#include <cstdint>

#include "ctl3d/ctl3d_classes_win32.h"
#include "framework/handles.h"
#include "startup/text.h"

namespace launcher {

struct ListColors {
    Color text = kColorNotSet;
    Color back = kColorNotSet;
    Color selectedText = kColorNotSet;
    Color selectedBack = kColorNotSet;
};

class ColorListDialog : public Ctl3dDialog {
public:
    // Colours not set become the system's; they are resolved once, here.
    ColorListDialog(const char* templateName, int listId, const ListColors& colors,
                    std::int16_t mainWindowFont) noexcept;
    ~ColorListDialog() override { DestroyDetached(); }  // the window goes before its brushes

protected:
    // Paints one item's content over the fill; the DC's text colour is the
    // item's and its background mode transparent.
    virtual void DrawItemText(HDC dc, int itemIndex, const RECT& item, bool selected) noexcept = 0;

    std::optional<LRESULT> OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) noexcept override;
    // The dialog class with a procedure of its own in front of the system's.
    void GetClassAttributes(WNDCLASSW& wc) const noexcept override;

    int ListId() const noexcept { return listId_; }

    // Measures the items again for a list now drawn at `dpi`, and redraws them.
    void RemeasureItems(int dpi) noexcept;

private:
    static LRESULT CALLBACK ClassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) noexcept;
    void MeasureItem(MEASUREITEMSTRUCT& measure) noexcept;
    void DrawItem(const DRAWITEMSTRUCT& draw) noexcept;

    int listId_;
    std::int16_t mainWindowFont_;
    ListColors colors_;
    fw::Brush selectedBackBrush_;
    fw::Brush backBrush_;
    UINT itemHeight_ = 0;  // 0 until the first item is measured
    int listDpi_ = 0;      // 0 until a DPI change: the window's own
};

}  // namespace launcher
