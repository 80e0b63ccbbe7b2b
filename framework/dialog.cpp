#include "framework/dialog.h"

namespace fw {
namespace {

// These answer through the procedure's return value; every other handled
// message answers through DWLP_MSGRESULT.
bool ReturnsResultDirectly(UINT msg) {
    switch (msg) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    case WM_INITDIALOG:
        return true;
    default:
        return false;
    }
}

}  // namespace

DialogBase* DialogBase::Of(HWND hwnd) noexcept {
    return reinterpret_cast<DialogBase*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

INT_PTR CALLBACK DialogBase::DialogProc(HWND hwnd, UINT msg, WPARAM wParam,
                                        LPARAM lParam) noexcept {
    DialogBase* dialog = Of(hwnd);
    if (msg == WM_INITDIALOG) {
        dialog = reinterpret_cast<DialogBase*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(dialog));
        dialog->Attach(hwnd);
        if (!dialog->SetUp()) {
            // Refused: the object lets go of the window and its creator ends it.
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            dialog->Attach(nullptr);
            dialog->refused_ = true;
            if (dialog->modal_) EndDialog(hwnd, -1);
            return FALSE;
        }
        return TRUE;  // the system sets the focus
    }
    if (!dialog) return FALSE;  // messages before WM_INITDIALOG (WM_SETFONT and the like)

    std::optional<LRESULT> result = dialog->Dispatch(msg, wParam, lParam);
    if (msg == WM_NCDESTROY) SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    if (!result) return FALSE;
    if (ReturnsResultDirectly(msg)) return static_cast<INT_PTR>(*result);
    // Setting the result is a round trip to the window server under Wine (a
    // list of thousands of owner-drawn items waited for it per item), and the
    // value there is usually the one wanted already.
    if (GetWindowLongPtrW(hwnd, DWLP_MSGRESULT) != *result) SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, *result);
    return TRUE;
}

}  // namespace fw
