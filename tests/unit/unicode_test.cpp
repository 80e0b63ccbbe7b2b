/*
 * Fixes how raw file bytes are told apart as ANSI, UTF-8 or UTF-16 and turned into UTF-8 text. A
 * byte order mark decides on its own; without one, only valid UTF-8 holding something beyond ASCII
 * counts as UTF-8. The last test joins detection with a size limit, so it also settles what
 * becomes of characters, code units and pairs that the limit splits.
 */
#include "startup/unicode.h"

#include <gtest/gtest.h>

#include <string>

namespace launcher {
namespace {

using namespace std::string_literals;

TEST(DetectEncoding, MarkFirstThenValidUtf8WithSomethingNotAscii) {
    struct Case {
        const char* title;
        // Some rows hold NUL bytes, so their literals carry the s suffix; a plain literal would
        // end at the first NUL.
        std::string bytes;
        FileEncoding encoding;
        std::size_t markSize;
    };
    const Case cases[] = {
        {"UTF-8 mark", "\xef\xbb\xbfk=v", FileEncoding::Utf8WithMark, 3},
        {"UTF-8 mark on broken UTF-8", "\xef\xbb\xbf\xc0\xaf", FileEncoding::Utf8WithMark, 3},
        {"UTF-16 LE mark", "\xff\xfek\0"s, FileEncoding::Utf16Le, 2},
        {"UTF-16 LE mark, a lone surrogate", "\xff\xfe\x00\xd8k\0"s, FileEncoding::Utf16Le, 2},
        {"UTF-16 BE mark", "\xfe\xff\0k"s, FileEncoding::Utf16Be, 2},
        {"half a mark", "\xef\xbbk=v", FileEncoding::Ansi, 0},
        {"ASCII only", "[S]\r\nk=v\r\n", FileEncoding::Ansi, 0},
        {"empty", "", FileEncoding::Ansi, 0},
        {"two-byte character", "k=\xc3\xa9", FileEncoding::Utf8, 0},
        {"three- and four-byte characters", "k=\xe6\x97\xa5\xf0\x9f\x98\x80", FileEncoding::Utf8,
         0},
        {"U+10FFFF, the last", "k=\xf4\x8f\xbf\xbf", FileEncoding::Utf8, 0},
        {"Windows-1252 letters", "k=caf\xe9", FileEncoding::Ansi, 0},
        {"valid only in part", "k=\xc3\xa9 na\xefve", FileEncoding::Ansi, 0},
        {"a lone continuation byte", "k=\x80", FileEncoding::Ansi, 0},
        {"too long a form of '/'", "k=\xc0\xaf", FileEncoding::Ansi, 0},
        {"too long a form, three bytes", "k=\xe0\x80\xaf", FileEncoding::Ansi, 0},
        {"too long a form, four bytes", "k=\xf0\x80\x80\xaf", FileEncoding::Ansi, 0},
        {"a surrogate", "k=\xed\xa0\x80", FileEncoding::Ansi, 0},
        {"past U+10FFFF", "k=\xf4\x90\x80\x80", FileEncoding::Ansi, 0},
        {"cut short by the end", "k=\xe6\x97", FileEncoding::Ansi, 0},
        {"a continuation byte missing", "k=\xe6\x97x", FileEncoding::Ansi, 0},
        {"valid for the first eight bytes", "abcdefg\xc3\xa9\xff", FileEncoding::Ansi, 0},
    };
    // A sequence cut off by the end makes the whole text ANSI here, since DetectEncoding gets no
    // hint that more may follow. DecodeTextFile forgives such a sequence when its read stops
    // before the file's end.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const DetectedText detected = DetectEncoding(c.bytes);
        EXPECT_EQ(detected.encoding, c.encoding);
        EXPECT_EQ(detected.body, std::string_view(c.bytes).substr(c.markSize));
    }
}

TEST(EncodeUtf8, PairsBecomeOneCharacterAndLoneSurrogatesTheReplacement) {
    struct Case {
        const char* title;
        std::u16string units;
        std::string bytes;
    };
    const Case cases[] = {
        {"ASCII and NUL", u"a\0b"s, "a\0b"s},
        {"two and three bytes", u"\u00e9\u65e5", "\xc3\xa9\xe6\x97\xa5"},
        {"a pair", u"\U0001F600", "\xf0\x9f\x98\x80"},
        {"a lone high surrogate", u"\xd83dx", "\xef\xbf\xbdx"},
        {"a lone low surrogate", u"x\xde00", "x\xef\xbf\xbd"},
        {"high at the end", u"x\xd83d", "x\xef\xbf\xbd"},
    };
    // The pair D83D DE00 is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, four bytes in UTF-8. A
    // surrogate without its partner becomes EF BF BD, which is U+FFFD, and its neighbour is still
    // read on its own.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const Utf8Text text = EncodeUtf8(c.units.data(), c.units.size());
        // This has to stop the test, because the next line would otherwise build a string from a
        // null pointer.
        ASSERT_TRUE(text.bytes);
        EXPECT_EQ(std::string(text.bytes.get(), text.size), c.bytes);
    }
}

// A limit of 8 bytes stands for the dialog's: the read goes on for at most
// three more, which count for the encoding but do not show.
TEST(DecodeTextFile, TellsTheEncodingWithTheLookAheadAndShowsWholeCharacters) {
    // Three more bytes are enough to finish a character that starts within the limit, as UTF-8
    // uses at most four. In "abcdefg\xe6\x97\xa5" the eighth byte starts a character; the
    // look-ahead completes it, so the file is UTF-8, yet the shown text ends after "g".
    constexpr std::size_t kLimit = 8;
    constexpr std::size_t kNone = std::string_view::npos;
    struct Case {
        const char* title;
        std::string bytes;
        FileEncoding encoding;
        std::string text;
        // Offset of the first NUL in the file's bytes, mark included, not in the decoded text. FF
        // FE 61 00 00 00 gives 4, as the zero at offset 3 is only half of 'a'.
        std::size_t nul;
        std::size_t limit = kLimit;
    };
    const Case cases[] = {
        {"ASCII", "Read\r\n", FileEncoding::Ansi, "Read\r\n", kNone},
        {"Windows-1252", "caf\xe9", FileEncoding::Ansi, "caf\xe9", kNone},
        {"ANSI past the limit, as read", "caf\xe9\xe9\xe9\xe9\xe9xyz", FileEncoding::Ansi,
         "caf\xe9\xe9\xe9\xe9\xe9", kNone},
        {"ANSI with a NUL", "ab\0c\xe9"s, FileEncoding::Ansi, "ab\0c\xe9"s, 2},
        {"UTF-8 that the limit cuts, seen whole", "abcdefg\xe6\x97\xa5", FileEncoding::Utf8,
         "abcdefg", kNone},
        // The file may go on: the read's own last character counts as cut.
        {"UTF-8 that the look-ahead cuts", "abcdefg\xc3\xa9\xe6\x97\xa5", FileEncoding::Utf8,
         "abcdefg", kNone},
        {"past the look-ahead, bytes that are not UTF-8 do not count", "abcdefgh\xc3\xa9z\xe9",
         FileEncoding::Utf8, "abcdefgh", kNone},
        {"broken UTF-8 at the end of a whole file", "\xc3\x9c" "b \xe6\x97", FileEncoding::Ansi,
         "\xc3\x9c" "b \xe6\x97", kNone},
        {"UTF-8 with a mark, cut", "\xef\xbb\xbf" "abcd\xf0\x9f\x98\x80", FileEncoding::Utf8WithMark,
         "abcd", kNone},
        // The system's conversion replaces them, as for settings.
        {"UTF-8 with a mark keeps bytes that are not UTF-8", "\xef\xbb\xbf" "a\xc0z",
         FileEncoding::Utf8WithMark, "a\xc0z", kNone},
        {"UTF-8 with a mark and a NUL", "\xef\xbb\xbf\xc3\xa9\r\n\0x"s, FileEncoding::Utf8WithMark,
         "\xc3\xa9\r\n\0"s, 7},
        {"UTF-16 LE", "\xff\xfe\xe9\0\xe5\x65"s, FileEncoding::Utf16Le, "\xc3\xa9\xe6\x97\xa5",
         kNone},
        {"UTF-16 BE cut inside a unit", "\xfe\xff\0a\0b\0c\0d"s, FileEncoding::Utf16Be, "ab",
         kNone, 7},
        {"UTF-16 LE cut after half a pair", "\xff\xfe" "a\0b\0\x3d\xd8\x00\xde"s,
         FileEncoding::Utf16Le, "ab", kNone},
        {"UTF-16 LE, a lone surrogate inside", "\xff\xfe\x3d\xd8" "a\0"s, FileEncoding::Utf16Le,
         "\xef\xbf\xbd" "a", kNone},
        {"UTF-16 LE, an odd byte at the end of a whole file", "\xff\xfe" "a\0b"s,
         FileEncoding::Utf16Le, "a\xef\xbf\xbd", kNone},
        {"UTF-16 LE with a NUL", "\xff\xfe" "a\0\0\0b\0"s, FileEncoding::Utf16Le, "a\0b"s, 4},
        {"a limit shorter than the mark", "\xef\xbb\xbf", FileEncoding::Utf8WithMark, "", kNone, 2},
    };
    // In UTF-16, what the limit splits is dropped, but what the file itself leaves broken is
    // replaced: half a pair before the limit vanishes, while an odd last byte of a whole file
    // becomes U+FFFD.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const FileText file = DecodeTextFile(c.bytes, c.limit);
        EXPECT_EQ(file.encoding, c.encoding);
        EXPECT_EQ(file.text, c.text);
        EXPECT_EQ(file.nul, c.nul);
        // A file of exactly the limit is not cut, as the eight-byte UTF-16 row with a NUL shows.
        EXPECT_EQ(file.cut, c.bytes.size() > c.limit);
    }
}

}  // namespace
}  // namespace launcher
