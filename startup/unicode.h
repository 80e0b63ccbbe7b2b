// Which encoding a settings text is in, and the conversions the portable code
// makes itself: UTF-8 and UTF-16 into each other. The ANSI code page is the
// system's, so its conversions come from the Win32 side.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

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

// What the texts a reader answers with are in: the glue converts ANSI with
// the system's code page and UTF-8 as UTF-8.
enum class TextEncoding { Ansi, Utf8 };

enum class FileEncoding { Ansi, Utf8, Utf8WithMark, Utf16Le, Utf16Be };
struct DetectedText {
    FileEncoding encoding = FileEncoding::Ansi;
    std::string_view body;  // after the mark
};
// A mark decides; without one, a text is UTF-8 when all of it is valid UTF-8
// and some of it is not ASCII, otherwise it is ANSI (ASCII included).
DetectedText DetectEncoding(std::string_view bytes);

// Strictly: no too long forms, no surrogates, nothing past U+10FFFF.
bool IsValidUtf8(std::string_view bytes);

// UTF-8 for UTF-16 units, a lone surrogate made U+FFFD (one unit as well);
// null without memory.
struct Utf8Text {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
};
Utf8Text EncodeUtf8(const char16_t* units, std::size_t count);

// The bytes of the longest start of a UTF-8 text that takes at most `units`
// UTF-16 units and ends on a character's end (a character past U+FFFF takes
// two units).
std::size_t Utf8PrefixOfUnits(std::string_view text, std::size_t units);

// How many bytes an Info or notes dialog reads past its limit: enough to see
// the whole of a UTF-8 character that the limit cuts, before it tells the
// encoding.
inline constexpr std::size_t kTextFileLookAhead = 3;

// An Info or notes file as its dialog shows it, from its first bytes (any
// past `limit` + kTextFileLookAhead do not count). The encoding is told as for
// settings from the bytes read, the character the limit cuts included; only
// when the file may go on past them is their own last character taken for
// one cut short. Only the first `limit` bytes show.
struct FileText {
    FileEncoding encoding = FileEncoding::Ansi;
    std::string_view seen;  // the bytes the encoding is told from
    // What the dialog is given, after the mark; it shows the text up to its
    // first NUL. For a Unicode file UTF-8 that never ends in part of a
    // character cut by the limit (after a UTF-8 mark, bytes that are not
    // UTF-8 stay as read, for the system's conversion to replace); for an
    // ANSI file the bytes as read.
    std::string text;
    // The read stopped at the limit: an ANSI text may end in a lead byte
    // without its second (only the glue knows the code page's lead bytes).
    bool cut = false;
    std::size_t nul = std::string_view::npos;  // the file offset of the first NUL in `text`
};
FileText DecodeTextFile(std::string_view bytes, std::size_t limit);

}  // namespace launcher
