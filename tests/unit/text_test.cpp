/*
 * Runs tables of inputs against exact outputs for routines that split, trim, replace, cut and
 * compare strings and turn them into integers or colours. The editing routines work in place, so
 * their tests copy the literal into a std::string and compare that same string afterwards. Colours
 * follow the number forms fixed for the integer conversion, and case folding is limited to ASCII
 * letters.
 */
#include "startup/text.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace launcher {
namespace {

TEST(SplitAt, FirstDelimiterDividesHeadFromTail) {
    struct Case {
        const char* text;
        const char* delimiter;
        bool found;
        const char* head;
        const char* tail;
    };
    const Case cases[] = {
        {"abc=def=ghi", "=", true, "abc", "def=ghi"},
        {"=x", "=", true, "", "x"},
        {"x=", "=", true, "x", ""},
        {"a==b", "==", true, "a", "b"},
        {"Demo\a\a\a\a\a12", "\a\a\a\a\a", true, "Demo", "12"},
        {"A\a\a\a\a\a\a3", "\a\a\a\a\a", true, "A", "\a3"},  // the first run, not the last
        // Not found: both outputs are emptied, not left as they were.
        {"abc", "=", false, "", ""},
        {"abc", "", false, "", ""},
        {"ab", "abc", false, "", ""},
        {"", "=", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" at \"" << c.delimiter << '"');
        // Both outputs start with text that no row expects, so a not-found row passes only if
        // SplitAt really cleared them.
        std::string head = "old head";
        std::string tail = "old tail";
        EXPECT_EQ(SplitAt(c.text, c.delimiter, head, tail), c.found);
        EXPECT_EQ(head, c.head);
        EXPECT_EQ(tail, c.tail);
    }
}

// The tail output is also the source here, so the tail must not be stored before the head has been
// taken from "key=value".
TEST(SplitAt, TextMayBeOneOfTheOutputs) {
    std::string head;
    std::string tail = "key=value";
    EXPECT_TRUE(SplitAt(tail, "=", head, tail));
    EXPECT_EQ(head, "key");
    EXPECT_EQ(tail, "value");
}

TEST(TrimSpaces, RemovesOnlyCode32AtBothEnds) {
    struct Case {
        const char* text;
        const char* trimmed;
    };
    const Case cases[] = {
        {"   ", ""},       {"", ""},
        {"  a b  ", "a b"}, {"\tab\t", "\tab\t"},
        {" \t x ", "\t x"}, {"$NAME$,100,L,", "$NAME$,100,L,"},
    };
    // Trimming stops at the first character that is not a space: " \t x " loses one space at each
    // end and keeps the tab and the space behind it.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << '"');
        std::string text = c.text;
        EXPECT_EQ(&TrimSpaces(text), &text);
        EXPECT_EQ(text, c.trimmed);
    }
}

struct ReplaceCase {
    const char* text;
    const char* name;
    const char* value;
    const char* result;
    bool replaced = true;
};

// Taking the array by reference keeps its length N, which the range-based loop needs; a plain
// array parameter would decay to a pointer.
template <std::size_t N>
void ExpectReplacements(const ReplaceCase (&cases)[N]) {
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" name \"" << c.name
                                        << "\" value \"" << c.value << '"');
        std::string text = c.text;
        EXPECT_EQ(ReplaceAll(text, c.name, c.value), c.replaced);
        EXPECT_EQ(text, c.result);
    }
}

TEST(ReplaceAll, ReplacesEveryOccurrenceCaseSensitively) {
    const ReplaceCase cases[] = {
        {"$CURRENTPATH$\\a.bmp", "$CURRENTPATH$", "d:\\setup", "d:\\setup\\a.bmp", true},
        {"$CURRENTPATH$;$CURRENTPATH$\\b", "$CURRENTPATH$", "d:", "d:;d:\\b", true},
        {"at $CURRENTDRIVE$", "$CURRENTDRIVE$", "", "at ", true},
        {"$currentpath$\\a.bmp", "$CURRENTPATH$", "d:\\setup", "$currentpath$\\a.bmp", false},
        {"$CURRENT", "$CURRENTPATH$", "d:", "$CURRENT", false},  // shorter than the name
        {"", "$CURRENTPATH$", "d:", "", false},
        {"abc", "", "x", "abc", false},
    };
    ExpectReplacements(cases);
}

// After a replacement the search has to reach back before the inserted value. In "aabcc" the "abc"
// at index 1 becomes "b", which forms a new "abc" at index 0, and that turns into "b". A search
// resuming at index 1 would leave "abc".
TEST(ReplaceAll, ReplacesOccurrencesFormedAtTheJoint) {
    const ReplaceCase cases[] = {
        // The first replacement leaves $CURRENTPATH$, which goes too.
        {"$CURRENT$CURRENTPATH$PATH$", "$CURRENTPATH$", "", ""},
        {"aabb", "ab", "a", "aa"},
        {"aabcc", "abc", "b", "b"},  // the new occurrence starts before the replaced one
        {"$CURRENTPATH$CURRENTPATH$", "$CURRENTPATH$", "$", "$"},
    };
    ExpectReplacements(cases);
}

// With such a value, rescanning might never end. One pass may therefore leave the name in the
// result: "aab" becomes "a" + "bbaa", and the "ab" now at its start stays.
TEST(ReplaceAll, ValueThatCouldFeedItselfGetsOnePass) {
    const ReplaceCase cases[] = {
        {"$A$ and $A$", "$A$", "<$A$>", "<$A$> and <$A$>"},
        {"$CURRENTPATH$", "$CURRENTPATH$", "$CURRENTPATH$$CURRENTPATH$",
         "$CURRENTPATH$$CURRENTPATH$"},
        // "bbaa" does not contain "ab", but rescanning would double the text
        // for every "a" that passes a "b".
        {"aab", "ab", "bbaa", "abbaa"},
    };
    ExpectReplacements(cases);
}

TEST(ReplaceAll, KeepsResultsLongerThan255Characters) {
    const std::string dir =
        "e:\\software collections\\nineteen ninety-four\\volume twelve\\"
        "utilities and tools for the office\\setup programs of every package on this disc";
    ASSERT_GT(dir.size(), 128u);  // two copies pass 255
    std::string text = "$CURRENTPATH$\\a.exe $CURRENTPATH$\\b.ini";
    EXPECT_TRUE(ReplaceAll(text, "$CURRENTPATH$", dir));
    EXPECT_EQ(text, dir + "\\a.exe " + dir + "\\b.ini");
}

TEST(TrailingBackslash, AddsOrRemovesExactlyOne) {
    struct Case {
        const char* text;
        const char* added;
        const char* removed;
    };
    // An empty text gets no backslash, because a backslash alone would name the root of the
    // current drive.
    const Case cases[] = {
        {"", "", ""},
        {"d:", "d:\\", "d:"},
        {"d:\\", "d:\\", "d:"},
        {"d:\\\\", "d:\\\\", "d:\\"},  // only one goes
        {"d:\\apps", "d:\\apps\\", "d:\\apps"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << '"');
        std::string added = c.text;
        AddTrailingBackslash(added);
        EXPECT_EQ(added, c.added);
        std::string removed = c.text;
        RemoveTrailingBackslash(removed);
        EXPECT_EQ(removed, c.removed);
    }
}

TEST(DeleteChars, CutsAtTheEndAndIgnoresIndexBeyondIt) {
    struct Case {
        const char* text;
        std::size_t index;
        std::size_t count;
        const char* result;
    };
    // The count is cut to what is left after the index. The huge count shows why index + count
    // cannot serve as the end: 1 plus the largest size_t wraps to 0.
    const Case cases[] = {
        {"255000000", 0, 3, "000000"},
        {"abcdef", 2, 2, "abef"},
        {"abc", 1, 5, "a"},
        {"abc", 1, static_cast<std::size_t>(-1), "a"},
        {"abc", 1, 0, "abc"},
        {"abc", 3, 1, "abc"},
        {"abc", 10, 1, "abc"},
        {"", 0, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" " << c.index << ", " << c.count);
        std::string text = c.text;
        // std::string::erase throws when the index lies past the end, as 10 does in "abc";
        // DeleteChars has to leave the text alone instead.
        EXPECT_EQ(&DeleteChars(text, c.index, c.count), &text);
        EXPECT_EQ(text, c.result);
    }
}

TEST(LowerAscii, ChangesOnlyAToZ) {
    // '@' and '[' sit next to 'A' and 'Z'; 0xC4 is an upper-case letter in
    // the ANSI code page that must stay as it is.
    std::string text = "D:\\SETUP\\Launcher.EXE @[`{ \xC4\xD6";
    LowerAscii(text);
    EXPECT_EQ(text, "d:\\setup\\launcher.exe @[`{ \xC4\xD6");
}

TEST(EqualsIgnoringAsciiCase, FoldsOnlyAToZ) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    const Case cases[] = {
        {"Options", "OPTIONS", true},
        {"entry12", "ENTRY12", true},
        {"", "", true},
        {"a", "ab", false},
        {"@", "`", false},  // differ by 0x20 like a letter pair, but are not letters
        {"[", "{", false},
        {"\xC4", "\xE4", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.a << "\" vs \"" << c.b << '"');
        EXPECT_EQ(EqualsIgnoringAsciiCase(c.a, c.b), c.equal);
        // The swapped call catches a comparison that runs over the first text's length only, which
        // would find "a" equal to "ab".
        EXPECT_EQ(EqualsIgnoringAsciiCase(c.b, c.a), c.equal);
    }
}

TEST(TextToInt, ConvertsDecimalAndHexWithSign) {
    struct Case {
        const char* text;
        int value;
    };
    const Case cases[] = {
        {"100", 100},    {"  42", 42},       {"$1F", 31},       {"$1f", 31},
        {"-7", -7},      {"+12", 12},        {"-$10", -16},     {"007", 7},
        {"-00", 0},      {"0", 0},           {"00000000000000000001", 1},
        // Only the low 16 bits count, read as signed.
        {"32767", 32767}, {"32768", -32768}, {"65535", -1},     {"65536", 0},
        {"70000", 4464}, {"-32769", 32767},  {"2147483647", -1}, {"-2147483648", 0},
        {"$FFFFFFFF", -1}, {"$12345678", 0x5678},
    };
    // The number has to fit 32 bits before it is cut to 16: 70000 - 65536 = 4464, and -32769 has
    // the low bits 0x7FFF, so it gives 32767. Hex may fill all 32 bits, so "$FFFFFFFF" passes as
    // -1 while positive decimals stop at 2147483647.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << '"');
        const IntConversion result = TextToInt(c.text);
        EXPECT_EQ(result.errorPos, 0);
        EXPECT_EQ(result.value, c.value);
    }
}

// errorPos counts characters from 1, leaving 0 for success, and a text that ends too soon reports
// its length plus one, as "-" gives 2. Callers have to test errorPos, because "0" also converts to
// 0. Leading spaces are skipped, but a tab or a trailing space is an error.
TEST(TextToInt, ErrorGivesZeroAndWhereItStopped) {
    struct Case {
        const char* text;
        int errorPos;
    };
    const Case cases[] = {
        {"12x", 3},  {"", 1},    {"5 ", 2},   {"   ", 4},  {"-", 2},
        {"$", 2},    {"+$", 3},  {"--5", 2},  {"+-5", 2},  {"$G", 2},
        {"1.5", 2},  {"4 2", 2}, {"\t5", 1},  {"$-1", 2},  {"12$", 3},
        // Past 32 bits: the digit that does not fit.
        {"2147483648", 10}, {"-2147483649", 11}, {"99999999999", 10},
        {"$100000000", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << '"');
        const IntConversion result = TextToInt(c.text);
        EXPECT_EQ(result.errorPos, c.errorPos);
        EXPECT_EQ(result.value, 0);
    }
}

// Nine characters form three groups of three, with red in the lowest byte: "010020030" gives 0x0A,
// 0x14 and 0x1E, packed as 0x001E140A. Each group is converted on its own, so "  7+12-00" reads as
// 7, 12 and 0.
TEST(ParseColor, ReadsRedGreenBlueGroups) {
    struct Case {
        const char* text;
        Color color;
    };
    const Case cases[] = {
        {"255000000", 0x000000FFu}, {"000255000", 0x0000FF00u}, {"000000255", 0x00FF0000u},
        {"000000128", 0x00800000u}, {"010020030", 0x001E140Au}, {"$FF000000", 0x000000FFu},
        {"  7+12-00", 0x00000C07u},  // every form the integer conversion takes
        {"000000000", 0x00000000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << '"');
        EXPECT_EQ(ParseColor(c.text), c.color);
    }
}

// The length is checked on the text as given, so a leading space makes ten characters and fails.
// Each group must convert and lie in 0 to 255: "-01" is -1, and "$FFF00000" has the second group
// "F00", which lacks the '$' that would make it hex.
TEST(ParseColor, RejectsOtherLengthsAndBadGroups) {
    const char* const texts[] = {
        "25500000",   "2550000000", "",          "255,0,0",   " 255000000",
        "256000000",  "000256000",  "000000256", "255000-01", "12 000000",
        "1.5000000",  "$FG000000",  "$FFF00000"};
    for (const char* text : texts) {
        SCOPED_TRACE(testing::Message() << '"' << text << '"');
        EXPECT_EQ(ParseColor(text), kColorNotSet);
    }
}

}  // namespace
}  // namespace launcher
