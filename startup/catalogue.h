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

// The texts of an entry in a catalogue lie in the catalogue: thousands of
// entries then take a few blocks of memory instead of a string each.
struct LaunchEntry {
    std::string_view Name;
    std::string_view Description;
    std::string_view Location;
    std::string_view Text1;
    std::string_view Text2;
    std::string_view Text3;
    std::string_view InfoTxt;
    std::string_view InstallApp;
    std::string_view InstallTxt;
    std::string_view InstallButText;
    std::string_view ClipboardText;
    std::string_view ClipboardNotifyText;
    std::string_view Separator;
    std::string_view LBLineFormat;
    // The entry's own say over the question before installing; empty when
    // the key is absent or empty, and the option holds.
    std::optional<bool> AskBeforeInstall;

    // Install and Info act only on such an entry.
    bool IsActionable() const { return !InstallApp.empty() || !InstallTxt.empty(); }
};

// Owns its entries and their texts; positions never change once loaded.
class EntryCatalogue {
public:
    std::size_t Count() const { return entries_.Size(); }
    // nullptr when no entry has that position. The entry stays where it is
    // until the next Append.
    const LaunchEntry* At(std::int32_t position) const;
    // Takes the entry, with copies of its texts; false (and the entry
    // dropped) when it is null or there is no memory for it.
    bool Append(std::unique_ptr<LaunchEntry> entry);

    // What the entries' texts are in: that of the settings they were loaded
    // from (LoadEntries sets it).
    TextEncoding Encoding() const { return encoding_; }
    void SetEncoding(TextEncoding encoding) { encoding_ = encoding; }

private:
    friend void LoadEntries(const SettingsReader&, const StartupPaths&, std::int32_t,
                            EntryCatalogue&);

    // Texts one after another in blocks that never move, all freed at once.
    class TextStore {
    public:
        TextStore() = default;
        TextStore(TextStore&& other) noexcept;
        TextStore& operator=(TextStore&& other) noexcept;
        // Room for size characters; nullptr without memory.
        char* Take(std::size_t size) {
            if (size > room_ && !NewBlock(size)) return nullptr;
            char* taken = free_;
            free_ += size;
            room_ -= size;
            return taken;
        }
        // Room for size characters, of which the next Commit takes some;
        // nullptr without memory.
        char* Room(std::size_t size) {
            if (size > room_ && !NewBlock(size)) return nullptr;
            return free_;
        }
        void Commit(std::size_t size) {
            free_ += size;
            room_ -= size;
        }
        // A copy of text here; false without memory.
        bool Keep(std::string_view& text);

    private:
        bool NewBlock(std::size_t size);

        NothrowArray<std::unique_ptr<char[]>> blocks_;
        char* free_ = nullptr;
        std::size_t room_ = 0;
        std::size_t nextBlock_ = 0;
    };

    TextEncoding encoding_ = TextEncoding::Ansi;
    TextStore texts_;
    // The Names apart from the other texts, where sorting reads them one
    // after another.
    TextStore names_;
    NothrowArray<LaunchEntry> entries_;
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
    std::string_view text;  // the entry's Name in the catalogue (see ListOrder)
    std::int32_t data;  // the entry's catalogue position
};

// The list's items in the order they are added: settings order, or sorted by
// name as the launcher has always sorted them: by byte, which for UTF-8 is by
// code point. Sorted, a Name holding code 7 shows only its text before the
// first place its key splits at.
std::vector<ListItem> ListOrder(const EntryCatalogue& catalogue, bool sortList);

// The index of the first item whose data is autoSelect - 1, if any.
std::optional<std::size_t> AutoSelectIndex(const std::vector<std::int32_t>& itemData,
                                           std::int32_t autoSelect);

}  // namespace launcher
