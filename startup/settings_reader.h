// The settings file, read once into memory and answered from there exactly as
// GetPrivateProfileStringA / GetPrivateProfileIntA answer for the same file.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "startup/nothrow_array.h"
#include "startup/unicode.h"

namespace launcher {

// GetInt reads its number as a text of this size, so at most 29 characters:
// longer numbers lose their tail digits, not their value's low bits.
inline constexpr std::size_t kIntTextSize = 30;

// The largest settings file read: a larger one reads as an empty file. It
// keeps the reader's memory and time within bounds, and far above any
// collection's settings.
inline constexpr std::size_t kMaxSettingsFileSize = std::size_t{128} << 20;

// One line of a settings file that is not blank, as the reader splits it: for
// tools that explain a file to its author.
struct SettingsLine {
    std::size_t number = 0;  // 1-based; CR LF, a lone CR and a lone LF each end a line
    bool isSection = false;
    std::string name;        // trimmed and cut at a NUL, as the queries see it
    bool hasEquals = false;  // a key line without "=" reads as absent
    std::string value;
    // The section that queries of its name find, or the line that queries of
    // its key find there: the first of each name, in a section that counts.
    bool counts = false;
};

// The names a caller will ask about, when it knows them all ahead. Sections
// and keys outside it are not kept, nor a key that a section repeats, so that
// lines the caller never asks about cost it no memory; the answers for the
// names inside are those of the whole file. Names come trimmed and cut, as
// the queries see them, and each test answers alike for names that differ
// only in ASCII case.
struct NameScope {
    bool (*section)(std::string_view name);
    bool (*key)(std::string_view name);
};

class SettingsReader {
public:
    // Turns UTF-16 text (a name or a value of a file with a byte order mark)
    // into the ANSI code page. The portable default keeps code points below
    // 256 and makes others '?'; the Win32 side passes the system's conversion.
    using WideToAnsi = std::string (*)(std::u16string_view);

    // No file (one that could not be opened): every query gives its default,
    // and a quoted default keeps its quotes, as the profile functions do when
    // they cannot open the file. A missing file is FromBytes("") instead.
    SettingsReader() = default;
    static SettingsReader FromBytes(std::string_view bytes, WideToAnsi toAnsi = nullptr);
    // The same for bytes it may keep, saving a copy of a large file.
    static SettingsReader FromBuffer(std::unique_ptr<char[]> bytes, std::size_t size,
                                     WideToAnsi toAnsi = nullptr);

    // As the profile functions' wide form reads a file: a file in Unicode (a
    // byte order mark, or valid UTF-8 that is not all ASCII) answers in UTF-8,
    // read sizes count UTF-16 units and no cut splits a character. Any other
    // file answers exactly as FromBytes does, in ANSI. Encoding() says which.
    static SettingsReader FromBytesKeepingUnicode(std::string_view bytes);
    // The buffer may be memory the reader must not write (a file mapped into
    // memory, given with its release function): the reader then reads the
    // text where it lies, or copies it and releases the buffer at once.
    static SettingsReader FromBufferKeepingUnicode(ArrayBuffer<char> bytes, std::size_t size,
                                                   const NameScope* scope = nullptr);
    // What the answers are in. Defaults come back as they were given, so a
    // caller gives them in this encoding (ASCII is both).
    TextEncoding Encoding() const { return encoding_; }
    // Copies the text it reads in place (a file mapped into memory) and lets
    // go of the file, for a reader that must outlive the moment the file may
    // be saved again. False without memory: it then keeps the file's view.
    bool CopyText() { return text_.OwnMemory(); }

    // Sees every line as it is listed; only the lines it keeps are listed.
    using LineFilter = std::function<bool(const SettingsLine&)>;
    // Every section and key line of the bytes in file order, decoded and
    // split as FromBytes does, with the lines that no query can reach marked.
    static std::vector<SettingsLine> ListLines(std::string_view bytes, WideToAnsi toAnsi = nullptr,
                                               const LineFilter& keep = {});
    // The same, decoded as FromBytesKeepingUnicode decodes: names and values
    // in the encoding DetectEncoding gives (UTF-8 for any Unicode file). With
    // a scope, a key outside it counts wherever its section counts: only the
    // keys inside are looked for again.
    static std::vector<SettingsLine> ListLinesKeepingUnicode(std::string_view bytes,
                                                             const LineFilter& keep = {},
                                                             const NameScope* scope = nullptr);

    // What GetPrivateProfileStringA would copy into a buffer of `size` bytes
    // (at most size - 1 characters; size 0 gives "").
    std::string GetString(std::string_view section, std::string_view key,
                          std::string_view defaultText, std::size_t size) const;
    // The same answer without a copy: it lies in the reader's text or in
    // defaultText, and lives as long as both do.
    std::string_view ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultText, std::size_t size) const;

    // What GetPrivateProfileIntA returns (a 32-bit UINT).
    std::uint32_t GetInt(std::string_view section, std::string_view key,
                         std::int32_t defaultValue) const;

    // What GetInt gives for a key that reads as text with ReadString(key, {},
    // kIntTextSize).
    static std::uint32_t IntFromText(std::string_view text, std::int32_t defaultValue);

    // The same keys asked of many sections (those of the entries): names and
    // defaults made ready once, so that one pass over a section's keys finds
    // them all.
    class KeyQueries {
    public:
        struct Query {
            std::string_view key;
            std::string_view defaultText;
            std::size_t size;  // as ReadString takes it
        };
        // Refers to queries, which must outlive it.
        explicit KeyQueries(std::span<const Query> queries);
        std::size_t Size() const { return queries_.size(); }

    private:
        friend class SettingsReader;
        // Those past this many are asked one by one.
        static constexpr std::size_t kPrepared = 32;
        // Names shorter than this are found by their length.
        static constexpr std::size_t kShortNames = 64;
        static constexpr std::uint8_t kNone = 0xFF;
        struct Asked {
            std::string_view key;          // trimmed and cut, as ReadString looks it up
            std::string_view defaultText;  // as ReadString answers it
            std::size_t size;
            // The name in three words, as asked (as most files write it) and
            // lower-cased, for a name of at most 24 characters: comparing
            // them is comparing the names.
            std::uint64_t words[3];
            std::uint64_t lowerWords[3];
            std::uint8_t next;  // the next query of the same name length, or kNone
            bool alone;         // no other query asks for the same name
        };
        std::size_t Prepared() const { return std::min(queries_.size(), kPrepared); }

        std::span<const Query> queries_;
        Asked asked_[kPrepared];
        std::uint8_t byLength_[kShortNames];  // the first query of each name length
        std::uint8_t longNames_ = kNone;
        // For each place in a section, the query its key answered last.
        std::uint8_t guesses_[kPrepared];
    };

    // One section, looked up once for all the keys asked of it: the same
    // answers as the queries above with its name. It lives as long as the
    // reader does.
    class SectionKeys {
    public:
        std::string GetString(std::string_view key, std::string_view defaultText,
                              std::size_t size) const;
        std::string_view ReadString(std::string_view key, std::string_view defaultText,
                                    std::size_t size) const;
        std::uint32_t GetInt(std::string_view key, std::int32_t defaultValue) const;
        // answers[i] is what ReadString gives for query i, for as many as
        // both hold. The queries learn the order the keys come in.
        void ReadStrings(KeyQueries& queries, std::span<std::string_view> answers) const;

    private:
        friend class SettingsReader;
        static constexpr std::uint32_t kAbsent = UINT32_MAX;
        SectionKeys(const SettingsReader& reader, std::uint32_t section)
            : reader_(&reader), section_(section) {}

        const SettingsReader* reader_;
        std::uint32_t section_;  // kAbsent when the file has no such section
    };
    SectionKeys Section(std::string_view name) const;
    // The same, looking first at the section after `previous` in the file:
    // for sections mostly asked for in file order, as the entries' are.
    SectionKeys SectionAfter(const SectionKeys& previous, std::string_view name) const;

private:
    // Plain records, left uninitialised when their arrays grow.
    struct Span {  // within text_
        std::uint32_t offset;
        std::uint32_t length;
    };
    struct SectionRecord {
        Span name;
        std::uint32_t hash;
        std::uint32_t firstKey;  // its keys are keys_[firstKey, firstKey + keyCount)
        std::uint32_t keyCount;
    };
    static constexpr std::uint32_t kNoValue = UINT32_MAX;
    // A key line's name and value.
    struct KeySpans {
        Span name;
        Span value;  // offset kNoValue: a line without "=", which reads as absent
        bool HasValue() const { return value.offset != kNoValue; }
    };
    // Kept small: there is one for every key line, each of them new memory
    // when the file is read, and all of them stay while the entries are read.
    // Most lines fit in eight bytes: the value starts gap - 1 bytes after the
    // name ends. Those that do not are kept whole in longKeys_.
    struct Key {
        static constexpr std::uint8_t kLong = 0xFF;  // nameLength: offset is longKeys_'s
        std::uint32_t offset;       // of the name
        std::uint8_t nameLength;
        std::uint8_t gap;           // 0: no "=", so no value
        std::uint16_t valueLength;
    };
    static_assert(sizeof(Key) == 8);
    // Open addressing over record numbers + 1 (0 is a free slot); the hash is
    // taken over ASCII-lower-cased names.
    struct Index {
        std::unique_ptr<std::uint32_t[]> slots;
        std::size_t capacity = 0;  // a power of two, or 0
    };
    class Builder;
    // owned, when not null, holds bytes and may be kept; without toAnsi a
    // file in Unicode stays Unicode.
    static SettingsReader Load(std::string_view bytes, ArrayBuffer<char> owned,
                               WideToAnsi toAnsi, const NameScope* scope = nullptr);
    // The text becomes the store of names and values.
    bool Keep(std::string_view bytes, ArrayBuffer<char> owned);

    std::string_view View(Span span) const;
    // Those of a key found, or none: no value.
    KeySpans SpansOf(const Key* key) const {
        return key ? SpansOf(*key) : KeySpans{{}, {kNoValue, 0}};
    }
    KeySpans SpansOf(const Key& key) const {
        if (key.nameLength == Key::kLong) [[unlikely]] return longKeys_[key.offset];
        return ShortSpansOf(key);
    }
    // For a key that fits in its record.
    static KeySpans ShortSpansOf(const Key& key) {
        const Span name{key.offset, key.nameLength};
        if (key.gap == 0) return {name, {kNoValue, 0}};
        return {name, {key.offset + key.nameLength + key.gap - 1u, key.valueLength}};
    }
    // Names as stored: already trimmed and cut, so these do neither.
    std::optional<std::uint32_t> FindSection(std::string_view name) const;
    const Key* FindKey(std::uint32_t section, std::string_view name) const;
    // found[i] for each prepared query: its key, as FindKey finds it.
    void FindKeys(std::uint32_t section, KeyQueries& queries, const Key** found) const;
    // answers[i] for each prepared query when every key of the section is
    // the one its place guesses, as FindKeys would find them; else false.
    bool AnswerAsGuessed(std::uint32_t section, const KeyQueries& queries,
                         std::string_view* answers) const;
    // What ReadString gives for a key found (or not) with that default, taken
    // as ReadString takes defaults.
    std::string_view Answer(const Key* found, std::string_view defaultText, std::size_t size) const;
    // The slot of keyIndex_ holding that key of the section, or the free one for it.
    std::size_t FindIndexedKey(const SectionRecord& section, std::uint32_t hash,
                               std::string_view name) const;

    bool hasFile_ = false;
    TextEncoding encoding_ = TextEncoding::Ansi;
    NothrowArray<char> text_;  // the names and values in ANSI
    // Only the first section of each name; 0 is the unnamed one.
    NothrowArray<SectionRecord> sections_;
    NothrowArray<Key> keys_;  // in file order, those of skipped sections left out
    NothrowArray<KeySpans> longKeys_;  // what does not fit in a Key
    Index sectionIndex_;
    Index keyIndex_;  // the keys of the long sections only, the first of each name
};

}  // namespace launcher
