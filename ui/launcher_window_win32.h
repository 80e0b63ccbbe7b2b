// The launcher's main window: the entry list above Install, Info and Close.
#pragma once

#include <windows.h>

#include "framework/dialog_window.h"
#include "framework/list_box.h"
#include "startup/catalogue.h"
#include "startup/options.h"

namespace launcher {

class LauncherWindow : public fw::DialogWindow {
public:
    LauncherWindow(const LauncherOptions& options, const SettingsReader& settings,
                   const StartupPaths& paths) noexcept;

    // The entry behind the list's selection, if any.
    const LaunchEntry* SelectedEntry() const noexcept;

protected:
    const char* ClassName() const noexcept override { return kProductName; }
    void GetClassAttributes(WNDCLASSA& wc) const noexcept override;
    bool SetUp() noexcept override;
    void OnCommand(int id, int code) noexcept override;

private:
    fw::ListBox EntryList() const noexcept;
    void FillEntryList() noexcept;
    void UpdateInstallCaption() noexcept;
    void UpdateButtonStates() noexcept;
    void Install() noexcept;

    const LauncherOptions& options_;
    const SettingsReader& settings_;
    const StartupPaths& paths_;
    EntryCatalogue catalogue_;
};

}  // namespace launcher
