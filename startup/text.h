// Text utilities shared by the settings, the catalogue and the line formats.
// Texts are 8-bit ANSI; every comparison is by character code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace launcher {

// 0x00BBGGRR, or kColorNotSet.
using Color = std::uint32_t;
inline constexpr Color kColorNotSet = 0xFFFFFFFFu;

// Splits at the first occurrence of delimiter. Not found (an empty delimiter
// included): both outputs empty and false, so callers wanting the whole text
// must handle that themselves.
bool SplitAt(std::string_view text, std::string_view delimiter, std::string& head,
             std::string& tail);

// Removes blanks (code 32 only) at both ends.
std::string& TrimSpaces(std::string& text);

// Replaces every occurrence of name, searching again from the start after each
// replacement, so an occurrence formed at a joint is replaced too. When value
// could keep such joints coming (it holds every character of name at least as
// often, as when it contains name) it makes one left-to-right pass instead.
// No length cut: the results are paths. False when nothing was replaced,
// including an empty name or a text shorter than name.
bool ReplaceAll(std::string& text, std::string_view name, std::string_view value);

void AddTrailingBackslash(std::string& text);
void RemoveTrailingBackslash(std::string& text);
std::string& DeleteChars(std::string& text, std::size_t index, std::size_t count);

// Only A to Z change: tolower() would follow the locale.
constexpr char LowerAsciiChar(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
void LowerAscii(std::string& text);
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

// A whole word of bytes at once (any unsigned integer type), for the short
// texts of the settings, where a call of the C library's search or copy
// takes longer than the work.
template <typename Word>
constexpr Word EveryByte(std::uint8_t byte) {
    return static_cast<Word>(~Word(0) / 255 * byte);
}

// Whether a byte of word is `byte`.
template <typename Word>
constexpr bool HoldsByte(Word word, std::uint8_t byte) {
    const Word found = word ^ EveryByte<Word>(byte);  // 0 where it is
    return ((found - EveryByte<Word>(1)) & ~found & EveryByte<Word>(0x80)) != 0;
}

// LowerAsciiChar on every byte: 0x20 is added to the bytes from 'A' to 'Z'
// and no other.
template <typename Word>
constexpr Word LowerAsciiBytes(Word word) {
    constexpr Word kHigh = EveryByte<Word>(0x80);
    const Word low7 = word & ~kHigh;
    const Word upper = (low7 + EveryByte<Word>(0x80 - 'A')) &
                       ~(low7 + EveryByte<Word>(0x80 - 'Z' - 1)) & ~word & kHigh;
    return static_cast<Word>(word | upper >> 2);
}

// Blanks first, then a sign, then "$" and hex digits or decimal digits up to the
// end. Decimal must fit a signed 32-bit number, hex a 32-bit pattern
// ($FFFFFFFF is -1); anything else is an error.
struct IntConversion {
    std::int16_t value = 0;  // low 16 bits of the number, read as signed
    int errorPos = 0;        // 0 on success, else the 1-based position where it stopped
};
IntConversion TextToInt(std::string_view text);

// RRRGGGBBB, each group anything TextToInt takes within three characters.
Color ParseColor(std::string_view text);

}  // namespace launcher
