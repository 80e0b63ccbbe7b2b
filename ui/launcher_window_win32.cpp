#include "ui/launcher_window_win32.h"

#include <string>
#include <vector>

#include "ui/resources/resource_ids.h"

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

}  // namespace

LauncherWindow::LauncherWindow(const LauncherOptions& options, const SettingsReader& settings,
                               const StartupPaths& paths) noexcept
    : fw::DialogWindow(TemplateFor(options.MainWindowFont)),
      options_(options),
      settings_(settings),
      paths_(paths) {}

void LauncherWindow::GetClassAttributes(WNDCLASSA& wc) const noexcept {
    fw::DialogWindow::GetClassAttributes(wc);
    wc.hIcon = LoadIconA(wc.hInstance, MAKEINTRESOURCEA(IDI_LAUNCHER));
}

fw::ListBox LauncherWindow::EntryList() const noexcept {
    return fw::ListBox(GetDlgItem(Handle(), IDC_ENTRY_LIST));
}

bool LauncherWindow::SetUp() noexcept {
    SetWindowTextA(Handle(), options_.Caption.c_str());
    if (!options_.ShowInfoButton) ShowWindow(GetDlgItem(Handle(), IDC_INFO), SW_HIDE);
    LoadEntries(settings_, paths_, options_.NumEntries, catalogue_);
    FillEntryList();
    UpdateInstallCaption();
    UpdateButtonStates();
    return true;
}

void LauncherWindow::FillEntryList() noexcept {
    const fw::ListBox list = EntryList();
    for (const ListItem& item : ListOrder(catalogue_, options_.SortList)) {
        const int index = list.AddString(item.text);
        if (index >= 0) list.SetItemData(index, item.data);
    }
    if (options_.AutoSelect <= 0) return;
    // Read back from the list, so the selection follows what it really holds.
    std::vector<std::int32_t> data;
    const int count = list.Count();
    for (int i = 0; i < count; ++i) data.push_back(static_cast<std::int32_t>(list.ItemData(i)));
    if (const auto index = AutoSelectIndex(data, options_.AutoSelect))
        list.SetCurSel(static_cast<int>(*index));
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
    if (const LaunchEntry* entry = SelectedEntry()) caption = entry->InstallButText;
    if (caption.empty()) caption = options_.AskBeforeInstall ? "Install..." : "Install";
    SetDlgItemTextA(Handle(), IDC_INSTALL, caption.c_str());
}

void LauncherWindow::UpdateButtonStates() noexcept {
    EnableWindow(GetDlgItem(Handle(), IDC_ENTRY_LIST), EntryList().Count() != 0);
    const LaunchEntry* entry = SelectedEntry();
    const bool actionable = entry && entry->IsActionable();
    EnableWindow(GetDlgItem(Handle(), IDC_INSTALL), actionable);
    EnableWindow(GetDlgItem(Handle(), IDC_INFO), actionable && options_.ShowInfoButton);
}

void LauncherWindow::Install() noexcept {
    const LaunchEntry* entry = SelectedEntry();
    if (!entry || !entry->IsActionable()) {
        MessageBeep(0);
        return;
    }
}

void LauncherWindow::OnCommand(int id, int code) noexcept {
    switch (id) {
    case IDC_INSTALL:
        Install();
        return;
    case IDC_ENTRY_LIST:
        if (code == LBN_SELCHANGE) {
            UpdateInstallCaption();
            UpdateButtonStates();
        }
        if (code == LBN_DBLCLK) Install();  // a double click does what the button does
        return;
    }
    fw::DialogWindow::OnCommand(id, code);  // 2 closes the window
}

}  // namespace launcher
