// The packages of the [EntryN] sections and the order the list shows them in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "startup/command_line.h"
#include "startup/nothrow_array.h"
#include "startup/options.h"
#include "startup/settings_reader.h"

namespace launcher {

// [Entry1], [Entry2], ...: the prefix, then the number without leading zeros.
inline constexpr std::string_view kEntrySectionPrefix = "Entry";

struct LaunchEntry {
    std::string Name;
    std::string Description;
    std::string Location;
    std::string Text1;
    std::string Text2;
    std::string Text3;
    std::string InfoTxt;
    std::string InstallApp;
    std::string InstallTxt;
    std::string InstallButText;
    std::string ClipboardText;
    std::string ClipboardNotifyText;
    std::string Separator;
    std::string LBLineFormat;
    // The entry's own say over the question before installing; empty when
    // the key is absent or empty, and the option holds.
    std::optional<bool> AskBeforeInstall;

    // Install and Info act only on such an entry.
    bool IsActionable() const { return !InstallApp.empty() || !InstallTxt.empty(); }
};

// Owns its entries; positions never change once loaded.
class EntryCatalogue {
public:
    std::size_t Count() const { return entries_.Size(); }
    // nullptr when no entry has that position.
    const LaunchEntry* At(std::int32_t position) const;
    // Takes the entry; false (and the entry dropped) when it is null or there
    // is no memory for its slot.
    bool Append(std::unique_ptr<LaunchEntry> entry);

    // What the entries' texts are in: that of the settings they were loaded
    // from (LoadEntries sets it).
    TextEncoding Encoding() const { return encoding_; }
    void SetEncoding(TextEncoding encoding) { encoding_ = encoding; }

private:
    TextEncoding encoding_ = TextEncoding::Ansi;
    NothrowArray<std::unique_ptr<LaunchEntry>> entries_;
};

struct EntryKey {
    std::string_view name;
    std::size_t readSize;  // 0 for the flag
    OptionKind kind = OptionKind::Text;
};

// What LoadEntries reads from each section, in its order: for tools that
// explain a settings file.
std::span<const EntryKey> EntryKeys();

// Whether Install asks first for this entry: its own AskBeforeInstall, else
// the option's.
bool AsksBeforeInstall(const LaunchEntry& entry, bool askOption);

// Appends the entries of [Entry1] .. [Entry<numEntries>]. The paths are in the
// settings' encoding, so that a value with a macro is all in one encoding.
void LoadEntries(const SettingsReader& settings, const StartupPaths& paths,
                 std::int32_t numEntries, EntryCatalogue& catalogue);

struct ListItem {
    std::string text;   // the entry's Name
    std::int32_t data;  // the entry's catalogue position
};

// The list's items in the order they are added: settings order, or sorted by
// name as the launcher has always sorted them: by byte, which for UTF-8 is by
// code point.
std::vector<ListItem> ListOrder(const EntryCatalogue& catalogue, bool sortList);

// The index of the first item whose data is autoSelect - 1, if any.
std::optional<std::size_t> AutoSelectIndex(const std::vector<std::int32_t>& itemData,
                                           std::int32_t autoSelect);

}  // namespace launcher
