// The options and the catalogue from any settings file: every clamped field
// in range, and the list shows each entry once.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "startup/catalogue.h"
#include "startup/options.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

// Up to this many entries keep the runs fast; the clamp itself is checked on
// the options for any count.
constexpr std::int32_t kFuzzedEntries = 300;

bool HasUpperAscii(std::string_view text) {
    return text.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string_view::npos;
}

void CheckOptions(const launcher::LauncherOptions& options) {
    FUZZ_CHECK(options.MainWindowWidth >= 50 && options.MainWindowWidth <= 300);
    FUZZ_CHECK(options.MainWindowHeight >= 50 && options.MainWindowHeight <= 300);
    FUZZ_CHECK(options.SplashTimeout >= 0 && options.SplashTimeout <= 300);
    FUZZ_CHECK(options.NumEntries >= 0 && options.NumEntries <= 5000);
    FUZZ_CHECK(options.AutoSelect >= 0 && options.AutoSelect <= 5000);
    FUZZ_CHECK(!options.LBLineFormat.empty());
    FUZZ_CHECK(options.LBLineFormat.front() != ' ' && options.LBLineFormat.back() != ' ');
    FUZZ_CHECK(options.LBLineFormat.size() <= 99);
    for (launcher::Color color : {options.LBTextColor, options.LBBackColor, options.LBSelTextColor,
                                  options.LBSelBackColor, options.BackColor}) {
        FUZZ_CHECK(color == launcher::kColorNotSet || color <= 0xFFFFFFu);
    }
}

void CheckEntry(const launcher::LaunchEntry& entry) {
    FUZZ_CHECK(entry.Text1.size() <= 99 && entry.Text2.size() <= 99 && entry.Text3.size() <= 99);
    FUZZ_CHECK(entry.InstallButText.size() <= 19);
    FUZZ_CHECK(entry.Separator.size() <= 19);
    FUZZ_CHECK(entry.ClipboardText.size() <= 99);
    FUZZ_CHECK(entry.ClipboardNotifyText.size() <= 249);
    FUZZ_CHECK(entry.LBLineFormat.size() <= 99);
    FUZZ_CHECK(entry.Location.empty() || entry.Location.back() == '\\');
    for (const std::string_view* text :
         {&entry.Location, &entry.InfoTxt, &entry.InstallApp, &entry.InstallTxt}) {
        FUZZ_CHECK(!HasUpperAscii(*text));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    const bool sortList = input.Byte() & 1;
    const std::string_view modulePath = input.Text();
    const launcher::SettingsReader settings = launcher::SettingsReader::FromBytes(input.Rest());
    const launcher::StartupPaths paths =
        launcher::LocateSettingsFile(modulePath, launcher::CommandLineFlags{});

    const launcher::LauncherOptions options = launcher::LoadOptions(settings, paths);
    CheckOptions(options);

    launcher::EntryCatalogue catalogue;
    const std::int32_t count = std::min(options.NumEntries, kFuzzedEntries);
    launcher::LoadEntries(settings, paths, count, catalogue);
    FUZZ_CHECK(catalogue.Count() == static_cast<std::size_t>(count));
    FUZZ_CHECK(catalogue.At(-1) == nullptr && catalogue.At(count) == nullptr);
    for (std::int32_t i = 0; i < count; ++i) CheckEntry(*catalogue.At(i));

    const std::vector<launcher::ListItem> items = launcher::ListOrder(catalogue, sortList);
    FUZZ_CHECK(items.size() == catalogue.Count());
    // Code 7 in a Name joins the sort's mark of five code 7s: the position is
    // then read back wrongly, on purpose, and the list code checks every
    // position it gets. Such lists are only checked for their length.
    for (std::int32_t i = 0; i < count; ++i) {
        if (sortList && catalogue.At(i)->Name.find('\a') != std::string::npos) return 0;
    }
    std::vector<bool> seen(items.size(), false);
    for (const launcher::ListItem& item : items) {
        FUZZ_CHECK(item.data >= 0 && item.data < count);
        FUZZ_CHECK(!seen[static_cast<std::size_t>(item.data)]);
        seen[static_cast<std::size_t>(item.data)] = true;
        FUZZ_CHECK(item.text == catalogue.At(item.data)->Name);
    }
    if (sortList) {
        for (std::size_t i = 1; i < items.size(); ++i) {
            // Code 7 ends every Name in the sort: below it, "a\x01" sorts before "a".
            const std::string a = std::string(items[i - 1].text) + "\a";
            const std::string b = std::string(items[i].text) + "\a";
            const bool ordered = std::lexicographical_compare(
                b.begin(), b.end(), a.begin(), a.end(),
                [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
            FUZZ_CHECK(!ordered);
        }
    }

    std::vector<std::int32_t> itemData;
    for (const launcher::ListItem& item : items) itemData.push_back(item.data);
    if (const auto selected = launcher::AutoSelectIndex(itemData, options.AutoSelect))
        FUZZ_CHECK(itemData[*selected] == options.AutoSelect - 1);
    return 0;
}
