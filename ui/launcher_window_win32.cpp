#include "ui/launcher_window_win32.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "framework/dpi.h"
#include "framework/handles.h"
#include "framework/modal_dialog.h"
#include "framework/wide_text.h"
#include "icons/icon_ids.h"
#include "media/bitmap_win32.h"
#include "media/dpi_scale.h"
#include "ui/dialogs_win32.h"
#include "ui/install.h"
#include "ui/install_win32.h"
#include "ui/layout.h"
#include "ui/line_format.h"
#include "ui/line_format_draw_win32.h"
#include "ui/resource_ids.h"

namespace launcher {
namespace {

const char* TemplateFor(std::int16_t mainWindowFont) {
    switch (mainWindowFont) {
    case 2: return "MAIN2";
    case 3: return "MAIN3";
    case 4: return "MAIN4";
    default: return "MAIN1";
    }
}

ListColors ListColorsOf(const LauncherOptions& options) {
    return {options.LBTextColor, options.LBBackColor, options.LBSelTextColor,
            options.LBSelBackColor};
}

}  // namespace

LauncherWindow::LauncherWindow(const LauncherOptions& options, SettingsReader settings,
                               const StartupPaths& paths) noexcept
    : ColorListDialog(TemplateFor(options.MainWindowFont), IDC_ENTRY_LIST, ListColorsOf(options),
                      options.MainWindowFont),
      options_(options),
      settings_(std::move(settings)),
      paths_(paths) {
    if (options.BackColor != kColorNotSet) backgroundBrush_.Reset(CreateSolidBrush(options.BackColor));
    if (!options.BackBMP.empty()) {
        background_ = LoadBitmapFile(options.BackBMP, bitmapWidth_, bitmapHeight_);
        if (!background_) {
            bitmapWidth_ = bitmapHeight_ = 0;
            MessageBoxW(nullptr, L"Error loading background file.\r\rPlease check file !!",
                        L"Background BMP Error", MB_OK);
        }
    }
}

void LauncherWindow::GetClassAttributes(WNDCLASSW& wc) const noexcept {
    ColorListDialog::GetClassAttributes(wc);
    wc.hIcon = LoadIconW(wc.hInstance, MAKEINTRESOURCEW(IDI_LAUNCHER));
}

// The window goes before its bitmap, and the list's guard before the window
// lets go of this object.
LauncherWindow::~LauncherWindow() {
    if (listPending_)
        SetWindowLongPtrW(EntryList().Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(listProc_));
    DestroyDetached();
}

fw::ListBox LauncherWindow::EntryList() const noexcept {
    return fw::ListBox(GetDlgItem(Handle(), IDC_ENTRY_LIST));
}

bool LauncherWindow::SetUp() noexcept {
    if (!ColorListDialog::SetUp()) return false;
    Ctl3dListBox(GetDlgItem(Handle(), IDC_ENTRY_LIST)).SetUp();
    FitLayoutToDpi();
    ScaleAndCentre();
    RememberLayout();
    fw::TakeOverDpiChanges(Handle());
    HMENU systemMenu = GetSystemMenu(Handle(), FALSE);
    InsertMenuW(systemMenu, static_cast<UINT>(-1), MF_SEPARATOR | MF_BYPOSITION, 0, nullptr);
    InsertMenuW(systemMenu, static_cast<UINT>(-1), MF_BYPOSITION | MF_STRING, IDM_ABOUT,
                L"About Brelvane...");
    SetWindowTextW(Handle(), fw::WideFromUtf8(options_.Caption).c_str());
    if (!options_.ShowInfoButton) ShowWindow(GetDlgItem(Handle(), IDC_INFO), SW_HIDE);
    LoadEntries(settings_, paths_, options_.NumEntries, catalogue_);
    // The entries hold copies of what they use: the file's text and records
    // go before the list makes its own copies, so the two never add up.
    settings_ = SettingsReader();
    FillEntryList();
    UpdateInstallCaption();
    UpdateButtonStates();
    return true;
}

namespace {

// The font's base units as the dialog manager measures them: the average
// width of the 52 letters, rounded, and the cell height.
SIZE BaseUnitsOf(HDC dc, HFONT font) noexcept {
    const fw::Selection selection(dc, font);
    TEXTMETRICA metrics{};
    SIZE letters{};
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    if (!GetTextMetricsA(dc, &metrics) || !GetTextExtentPoint32A(dc, kLetters, 52, &letters))
        return {};
    return {(letters.cx / 26 + 1) / 2, metrics.tmHeight};
}

}  // namespace

// The base units the template's font has at 96 DPI; empty when they cannot
// be told, or when measuring the font as it is now does not give the dialog
// manager's own figures (then the measure is not the manager's).
SIZE LauncherWindow::DesignBaseUnits() const noexcept {
    const auto current = reinterpret_cast<HFONT>(SendMessageA(Handle(), WM_GETFONT, 0, 0));
    LOGFONTA font{};
    if (!current || !GetObjectA(current, sizeof font, &font) || font.lfHeight >= 0) return {};
    RECT units{0, 0, 4, 8};
    MapDialogRect(Handle(), &units);
    const fw::ClientDC dc(Handle());
    if (!dc) return {};
    const SIZE now = BaseUnitsOf(dc.Get(), current);
    if (now.cx != units.right || now.cy != units.bottom) return {};
    // The manager made the height from the template's point size at this DPI.
    const int points = MulDivRounded(-font.lfHeight, 72, dpi_);
    font.lfHeight = -MulDivRounded(points, kDesignDpi, 72);
    const fw::Font design(CreateFontIndirectA(&font));
    if (!design) return {};
    return BaseUnitsOf(dc.Get(), design.Get());
}

// The font's metrics do not grow in step with the DPI, so neither does the
// template's layout: every control goes where it lies at 96 DPI, scaled, so
// a background picture drawn for 96 DPI stays where the author put it.
void LauncherWindow::FitLayoutToDpi() noexcept {
    dpi_ = fw::WindowDpi(Handle());
    if (dpi_ == kDesignDpi) return;
    const SIZE design = DesignBaseUnits();
    if (design.cx <= 0 || design.cy <= 0) return;
    RECT units{0, 0, 4, 8};
    MapDialogRect(Handle(), &units);
    const SIZE now{units.right, units.bottom};
    auto across = [&](int pixels) { return DesignLengthAtDpi(pixels, now.cx, design.cx, 4, kDesignDpi); };
    auto down = [&](int pixels) { return DesignLengthAtDpi(pixels, now.cy, design.cy, 8, kDesignDpi); };
    for (HWND control = GetWindow(Handle(), GW_CHILD); control;
         control = GetWindow(control, GW_HWNDNEXT)) {
        RECT r;
        GetWindowRect(control, &r);
        MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&r), 2);
        const int left = across(r.left);
        const int top = down(r.top);
        const int right = left + across(r.right - r.left);
        const int bottom = top + down(r.bottom - r.top);
        const int x = ScaleToDpi(left, dpi_);
        const int y = ScaleToDpi(top, dpi_);
        MoveWindow(control, x, y, ScaleToDpi(right, dpi_) - x, ScaleToDpi(bottom, dpi_) - y, FALSE);
    }
    RECT client;
    GetClientRect(Handle(), &client);
    RECT frame{0, 0, ScaleToDpi(across(client.right), dpi_), ScaleToDpi(down(client.bottom), dpi_)};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(Handle(), GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(Handle(), GWL_EXSTYLE)));
    RECT r;
    GetWindowRect(Handle(), &r);
    MoveWindow(Handle(), r.left, r.top, frame.right - frame.left, frame.bottom - frame.top, FALSE);
}

void LauncherWindow::RememberLayout() noexcept {
    layoutDpi_ = dpi_;
    layout_.clear();
    for (HWND control = GetWindow(Handle(), GW_CHILD); control;
         control = GetWindow(control, GW_HWNDNEXT)) {
        RECT r;
        GetWindowRect(control, &r);
        MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&r), 2);
        layout_.push_back({control, r});
    }
    const auto font = reinterpret_cast<HFONT>(SendMessageA(Handle(), WM_GETFONT, 0, 0));
    hasLayoutFont_ = font && GetObjectA(font, sizeof layoutFont_, &layoutFont_) != 0;
}

// The window takes the rectangle the system suggests; the controls, their
// font and the list's lines follow the DPI; the picture is drawn at it.
void LauncherWindow::FollowDpi(int dpi, const RECT& suggested) noexcept {
    if (dpi <= 0) return;
    dpi_ = dpi;
    SetWindowPos(Handle(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    auto scale = [&](LONG length) { return RescaleDpi(length, layoutDpi_, dpi); };
    for (const PlacedControl& placed : layout_) {
        const RECT& r = placed.rect;
        const int x = scale(r.left);
        const int y = scale(r.top);
        MoveWindow(placed.control, x, y, scale(r.right) - x, scale(r.bottom) - y, FALSE);
    }
    if (hasLayoutFont_) {
        LOGFONTA font = layoutFont_;
        font.lfHeight = scale(font.lfHeight);
        fw::Font made(CreateFontIndirectA(&font));
        if (made) {
            for (const PlacedControl& placed : layout_)
                SendMessageA(placed.control, WM_SETFONT, reinterpret_cast<WPARAM>(made.Get()), FALSE);
            font_ = std::move(made);  // the old one only now, when no control uses it
        }
    }
    RemeasureItems(dpi);
    RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void LauncherWindow::ScaleAndCentre() noexcept {
    RECT r;
    if (options_.MainWindowWidth != 100) {
        GetWindowRect(Handle(), &r);
        const int d = ScaleDelta(r.right - r.left, options_.MainWindowWidth);
        MoveWindow(Handle(), r.left, r.top, r.right + d - r.left, r.bottom - r.top, FALSE);
        MoveControl(IDC_ENTRY_LIST, 0, 0, d, 0);
        MoveControl(IDC_INFO, d / 2, 0, 0, 0);
        MoveControl(IDC_CLOSE, d, 0, 0, 0);
    }
    if (options_.MainWindowHeight != 100) {
        GetWindowRect(Handle(), &r);
        const int d = ScaleDelta(r.bottom - r.top, options_.MainWindowHeight);
        MoveWindow(Handle(), r.left, r.top, r.right - r.left, r.bottom + d - r.top, FALSE);
        // Taller: the list moves down and keeps its height; shorter: it loses height.
        if (d > 0) MoveControl(IDC_ENTRY_LIST, 0, d, 0, 0);
        if (d < 0) MoveControl(IDC_ENTRY_LIST, 0, 0, 0, d);
        MoveControl(IDC_INSTALL, 0, d, 0, 0);
        MoveControl(IDC_INFO, 0, d, 0, 0);
        MoveControl(IDC_CLOSE, 0, d, 0, 0);
    }
    GetWindowRect(Handle(), &r);
    const int x = CentredOrigin(GetSystemMetrics(SM_CXSCREEN), r.right - r.left);
    const int y = CentredOrigin(GetSystemMetrics(SM_CYSCREEN), r.bottom - r.top);
    SetWindowPos(Handle(), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void LauncherWindow::MoveControl(int id, int dx, int dy, int dw, int dh) noexcept {
    HWND control = GetDlgItem(Handle(), id);
    RECT r;
    GetWindowRect(control, &r);
    POINT topLeft{r.left, r.top};
    POINT bottomRight{r.right, r.bottom};
    ScreenToClient(Handle(), &topLeft);
    ScreenToClient(Handle(), &bottomRight);
    const int left = topLeft.x + dx;
    const int right = bottomRight.x + dx + dw;
    const int top = topLeft.y + dy;
    const int bottom = bottomRight.y + dy + dh;
    MoveWindow(control, left, top, right - left, bottom - top, FALSE);
}

// The list is filled in two parts. The first holds what the first paint
// shows: a page from the top or, with a selection, the items up to it and a
// page past it, so that the list scrolls the selection into view as it would
// holding them all (it never scrolls past its last full page). The rest is
// added once the window is shown and painted, before the loop takes any
// message; until then a message from another thread finds the list complete,
// as the guard completes it first.
void LauncherWindow::FillEntryList() noexcept {
    const fw::ListBox list = EntryList();
    listItems_ = ListOrder(catalogue_, options_.SortList);
    // Room for all at once and no scroll bar updates per item: thousands of
    // entries would otherwise take a visible moment.
    SendMessageW(list.Handle(), LB_INITSTORAGE, listItems_.size(), 0);
    // The selection is known from the order alone, before the list holds
    // anything; an item the list refuses is looked at again at the end.
    std::optional<std::size_t> selection;
    if (options_.AutoSelect > 0) {
        listData_.reserve(listItems_.size());
        for (const ListItem& item : listItems_) listData_.push_back(item.data);
        selection = AutoSelectIndex(listData_, options_.AutoSelect);
        listData_.clear();
    }
    // The list's procedure called as SendMessage calls it on this thread,
    // without the trip through the window manager that Wine makes of every
    // message sent: a fifth less time to fill thousands of items.
    listProc_ = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(list.Handle(), GWLP_WNDPROC));
    SendMessageW(list.Handle(), WM_SETREDRAW, FALSE, 0);
    AddListItems(0, std::min<std::size_t>(1, listItems_.size()), 0);
    std::size_t firstPart = listItems_.size();
    if (const auto height = SendMessageW(list.Handle(), LB_GETITEMHEIGHT, 0, 0); height > 0) {
        RECT client{};
        GetClientRect(list.Handle(), &client);
        const auto page = static_cast<std::size_t>(client.bottom / height + 1);
        firstPart = std::min(firstPart, (selection ? *selection + 1 : 0) + 2 * page);
    }
    AddListItems(1, firstPart, 0);
    SendMessageW(list.Handle(), WM_SETREDRAW, TRUE, 0);
    if (selection) list.SetCurSel(static_cast<int>(*selection));
    if (firstPart == listItems_.size()) {
        FinishEntryList();
        return;
    }
    // The first paint's scroll bar is already the one of the whole list.
    SCROLLINFO scroll{sizeof scroll, SIF_ALL, 0, 0, 0, 0, 0};
    if (GetScrollInfo(list.Handle(), SB_VERT, &scroll)) {
        scroll.fMask = SIF_RANGE;
        scroll.nMax = static_cast<int>(listItems_.size()) - 1;
        SetScrollInfo(list.Handle(), SB_VERT, &scroll, FALSE);
    }
    listFilled_ = firstPart;
    listPending_ = true;
    SetWindowLongPtrW(list.Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PendingListProc));
}

// Adds items [first, last) of the order at the list's end, its top moving
// along and back to `top`: a variable-height list works out where a new item
// lies by adding up the heights of the items from its top one on, and with
// the top kept near the end 5,000 items take half the time under Wine.
void LauncherWindow::AddListItems(std::size_t first, std::size_t last, int top) noexcept {
    const fw::ListBox list = EntryList();
    HWND listWindow = list.Handle();
    constexpr std::size_t kTopStep = 128;
    // A name is converted into this buffer in one pass; only one that does
    // not fit (a macro can make it long) takes a string of its own.
    wchar_t buffer[256];
    bool moved = false;
    for (std::size_t i = first; i < last; ++i) {
        const ListItem& item = listItems_[i];
        const int length = fw::WidenInto(item.text, catalogue_.Encoding(), buffer, 255);
        buffer[length] = L'\0';
        const std::wstring longer = length == 0 && !item.text.empty() ? Shown(item.text) : std::wstring();
        const wchar_t* text = longer.empty() ? buffer : longer.c_str();
        const auto index = static_cast<int>(
            CallWindowProcW(listProc_, listWindow, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
        if (index < 0) {
            listRefused_ = true;
            continue;
        }
        CallWindowProcW(listProc_, listWindow, LB_SETITEMDATA, static_cast<WPARAM>(index), item.data);
        if (options_.AutoSelect > 0) listData_.push_back(item.data);
        if (static_cast<std::size_t>(index) % kTopStep == kTopStep - 1) {
            list.SetTopIndex(index);
            moved = true;
        }
    }
    if (moved) list.SetTopIndex(top);
}

// The rest of the list. The list box's own redraw switch does not stop it
// scrolling its pixels when its top moves, so the list is also out of sight
// for the system meanwhile, as DefWindowProc's WM_SETREDRAW makes a window:
// what shows stays as it is until the list is back where it was.
void LauncherWindow::CompleteEntryList() noexcept {
    if (!listPending_) return;
    listPending_ = false;
    HWND list = EntryList().Handle();
    SetWindowLongPtrW(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(listProc_));
    const std::size_t first = std::exchange(listFilled_, listItems_.size());
    const auto top = static_cast<int>(SendMessageW(list, LB_GETTOPINDEX, 0, 0));
    const LONG_PTR style = GetWindowLongPtrW(list, GWL_STYLE);
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SetWindowLongPtrW(list, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_VISIBLE));
    AddListItems(first, listItems_.size(), top);
    SetWindowLongPtrW(list, GWL_STYLE, style);
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    FinishEntryList();
}

// An item the list refused moves the ones after it up: the selection is
// then the one the list's own items give.
void LauncherWindow::FinishEntryList() noexcept {
    if (listRefused_ && options_.AutoSelect > 0) {
        const fw::ListBox list = EntryList();
        const auto selection = AutoSelectIndex(listData_, options_.AutoSelect);
        const int index = selection ? static_cast<int>(*selection) : LB_ERR;
        if (index != list.CurSel()) {
            list.SetCurSel(index);
            UpdateInstallCaption();
            UpdateButtonStates();
        }
    }
    listItems_ = std::vector<ListItem>();
    listData_ = std::vector<std::int32_t>();
}

void LauncherWindow::AfterShow() noexcept {
    if (!listPending_) return;
    UpdateWindow(Handle());
    CompleteEntryList();
}

LRESULT CALLBACK LauncherWindow::PendingListProc(HWND list, UINT msg, WPARAM wParam,
                                                 LPARAM lParam) noexcept {
    // The guard is gone before the window's object lets go of the window.
    auto* window = static_cast<LauncherWindow*>(Of(GetParent(list)));
    if (!window) return DefWindowProcW(list, msg, wParam, lParam);
    if (InSendMessage()) window->CompleteEntryList();
    return CallWindowProcW(window->listProc_, list, msg, wParam, lParam);
}

std::wstring LauncherWindow::Shown(std::string_view text) const {
    return fw::Widen(text, catalogue_.Encoding());
}

const LaunchEntry* LauncherWindow::SelectedEntry() const noexcept {
    const fw::ListBox list = EntryList();
    const int selection = list.CurSel();
    if (selection == LB_ERR) return nullptr;
    // The position is kept as a 16-bit signed number.
    const auto position = static_cast<std::int16_t>(LOWORD(list.ItemData(selection)));
    return catalogue_.At(position);
}

void LauncherWindow::UpdateInstallCaption() noexcept {
    std::string caption;
    bool asks = options_.AskBeforeInstall;
    if (const LaunchEntry* entry = SelectedEntry()) {
        caption = entry->InstallButText;
        asks = AsksBeforeInstall(*entry, asks);
    }
    if (caption.empty()) caption = asks ? "Install..." : "Install";  // ASCII: any encoding
    SetDlgItemTextW(Handle(), IDC_INSTALL, Shown(caption).c_str());
}

void LauncherWindow::UpdateButtonStates() noexcept {
    EnableWindow(GetDlgItem(Handle(), IDC_ENTRY_LIST), EntryList().Count() != 0);
    const LaunchEntry* entry = SelectedEntry();
    const bool actionable = entry && entry->IsActionable();
    EnableWindow(GetDlgItem(Handle(), IDC_INSTALL), actionable);
    EnableWindow(GetDlgItem(Handle(), IDC_INFO), actionable && options_.ShowInfoButton);
}

void LauncherWindow::DrawItemText(HDC dc, int itemIndex, const RECT& item, bool selected) noexcept {
    const LRESULT data = EntryList().ItemData(itemIndex);
    // LB_ERR's low word is -1, which names no entry.
    const LaunchEntry* entry = catalogue_.At(static_cast<std::int16_t>(LOWORD(data)));
    if (!entry) return;
    DrawLineLayout(dc,
                   LayOutLine(*entry, options_.LBLineFormat, options_.LBTextColor, ToItemRect(item), dpi_),
                   selected, catalogue_.Encoding());
}

void LauncherWindow::PaintBackground() noexcept {
    const fw::PaintDC paint(Handle());
    const int width = LOWORD(bitmapWidth_);
    const int height = LOWORD(bitmapHeight_);
    PaintBitmap(paint.Get(), background_.Get(), {0, 0, ScaleToDpi(width, dpi_), ScaleToDpi(height, dpi_)},
                width, height);
}

std::optional<LRESULT> LauncherWindow::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) noexcept {
    if (listPending_ && InSendMessage()) CompleteEntryList();
    switch (msg) {
    case WM_SYSCOMMAND:
        if (wParam == IDM_ABOUT) ShowAbout();
        return std::nullopt;  // the system handles every system command too
    case WM_PAINT:
        if (!background_) break;
        PaintBackground();
        return 0;
    case WM_DPICHANGED:
        FollowDpi(fw::DpiOf(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_CTLCOLORDLG: {
        std::optional<LRESULT> result = ColorListDialog::OnMessage(msg, wParam, lParam);
        if (backgroundBrush_) return reinterpret_cast<LRESULT>(backgroundBrush_.Get());
        return result;
    }
    }
    return ColorListDialog::OnMessage(msg, wParam, lParam);
}

void LauncherWindow::Install() noexcept {
    const LaunchEntry* selected = SelectedEntry();
    if (!selected || !selected->IsActionable()) {
        MessageBeep(0);
        return;
    }
    const LaunchEntry& entry = *selected;
    if (!entry.InstallTxt.empty()) {
        InstallNotesDialog notes(entry, catalogue_.Encoding());
        notes.Run(Handle());  // however it is closed, the installation goes on
    }
    if (entry.InstallApp.empty()) return;  // the entry only had notes to show
    const std::wstring name = Shown(entry.Name);
    if (AsksBeforeInstall(entry, options_.AskBeforeInstall) &&
        MessageBoxW(Handle(), Shown(kInstallQuestion).c_str(), name.c_str(),
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (!entry.ClipboardText.empty()) {
        const std::wstring clipboardText = Shown(entry.ClipboardText);
        if (!PutTextOnClipboard(Handle(), clipboardText)) {
            // Never claim it is there; the installer may still be of use.
            const std::wstring text = Shown(kClipboardFailedText) + clipboardText;
            MessageBoxW(Handle(), text.c_str(), name.c_str(), MB_OK | MB_ICONWARNING);
        } else if (!entry.ClipboardNotifyText.empty()) {
            MessageBoxW(Handle(), Shown(entry.ClipboardNotifyText).c_str(), name.c_str(),
                        MB_OK | MB_ICONINFORMATION);
        }
    }
    SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    const std::string installApp = fw::Utf8From(entry.InstallApp, catalogue_.Encoding());
    const bool started = RunInDirectory(installApp, {}, InstallerDirectory(installApp));
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    if (started) {
        if (options_.CloseOnInstall) CloseWindow();
        return;
    }
    MessageBeep(0);
    MessageBoxW(Handle(), Shown(kExecuteErrorText).c_str(), Shown(kExecuteErrorCaption).c_str(),
                MB_OK);
}

void LauncherWindow::ShowInfo() noexcept {
    const LaunchEntry* entry = SelectedEntry();
    if (!entry || !entry->IsActionable()) {
        MessageBeep(0);
        return;
    }
    InfoDialog info(*entry, catalogue_.Encoding());
    info.Run(Handle());
}

void LauncherWindow::ShowAbout() noexcept {
    fw::ModalDialog about("ABOUT");
    about.Run(Handle());
}

void LauncherWindow::OnCommand(int id, int code) noexcept {
    switch (id) {
    case IDC_INSTALL:
        Install();
        return;
    case IDC_INFO:
        ShowInfo();
        return;
    case IDC_ABOUT:
        ShowAbout();
        return;
    case IDC_ENTRY_LIST:
        if (code == LBN_SELCHANGE) {
            UpdateInstallCaption();
            UpdateButtonStates();
        }
        if (code == LBN_DBLCLK) Install();  // a double click does what the button does
        return;
    }
    ColorListDialog::OnCommand(id, code);  // 2 closes the window
}

}  // namespace launcher
