#include "startup/settings_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <type_traits>
#include <unordered_set>

#include "startup/processor.h"
#include "startup/text.h"
#include "startup/unicode.h"

#ifdef LAUNCHER_WITH_SSE2
#include <emmintrin.h>
#endif

namespace launcher {

namespace {

// A section with more keys than this gets an index of them.
constexpr std::uint32_t kSearchedKeys = 32;

template <typename Unit>
std::uint32_t CodeOf(Unit unit) {
    return static_cast<std::make_unsigned_t<Unit>>(unit);
}

// Exactly these: no Unicode space and no other control character counts.
constexpr auto kBlank = [] {
    std::array<bool, 256> blank{};
    blank[' '] = blank['\t'] = blank['\v'] = blank['\f'] = blank[0x1A] = true;
    return blank;
}();

template <typename Unit>
bool IsBlank(Unit unit) {
    const std::uint32_t c = CodeOf(unit);
    return c < kBlank.size() && kBlank[c];
}

template <typename Unit>
bool IsLineEnd(Unit unit) {
    return unit == Unit('\r') || unit == Unit('\n');
}

struct Range {
    std::size_t begin = 0;
    std::size_t end = 0;
};

template <typename Unit>
Range Trim(const Unit* text, Range range) {
    while (range.begin < range.end && IsBlank(text[range.begin])) ++range.begin;
    while (range.end > range.begin && IsBlank(text[range.end - 1])) --range.end;
    return range;
}

// Names and values become C strings after the blanks are dropped, so
// "a \0b" keeps its space.
template <typename Unit>
Range CutAtNul(const Unit* text, Range range) {
    for (std::size_t i = range.begin; i < range.end; ++i) {
        if (text[i] == Unit(0)) return Range{range.begin, i};
    }
    return range;
}

struct Line {
    bool isSection = false;
    Range name;
    bool hasEquals = false;
    Range value;
};

// Room for a key every 16 bytes saves most of the growing; room never
// used takes address space only.
std::size_t LikelyKeys(std::size_t size) {
    return size / 16 + 16;
}

// The same for sections, with a header every 64 bytes: growing would copy
// them and bring in new pages for each copy.
std::size_t LikelySections(std::size_t size) {
    return size / 64 + 16;
}

// '\r', '\n', '=' and NUL: what a key line is split at.
constexpr auto kSplitting = [] {
    std::array<bool, 256> splitting{};
    splitting['\r'] = splitting['\n'] = splitting['='] = splitting[0] = true;
    return splitting;
}();

template <typename Unit>
bool IsSplitting(Unit unit) {
    const std::uint32_t c = CodeOf(unit);
    return c < kSplitting.size() && kSplitting[c];
}

// A stretch of the text at a time, the splitting units are listed first (16
// bytes at once), and the lines split from their offsets alone: a settings
// file has about three to a line. 2.8 MB of entries split in 1.3 ms so,
// against 2.1 ms looking at each line's bytes a word at a time.
constexpr std::size_t kStretch = 1024;

// Lists into `found` the offsets of the splitting units of text[at, end),
// in order, and gives their number. A '\n' just after a '\r' is left out:
// the '\r' ends the line, and the line after begins past both.
template <typename Unit>
using ListSplitting = std::size_t (*)(const Unit* text, std::size_t at, std::size_t end,
                                      std::size_t* found);

template <typename Unit>
bool EndsCrLf(const Unit* text, std::size_t at) {
    return text[at] == Unit('\n') && at > 0 && text[at - 1] == Unit('\r');
}

// Unit by unit: for UTF-16, which is rare, and bytes on a processor without
// SSE2.
template <typename Unit>
std::size_t ListSplittingUnits(const Unit* text, std::size_t at, std::size_t end,
                               std::size_t* found) {
    std::size_t count = 0;
    for (; at < end; ++at) {
        if (IsSplitting(text[at]) && !EndsCrLf(text, at)) found[count++] = at;
    }
    return count;
}

#ifdef LAUNCHER_WITH_SSE2
__attribute__((target("sse2"))) std::size_t ListSplittingWithSse2(const char* text,
                                                                   std::size_t at,
                                                                   std::size_t end,
                                                                   std::size_t* found) {
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i equals = _mm_set1_epi8('=');
    const __m128i zero = _mm_setzero_si128();
    std::size_t count = 0;
    // Bit 0 when the unit before the block is a '\r'.
    unsigned crBefore = at > 0 && text[at - 1] == '\r' ? 1u : 0u;
    for (; end - at >= 16; at += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
        const auto crs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, cr)));
        const auto lfs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, lf)));
        const auto others = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(block, equals), _mm_cmpeq_epi8(block, zero))));
        auto mask = crs | others | (lfs & ~(crs << 1 | crBefore));
        crBefore = crs >> 15;
        while (mask != 0) {
            found[count++] = at + static_cast<unsigned>(__builtin_ctz(mask));
            mask &= mask - 1;
        }
    }
    return count + ListSplittingUnits(text, at, end, found + count);
}

#endif

template <typename Unit>
ListSplitting<Unit> SplittingLister(const Unit*) {
    return &ListSplittingUnits<Unit>;
}

ListSplitting<char> SplittingLister(const char*) {
#ifdef LAUNCHER_WITH_SSE2
    if (HasSse2()) return &ListSplittingWithSse2;
#endif
    return &ListSplittingUnits<char>;
}

// Calls visit(const Line&) for every line that is not blank, until it returns
// false. The splitting units alone find each line's end, its first '=' and
// the first NUL on either side of it: a NUL is no blank, so trimming keeps
// it. A run of line ends leaves empty lines between them, which are skipped.
template <typename Unit, typename Visit>
void ForEachLine(const Unit* text, std::size_t size, Visit&& visit) {
    constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    std::size_t begin = 0;  // of the line
    std::size_t equals = kNone;
    std::size_t nulInName = kNone;
    std::size_t nulInValue = kNone;
    // False when visit was.
    auto lineEndsAt = [&](std::size_t end) {
        std::size_t first = begin;
        while (first < end && IsBlank(text[first])) ++first;
        if (first == end) return true;
        Line parsed;
        if (equals != kNone && text[first] != Unit('[')) {
            // Most lines: the value's own trim drops the line's last blanks.
            parsed.name = Trim(text, Range{first, equals});
            parsed.name.end = std::min(parsed.name.end, nulInName);
            parsed.hasEquals = true;
            parsed.value = Trim(text, Range{equals + 1, end});
            parsed.value.end = std::min(parsed.value.end, nulInValue);
            return visit(parsed);
        }
        const Range line = Trim(text, Range{first, end});
        if (text[line.begin] == Unit('[')) {
            std::size_t close = line.end - 1;
            while (close > line.begin && text[close] != Unit(']')) --close;
            if (close > line.begin) {
                parsed.isSection = true;
                parsed.name = CutAtNul(text, Trim(text, Range{line.begin + 1, close}));
                return visit(parsed);
            }
            // Without a ']' it is a key line like any other.
        }
        if (equals != kNone) {
            parsed.name = Trim(text, Range{line.begin, equals});
            parsed.hasEquals = true;
            parsed.value = Trim(text, Range{equals + 1, line.end});
            parsed.value.end = std::min(parsed.value.end, nulInValue);
        } else {
            parsed.name = line;
        }
        parsed.name.end = std::min(parsed.name.end, nulInName);
        return visit(parsed);
    };
    const ListSplitting<Unit> list = SplittingLister(text);
    std::size_t found[kStretch + 1];
    for (std::size_t at = 0; at < size; at += kStretch) {
        const std::size_t stretchEnd = at + std::min(kStretch, size - at);
        std::size_t count = list(text, at, stretchEnd, found);
        if (stretchEnd == size) found[count++] = size;  // the last line needs no line end
        for (std::size_t n = 0; n < count; ++n) {
            const std::size_t end = found[n];
            const Unit unit = end < size ? text[end] : Unit('\n');
            if (IsLineEnd(unit)) {
                if (end != begin && !lineEndsAt(end)) return;
                begin = end + 1;
                if (unit == Unit('\r') && begin < size && text[begin] == Unit('\n')) ++begin;
                equals = nulInName = nulInValue = kNone;
            } else if (unit == Unit('=')) {
                if (equals == kNone) equals = end;
            } else if (equals == kNone) {
                nulInName = std::min(nulInName, end);
            } else {
                nulInValue = std::min(nulInValue, end);
            }
        }
    }
}

std::string LatinWideToAnsi(std::u16string_view text) {
    std::string ansi(text.size(), '?');
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] < 0x100) ansi[i] = static_cast<char>(text[i]);
    }
    return ansi;
}

// FNV-1a over the lower-cased name, from seed.
std::uint32_t HashName(std::uint32_t seed, std::string_view name) {
    std::uint32_t hash = seed;
    for (char c : name) hash = (hash ^ CodeOf(LowerAsciiChar(c))) * 16777619u;
    return hash;
}

constexpr std::uint32_t kSectionSeed = 2166136261u;

// A key's hash starts from its section's number, so that the same names of
// different sections spread over the index.
std::uint32_t KeySeed(std::uint32_t section) {
    return (kSectionSeed ^ section) * 16777619u;
}

// Lengths first: most names of a section differ in length; and a name is
// mostly asked for as it is written.
bool SameName(std::string_view stored, std::string_view asked) {
    return stored.size() == asked.size() &&
           (stored == asked || EqualsIgnoringAsciiCase(stored, asked));
}

// A name of at most 24 characters as three words that cover all of them
// (they overlap when it is shorter), read without going past its end.
struct NameWords {
    std::uint64_t words[3] = {};
};
constexpr std::size_t kWordedName = 24;

template <typename Word>
std::uint64_t Load(const char* at) {
    Word word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// Whether two texts of the same size, from 8 to 16 bytes, hold the same bytes.
bool WrittenAlike(const char* a, const char* b, std::size_t size) {
    const std::size_t tail = size - 8;
    return ((Load<std::uint64_t>(a) ^ Load<std::uint64_t>(b)) |
            (Load<std::uint64_t>(a + tail) ^ Load<std::uint64_t>(b + tail))) == 0;
}

NameWords WordsOf(const char* name, std::size_t size) {
    if (size >= 8) {
        return {{Load<std::uint64_t>(name), Load<std::uint64_t>(name + size / 2 - 4),
                 Load<std::uint64_t>(name + size - 8)}};
    }
    if (size >= 4) return {{Load<std::uint32_t>(name), Load<std::uint32_t>(name + size - 4), 0}};
    if (size == 0) return {};
    return {{CodeOf(name[0]) | CodeOf(name[size / 2]) << 8 | CodeOf(name[size - 1]) << 16, 0, 0}};
}

NameWords LowerWords(NameWords words) {
    for (std::uint64_t& word : words.words) word = LowerAsciiBytes(word);
    return words;
}

// Whether a name's words are those of the name asked, written alike.
bool WrittenAsAsked(const NameWords& name, const std::uint64_t (&asked)[3]) {
    return ((name.words[0] ^ asked[0]) | (name.words[1] ^ asked[1]) |
            (name.words[2] ^ asked[2])) == 0;
}

// Whether a name's words are those of the name asked, written as it is or
// in other case: bytes that differ in more than their case bit differ, so
// most names are told apart before any lower-casing.
bool SameWords(const NameWords& name, const std::uint64_t (&asked)[3],
               const std::uint64_t (&lowerAsked)[3]) {
    if (WrittenAsAsked(name, asked)) return true;
    constexpr std::uint64_t kCaseBits = EveryByte<std::uint64_t>(0x20);
    for (int w = 0; w < 3; ++w) {
        if ((name.words[w] | kCaseBits) != (lowerAsked[w] | kCaseBits)) return false;
    }
    for (int w = 0; w < 3; ++w) {
        if (LowerAsciiBytes(name.words[w]) != lowerAsked[w]) return false;
    }
    return true;
}

// SameName for two names of length size.
bool SameNameOfSize(const char* a, const char* b, std::size_t size) {
    for (std::size_t i = size; i-- > 0;) {
        if (a[i] != b[i] && LowerAsciiChar(a[i]) != LowerAsciiChar(b[i])) return false;
    }
    return true;
}

// The slot holding the record for which same(number) holds, or the free slot
// where it belongs. The table is never more than half full.
template <typename Same>
std::size_t FindSlot(const std::uint32_t* slots, std::size_t capacity, std::uint32_t hash,
                     Same same) {
    const std::size_t mask = capacity - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        if (slots[at] == 0 || same(slots[at] - 1)) return at;
    }
}

std::string_view CutAtNul(std::string_view text) {
    const Range range = CutAtNul(text.data(), Range{0, text.size()});
    return text.substr(0, range.end);
}

std::string_view TrimBlanks(std::string_view text) {
    const Range range = Trim(text.data(), Range{0, text.size()});
    return text.substr(range.begin, range.end - range.begin);
}

// Only spaces, and all of them: Wine keeps one of a default made of spaces
// only, which the documented rule does not.
std::string_view DropTrailingSpaces(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

std::string_view WithoutQuotes(std::string_view text) {
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') &&
        text.back() == text.front()) {
        return text.substr(1, text.size() - 2);
    }
    return text;
}

// What a read of `size` gives of a value (or the default): the quotes
// around it dropped when it comes from a file, then cut to what fits. Wine
// loses one more character when size is exactly the quoted length + 1
// ("abcdef" in quotes, size 7, gives abcde); a text is cut only when it does
// not fit.
std::string_view FittedAnswer(std::string_view text, bool fromFile, bool utf8, std::size_t size) {
    if (size == 0) return {};
    if (fromFile) text = WithoutQuotes(text);
    return text.substr(0, utf8 ? Utf8PrefixOfUnits(text, size - 1) : size - 1);
}

std::uint32_t DigitOf(char c) {
    if (c >= '0' && c <= '9') return static_cast<std::uint32_t>(c - '0');
    if (c >= 'a' && c <= 'z') return static_cast<std::uint32_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'Z') return static_cast<std::uint32_t>(c - 'A' + 10);
    return 36;
}

// The system's reading of a number: every control character and space before
// it is skipped, the prefixes are lower case only, the value wraps at 2^32 and
// the sign negates the wrapped value.
std::uint32_t ParseProfileInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && CodeOf(text[i]) <= ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::uint32_t base = 10;
    if (text.size() - i >= 2 && text[i] == '0') {
        switch (text[i + 1]) {
        case 'x': base = 16; break;
        case 'o': base = 8; break;
        case 'b': base = 2; break;
        }
        if (base != 10) i += 2;
    }
    std::uint32_t value = 0;
    for (; i < text.size(); ++i) {
        const std::uint32_t digit = DigitOf(text[i]);
        if (digit >= base) break;
        value = value * base + digit;
    }
    return negative ? 0u - value : value;
}

// Numbers lines as an editor does, although the reader skips a whole run of
// line ends at once: CR LF is one line end, LF LF two.
template <typename Unit>
class LineCounter {
public:
    explicit LineCounter(const Unit* text) : text_(text) {}

    // Offsets must not decrease from one call to the next.
    std::size_t NumberAt(std::size_t offset) {
        for (; at_ < offset; ++at_) {
            if (text_[at_] == Unit('\r')) {
                ++number_;
            } else if (text_[at_] == Unit('\n') && (at_ == 0 || text_[at_ - 1] != Unit('\r'))) {
                ++number_;
            }
        }
        return number_;
    }

private:
    const Unit* text_;
    std::size_t at_ = 0;
    std::size_t number_ = 1;
};

// The section names a byte text has shown so far, each kept as the offset
// where its first header's name starts: a file of many short headers costs
// four bytes a slot beside itself, not a copy of every name.
class SeenSections {
public:
    explicit SeenSections(const char* text, std::size_t size) : text_(text), size_(size) {}

    // True for the first of its name. A name is the range ForEachLine gives
    // for a header, non-empty: the empty one is the unnamed section's. The
    // listed copy is not needed: the name is read where it stands.
    bool Insert(Range name, const std::string&) {
        if ((count_ + 1) * 2 > capacity_ && !Grow()) return false;
        const std::string_view asked(text_ + name.begin, name.end - name.begin);
        std::uint32_t* slot = Find(HashName(kSeed, asked), asked);
        if (*slot != 0) return false;
        *slot = static_cast<std::uint32_t>(name.begin) + 1;
        ++count_;
        return true;
    }

private:
    static constexpr std::uint32_t kSeed = 2166136261u;

    // The name of the header whose name starts at `begin`, found again as
    // ForEachLine finds it: up to the line's last ']', trimmed, cut at a NUL.
    std::string_view NameAt(std::size_t begin) const {
        std::size_t end = begin;
        while (end < size_ && !IsLineEnd(text_[end])) ++end;
        std::size_t close = end;
        while (close > begin && text_[close - 1] != ']') --close;
        const Range name = CutAtNul(text_, Trim(text_, Range{begin, close - 1}));
        return std::string_view(text_ + name.begin, name.end - name.begin);
    }

    std::uint32_t* Find(std::uint32_t hash, std::string_view name) {
        return &slots_[FindSlot(slots_.get(), capacity_, hash, [&](std::uint32_t begin) {
            return SameName(NameAt(begin), name);
        })];
    }

    // Without memory for more, every later name reads as a repeat.
    bool Grow() {
        if (size_ > std::numeric_limits<std::uint32_t>::max() - 1) return false;
        const std::size_t capacity = capacity_ == 0 ? 64 : capacity_ * 2;
        std::unique_ptr<std::uint32_t[]> old = std::move(slots_);
        const std::size_t oldCapacity = capacity_;
        slots_.reset(new (std::nothrow) std::uint32_t[capacity]());
        if (!slots_) {
            slots_ = std::move(old);
            return false;
        }
        capacity_ = capacity;
        for (std::size_t n = 0; n < oldCapacity; ++n) {
            if (old[n] == 0) continue;
            const std::string_view name = NameAt(old[n] - 1);
            *Find(HashName(kSeed, name), name) = old[n];
        }
        return true;
    }

    const char* text_;
    std::size_t size_;
    std::unique_ptr<std::uint32_t[]> slots_;
    std::size_t capacity_ = 0;  // a power of two, or 0
    std::size_t count_ = 0;
};

// True for the first name of its kind: names compared folded to lower case.
bool InsertFolded(std::unordered_set<std::string>& seen, const std::string& name) {
    std::string folded = name;
    LowerAscii(folded);
    return seen.insert(std::move(folded)).second;
}

// The wide text's names are compared as the reader compares them: after
// their conversion, which may make two names one.
class SeenConvertedSections {
public:
    SeenConvertedSections(const char16_t*, std::size_t) {}
    bool Insert(Range, const std::string& converted) { return InsertFolded(seen_, converted); }

private:
    std::unordered_set<std::string> seen_;
};

// The same first-of-each-name rule as the Builder's, on names folded to
// lower case: the unnamed section is there before any line.
template <typename Unit, typename ToText>
void ListLinesOf(const Unit* text, std::size_t size, ToText toText,
                 const SettingsReader::LineFilter& keep, const NameScope* scope,
                 std::vector<SettingsLine>& lines) {
    LineCounter<Unit> counter(text);
    std::conditional_t<std::is_same_v<Unit, char>, SeenSections, SeenConvertedSections> sections(
        text, size);
    std::unordered_set<std::string> keys;
    bool sectionCounts = true;
    ForEachLine(text, size, [&](const Line& line) {
        SettingsLine listed;
        listed.number = counter.NumberAt(line.name.begin);
        listed.isSection = line.isSection;
        listed.name = toText(line.name);
        listed.hasEquals = line.hasEquals;
        listed.value = toText(line.value);
        if (line.isSection) {
            sectionCounts = !listed.name.empty() && sections.Insert(line.name, listed.name);
            keys.clear();
            listed.counts = sectionCounts;
        } else if (scope && !scope->key(listed.name)) {
            listed.counts = sectionCounts;
        } else {
            listed.counts = InsertFolded(keys, listed.name) && sectionCounts;
        }
        if (!keep || keep(listed)) lines.push_back(std::move(listed));
        return true;
    });
}

// A file kept in Unicode as one byte text: its body as it is when that is
// valid UTF-8 (or the file is ANSI), else converted into `converted`.
struct ByteText {
    TextEncoding encoding = TextEncoding::Ansi;
    std::string_view bytes;
    std::unique_ptr<char[]> converted;
};

std::optional<ByteText> KeepingUnicode(std::string_view file) {
    const DetectedText detected = DetectEncoding(file);
    ByteText text;
    text.bytes = detected.body;
    text.encoding =
        detected.encoding == FileEncoding::Ansi ? TextEncoding::Ansi : TextEncoding::Utf8;
    switch (detected.encoding) {
    case FileEncoding::Ansi:
    case FileEncoding::Utf8:
        return text;
    case FileEncoding::Utf8WithMark:
        if (IsValidUtf8(text.bytes)) return text;
        break;  // broken sequences become U+FFFD, as the system decodes them
    case FileEncoding::Utf16Le:
    case FileEncoding::Utf16Be:
        break;
    }
    const WideText wide = DecodeMarked(SplitByteOrderMark(file));
    Utf8Text utf8 = EncodeUtf8(wide.units.get(), wide.size);
    if (!utf8.bytes) return std::nullopt;
    text.converted = std::move(utf8.bytes);
    text.bytes = std::string_view(text.converted.get(), utf8.size);
    return text;
}

}  // namespace

class SettingsReader::Builder {
public:
    Builder(SettingsReader& reader, const NameScope* scope) : reader_(reader), scope_(scope) {}

    // Lines before the first section header belong to an unnamed section.
    // Being first, it also hides every later section written [], in any scope.
    bool Start() { return AddSection({}, {0, 0}); }

    // The names and values of a text in one byte encoding (ANSI or UTF-8)
    // stay where they are in it.
    void ParseText() {
        const char* text = reader_.text_.Data();
        const std::size_t size = reader_.text_.Size();
        if (!scope_) {
            reader_.keys_.Reserve(LikelyKeys(size));
            reader_.sections_.Reserve(LikelySections(size));
        }
        ForEachLine(text, size, [&](const Line& line) {
            if (line.isSection) {
                const Span name = ToSpan(line.name);
                return AddSection(std::string_view(text + name.offset, name.length), name);
            }
            return !active_ || AddKey(ToSpan(line.name), line.hasEquals, ToSpan(line.value));
        });
    }

    // Names and values are converted one by one, after the lines are split
    // and trimmed: a character that becomes a blank in ANSI (U+3000) stays.
    void Parse(const char16_t* text, std::size_t size, WideToAnsi toAnsi) {
        reader_.keys_.Reserve(LikelyKeys(size));
        ForEachLine(text, size, [&](const Line& line) {
            auto convert = [&](Range r, Span& span) {
                return Store(toAnsi(std::u16string_view(text + r.begin, r.end - r.begin)), span);
            };
            Span name{};
            if (line.isSection) {
                return convert(line.name, name) && AddSection(reader_.View(name), name);
            }
            if (!active_) return true;
            Span value{};
            return convert(line.name, name) && convert(line.value, value) &&
                   AddKey(name, line.hasEquals, value);
        });
    }

    // After the last line: the last section's count of keys, then an index
    // for the keys of the long sections.
    void Finish() {
        CountKeys();
        IndexLongSections();
    }

private:
    // Long sections get an index of their keys; shorter ones are searched.
    // Without memory for it they are searched too.
    void IndexLongSections() {
        std::size_t count = 0;
        for (std::size_t n = 0; n < reader_.sections_.Size(); ++n) {
            const std::uint32_t keys = reader_.sections_[n].keyCount;
            if (keys > kSearchedKeys) count += keys;
        }
        if (count == 0 || count > std::numeric_limits<std::uint32_t>::max() / 4) return;
        std::size_t capacity = 16;
        while (capacity < count * 2) capacity *= 2;
        Index& index = reader_.keyIndex_;
        index.slots.reset(new (std::nothrow) std::uint32_t[capacity]());
        if (!index.slots) return;
        index.capacity = capacity;
        for (std::size_t s = 0; s < reader_.sections_.Size(); ++s) {
            const SectionRecord& section = reader_.sections_[s];
            if (section.keyCount <= kSearchedKeys) continue;
            for (std::uint32_t k = section.firstKey; k < section.firstKey + section.keyCount; ++k) {
                const std::string_view name = reader_.View(reader_.SpansOf(reader_.keys_[k]).name);
                const std::uint32_t hash = HashName(KeySeed(static_cast<std::uint32_t>(s)), name);
                const std::size_t at = reader_.FindIndexedKey(section, hash, name);
                if (index.slots[at] == 0) index.slots[at] = k + 1;
            }
        }
    }

    static Span ToSpan(Range range) {
        return {static_cast<std::uint32_t>(range.begin),
                static_cast<std::uint32_t>(range.end - range.begin)};
    }

    // The later sections of a name are skipped, not merged.
    bool AddSection(std::string_view name, Span nameSpan) {
        CountKeys();
        if (scope_ && reader_.sections_.Size() != 0 && !scope_->section(name)) {
            active_ = false;
            return true;
        }
        if (!MakeRoom()) return false;
        Index& index = reader_.sectionIndex_;
        const std::uint32_t hash = HashName(kSectionSeed, name);
        const std::size_t at =
            FindSlot(index.slots.get(), index.capacity, hash, [&](std::uint32_t n) {
                const SectionRecord& s = reader_.sections_[n];
                return s.hash == hash && EqualsIgnoringAsciiCase(reader_.View(s.name), name);
            });
        if (index.slots[at] != 0) {
            active_ = false;
            return true;
        }
        const auto number = static_cast<std::uint32_t>(reader_.sections_.Size());
        const SectionRecord section{nameSpan, hash,
                                    static_cast<std::uint32_t>(reader_.keys_.Size()), 0};
        if (!reader_.sections_.Push(section)) return false;
        index.slots[at] = number + 1;
        active_ = true;
        return true;
    }

    // Called for every key line, so kept short: what is seldom needed is
    // out of line. The section's count is taken when it ends.
    bool AddKey(Span name, bool hasEquals, Span value) {
        if (scope_ && !Kept(reader_.View(name))) return true;
        if (reader_.keys_.Size() >= std::numeric_limits<std::uint32_t>::max() - 1) return false;
        static_assert(kWordedName < Key::kLong, "a guessed name fits in the record");
        const std::uint32_t nameEnd = name.offset + name.length;
        Key key;
        if (name.length >= Key::kLong) return AddLongKey(name, hasEquals, value);
        if (!hasEquals) {
            key = {name.offset, static_cast<std::uint8_t>(name.length), 0, 0};
        } else if (value.length == 0) {
            // An empty value may sit anywhere.
            key = {name.offset, static_cast<std::uint8_t>(name.length), 1, 0};
        } else if (value.offset - nameEnd < 0xFF && value.length <= 0xFFFF) {
            // The gap is kept one more, so that 0 can mean no value.
            key = {name.offset, static_cast<std::uint8_t>(name.length),
                   static_cast<std::uint8_t>(value.offset - nameEnd + 1),
                   static_cast<std::uint16_t>(value.length)};
        } else {
            return AddLongKey(name, hasEquals, value);
        }
        return reader_.keys_.Push(key);
    }

    // A key that does not fit in its record: its spans kept whole beside it.
    [[gnu::noinline]] bool AddLongKey(Span name, bool hasEquals, Span value) {
        if (!hasEquals) value = {kNoValue, 0};
        const Key key{static_cast<std::uint32_t>(reader_.longKeys_.Size()), Key::kLong, 0, 0};
        return reader_.longKeys_.Push(KeySpans{name, value}) && reader_.keys_.Push(key);
    }

    // Whether a key of the section is kept in the scope: a name inside it,
    // not yet in the section.
    [[gnu::noinline]] bool Kept(std::string_view name) {
        return scope_->key(name) && !InSection(name);
    }

    // The keys added since the last section began are its own.
    void CountKeys() {
        if (reader_.sections_.Size() == 0) return;
        SectionRecord& last = reader_.sections_.Last();
        last.keyCount = static_cast<std::uint32_t>(reader_.keys_.Size()) - last.firstKey;
    }

    bool Store(const std::string& piece, Span& span) {
        const std::size_t offset = reader_.text_.Size();
        if (piece.size() > std::numeric_limits<std::uint32_t>::max() - offset) return false;
        if (!reader_.text_.Append(piece.data(), piece.size())) return false;
        span = {static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(piece.size())};
        return true;
    }

    // Searched through: in a scope a section holds each of its few names once.
    bool InSection(std::string_view name) {
        const SectionRecord& section = reader_.sections_.Last();
        for (std::uint32_t k = section.firstKey; k < reader_.keys_.Size(); ++k) {
            if (SameName(reader_.View(reader_.SpansOf(reader_.keys_[k]).name), name)) return true;
        }
        return false;
    }

    // Keeps the section table at most half full for one more section.
    bool MakeRoom() {
        Index& index = reader_.sectionIndex_;
        const std::size_t count = reader_.sections_.Size();
        if (count >= std::numeric_limits<std::uint32_t>::max() / 4) return false;
        if ((count + 1) * 2 <= index.capacity) return true;
        const std::size_t capacity = index.capacity == 0 ? 16 : index.capacity * 2;
        std::unique_ptr<std::uint32_t[]> slots(new (std::nothrow) std::uint32_t[capacity]());
        if (!slots) return false;
        for (std::size_t n = 0; n < count; ++n) {
            const std::size_t at = FindSlot(slots.get(), capacity, reader_.sections_[n].hash,
                                            [](std::uint32_t) { return false; });
            slots[at] = static_cast<std::uint32_t>(n + 1);
        }
        index.slots = std::move(slots);
        index.capacity = capacity;
        return true;
    }

    SettingsReader& reader_;
    const NameScope* scope_;
    bool active_ = true;
};

SettingsReader SettingsReader::FromBytes(std::string_view bytes, WideToAnsi toAnsi) {
    return Load(bytes, nullptr, toAnsi ? toAnsi : &LatinWideToAnsi);
}

SettingsReader SettingsReader::FromBuffer(std::unique_ptr<char[]> bytes, std::size_t size,
                                          WideToAnsi toAnsi) {
    const std::string_view view(bytes.get(), bytes ? size : 0);
    return Load(view, std::move(bytes), toAnsi ? toAnsi : &LatinWideToAnsi);
}

SettingsReader SettingsReader::FromBytesKeepingUnicode(std::string_view bytes) {
    return Load(bytes, nullptr, nullptr);
}

SettingsReader SettingsReader::FromBufferKeepingUnicode(ArrayBuffer<char> bytes,
                                                        std::size_t size,
                                                        const NameScope* scope) {
    const std::string_view view(bytes.get(), bytes ? size : 0);
    return Load(view, std::move(bytes), nullptr, scope);
}

bool SettingsReader::Keep(std::string_view bytes, ArrayBuffer<char> owned) {
    // Nothing is stored yet (the unnamed section's name is empty), so the
    // text itself can become the store; spans are 32 bits.
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) return false;
    if (owned) {
        // bytes lie within owned, after a byte order mark if it has one;
        // memory that is only read cannot lose its mark.
        if (bytes.data() != owned.get()) {
            if (owned.get_deleter().release) return text_.Append(bytes.data(), bytes.size());
            std::memmove(owned.get(), bytes.data(), bytes.size());
        }
        text_.Adopt(std::move(owned), bytes.size());
        return true;
    }
    return text_.Append(bytes.data(), bytes.size());
}

SettingsReader SettingsReader::Load(std::string_view bytes, ArrayBuffer<char> owned,
                                    WideToAnsi toAnsi, const NameScope* scope) {
    SettingsReader reader;
    reader.hasFile_ = true;
    Builder builder(reader, scope);
    if (!builder.Start()) return reader;

    if (toAnsi) {
        const MarkedText marked = SplitByteOrderMark(bytes);
        if (marked.mark != ByteOrderMark::None) {
            const WideText wide = DecodeMarked(marked);
            owned.reset();
            builder.Parse(wide.units.get(), wide.size, toAnsi);
            builder.Finish();
            return reader;
        }
    } else {
        std::optional<ByteText> text = KeepingUnicode(bytes);
        if (!text) return reader;
        reader.encoding_ = text->encoding;
        if (text->converted) owned = std::move(text->converted);
        bytes = text->bytes;
    }
    if (!reader.Keep(bytes, std::move(owned))) return reader;
    builder.ParseText();
    builder.Finish();
    return reader;
}

std::vector<SettingsLine> SettingsReader::ListLines(std::string_view bytes, WideToAnsi toAnsi,
                                                    const LineFilter& keep) {
    if (!toAnsi) toAnsi = &LatinWideToAnsi;
    std::vector<SettingsLine> lines;
    auto listWide = [&](const WideText& wide) {
        const char16_t* units = wide.units.get();
        ListLinesOf(units, wide.size, [&](Range r) {
            return toAnsi(std::u16string_view(units + r.begin, r.end - r.begin));
        }, keep, nullptr, lines);
    };
    const MarkedText marked = SplitByteOrderMark(bytes);
    if (marked.mark != ByteOrderMark::None) {
        listWide(DecodeMarked(marked));
    } else {
        const char* text = bytes.data();
        ListLinesOf(text, bytes.size(), [&](Range r) {
            return std::string(text + r.begin, r.end - r.begin);
        }, keep, nullptr, lines);
    }
    return lines;
}

std::vector<SettingsLine> SettingsReader::ListLinesKeepingUnicode(std::string_view bytes,
                                                                  const LineFilter& keep,
                                                                  const NameScope* scope) {
    std::vector<SettingsLine> lines;
    const std::optional<ByteText> text = KeepingUnicode(bytes);
    if (!text) return lines;
    const char* start = text->bytes.data();
    ListLinesOf(start, text->bytes.size(), [&](Range r) {
        return std::string(start + r.begin, r.end - r.begin);
    }, keep, scope, lines);
    return lines;
}

std::string_view SettingsReader::View(Span span) const {
    if (span.length == 0) return {};
    return std::string_view(text_.Data() + span.offset, span.length);
}

std::optional<std::uint32_t> SettingsReader::FindSection(std::string_view name) const {
    if (sectionIndex_.capacity == 0) return std::nullopt;
    const std::uint32_t hash = HashName(kSectionSeed, name);
    const std::size_t at =
        FindSlot(sectionIndex_.slots.get(), sectionIndex_.capacity, hash, [&](std::uint32_t n) {
            return sections_[n].hash == hash && SameName(View(sections_[n].name), name);
        });
    const std::uint32_t slot = sectionIndex_.slots[at];
    if (slot == 0) return std::nullopt;
    return slot - 1;
}

std::size_t SettingsReader::FindIndexedKey(const SectionRecord& section, std::uint32_t hash,
                                           std::string_view name) const {
    return FindSlot(keyIndex_.slots.get(), keyIndex_.capacity, hash, [&](std::uint32_t n) {
        return n >= section.firstKey && n - section.firstKey < section.keyCount &&
               SameName(View(SpansOf(keys_[n]).name), name);
    });
}

const SettingsReader::Key* SettingsReader::FindKey(std::uint32_t sectionNumber,
                                                   std::string_view name) const {
    const SectionRecord& section = sections_[sectionNumber];
    if (section.keyCount > kSearchedKeys && keyIndex_.capacity != 0) {
        const std::uint32_t hash = HashName(KeySeed(sectionNumber), name);
        const std::uint32_t slot = keyIndex_.slots[FindIndexedKey(section, hash, name)];
        return slot == 0 ? nullptr : &keys_[slot - 1];
    }
    const Key* const end = keys_.Data() + section.firstKey + section.keyCount;
    for (const Key* key = keys_.Data() + section.firstKey; key != end; ++key) {
        const Span stored = SpansOf(*key).name;
        if (stored.length == name.size() && SameName(View(stored), name)) return key;
    }
    return nullptr;
}

void SettingsReader::FindKeys(std::uint32_t sectionNumber, KeyQueries& queries,
                              const Key** found) const {
    const std::size_t count = queries.Prepared();
    std::fill_n(found, count, nullptr);
    const SectionRecord& section = sections_[sectionNumber];
    if (section.keyCount > kSearchedKeys && keyIndex_.capacity != 0) {
        for (std::size_t i = 0; i < count; ++i) found[i] = FindKey(sectionNumber, queries.asked_[i].key);
        return;
    }
    // In file order, each query keeping the first key of its name, as FindKey
    // would; a name asked twice is found for both.
    std::size_t left = count;
    const Key* const first = keys_.Data() + section.firstKey;
    const std::size_t keyCount = section.keyCount;
    const char* const text = text_.Data();
    // Every query whose name has the key's length, until one takes it.
    const auto search = [&](const Key* key, std::uint8_t* guess) {
        const Span stored = SpansOf(*key).name;
        const std::size_t length = stored.length;
        const char* name = text + stored.offset;
        if (length <= kWordedName) {
            const NameWords words = WordsOf(name, length);
            // Every query in this chain has this length.
            static_assert(kWordedName < KeyQueries::kShortNames);
            std::uint8_t i = queries.byLength_[length];
            for (; i != KeyQueries::kNone; i = queries.asked_[i].next) {
                const KeyQueries::Asked& asked = queries.asked_[i];
                if (found[i] == nullptr && SameWords(words, asked.words, asked.lowerWords)) {
                    found[i] = key;
                    --left;
                    // A name asked twice is never guessed: it takes the key twice.
                    if (guess) *guess = asked.alone ? i : KeyQueries::kNone;
                }
            }
            return;
        }
        std::uint8_t i =
            length < KeyQueries::kShortNames ? queries.byLength_[length] : queries.longNames_;
        for (; i != KeyQueries::kNone; i = queries.asked_[i].next) {
            const std::string_view asked = queries.asked_[i].key;
            if (found[i] == nullptr && asked.size() == length &&
                SameNameOfSize(name, asked.data(), length)) {
                found[i] = key;
                --left;
            }
        }
    };
    // Sections of one kind mostly list their keys alike: first the query the
    // key in this place answered last time. Only a query of a worded name
    // that no other query asks for is ever guessed.
    const std::size_t guessed = std::min<std::size_t>(keyCount, KeyQueries::kPrepared);
    std::size_t place = 0;
    for (; place != guessed && left != 0; ++place) {
        const Key* const key = first + place;
        std::uint8_t& guess = queries.guesses_[place];
        if (guess != KeyQueries::kNone) {
            const KeyQueries::Asked& asked = queries.asked_[guess];
            // A guessed name is worded, so short enough for the record.
            if (asked.key.size() == key->nameLength && found[guess] == nullptr) {
                const NameWords words = WordsOf(text + key->offset, key->nameLength);
                if (WrittenAsAsked(words, asked.words)) {
                    found[guess] = key;
                    --left;
                    continue;
                }
            }
        }
        search(key, &guess);
    }
    for (; place != keyCount && left != 0; ++place) search(first + place, nullptr);
}

bool SettingsReader::AnswerAsGuessed(std::uint32_t sectionNumber, const KeyQueries& queries,
                                     std::string_view* answers) const {
    const SectionRecord& section = sections_[sectionNumber];
    const std::size_t keyCount = section.keyCount;
    if (keyCount > KeyQueries::kPrepared) return false;
    static_assert(KeyQueries::kPrepared <= 32);
    std::uint32_t found = 0;  // bit i: query i has its key
    const Key* const first = keys_.Data() + section.firstKey;
    const char* const text = text_.Data();
    const bool quoted = hasFile_;
    const bool utf8 = encoding_ == TextEncoding::Utf8;
    for (std::size_t place = 0; place != keyCount; ++place) {
        const Key& key = first[place];
        const std::uint8_t guess = queries.guesses_[place];
        if (guess == KeyQueries::kNone || (found >> guess & 1) != 0) return false;
        const KeyQueries::Asked& asked = queries.asked_[guess];
        // A guessed name is worded, so short enough for the record: a
        // long one's length reads as Key::kLong, which no worded name has.
        if (asked.key.size() != key.nameLength) return false;
        const NameWords words = WordsOf(text + key.offset, key.nameLength);
        if (!WrittenAsAsked(words, asked.words)) return false;
        found |= std::uint32_t(1) << guess;
        // Answer(), with what it asks of the reader asked once.
        const KeySpans spans = ShortSpansOf(key);
        const std::string_view value =
            spans.HasValue() ? std::string_view(text + spans.value.offset, spans.value.length)
                             : asked.defaultText;
        answers[guess] = FittedAnswer(value, quoted, utf8, asked.size);
    }
    const std::size_t count = queries.Prepared();
    const std::uint32_t all = count == 32 ? ~std::uint32_t(0) : (std::uint32_t(1) << count) - 1;
    for (std::uint32_t missing = all & ~found; missing != 0; missing &= missing - 1) {
        const auto i = static_cast<std::size_t>(std::countr_zero(missing));
        const KeyQueries::Asked& asked = queries.asked_[i];
        answers[i] = Answer(nullptr, asked.defaultText, asked.size);
    }
    return true;
}

inline std::string_view SettingsReader::Answer(const Key* found, std::string_view defaultText,
                                               std::size_t size) const {
    const KeySpans spans = SpansOf(found);
    const std::string_view text = spans.HasValue() ? View(spans.value) : defaultText;
    return FittedAnswer(text, hasFile_, encoding_ == TextEncoding::Utf8, size);
}

// Made once for many sections: kept small rather than fast.
[[gnu::cold]] SettingsReader::KeyQueries::KeyQueries(std::span<const Query> queries)
    : queries_(queries) {
    std::fill_n(byLength_, kShortNames, kNone);
    std::fill_n(guesses_, kPrepared, kNone);
    // Chained from the last, so that each chain runs in query order.
    for (std::size_t i = Prepared(); i-- > 0;) {
        Asked& asked = asked_[i];
        asked.key = TrimBlanks(CutAtNul(queries[i].key));
        asked.defaultText = DropTrailingSpaces(CutAtNul(queries[i].defaultText));
        asked.size = queries[i].size;
        if (asked.key.size() <= kWordedName) {
            const NameWords words = WordsOf(asked.key.data(), asked.key.size());
            std::copy_n(words.words, 3, asked.words);
            std::copy_n(LowerWords(words).words, 3, asked.lowerWords);
        }
        std::uint8_t& first =
            asked.key.size() < kShortNames ? byLength_[asked.key.size()] : longNames_;
        asked.next = first;
        first = static_cast<std::uint8_t>(i);
    }
    for (std::size_t i = 0; i < Prepared(); ++i) {
        asked_[i].alone = true;
        for (std::size_t j = 0; j < Prepared(); ++j) {
            if (j != i && SameName(asked_[i].key, asked_[j].key)) asked_[i].alone = false;
        }
    }
}

SettingsReader::SectionKeys SettingsReader::Section(std::string_view name) const {
    const std::optional<std::uint32_t> found = FindSection(TrimBlanks(CutAtNul(name)));
    return SectionKeys(*this, found.value_or(SectionKeys::kAbsent));
}

SettingsReader::SectionKeys SettingsReader::SectionAfter(const SectionKeys& previous,
                                                         std::string_view name) const {
    const std::string_view asked = TrimBlanks(CutAtNul(name));
    // Names are stored once each, so the one that matches is the one
    // FindSection finds.
    if (previous.reader_ == this && previous.section_ != SectionKeys::kAbsent &&
        previous.section_ + 1 < sections_.Size()) {
        const std::uint32_t next = previous.section_ + 1;
        const std::string_view stored = View(sections_[next].name);
        // Mostly written as asked: for a name of 8 to 16 characters, two
        // words that overlap tell, where a call of memcmp would take longer.
        if (stored.size() == asked.size() && stored.size() >= 8 && stored.size() <= 16 &&
            WrittenAlike(stored.data(), asked.data(), stored.size())) {
            return SectionKeys(*this, next);
        }
        if (SameName(stored, asked)) return SectionKeys(*this, next);
    }
    const std::optional<std::uint32_t> found = FindSection(asked);
    return SectionKeys(*this, found.value_or(SectionKeys::kAbsent));
}

std::string SettingsReader::GetString(std::string_view section, std::string_view key,
                                      std::string_view defaultText, std::size_t size) const {
    return Section(section).GetString(key, defaultText, size);
}

std::string_view SettingsReader::ReadString(std::string_view section, std::string_view key,
                                            std::string_view defaultText, std::size_t size) const {
    return Section(section).ReadString(key, defaultText, size);
}

std::uint32_t SettingsReader::GetInt(std::string_view section, std::string_view key,
                                     std::int32_t defaultValue) const {
    return Section(section).GetInt(key, defaultValue);
}

std::string SettingsReader::SectionKeys::GetString(std::string_view key,
                                                   std::string_view defaultText,
                                                   std::size_t size) const {
    return std::string(ReadString(key, defaultText, size));
}

std::string_view SettingsReader::SectionKeys::ReadString(std::string_view key,
                                                         std::string_view defaultText,
                                                         std::size_t size) const {
    if (size == 0) return {};
    const Key* found =
        section_ != kAbsent ? reader_->FindKey(section_, TrimBlanks(CutAtNul(key))) : nullptr;
    return reader_->Answer(found, DropTrailingSpaces(CutAtNul(defaultText)), size);
}

void SettingsReader::SectionKeys::ReadStrings(KeyQueries& queries,
                                              std::span<std::string_view> answers) const {
    const std::size_t count = std::min(queries.Size(), answers.size());
    const std::size_t prepared = std::min(count, queries.Prepared());
    // Most sections of one kind list the same keys in the same order: each
    // key then answers the query its place guesses, which is all FindKeys
    // would find.
    if (section_ != kAbsent && answers.size() >= queries.Prepared() &&
        reader_->AnswerAsGuessed(section_, queries, answers.data())) {
        for (std::size_t i = prepared; i < count; ++i) {
            const KeyQueries::Query& query = queries.queries_[i];
            answers[i] = ReadString(query.key, query.defaultText, query.size);
        }
        return;
    }
    const Key* found[KeyQueries::kPrepared];
    if (section_ != kAbsent) {
        reader_->FindKeys(section_, queries, found);
    } else {
        std::fill_n(found, prepared, nullptr);
    }
    // Answer() for each, with what it asks of the reader asked once.
    const bool quoted = reader_->hasFile_;
    const bool utf8 = reader_->encoding_ == TextEncoding::Utf8;
    const char* const text = reader_->text_.Data();
    for (std::size_t i = 0; i < prepared; ++i) {
        const KeyQueries::Asked& asked = queries.asked_[i];
        const KeySpans spans = reader_->SpansOf(found[i]);
        const std::string_view value =
            spans.HasValue() ? std::string_view(text + spans.value.offset, spans.value.length)
                             : asked.defaultText;
        answers[i] = FittedAnswer(value, quoted, utf8, asked.size);
    }
    for (std::size_t i = prepared; i < count; ++i) {
        const KeyQueries::Query& query = queries.queries_[i];
        answers[i] = ReadString(query.key, query.defaultText, query.size);
    }
}

std::uint32_t SettingsReader::IntFromText(std::string_view text, std::int32_t defaultValue) {
    if (text.empty()) return static_cast<std::uint32_t>(defaultValue);
    return ParseProfileInt(text);
}

std::uint32_t SettingsReader::SectionKeys::GetInt(std::string_view key,
                                                  std::int32_t defaultValue) const {
    return IntFromText(ReadString(key, {}, kIntTextSize), defaultValue);
}

}  // namespace launcher
