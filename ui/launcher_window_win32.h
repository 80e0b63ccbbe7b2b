// The launcher's main window: the entry list above Install, Info and Close.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/handles.h"
#include "framework/list_box.h"
#include "startup/catalogue.h"
#include "startup/options.h"
#include "ui/color_list_dialog_win32.h"

namespace launcher {

class LauncherWindow : public ColorListDialog {
public:
    // The options' Caption and picture and sound names are UTF-8, the other
    // texts and the paths in the settings' encoding. Reads the background picture; a picture that cannot be loaded is
    // reported here, before any window shows.
    // The settings are kept only until the entries are loaded from them.
    LauncherWindow(const LauncherOptions& options, SettingsReader settings,
                   const StartupPaths& paths) noexcept;
    ~LauncherWindow() override;

    // The entry behind the list's selection, if any.
    const LaunchEntry* SelectedEntry() const noexcept;

    void AfterShow() noexcept override;

protected:
    const char* ClassName() const noexcept override { return kProductName; }
    void GetClassAttributes(WNDCLASSW& wc) const noexcept override;
    bool SetUp() noexcept override;
    std::optional<LRESULT> OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) noexcept override;
    void OnCommand(int id, int code) noexcept override;
    void DrawItemText(HDC dc, int itemIndex, const RECT& item, bool selected) noexcept override;

private:
    fw::ListBox EntryList() const noexcept;
    // An entry's text (or an ASCII one) as the system shows it.
    std::wstring Shown(std::string_view text) const;
    void FitLayoutToDpi() noexcept;
    SIZE DesignBaseUnits() const noexcept;
    void RememberLayout() noexcept;
    void FollowDpi(int dpi, const RECT& suggested) noexcept;
    void ScaleAndCentre() noexcept;
    void MoveControl(int id, int dx, int dy, int dw, int dh) noexcept;
    void FillEntryList() noexcept;
    void AddListItems(std::size_t first, std::size_t last, int top) noexcept;
    void CompleteEntryList() noexcept;
    void FinishEntryList() noexcept;
    // The list's procedure while its rest is still to come.
    static LRESULT CALLBACK PendingListProc(HWND list, UINT msg, WPARAM wParam, LPARAM lParam) noexcept;
    void UpdateInstallCaption() noexcept;
    void UpdateButtonStates() noexcept;
    void PaintBackground() noexcept;
    void Install() noexcept;
    void ShowInfo() noexcept;
    void ShowAbout() noexcept;

    const LauncherOptions& options_;
    SettingsReader settings_;
    const StartupPaths& paths_;
    EntryCatalogue catalogue_;
    fw::Bitmap background_;
    fw::Brush backgroundBrush_;
    std::int32_t bitmapWidth_ = 0;
    std::int32_t bitmapHeight_ = 0;
    int dpi_ = 96;  // the window's
    // Where the controls were after set-up, and at which DPI: each DPI change
    // scales from here, so nothing drifts by a pixel per change.
    struct PlacedControl {
        HWND control;
        RECT rect;
    };
    std::vector<PlacedControl> layout_;
    int layoutDpi_ = 96;
    LOGFONTA layoutFont_{};
    bool hasLayoutFont_ = false;
    fw::Font font_;  // the dialog's font remade for a new DPI; the controls use it
    // The list's items in order while it fills, how many it has been given,
    // and what it holds (for the selection, with AutoSelect).
    std::vector<ListItem> listItems_;
    std::size_t listFilled_ = 0;
    std::vector<std::int32_t> listData_;
    bool listRefused_ = false;  // an item was refused: those after it moved up
    bool listPending_ = false;  // the rest of the list is still to come
    WNDPROC listProc_ = nullptr;
};

}  // namespace launcher
