// A view of a list box control that belongs to its dialog.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace fw {

// Holds nothing but the handle, so a copy refers to the same control and destroying the object
// leaves the control alone.
class ListBox {
public:
    explicit ListBox(HWND control) noexcept : hwnd_(control) {}

    HWND Handle() const noexcept { return hwnd_; }
    // The new item's index, or LB_ERR / LB_ERRSPACE.
    int AddString(const std::wstring& text) const noexcept {
        return static_cast<int>(SendMessageW(hwnd_, LB_ADDSTRING, 0,
                                             reinterpret_cast<LPARAM>(text.c_str())));
    }
    // In a sorted list a later AddString can shift an item's index, while its data stays with the
    // item.
    void SetItemData(int index, LPARAM data) const noexcept {
        SendMessageW(hwnd_, LB_SETITEMDATA, static_cast<WPARAM>(index), data);
    }
    // LB_ERR (-1) also answers a bad index, so a stored -1 looks like a failure.
    LRESULT ItemData(int index) const noexcept {
        return SendMessageW(hwnd_, LB_GETITEMDATA, static_cast<WPARAM>(index), 0);
    }
    int Count() const noexcept { return static_cast<int>(SendMessageW(hwnd_, LB_GETCOUNT, 0, 0)); }
    // LB_ERR when nothing is selected.
    int CurSel() const noexcept { return static_cast<int>(SendMessageW(hwnd_, LB_GETCURSEL, 0, 0)); }
    // An index of -1 clears the selection.
    void SetCurSel(int index) const noexcept {
        SendMessageW(hwnd_, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
    void SetTopIndex(int index) const noexcept {
        SendMessageW(hwnd_, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
    }

private:
    HWND hwnd_;
};

}  // namespace fw
