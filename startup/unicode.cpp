/*
 * Finds out which encoding a text is in and converts between UTF-8 and UTF-16. DetectEncoding lets
 * a byte order mark decide and scans the bytes only when there is none. DecodeTextFile builds on
 * it: it picks the encoding from a slightly longer window than it shows, then brings UTF-16 to
 * UTF-8 through DecodeUtf16 and EncodeUtf8. The functions share no state, and the views they
 * return point into the caller's bytes, which must outlive them. The converters allocate with
 * nothrow new, so a null pointer in their result has to be checked before use.
 */
#include "startup/unicode.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "startup/processor.h"

#ifdef LAUNCHER_WITH_SSE2
#include <emmintrin.h>
#endif

namespace launcher {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Goes through unsigned char because plain char may be signed: the byte E9 would otherwise widen
// to 0xFFFFFFE9 and fail every range test here.
std::uint32_t CodeOf(char c) {
    return static_cast<unsigned char>(c);
}

// 0 for a byte that cannot start a sequence: C0 and C1 would only start
// too long a form of an ASCII character, F5 and up a code point past U+10FFFF.
std::size_t FollowingBytes(std::uint32_t lead) {
    // Tested from the top down, so each line needs only its lower bound. ASCII would end at 0 too,
    // which is why DecodeUtf8 handles it before asking.
    if (lead >= 0xF5) return 0;
    if (lead >= 0xF0) return 3;
    if (lead >= 0xE0) return 2;
    if (lead >= 0xC2) return 1;
    return 0;
}

// How many bytes follow a lead byte in valid UTF-8, and the range the first
// of them must lie in: the narrower ranges rule out too long forms (E0, F0),
// surrogates (ED) and code points past U+10FFFF (F4).
struct Sequence {
    std::uint8_t following;
    std::uint8_t low;
    std::uint8_t high;
};
Sequence SequenceOf(std::uint32_t lead) {
    // A count of 0 marks a byte that cannot lead. ASCII gets it as well, but IsValidUtf8 asks only
    // about bytes SkipAscii stopped at.
    if (lead < 0xC2 || lead > 0xF4) return {0, 0, 0};
    if (lead < 0xE0) return {1, 0x80, 0xBF};
    if (lead == 0xE0) return {2, 0xA0, 0xBF};
    // ED 9F BF is U+D7FF, the last code point before the surrogates; ED A0 would begin U+D800.
    if (lead == 0xED) return {2, 0x80, 0x9F};
    if (lead < 0xF0) return {2, 0x80, 0xBF};
    if (lead == 0xF0) return {3, 0x90, 0xBF};
    if (lead == 0xF4) return {3, 0x80, 0x8F};
    return {3, 0x80, 0xBF};
}

// The offset of the first byte from `at` that is not ASCII, a word at a time:
// most settings files are ASCII all through.
std::size_t SkipAscii(std::string_view bytes, std::size_t at) {
    using Word = std::uint64_t;
    // The top bit of each byte, so the test gives the same answer in either byte order.
    constexpr Word kHighBits = 0x8080808080808080u;
    // Needs `at` no greater than the size, or the subtraction wraps round.
    while (bytes.size() - at >= sizeof(Word)) {
        Word word;
        // Copied, not read through a cast pointer, since `at` need not be aligned for a word.
        std::memcpy(&word, bytes.data() + at, sizeof word);
        // Some byte of this word is not ASCII; the byte loop below finds which.
        if ((word & kHighBits) != 0) break;
        at += sizeof(Word);
    }
    while (at < bytes.size() && CodeOf(bytes[at]) < 0x80) ++at;
    return at;
}

#ifdef LAUNCHER_WITH_SSE2
// The offset of the first 64-byte block that is not all ASCII, or of the
// tail shorter than a block.
__attribute__((target("sse2"))) std::size_t SkipAsciiBlocks(const char* bytes, std::size_t size) {
    std::size_t at = 0;
    for (; size - at >= 64; at += 64) {
        const auto* block = reinterpret_cast<const __m128i*>(bytes + at);
        // The four vectors are merged, so a top bit set anywhere in the 64 bytes shows up in one
        // mask test.
        const __m128i any = _mm_or_si128(
            _mm_or_si128(_mm_loadu_si128(block), _mm_loadu_si128(block + 1)),
            _mm_or_si128(_mm_loadu_si128(block + 2), _mm_loadu_si128(block + 3)));
        if (_mm_movemask_epi8(any) != 0) break;
    }
    return at;
}
#endif

// A whole file at once: 16 bytes at a time where the processor can.
bool IsAscii(std::string_view bytes) {
    std::size_t at = 0;
#ifdef LAUNCHER_WITH_SSE2
    // HasSse2 must be asked first: SkipAsciiBlocks is compiled for SSE2 whatever the rest of the
    // program targets.
    if (bytes.size() >= 256 && HasSse2()) at = SkipAsciiBlocks(bytes.data(), bytes.size());
#endif
    // Picks up at the block that stopped the fast scan, or at the tail. An empty text counts as
    // ASCII.
    return SkipAscii(bytes, at) == bytes.size();
}

// Without a UTF-8 sequence that the end cuts short, by its lead byte alone.
std::string_view WithoutCutUtf8(std::string_view bytes) {
    // Three bytes back are enough, as a cut sequence has at most three of its four. For a text
    // ending in E2 82, the second step finds E2 with length 3 > 2 and drops both bytes.
    for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
        const std::uint32_t byte = CodeOf(bytes[bytes.size() - back]);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? bytes.substr(0, bytes.size() - back) : bytes;
    }
    return bytes;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
    std::size_t at = 0;
    while ((at = SkipAscii(bytes, at)) < bytes.size()) {
        const Sequence sequence = SequenceOf(CodeOf(bytes[at]));
        // The remaining size includes the lead byte, hence >=. Passing this test is what keeps the
        // reads at `at + 1` and beyond within the text.
        if (sequence.following == 0 || sequence.following >= bytes.size() - at) return false;
        const std::uint32_t second = CodeOf(bytes[at + 1]);
        // Too long forms, surrogates and the upper limit all show in the second byte, so the later
        // ones need only be continuation bytes.
        if (second < sequence.low || second > sequence.high) return false;
        for (std::size_t k = 2; k <= sequence.following; ++k) {
            if ((CodeOf(bytes[at + k]) & 0xC0) != 0x80) return false;
        }
        at += sequence.following + 1;
    }
    return true;
}

DetectedText DetectEncoding(std::string_view bytes) {
    const MarkedText marked = SplitByteOrderMark(bytes);
    switch (marked.mark) {
    case ByteOrderMark::Utf8: return {FileEncoding::Utf8WithMark, marked.body};
    case ByteOrderMark::Utf16Le: return {FileEncoding::Utf16Le, marked.body};
    case ByteOrderMark::Utf16Be: return {FileEncoding::Utf16Be, marked.body};
    case ByteOrderMark::None: break;
    }
    const bool ascii = IsAscii(bytes);
    if (!ascii && IsValidUtf8(bytes)) return {FileEncoding::Utf8, bytes};
    return {FileEncoding::Ansi, bytes};
}

Utf8Text EncodeUtf8(const char16_t* units, std::size_t count) {
    Utf8Text text;
    if (count > SIZE_MAX / 3) return text;
    // Three bytes per unit suffice: a single unit takes at most three, and a pair takes four for
    // its two. No terminator is written, so readers must go by `size`.
    text.bytes.reset(new (std::nothrow) char[count * 3 + 1]);
    if (!text.bytes) return text;
    char* out = text.bytes.get();
    auto put = [&out](std::uint32_t byte) { *out++ = static_cast<char>(byte); };
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t code = units[i];
        if (code >= 0xD800 && code <= 0xDFFF) {
            // The count is tested before the next unit is read, so a high half at the very end
            // counts as lone.
            const bool paired = code <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 &&
                                units[i + 1] <= 0xDFFF;
            if (paired) {
                // Takes the low half too, by ++i. D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
                // U+1F600.
                code = 0x10000 + ((code - 0xD800) << 10) + (units[++i] - 0xDC00);
            } else {
                code = kReplacement;
            }
        }
        if (code < 0x80) {
            put(code);
        } else if (code < 0x800) {
            put(0xC0 | code >> 6);
            put(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            // U+20AC becomes E2 82 AC: its top 4 bits, the middle 6, then the last 6.
            put(0xE0 | code >> 12);
            put(0x80 | (code >> 6 & 0x3F));
            put(0x80 | (code & 0x3F));
        } else {
            put(0xF0 | code >> 18);
            put(0x80 | (code >> 12 & 0x3F));
            put(0x80 | (code >> 6 & 0x3F));
            put(0x80 | (code & 0x3F));
        }
    }
    text.size = static_cast<std::size_t>(out - text.bytes.get());
    return text;
}

std::size_t Utf8PrefixOfUnits(std::string_view text, std::size_t units) {
    // A character takes at least as many bytes as units.
    if (text.size() <= units) return text.size();
    std::size_t used = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const std::uint32_t byte = CodeOf(text[at]);
        if ((byte & 0xC0) == 0x80) continue;  // within the character before
        used += byte >= 0xF0 ? 2 : 1;
        // This character no longer fits, so the prefix ends where it starts. With 2 units, "a" and
        // then F0 9F 98 80 counts 1, then 3, and gives 1.
        if (used > units) return at;
    }
    return text.size();
}

FileText DecodeTextFile(std::string_view bytes, std::size_t limit) {
    FileText file;
    file.cut = bytes.size() > limit;
    file.seen = bytes.substr(0, limit + kTextFileLookAhead);
    // Done before detection, as half a character at the window's end would make a UTF-8 text look
    // like ANSI.
    if (bytes.size() >= limit + kTextFileLookAhead) file.seen = WithoutCutUtf8(file.seen);
    const DetectedText detected = DetectEncoding(file.seen);
    file.encoding = detected.encoding;
    const std::string_view read = bytes.substr(0, limit);
    // The mark's length, held to what was read: a limit of 1 inside a three-byte mark would
    // otherwise make substr throw.
    const std::size_t mark = std::min(file.seen.size() - detected.body.size(), read.size());
    const std::string_view body = read.substr(mark);
    if (detected.encoding != FileEncoding::Utf16Le && detected.encoding != FileEncoding::Utf16Be) {
        // Searched in `read`, not `body`, so the offset counts the mark.
        file.nul = read.find('\0');
        const bool unicode = detected.encoding != FileEncoding::Ansi;
        // An ANSI text is left alone, since a last byte such as C3 can be a whole character there.
        file.text = std::string(unicode && file.cut ? WithoutCutUtf8(body) : body);
        return file;
    }
    // A cut read may end in half a unit, or in the first half of a pair.
    WideText wide = DecodeUtf16(file.cut ? body.substr(0, body.size() & ~std::size_t{1}) : body,
                                detected.encoding == FileEncoding::Utf16Be);
    if (!wide.units) return file;
    // The limit parted this high half from its partner. Left in, EncodeUtf8 would turn it into
    // U+FFFD.
    if (file.cut && wide.size > 0 && wide.units[wide.size - 1] >= 0xD800 &&
        wide.units[wide.size - 1] <= 0xDBFF) {
        --wide.size;
    }
    for (std::size_t i = 0; i < wide.size; ++i) {
        if (wide.units[i] != 0) continue;
        // Units back to file bytes: after a two-byte mark, a NUL in the third unit is at 2 + 2 * 2
        // = 6.
        file.nul = mark + 2 * i;
        break;
    }
    const Utf8Text utf8 = EncodeUtf8(wide.units.get(), wide.size);
    if (utf8.bytes) file.text.assign(utf8.bytes.get(), utf8.size);
    return file;
}

MarkedText SplitByteOrderMark(std::string_view bytes) {
    // substr stops at the end of a short text, which then just compares unequal.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return {ByteOrderMark::Utf8, bytes.substr(3)};
    if (bytes.substr(0, 2) == "\xFF\xFE") return {ByteOrderMark::Utf16Le, bytes.substr(2)};
    if (bytes.substr(0, 2) == "\xFE\xFF") return {ByteOrderMark::Utf16Be, bytes.substr(2)};
    return {ByteOrderMark::None, bytes};
}

WideText DecodeUtf8(std::string_view bytes) {
    WideText wide;
    // One unit per byte is enough: only four-byte sequences give two units, and each U+FFFD uses
    // up at least one byte.
    wide.units.reset(new (std::nothrow) char16_t[bytes.size()]);
    if (!wide.units) return wide;
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    auto put = [&wide](std::uint32_t unit) {
        wide.units[wide.size++] = static_cast<char16_t>(unit);
    };
    while (i < n) {
        const std::uint32_t lead = CodeOf(bytes[i++]);
        if (lead < 0x80) {
            put(lead);
            continue;
        }
        const std::size_t follow = FollowingBytes(lead);
        if (follow == 0) {
            put(kReplacement);
            continue;
        }
        // Also guards the loop below, which reads `follow` bytes without checking the end.
        if (follow > n - i) {
            put(kReplacement);
            i = n;
            continue;
        }
        // Keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for one, two or three following bytes.
        std::uint32_t code = lead & (0x3Fu >> follow);
        bool complete = true;
        for (std::size_t k = 0; k < follow; ++k) {
            const std::uint32_t next = CodeOf(bytes[i]);
            // The offending byte is not consumed, so it is decoded afresh: E2 41 42 gives U+FFFD,
            // "A", "B".
            if ((next & 0xC0) != 0x80) {
                complete = false;
                break;
            }
            code = (code << 6) | (next & 0x3F);
            ++i;
            // After the second byte: too long a form, past U+10FFFF, or a surrogate.
            if (k == 0 && follow == 3 && (code < 0x10 || code >= 0x110)) complete = false;
            // With 6 bits still to come, 0x20 stands for U+0800 and 0x360 to 0x37F for the
            // surrogates. The second byte is already consumed here, so ED A0 80 gives two U+FFFD:
            // one for ED A0, one for the stray 80.
            if (k == 0 && follow == 2 && (code < 0x20 || (code >= 0x360 && code <= 0x37F))) {
                complete = false;
            }
            if (!complete) break;
        }
        if (!complete) {
            put(kReplacement);
        } else if (code >= 0x10000) {
            code -= 0x10000;
            put(0xD800 + (code >> 10));
            put(0xDC00 + (code & 0x3FF));
        } else {
            put(code);
        }
    }
    return wide;
}

WideText DecodeUtf16(std::string_view bytes, bool bigEndian) {
    WideText wide;
    // Rounded up to leave room for the U+FFFD of an odd last byte.
    const std::size_t count = (bytes.size() + 1) / 2;
    wide.units.reset(new (std::nothrow) char16_t[count]);
    if (!wide.units) return wide;
    // Written as i + 1 < size because size - 1 would wrap for an empty text. Surrogates pass
    // through unpaired or not; EncodeUtf8 deals with them.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const std::uint32_t first = CodeOf(bytes[i]);
        const std::uint32_t second = CodeOf(bytes[i + 1]);
        wide.units[wide.size++] = static_cast<char16_t>(bigEndian ? (first << 8) | second
                                                                  : (second << 8) | first);
    }
    if (bytes.size() % 2 != 0) wide.units[wide.size++] = kReplacement;
    return wide;
}


WideText DecodeMarked(const MarkedText& text) {
    switch (text.mark) {
    case ByteOrderMark::Utf8: return DecodeUtf8(text.body);
    case ByteOrderMark::Utf16Le: return DecodeUtf16(text.body, false);
    case ByteOrderMark::Utf16Be: return DecodeUtf16(text.body, true);
    case ByteOrderMark::None: break;
    }
    // Null units here look the same as a failed allocation, so a caller has to check the mark to
    // tell them apart.
    return {};
}

}  // namespace launcher
