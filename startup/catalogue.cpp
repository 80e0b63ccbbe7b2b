#include "startup/catalogue.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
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
    std::string_view LaunchEntry::*member;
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

// LoadEntries keeps the first field's texts apart.
static_assert(kFields[0].member == &LaunchEntry::Name);

constexpr std::string_view kAskKey = "AskBeforeInstall";

// Every field's key, then the flag's, with the defaults and sizes they are
// read with.
using Query = SettingsReader::KeyQueries::Query;
constexpr auto kQueries = [] {
    std::array<Query, std::size(kFields) + 1> queries{};
    for (std::size_t i = 0; i < std::size(kFields); ++i) {
        queries[i] = {kFields[i].key, "", kFields[i].readSize};
    }
    queries.back() = {kAskKey, "", kIntTextSize};
    return queries;
}();

// Read as the option is (only exactly 1 is on); an absent or empty key
// leaves the say to the option.
std::optional<bool> OwnFlag(std::string_view text) {
    if (text.empty()) return std::nullopt;
    return static_cast<std::uint16_t>(SettingsReader::IntFromText(text, 0)) == 1;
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

// Eight characters of a key from `from` on (within its name or just after
// it), as one number that compares as they do: up to the mark's first
// character, which no name holds here, then zeros. Two keys whose numbers
// differ first differ there, so the numbers order them as the keys do.
std::uint64_t KeyHead(std::string_view name, std::size_t from) {
    if (name.size() - from >= 8) {
        std::uint64_t head;
        std::memcpy(&head, name.data() + from, sizeof head);
        // The first character the highest.
        if constexpr (std::endian::native == std::endian::little) head = __builtin_bswap64(head);
        return head;
    }
    std::uint64_t head = 0;
    std::size_t taken = 0;
    for (; taken < 8 && from + taken < name.size(); ++taken) {
        head = head << 8 | static_cast<unsigned char>(name[from + taken]);
    }
    if (taken == 8) return head;
    head = head << 8 | static_cast<unsigned char>(kSortMark[0]);
    ++taken;
    return taken == 8 ? head : head << (8 * (8 - taken));
}

// Whether name holds code 7, a word at a time: names are short, and a call
// of memchr would take longer.
bool HoldsMark(std::string_view name) {
    const auto holds = [&](std::size_t at) {
        std::uint64_t word;
        std::memcpy(&word, name.data() + at, sizeof word);
        return HoldsByte(word, static_cast<std::uint8_t>(kSortMark[0]));
    };
    if (name.size() < 8) return name.find(kSortMark[0]) != std::string_view::npos;
    // The last word overlaps the one before it.
    for (std::size_t i = 0; name.size() - i > 8; i += 8) {
        if (holds(i)) return true;
    }
    return holds(name.size() - 8);
}

// Where an entry goes in the sorted order: the start of its key as a number,
// and its position.
struct SortedItem {
    std::uint64_t head;
    std::int32_t position;
};

// Sorts the count items by head, and items of the same head by before(a,
// b): a radix sort over the bits in which the heads differ (differ: each
// head xor the first, all or-ed), then a merge sort of each run of the same
// head, in items and spare (as much room), turn about. Both are short loops:
// std::sort would add kilobytes to the program and take longer for heads
// that mostly differ. Gives where the sorted items are.
template <typename Before>
SortedItem* SortByHead(SortedItem* items, SortedItem* spare, std::size_t count,
                       std::uint64_t differ, Before before) {
    if (count < 2) return items;
    if (differ != 0) {
        // Digits of at most 11 bits, as few as cover the bits that differ
        // and all of one width: fewer passes than bytes, with counts that
        // stay in the nearest cache.
        constexpr unsigned kWidest = 11;
        const auto lowest = static_cast<unsigned>(std::countr_zero(differ));
        const unsigned span = 64 - static_cast<unsigned>(std::countl_zero(differ)) - lowest;
        const unsigned passes = (span + kWidest - 1) / kWidest;
        const unsigned width = (span + passes - 1) / passes;
        const std::size_t values = std::size_t(1) << width;
        const std::uint64_t mask = values - 1;
        // The items as kStreams parts one after another, each with its own
        // counts: a digit that few values share would otherwise make every
        // move wait for the count the last one raised.
        constexpr std::size_t kStreams = 4;
        std::size_t bounds[kStreams + 1];
        for (std::size_t s = 0; s <= kStreams; ++s) bounds[s] = s * count / kStreams;
        const std::size_t shortest = count / kStreams;
        const auto eachItem = [&](auto&& visit) {
            for (std::size_t i = 0; i < shortest; ++i) {
                for (std::size_t s = 0; s < kStreams; ++s) visit(s, bounds[s] + i);
            }
            for (std::size_t s = 0; s < kStreams; ++s) {
                for (std::size_t i = bounds[s] + shortest; i < bounds[s + 1]; ++i) visit(s, i);
            }
        };
        std::vector<std::uint32_t> starts(kStreams * values);
        // From the lowest digit up, each pass keeping the order of the last;
        // a digit all heads share moves nothing. The parts hold other items
        // after each pass, so each pass counts its own.
        for (unsigned pass = 0; pass < passes; ++pass) {
            std::uint32_t* const start = starts.data();
            const unsigned shift = lowest + pass * width;
            std::fill(starts.begin(), starts.end(), 0);
            eachItem([&](std::size_t s, std::size_t i) {
                ++start[s * values + (items[i].head >> shift & mask)];
            });
            const std::uint64_t firstDigit = items[0].head >> shift & mask;
            std::size_t holding = 0;
            for (std::size_t s = 0; s < kStreams; ++s) holding += start[s * values + firstDigit];
            if (holding == count) continue;
            std::uint32_t at = 0;
            for (std::size_t value = 0; value < values; ++value) {
                for (std::size_t s = 0; s < kStreams; ++s) {
                    at += std::exchange(start[s * values + value], at);
                }
            }
            eachItem([&](std::size_t s, std::size_t i) {
                const SortedItem& item = items[i];
                spare[start[s * values + (item.head >> shift & mask)]++] = item;
            });
            std::swap(items, spare);
        }
    }
    for (std::size_t begin = 0; begin < count;) {
        std::size_t end = begin + 1;
        while (end < count && items[end].head == items[begin].head) ++end;
        SortedItem* const run = items + begin;
        const std::size_t size = end - begin;
        // Runs of 1, 2, 4 ... merged in pairs into spare and copied back.
        for (std::size_t width = 1; width < size; width *= 2) {
            SortedItem* out = spare;
            for (std::size_t low = 0; low < size; low += 2 * width) {
                const std::size_t middle = std::min(low + width, size);
                const std::size_t high = std::min(low + 2 * width, size);
                std::size_t a = low;
                std::size_t b = middle;
                while (a < middle && b < high) *out++ = before(run[b], run[a]) ? run[b++] : run[a++];
                while (a < middle) *out++ = run[a++];
                while (b < high) *out++ = run[b++];
            }
            std::copy_n(spare, size, run);
        }
        begin = end;
    }
    return items;
}

// How many characters a and b begin with alike, up to most.
std::size_t SharedLength(std::string_view a, std::string_view b, std::size_t most) {
    std::size_t same = 0;
    while (most - same >= 8 && std::memcmp(a.data() + same, b.data() + same, 8) == 0) same += 8;
    while (same < most && a[same] == b[same]) ++same;
    return same;
}

// The list in key order: by each key's head first, and the whole keys when
// the heads are the same. Without code 7 in any Name the keys are compared
// without writing them out (each then splits right after its name and gives
// back its own position); else they are written out, and what the list
// shows is read back from them.
std::vector<ListItem> SortedList(const EntryCatalogue& catalogue) {
    const std::size_t size = catalogue.Count();
    const auto count = static_cast<std::int32_t>(size);
    if (count == 0) return {};
    // Read from the entries once: the names lie close together, the
    // entries do not.
    std::vector<std::string_view> names;
    names.reserve(size);
    const std::string_view first = catalogue.At(0)->Name;
    bool marks = false;
    // What all names begin with decides nothing: the heads start after it.
    std::size_t common = first.size();
    for (std::int32_t i = 0; i < count; ++i) {
        const std::string_view name = catalogue.At(i)->Name;
        names.push_back(name);
        marks = marks || HoldsMark(name);
        if (common != 0) common = SharedLength(first, name, std::min(common, name.size()));
    }
    const auto nameOf = [&](std::int32_t position) { return names[static_cast<std::size_t>(position)]; };
    std::vector<std::string> keys;
    if (marks) {
        keys.reserve(size);
        for (std::int32_t i = 0; i < count; ++i) {
            std::string key(nameOf(i));
            key.append(kSortMark);
            key.append(std::to_string(i));
            keys.push_back(std::move(key));
        }
    }
    // Filled before they are read: left uninitialised.
    const auto order = std::make_unique_for_overwrite<SortedItem[]>(size);
    const auto spare = std::make_unique_for_overwrite<SortedItem[]>(size);
    std::uint64_t differ = 0;
    if (!marks) {
        const std::uint64_t firstHead = KeyHead(first, common);
        for (std::int32_t i = 0; i < count; ++i) {
            const std::uint64_t head = KeyHead(nameOf(i), common);
            differ |= head ^ firstHead;
            order[static_cast<std::size_t>(i)] = {head, i};
        }
    } else {
        for (std::int32_t i = 0; i < count; ++i) order[static_cast<std::size_t>(i)] = {0, i};
    }
    // No two keys are equal (each ends in its own position after the mark),
    // so any sort gives the one order; std::string compares its characters
    // as unsigned codes.
    const auto before = [&](const SortedItem& a, const SortedItem& b) {
        if (marks) return keys[static_cast<std::size_t>(a.position)] < keys[static_cast<std::size_t>(b.position)];
        return KeyBefore(nameOf(a.position), a.position,
                         nameOf(b.position), b.position);
    };
    const SortedItem* const sortedItems = SortByHead(order.get(), spare.get(), size, differ, before);
    std::vector<ListItem> items;
    items.reserve(size);
    for (const SortedItem& sorted : std::span(sortedItems, size)) {
        const std::string_view name = nameOf(sorted.position);
        if (!marks) {
            items.push_back({name, sorted.position});
            continue;
        }
        // The position is read back from the key, not remembered: a Name
        // holding code 7 characters (even one at its end, which joins the
        // mark) splits early and gets a wrong position, at worst one that
        // names no entry, which the window then neither draws nor acts on.
        // Kept on purpose, so the list matches the sort rule exactly. The
        // text before the split is the start of the Name the key was made of.
        const std::string_view key = keys[static_cast<std::size_t>(sorted.position)];
        const std::size_t split = key.find(kSortMark);
        items.push_back({name.substr(0, split),
                         TextToInt(key.substr(split + kSortMark.size())).value});
    }
    return items;
}

// The widest piece of text copied and looked at in one step: 16 bytes where
// the processor has SSE2 (every x86-64), else a word of its own size.
#if defined(__SSE2__)
using Chunk = std::uint8_t __attribute__((vector_size(16)));
#else
using Chunk = std::uintptr_t;
#endif

// Overloaded below for 16 bytes.
using launcher::HoldsByte;
using launcher::LowerAsciiBytes;

#if defined(__SSE2__)
// The word helpers of text.h for 16 bytes. One signed comparison finds A to
// Z: moved by 0x80 - 'A', they are the 26 lowest signed bytes.
Chunk LowerAsciiBytes(Chunk chunk) {
    using Signed = std::int8_t __attribute__((vector_size(16)));
    const auto upper = reinterpret_cast<Signed>(chunk + (0x80 - 'A')) < -0x80 + 26;
    return chunk | (reinterpret_cast<Chunk>(upper) & 0x20);
}

bool HoldsByte(Chunk chunk, std::uint8_t byte) {
    using Halves = std::uint64_t __attribute__((vector_size(16)));
    const auto found = reinterpret_cast<Halves>(chunk == byte);
    return (found[0] | found[1]) != 0;
}
#endif

// text into out, lower-cased from A to Z if kLower, and with kSign only up to
// its first "$": the offset of that "$", with at least the text before it
// copied (maybe some after), or npos with all of it copied. Looking for the
// sign as the text goes by reads it once, where a search first and a copy
// after would read it twice.
//
// A piece at a time: the texts are short, and a call of memcpy would take
// longer. The last piece overlaps the one before it, which writes its bytes
// twice the same and looks again at bytes that hold no "$".
template <bool kLower, bool kSign, typename Piece>
std::size_t CopyPieces(const char* from, std::size_t size, char* out) {
    const auto step = [&](std::size_t at) {
        Piece piece;
        std::memcpy(&piece, from + at, sizeof piece);
        const bool sign = kSign && HoldsByte(piece, '$');
        if constexpr (kLower) piece = LowerAsciiBytes(piece);
        std::memcpy(out + at, &piece, sizeof piece);
        if (!sign) return std::string_view::npos;
        while (from[at] != '$') ++at;
        return at;
    };
    for (std::size_t i = 0; size - i > sizeof(Piece); i += sizeof(Piece)) {
        const std::size_t sign = step(i);
        if (sign != std::string_view::npos) return sign;
    }
    return step(size - sizeof(Piece));
}

template <bool kLower, bool kSign>
std::size_t CopyUpTo(std::string_view text, char* out) {
    const std::size_t size = text.size();
    const char* from = text.data();
    if (size >= sizeof(Chunk)) return CopyPieces<kLower, kSign, Chunk>(from, size, out);
    if constexpr (sizeof(Chunk) > 8) {
        if (size >= 8) return CopyPieces<kLower, kSign, std::uint64_t>(from, size, out);
    }
    if constexpr (sizeof(Chunk) > 4) {
        if (size >= 4) return CopyPieces<kLower, kSign, std::uint32_t>(from, size, out);
    }
    for (std::size_t i = 0; i < size; ++i) {
        if (kSign && from[i] == '$') return i;
        out[i] = kLower ? LowerAsciiChar(from[i]) : from[i];
    }
    return std::string_view::npos;
}

template <bool kLower>
void CopyText(std::string_view text, char* out) {
    CopyUpTo<kLower, false>(text, out);
}

template <bool kLower>
std::size_t CopyToSign(std::string_view text, char* out) {
    return CopyUpTo<kLower, true>(text, out);
}

}  // namespace

EntryCatalogue::TextStore::TextStore(TextStore&& other) noexcept
    : blocks_(std::move(other.blocks_)),
      free_(std::exchange(other.free_, nullptr)),
      room_(std::exchange(other.room_, 0)),
      nextBlock_(std::exchange(other.nextBlock_, 0)) {
    other.blocks_ = {};
}

EntryCatalogue::TextStore& EntryCatalogue::TextStore::operator=(TextStore&& other) noexcept {
    if (this != &other) {
        blocks_ = std::move(other.blocks_);
        other.blocks_ = {};
        free_ = std::exchange(other.free_, nullptr);
        room_ = std::exchange(other.room_, 0);
        nextBlock_ = std::exchange(other.nextBlock_, 0);
    }
    return *this;
}

bool EntryCatalogue::TextStore::NewBlock(std::size_t size) {
    // Blocks grow to a size whose unused end costs little; a longer text
    // gets a block of its own size.
    constexpr std::size_t kFirstBlock = 4096;
    constexpr std::size_t kLargestBlock = 64 * 1024;
    nextBlock_ = std::clamp(nextBlock_ * 2, kFirstBlock, kLargestBlock);
    const std::size_t blockSize = std::max(size, nextBlock_);
    std::unique_ptr<char[]> block(new (std::nothrow) char[blockSize]);
    if (!block) return false;
    char* start = block.get();
    if (!blocks_.Push(std::move(block))) return false;
    free_ = start;
    room_ = blockSize;
    return true;
}

bool EntryCatalogue::TextStore::Keep(std::string_view& text) {
    if (text.empty()) {
        text = {};
        return true;
    }
    char* copy = Take(text.size());
    if (!copy) return false;
    CopyText<false>(text, copy);
    text = std::string_view(copy, text.size());
    return true;
}

const LaunchEntry* EntryCatalogue::At(std::int32_t position) const {
    if (position < 0 || static_cast<std::size_t>(position) >= entries_.Size()) return nullptr;
    return &entries_[static_cast<std::size_t>(position)];
}

bool EntryCatalogue::Append(std::unique_ptr<LaunchEntry> entry) {
    if (!entry) return false;
    LaunchEntry kept = *entry;
    for (const Field& field : kFields) {
        TextStore& store = field.member == &LaunchEntry::Name ? names_ : texts_;
        if (!store.Keep(kept.*field.member)) return false;
    }
    return entries_.Push(kept);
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

namespace {

// What a value needs for its macros, the same for every entry.
struct Expanding {
    MacroExpander macros;
    // The folder as a value has it and as one lower-cased has it, each
    // followed by zeros up to a whole number of pieces, so that it is copied
    // in whole pieces, without a call.
    std::string dir;
    std::string lowerDir;
    std::size_t dirSize;
    bool lonePath;
};

// How far a copy of the folder may write past its end.
constexpr std::size_t kDirSlack = sizeof(Chunk);

// The folder padded as Expanding holds it, lower-cased if lower.
std::string PaddedDir(std::string_view dir, bool lower) {
    std::string padded(dir);
    if (lower) LowerAscii(padded);
    padded.append(kDirSlack - dir.size() % kDirSlack, '\0');
    return padded;
}

// Copies the folder in whole pieces: up to kDirSlack bytes more than it
// holds, which the text after it then writes over.
void CopyDir(const std::string& padded, std::size_t size, char* out) {
    for (std::size_t i = 0; i < size; i += sizeof(Chunk)) {
        std::memcpy(out + i, padded.data() + i, sizeof(Chunk));
    }
}

// A value with any other macros, or one that expands to nothing, as the
// expander gives it: seldom, so kept out of line.
template <typename Store>
[[gnu::noinline]] bool KeepExpanded(std::string_view value, unsigned steps, Store& store,
                                    std::string_view& kept, Expanding& expanding) {
    MacroExpander::Expansion expanded{{value, {}, {}}};
    expanding.macros.Expand(value, expanded);
    const std::size_t made = expanded.Size();
    if (made == 0) return true;
    const std::string_view& last =
        expanded.pieces[2].empty()
            ? (expanded.pieces[1].empty() ? expanded.pieces[0] : expanded.pieces[1])
            : expanded.pieces[2];
    const bool slash = (steps & kFolder) && last.back() != '\\';
    const std::size_t size = made + (slash ? 1 : 0);
    char* const copy = store.Take(size);
    if (!copy) return false;
    char* to = copy;
    for (const std::string_view piece : expanded.pieces) {
        if (piece.empty()) continue;
        if (steps & kLower) {
            CopyText<true>(piece, to);
        } else {
            CopyText<false>(piece, to);
        }
        to += piece.size();
    }
    if (slash) *to = '\\';
    kept = std::string_view(copy, size);
    return true;
}

// Whether "$CURRENTPATH$" stands in text at `at`: two words that overlap,
// where a call of memcmp would take longer.
bool IsPathMacro(std::string_view text, std::size_t at) {
    constexpr std::string_view kPath = kCurrentPathMacro;
    static_assert(kPath.size() > 8 && kPath.size() <= 16);
    if (text.size() - at < kPath.size()) return false;
    const auto word = [](const char* from) {
        std::uint64_t loaded;
        std::memcpy(&loaded, from, sizeof loaded);
        return loaded;
    };
    const char* const from = text.data() + at;
    constexpr std::size_t kTail = kPath.size() - 8;
    return word(from) == word(kPath.data()) && word(from + kTail) == word(kPath.data() + kTail);
}

// The most room a value takes before its steps: its text, and for one that
// expands the folder for its path macro, copied in whole pieces, and a
// backslash.
template <unsigned kSteps>
std::size_t RoomFor(std::string_view value, const Expanding& expanding) {
    if constexpr (kSteps == kAsRead) {
        return value.size();
    } else {
        return value.size() + expanding.dirSize + kDirSlack + 1;
    }
}

// A value that is not empty after its steps, written at `to` (with room for
// it, as RoomFor says) and kept there: the end of what it wrote, or nullptr
// (and nothing kept) when only the expander can put it together. Inlined
// into every field: as a call, saving and restoring registers took longer
// than most values take to copy.
template <unsigned kSteps>
[[gnu::always_inline]] inline char* WriteField(std::string_view value, char* to,
                                               std::string_view& kept,
                                               const Expanding& expanding) {
    if constexpr (kSteps == kAsRead) {
        CopyText<false>(value, to);
        kept = std::string_view(to, value.size());
        return to + value.size();
    } else {
        static_assert((kSteps & kExpand) != 0, "every step but the copy expands first");
        constexpr bool kLowered = (kSteps & kLower) != 0;
        // Most values hold no "$", or just one path macro, mostly at their
        // start: those are put together as they are copied.
        const std::string& dir = kLowered ? expanding.lowerDir : expanding.dir;
        const std::size_t dirSize = expanding.dirSize;
        std::size_t made = 0;
        char last = 0;  // what the value ends in: lower-casing keeps a backslash
        const bool pathFirst = expanding.lonePath && IsPathMacro(value, 0);
        const std::size_t sign = pathFirst ? 0 : CopyToSign<kLowered>(value, to);
        if (sign == std::string_view::npos) {
            made = value.size();
            last = value.back();
        } else if (pathFirst || (expanding.lonePath && IsPathMacro(value, sign))) {
            CopyDir(dir, dirSize, to + sign);
            const std::string_view after = value.substr(sign + kCurrentPathMacro.size());
            if (CopyToSign<kLowered>(after, to + sign + dirSize) == std::string_view::npos) {
                made = sign + dirSize + after.size();
                // The expander takes the path macro only for a folder that is not empty.
                last = after.empty() ? dir[dirSize - 1] : after.back();
            }
        }
        if (made == 0) return nullptr;
        if ((kSteps & kFolder) && last != '\\') to[made++] = '\\';
        kept = std::string_view(to, made);
        return to + made;
    }
}

// Room in a store for the texts of one entry, taken once and filled one text
// after another: a look at the store for each text, with its bookkeeping in
// memory that each copy might have changed, took longer than the copies.
template <typename Store>
struct EntryRoom {
    Store& store;
    std::size_t size;  // enough for all the entry's texts
    char* start;       // nullptr without memory
    char* at;          // where the next text goes
    explicit EntryRoom(Store& storeGiven, std::size_t sizeGiven)
        : store(storeGiven), size(sizeGiven), start(store.Room(size)), at(start) {}
    void Commit() { store.Commit(static_cast<std::size_t>(at - start)); }
};

// The field's value after its steps, kept in room's store; false without
// memory. An empty value leaves the field empty.
template <std::size_t kField, typename Store>
bool KeepField(std::string_view value, EntryRoom<Store>& room, LaunchEntry& entry,
               Expanding& expanding) {
    constexpr unsigned kSteps = kFields[kField].steps;
    std::string_view& kept = entry.*(kFields[kField].member);
    if (value.empty()) return true;
    if (char* const end = WriteField<kSteps>(value, room.at, kept, expanding)) {
        room.at = end;
        return true;
    }
    // What the expander puts together takes room of its own, after what the
    // entry has so far; the texts after it take new room.
    room.Commit();
    if (!KeepExpanded(value, kSteps, room.store, kept, expanding)) return false;
    room.start = room.at = room.store.Room(room.size);
    return room.start != nullptr;
}

// The fields of an entry, each with its own steps, until one has no memory:
// the first in names, the others in texts.
template <typename Store, std::size_t... kField>
bool KeepFields(std::index_sequence<0, kField...>, const std::string_view* answers, Store& names,
                Store& texts, LaunchEntry& entry, Expanding& expanding) {
    EntryRoom<Store> name(names, RoomFor<kFields[0].steps>(answers[0], expanding));
    EntryRoom<Store> rest(texts,
                          (RoomFor<kFields[kField].steps>(answers[kField], expanding) + ...));
    if (!name.start || !rest.start) return false;
    if (!KeepField<0>(answers[0], name, entry, expanding)) return false;
    name.Commit();
    if (!(KeepField<kField>(answers[kField], rest, entry, expanding) && ...)) return false;
    rest.Commit();
    return true;
}

}  // namespace

void LoadEntries(const SettingsReader& settings, const StartupPaths& paths,
                 std::int32_t numEntries, EntryCatalogue& catalogue) {
    catalogue.SetEncoding(settings.Encoding());
    if (numEntries <= 0) return;
    // Room for all at once when the count is one a collection can have; the
    // array grows as needed otherwise.
    catalogue.entries_.Reserve(catalogue.entries_.Size() +
                               static_cast<std::size_t>(std::min(numEntries, kMaxEntries)));
    SettingsReader::KeyQueries queries(kQueries);
    std::string_view answers[std::size(kQueries)];
    // A value with a macro is expanded there, then kept at its size.
    Expanding expanding{MacroExpander(paths), PaddedDir(paths.ProgramDir, false),
                        PaddedDir(paths.ProgramDir, true), paths.ProgramDir.size(), false};
    expanding.lonePath = expanding.macros.ExpandsLonePath();
    EntryCatalogue::TextStore& names = catalogue.names_;
    EntryCatalogue::TextStore& texts = catalogue.texts_;
    char section[kEntrySectionPrefix.size() + 16];
    std::memcpy(section, kEntrySectionPrefix.data(), kEntrySectionPrefix.size());
    char* const number = section + kEntrySectionPrefix.size();
    SettingsReader::SectionKeys keys = settings.Section({});
    for (std::int32_t n = 1; n <= numEntries; ++n) {
        const char* end = std::to_chars(number, section + sizeof section, n).ptr;
        keys = settings.SectionAfter(
            keys, std::string_view(section, static_cast<std::size_t>(end - section)));
        keys.ReadStrings(queries, answers);
        LaunchEntry* const slot = catalogue.entries_.Extend();
        if (!slot) continue;
        // An entry without memory for its texts is left out, as one without
        // memory for itself.
        if (!KeepFields(std::make_index_sequence<std::size(kFields)>(), answers, names, texts,
                        *slot, expanding)) {
            catalogue.entries_.DropLast();
            continue;
        }
        slot->AskBeforeInstall = OwnFlag(answers[std::size(kFields)]);
    }
}

std::vector<ListItem> ListOrder(const EntryCatalogue& catalogue, bool sortList) {
    if (sortList) return SortedList(catalogue);
    std::vector<ListItem> items;
    items.reserve(catalogue.Count());
    const auto count = static_cast<std::int32_t>(catalogue.Count());
    for (std::int32_t i = 0; i < count; ++i) items.push_back({catalogue.At(i)->Name, i});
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
