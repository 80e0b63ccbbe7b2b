#include "ui/color_list_dialog_win32.h"

#include "framework/dpi.h"
#include "framework/handles.h"
#include "media/dpi_scale.h"
#include "ui/layout.h"

namespace launcher {
namespace {

Color OrSystem(Color color, int systemColor) {
    return color == kColorNotSet ? GetSysColor(systemColor) : color;
}

}  // namespace

ColorListDialog::ColorListDialog(const char* templateName, int listId, const ListColors& colors,
                                 std::int16_t mainWindowFont) noexcept
    : Ctl3dDialog(templateName),
      listId_(listId),
      mainWindowFont_(mainWindowFont),
      colors_{OrSystem(colors.text, COLOR_WINDOWTEXT), OrSystem(colors.back, COLOR_WINDOW),
              OrSystem(colors.selectedText, COLOR_HIGHLIGHTTEXT),
              OrSystem(colors.selectedBack, COLOR_HIGHLIGHT)},
      selectedBackBrush_(CreateSolidBrush(colors_.selectedBack)),
      backBrush_(CreateSolidBrush(colors_.back)) {}

void ColorListDialog::GetClassAttributes(WNDCLASSW& wc) const noexcept {
    Ctl3dDialog::GetClassAttributes(wc);
    wc.lpfnWndProc = &ClassProc;
}

// The list asks for each new item's height; through the system's dialog
// procedure every question costs a round trip to the window server under
// Wine (it resets the dialog's result first), which for thousands of
// entries is a good part of the time to fill the list. The answer needs
// nothing from the dialog manager, so it is given here, before it.
LRESULT CALLBACK ColorListDialog::ClassProc(HWND hwnd, UINT msg, WPARAM wParam,
                                            LPARAM lParam) noexcept {
    if (msg == WM_MEASUREITEM) {
        // Only ever the object whose class this is.
        auto* dialog = static_cast<ColorListDialog*>(Of(hwnd));
        auto& measure = *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (dialog && measure.CtlType == ODT_LISTBOX && static_cast<int>(measure.CtlID) == dialog->listId_) {
            dialog->MeasureItem(measure);
            return TRUE;  // the answer is in the structure
        }
    }
    return DefDlgProcW(hwnd, msg, wParam, lParam);
}

std::optional<LRESULT> ColorListDialog::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) noexcept {
    switch (msg) {
    case WM_DRAWITEM: {
        const auto& draw = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (draw.CtlType != ODT_LISTBOX || static_cast<int>(draw.CtlID) != listId_) break;
        DrawItem(draw);
        return 0;
    }
    case WM_CTLCOLORLISTBOX: {
        Ctl3dDialog::OnMessage(msg, wParam, lParam);  // the library is asked, then overruled
        return reinterpret_cast<LRESULT>(backBrush_.Get());
    }
    }
    return Ctl3dDialog::OnMessage(msg, wParam, lParam);
}

void ColorListDialog::MeasureItem(MEASUREITEMSTRUCT& measure) noexcept {
    // Every item has the same height, so it is measured once: a DC per item
    // made a list of thousands slow to fill.
    if (itemHeight_ == 0) {
        // The list's own DC with no font selected: the height of the system
        // font, not the dialog's, is what the layouts were made for.
        const fw::ClientDC dc(GetDlgItem(Handle(), listId_));
        SIZE extent{};
        GetTextExtentPoint32W(dc.Get(), L"X", 1, &extent);
        // That font is made for the system's DPI; a monitor of another DPI
        // gets it in proportion.
        const int dpi = listDpi_ ? listDpi_ : fw::WindowDpi(Handle());
        const int textHeight = RescaleDpi(extent.cy, fw::SystemDpi(), dpi);
        itemHeight_ = static_cast<UINT>(ListItemHeight(textHeight, mainWindowFont_));
    }
    measure.itemHeight = itemHeight_;
}

void ColorListDialog::RemeasureItems(int dpi) noexcept {
    listDpi_ = dpi;
    itemHeight_ = 0;
    MEASUREITEMSTRUCT measure{};
    MeasureItem(measure);
    HWND list = GetDlgItem(Handle(), listId_);
    // A list of items of their own heights takes the new height item by item.
    const auto count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i)
        SendMessageA(list, LB_SETITEMHEIGHT, static_cast<WPARAM>(i), static_cast<LPARAM>(itemHeight_));
    InvalidateRect(list, nullptr, TRUE);
}

void ColorListDialog::DrawItem(const DRAWITEMSTRUCT& draw) noexcept {
    HDC dc = draw.hDC;
    const bool selected = (draw.itemState & ODS_SELECTED) != 0;
    if (draw.itemAction & ODA_FOCUS) {
        if (draw.itemState & ODS_FOCUS) {
            COLORREF oldBack = CLR_INVALID;
            COLORREF frameBase;
            if (selected) {
                oldBack = SetBkColor(dc, colors_.selectedBack);
                frameBase = colors_.selectedBack;
            } else {
                frameBase = GetBkColor(dc);
            }
            const COLORREF oldText = SetTextColor(dc, frameBase ^ 0x00FFFFFF);
            DrawFocusRect(dc, &draw.rcItem);
            SetTextColor(dc, oldText);
            if (oldBack != CLR_INVALID) SetBkColor(dc, oldBack);
        } else {
            // Paint the old focus frame over in the item's fill.
            FrameRect(dc, &draw.rcItem, selected ? selectedBackBrush_.Get() : backBrush_.Get());
        }
    }
    if (draw.itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
        SetTextColor(dc, selected ? colors_.selectedText : colors_.text);
        SetBkColor(dc, selected ? colors_.selectedBack : colors_.back);
        FillRect(dc, &draw.rcItem, selected ? selectedBackBrush_.Get() : backBrush_.Get());
        const int oldMode = SetBkMode(dc, TRANSPARENT);
        DrawItemText(dc, static_cast<int>(static_cast<std::int16_t>(draw.itemID)), draw.rcItem,
                     selected);
        SetBkMode(dc, oldMode);
    }
}

}  // namespace launcher
