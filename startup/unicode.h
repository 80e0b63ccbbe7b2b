// Text with a byte order mark: which one, and the UTF-16 it decodes to.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace launcher {

enum class ByteOrderMark { None, Utf8, Utf16Le, Utf16Be };

struct MarkedText {
    ByteOrderMark mark = ByteOrderMark::None;
    std::string_view body;  // after the mark
};
MarkedText SplitByteOrderMark(std::string_view bytes);

struct WideText {
    std::unique_ptr<char16_t[]> units;  // null without memory
    std::size_t size = 0;
};

// As the system decodes UTF-8: a byte that cannot start a character, or a
// sequence broken after some of its bytes, gives one U+FFFD each, and a
// sequence that the end of the text cuts short swallows what is left.
WideText DecodeUtf8(std::string_view bytes);
// An odd last byte gives one U+FFFD.
WideText DecodeUtf16(std::string_view bytes, bool bigEndian);
// The body of a text with a mark, by its mark; nothing without one.
WideText DecodeMarked(const MarkedText& text);

}  // namespace launcher
