#include "startup/catalogue.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>
#include <utility>

#include "startup/options.h"
#include "startup/text.h"

namespace launcher {

namespace {

// What LoadEntries does to a value after reading it, in this order.
enum Steps : unsigned {
    kAsRead = 0,
    kExpand = 1,     // ExpandMacros
    kFolder = 2,     // AddTrailingBackslash
    kLower = 4,      // LowerAscii
};

struct Field {
    std::string_view key;
    std::string LaunchEntry::*member;
    std::size_t readSize;
    unsigned steps;
};

// In the order the keys are read.
constexpr Field kFields[] = {
    {"Name", &LaunchEntry::Name, 100, kExpand},
    {"Description", &LaunchEntry::Description, 100, kExpand},
    {"Location", &LaunchEntry::Location, 80, kExpand | kFolder | kLower},
    {"Text1", &LaunchEntry::Text1, 100, kAsRead},
    {"Text2", &LaunchEntry::Text2, 100, kAsRead},
    {"Text3", &LaunchEntry::Text3, 100, kAsRead},
    {"InfoTxt", &LaunchEntry::InfoTxt, 80, kExpand | kLower},
    {"InstallApp", &LaunchEntry::InstallApp, 80, kExpand | kLower},
    {"InstallTxt", &LaunchEntry::InstallTxt, 80, kExpand | kLower},
    {"InstallButText", &LaunchEntry::InstallButText, 20, kAsRead},
    {"ClipboardText", &LaunchEntry::ClipboardText, 100, kAsRead},
    {"ClipboardNotifyText", &LaunchEntry::ClipboardNotifyText, 250, kAsRead},
    {"Separator", &LaunchEntry::Separator, 20, kAsRead},
    {"LBLineFormat", &LaunchEntry::LBLineFormat, 100, kAsRead},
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

// Whether key a (name a, the mark, the decimal position a) sorts before key
// b, for names without code 7: the keys are compared as they would be
// written out, without writing them. Kept out of line: inlined into the
// sort it would add kilobytes to the program for no time that shows.
[[gnu::noinline]] bool KeyBefore(std::string_view nameA, std::int32_t a, std::string_view nameB, std::int32_t b) {
    const std::size_t common = std::min(nameA.size(), nameB.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (nameA[i] != nameB[i]) {
            return static_cast<unsigned char>(nameA[i]) < static_cast<unsigned char>(nameB[i]);
        }
    }
    // The shorter name's key goes on with the mark, which the longer name's
    // next character cannot equal.
    if (nameA.size() != nameB.size()) {
        const auto mark = static_cast<unsigned char>(kSortMark[0]);
        if (nameA.size() < nameB.size()) return mark < static_cast<unsigned char>(nameB[common]);
        return static_cast<unsigned char>(nameA[common]) < mark;
    }
    // The same name: the positions decide as texts do ("10" before "9").
    char textA[16];
    char textB[16];
    const char* endA = std::to_chars(textA, textA + sizeof textA, a).ptr;
    const char* endB = std::to_chars(textB, textB + sizeof textB, b).ptr;
    return std::string_view(textA, static_cast<std::size_t>(endA - textA)) <
           std::string_view(textB, static_cast<std::size_t>(endB - textB));
}

// The sorted order without making a key per entry, when no Name holds code
// 7: each key then splits right after its name and gives back its own
// position. Empty when some Name holds one.
std::optional<std::vector<ListItem>> SortedWithoutMarks(const EntryCatalogue& catalogue) {
    const auto count = static_cast<std::int32_t>(catalogue.Count());
    std::vector<std::string_view> names;
    names.reserve(catalogue.Count());
    for (std::int32_t i = 0; i < count; ++i) {
        const std::string_view name = catalogue.At(i)->Name;
        if (name.find(kSortMark[0]) != std::string_view::npos) return std::nullopt;
        names.push_back(name);
    }
    std::vector<std::int32_t> order(catalogue.Count());
    for (std::int32_t i = 0; i < count; ++i) order[static_cast<std::size_t>(i)] = i;
    std::sort(order.begin(), order.end(), [&names](std::int32_t a, std::int32_t b) {
        return KeyBefore(names[static_cast<std::size_t>(a)], a, names[static_cast<std::size_t>(b)], b);
    });
    std::vector<ListItem> items;
    items.reserve(order.size());
    for (const std::int32_t i : order) {
        items.push_back({std::string(names[static_cast<std::size_t>(i)]), i});
    }
    return items;
}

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
    // A text is worked on here and kept in a string made to its size: a
    // string grown in place keeps up to twice the room it needs, which for
    // thousands of entries is more than the settings file.
    std::string work;
    for (std::int32_t n = 1; n <= numEntries; ++n) {
        std::unique_ptr<LaunchEntry> entry(new (std::nothrow) LaunchEntry);
        if (!entry) continue;
        const SettingsReader::SectionKeys keys = settings.Section(std::string(kEntrySectionPrefix) + std::to_string(n));
        for (const Field& field : kFields) {
            const std::string_view value = keys.ReadString(field.key, "", field.readSize);
            if (field.steps == kAsRead) {
                (*entry).*field.member = std::string(value);
                continue;
            }
            work.assign(value);
            if (field.steps & kExpand) ExpandMacros(work, paths);
            if (field.steps & kFolder) AddTrailingBackslash(work);
            if (field.steps & kLower) LowerAscii(work);
            (*entry).*field.member = std::string(work);
        }
        entry->AskBeforeInstall = OwnFlag(keys, kAskKey);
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

    if (std::optional<std::vector<ListItem>> sorted = SortedWithoutMarks(catalogue)) {
        return std::move(*sorted);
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
