// A collection folder with its own launcher, and one running launcher.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/wine/wine_driver.h"
#include "ui/resource_ids.h"

namespace wine_test {

inline constexpr char kMainClass[] = "Brelvane";

// A collection folder holding a copy of the launcher and its settings.
class Collection {
public:
    explicit Collection(const std::string& settings, const std::string& programName = "launcher.exe")
        : exe_(folder_.CopyProgram("launcher.exe", programName)) {
        if (!settings.empty()) {
            const std::string base = programName.substr(0, programName.find('.'));
            folder_.WriteFile(base + ".ini", settings);
        }
    }
    const TempFolder& Folder() const { return folder_; }
    const std::string& Exe() const { return exe_; }

private:
    TempFolder folder_{"coll"};
    std::string exe_;
};

// One running launcher with its main window.
class Session {
public:
    explicit Session(const std::string& exe, const std::string& arguments = {})
        : program_(exe, arguments), window_(program_.WaitForWindow(kMainClass)) {}
    ~Session() {
        if (window_ && IsWindow(window_)) PostMessageA(window_, WM_CLOSE, 0, 0);
    }

    HWND Window() const { return window_; }
    HWND Control(int id) const { return GetDlgItem(window_, id); }
    std::vector<wine_test::ListItem> Items() const { return wine_test::ListItems(Control(IDC_ENTRY_LIST)); }
    int Selection() const { return wine_test::ListSelection(Control(IDC_ENTRY_LIST)); }
    Program& Process() { return program_; }

    // Closes as the user does and gives the exit code.
    std::optional<DWORD> Close() {
        PostMessageA(window_, WM_CLOSE, 0, 0);
        window_ = nullptr;
        return program_.WaitForExit();
    }

private:
    Program program_;
    HWND window_;
};

// The texts and the item data of a list's items, each in list order.
inline std::vector<std::string> Texts(const std::vector<ListItem>& items) {
    std::vector<std::string> texts;
    for (const auto& item : items) texts.push_back(item.text);
    return texts;
}

inline std::vector<std::int32_t> Data(const std::vector<ListItem>& items) {
    std::vector<std::int32_t> data;
    for (const auto& item : items) data.push_back(item.data);
    return data;
}

}  // namespace wine_test
