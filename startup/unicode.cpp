#include "startup/unicode.h"

#include <cstdint>
#include <new>

namespace launcher {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

std::uint32_t CodeOf(char c) {
    return static_cast<unsigned char>(c);
}

// 0 for a byte that cannot start a sequence: C0 and C1 would only start
// too long a form of an ASCII character, F5 and up a code point past U+10FFFF.
std::size_t FollowingBytes(std::uint32_t lead) {
    if (lead >= 0xF5) return 0;
    if (lead >= 0xF0) return 3;
    if (lead >= 0xE0) return 2;
    if (lead >= 0xC2) return 1;
    return 0;
}

}  // namespace

MarkedText SplitByteOrderMark(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return {ByteOrderMark::Utf8, bytes.substr(3)};
    if (bytes.substr(0, 2) == "\xFF\xFE") return {ByteOrderMark::Utf16Le, bytes.substr(2)};
    if (bytes.substr(0, 2) == "\xFE\xFF") return {ByteOrderMark::Utf16Be, bytes.substr(2)};
    return {ByteOrderMark::None, bytes};
}

WideText DecodeUtf8(std::string_view bytes) {
    WideText wide;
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
        if (follow > n - i) {
            put(kReplacement);
            i = n;
            continue;
        }
        std::uint32_t code = lead & (0x3Fu >> follow);
        bool complete = true;
        for (std::size_t k = 0; k < follow; ++k) {
            const std::uint32_t next = CodeOf(bytes[i]);
            if ((next & 0xC0) != 0x80) {
                complete = false;
                break;
            }
            code = (code << 6) | (next & 0x3F);
            ++i;
            // After the second byte: too long a form, past U+10FFFF, or a surrogate.
            if (k == 0 && follow == 3 && (code < 0x10 || code >= 0x110)) complete = false;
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
    const std::size_t count = (bytes.size() + 1) / 2;
    wide.units.reset(new (std::nothrow) char16_t[count]);
    if (!wide.units) return wide;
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
    return {};
}

}  // namespace launcher
