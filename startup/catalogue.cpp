#include "startup/catalogue.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "startup/options.h"
#include "startup/text.h"

namespace launcher {

namespace {

struct Field {
    std::string_view key;
    std::string LaunchEntry::*member;
    std::size_t readSize;
};

// In the order the keys are read.
constexpr Field kFields[] = {
    {"Name", &LaunchEntry::Name, 100},
    {"Description", &LaunchEntry::Description, 100},
    {"Location", &LaunchEntry::Location, 80},
    {"Text1", &LaunchEntry::Text1, 100},
    {"Text2", &LaunchEntry::Text2, 100},
    {"Text3", &LaunchEntry::Text3, 100},
    {"InfoTxt", &LaunchEntry::InfoTxt, 80},
    {"InstallApp", &LaunchEntry::InstallApp, 80},
    {"InstallTxt", &LaunchEntry::InstallTxt, 80},
    {"InstallButText", &LaunchEntry::InstallButText, 20},
    {"ClipboardText", &LaunchEntry::ClipboardText, 100},
    {"ClipboardNotifyText", &LaunchEntry::ClipboardNotifyText, 250},
    {"Separator", &LaunchEntry::Separator, 20},
    {"LBLineFormat", &LaunchEntry::LBLineFormat, 100},
};

constexpr std::string_view kAskKey = "AskBeforeInstall";

// Read as the option is (only exactly 1 is on). The reader hands back the
// default for an absent or empty key, so two different defaults tell those
// apart from a value.
std::optional<bool> OwnFlag(const SettingsReader::SectionKeys& keys, std::string_view key) {
    const std::uint32_t asOff = keys.GetInt(key, 0);
    if (asOff != keys.GetInt(key, 1)) return std::nullopt;
    return static_cast<std::uint16_t>(asOff) == 1;
}

// Code 7 sorts below every printable character, so a Name that begins another
// sorts first; the position after it keeps the keys unique.
constexpr std::string_view kSortMark = "\a\a\a\a\a";

}  // namespace

const LaunchEntry* EntryCatalogue::At(std::int32_t position) const {
    if (position < 0 || static_cast<std::size_t>(position) >= entries_.Size()) return nullptr;
    return entries_[static_cast<std::size_t>(position)].get();
}

bool EntryCatalogue::Append(std::unique_ptr<LaunchEntry> entry) {
    return entry && entries_.Push(std::move(entry));
}

std::span<const EntryKey> EntryKeys() {
    static const auto kKeys = [] {
        std::array<EntryKey, std::size(kFields) + 1> keys{};
        for (std::size_t i = 0; i < std::size(kFields); ++i) {
            keys[i] = {kFields[i].key, kFields[i].readSize};
        }
        keys.back() = {kAskKey, 0, OptionKind::Flag};
        return keys;
    }();
    return kKeys;
}

bool AsksBeforeInstall(const LaunchEntry& entry, bool askOption) {
    return entry.AskBeforeInstall.value_or(askOption);
}

void LoadEntries(const SettingsReader& settings, const StartupPaths& paths,
                 std::int32_t numEntries, EntryCatalogue& catalogue) {
    catalogue.SetEncoding(settings.Encoding());
    for (std::int32_t n = 1; n <= numEntries; ++n) {
        std::unique_ptr<LaunchEntry> entry(new (std::nothrow) LaunchEntry);
        if (!entry) continue;
        const SettingsReader::SectionKeys keys = settings.Section(std::string(kEntrySectionPrefix) + std::to_string(n));
        for (const Field& field : kFields) {
            (*entry).*field.member = keys.GetString(field.key, "", field.readSize);
        }
        entry->AskBeforeInstall = OwnFlag(keys, kAskKey);
        for (std::string* text : {&entry->Name, &entry->Description, &entry->Location,
                                  &entry->InfoTxt, &entry->InstallApp, &entry->InstallTxt}) {
            ExpandMacros(*text, paths);
        }
        AddTrailingBackslash(entry->Location);
        for (std::string* text :
             {&entry->Location, &entry->InfoTxt, &entry->InstallApp, &entry->InstallTxt}) {
            LowerAscii(*text);
        }
        catalogue.Append(std::move(entry));
    }
}

std::vector<ListItem> ListOrder(const EntryCatalogue& catalogue, bool sortList) {
    std::vector<ListItem> items;
    items.reserve(catalogue.Count());
    const auto count = static_cast<std::int32_t>(catalogue.Count());
    if (!sortList) {
        for (std::int32_t i = 0; i < count; ++i) items.push_back({catalogue.At(i)->Name, i});
        return items;
    }

    std::vector<std::string> keys;
    keys.reserve(catalogue.Count());
    for (std::int32_t i = 0; i < count; ++i) {
        std::string key = catalogue.At(i)->Name;
        key.append(kSortMark);
        key.append(std::to_string(i));
        keys.push_back(std::move(key));
    }
    // No two keys are equal (each ends in its own position after the mark),
    // and std::string compares its characters as unsigned codes.
    std::sort(keys.begin(), keys.end());

    // The position is read back from the key, not remembered: a Name holding
    // code 7 characters (even one at its end, which joins the mark) splits early
    // and gets a wrong position, at worst one that names no entry, which the
    // window then neither draws nor acts on. Kept on purpose, so the list
    // matches the sort rule exactly.
    std::string name;
    std::string position;
    for (const std::string& key : keys) {
        SplitAt(key, kSortMark, name, position);
        items.push_back({name, TextToInt(position).value});
    }
    return items;
}

std::optional<std::size_t> AutoSelectIndex(const std::vector<std::int32_t>& itemData,
                                           std::int32_t autoSelect) {
    if (autoSelect <= 0) return std::nullopt;
    for (std::size_t i = 0; i < itemData.size(); ++i) {
        if (itemData[i] == autoSelect - 1) return i;
    }
    return std::nullopt;
}

}  // namespace launcher
