#include "startup/unicode.h"

#include <gtest/gtest.h>

#include <string>

namespace launcher {
namespace {

using namespace std::string_literals;

TEST(DetectEncoding, MarkFirstThenValidUtf8WithSomethingNotAscii) {
    struct Case {
        const char* title;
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const Utf8Text text = EncodeUtf8(c.units.data(), c.units.size());
        ASSERT_TRUE(text.bytes);
        EXPECT_EQ(std::string(text.bytes.get(), text.size), c.bytes);
    }
}

}  // namespace
}  // namespace launcher
