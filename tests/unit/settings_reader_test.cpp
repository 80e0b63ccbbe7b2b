/*
 * Pins down how SettingsReader answers questions about settings files made of [section] headers
 * and key=value lines. Most tests keep a table of small files as strings, build a reader from
 * each, ask it through GetString or GetInt and compare the answer. The first tests take the form
 * that turns text into ANSI bytes, and the later ones the form that keeps Unicode as UTF-8. Asking
 * many keys at once and reading under a NameScope are checked mainly against the plain single
 * question, so the tables of that question carry the rest. The tests share no changing state but
 * one counter of released buffers, which its test sets back before each case.
 */
#include "startup/settings_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "startup/text.h"

namespace launcher {
namespace {

using namespace std::string_literals;

// One question to one file; the default "D" tells a found value from a miss.
struct Case {
    // Raw bytes of the file, which may hold NUL. A literal with NUL inside needs the s suffix:
    // without it the string is built from a plain pointer and stops at the first NUL.
    std::string file;
    std::string section;
    std::string key;
    std::string expected;
};

// Each case gets a reader of its own, so no case leans on what an earlier one left behind. A null
// toAnsi asks for no conversion of the caller's own.
void ExpectAnswers(const Case* begin, const Case* end,
                   SettingsReader::WideToAnsi toAnsi = nullptr) {
    for (const Case* c = begin; c != end; ++c) {
        // PrintToString writes control and high bytes as escapes, so a failure shows the CR, LF
        // and NUL that a case is about. The trace holds for one pass of the loop.
        SCOPED_TRACE(testing::Message() << "file " << testing::PrintToString(c->file) << ", ["
                                        << c->section << "] " << c->key);
        const SettingsReader reader = SettingsReader::FromBytes(c->file, toAnsi);
        // Size 100 leaves room for 99 characters, more than any value in these tables has, so
        // cutting plays no part here.
        EXPECT_EQ(reader.GetString(c->section, c->key, "D", 100), c->expected);
    }
}

// Takes the length from the array type, so a table can grow without a count to keep in step. The
// call below passes two pointers and therefore picks the overload above, not this one again.
template <std::size_t N>
void ExpectAnswers(const Case (&cases)[N], SettingsReader::WideToAnsi toAnsi = nullptr) {
    ExpectAnswers(cases, cases + N, toAnsi);
}

// CR, LF and any mixture of them end a line, and empty lines between make no keys. The last line
// needs no line end, and a file that is a header alone simply has no key to find.
TEST(SettingsReader, EndsLinesAtAnyRunOfCrAndLf) {
    const Case cases[] = {
        {"[S]\r\na=1\r\nb=2\r\n", "S", "b", "2"},
        {"[S]\na=1\nb=2\n", "S", "b", "2"},
        {"[S]\ra=1\rb=2\r", "S", "a", "1"},
        {"[S]\ra=1\rb=2\r", "S", "b", "2"},
        {"[S]\n\r\r\n\na=1\n\r\n\rb=2", "S", "b", "2"},
        {"[S]\r\nlast=no line end", "S", "last", "no line end"},
        {"[S]", "S", "a", "D"},
    };
    ExpectAnswers(cases);
}

// Blanks here are space, tab, vertical tab, form feed and 0x1A. They go from the ends of section
// names, keys and values, and from the names asked as well, so " \tS\v" finds [S]. Blanks inside a
// name or value stay, as in "a  b".
TEST(SettingsReader, DropsBlanksAtBothEndsOnly) {
    const Case cases[] = {
        {"  [S]  \r\n  k  =  v  \r\n", "S", "k", "v"},
        {"[S]\r\n\t\v\f\x1a k \x1a\t=\v\f v \x1a\r\n", "S", "k", "v"},
        {"[ \tS\t ]\r\nk=v\r\n", "S", "k", "v"},
        {"[S]\r\nk=v\r\n", " \tS\v", "\x1a k\f", "v"},
        {"[A B]\r\nkey name = a  b \r\n", "A B", "key name", "a  b"},
        {"[S]\r\nk=\x1a\r\n", "S", "k", ""},
        // Not blanks: other control characters and the no-break space.
        {"[S]\r\nk=\x01v\x1f\r\n", "S", "k", "\x01v\x1f"},
        {"[S]\r\n\xa0k\xa0=\xa0v\xa0\r\n", "S", "\xa0k\xa0", "\xa0v\xa0"},
        {"[S]\r\n\xa0k\xa0=\xa0v\xa0\r\n", "S", "k", "D"},
        {"[S]\r\n \t \r\n\x1a\r\nk=v", "S", "k", "v"},
    };
    ExpectAnswers(cases);
}

// Blanks are trimmed first and the text is cut at NUL afterwards. "ab \0cd" ends in d, so trimming
// takes nothing, and the cut leaves "ab " with its blank. A NUL ends neither the line nor the
// file: the key l after "k=\0" is still found.
TEST(SettingsReader, NulEndsTheNameOrValueItIsIn) {
    const Case cases[] = {
        {"[S]\r\nk=ab \0cd\r\n"s, "S", "k", "ab "},
        {"[S]\r\nxy\0 =2\r\n"s, "S", "xy", "2"},
        {"[S]\r\na\0b\0c=1\r\n"s, "S", "a", "1"},
        {"[S]\r\nab \0c=1\r\n"s, "S", "ab", "D"},  // named "ab ", which no question can be
        {"[ab\0c]\r\nk=1\r\n"s, "S", "ab", "D"},
        {"[ab\0c]\r\nk=1\r\n"s, "ab", "k", "1"},
        {"[ab \0c]\r\nk=1\r\n"s, "ab", "k", "D"},
        {"[S]\r\nk=\0\r\nl=2\r\n"s, "S", "l", "2"},
        {"[S]\r\nk=\0\r\nl=2\r\n"s, "S", "k", ""},
    };
    ExpectAnswers(cases);
}

// A header runs to the last ']' of its line, so "[a]b]" is named "a]b", and whatever follows that
// bracket is dropped. The header is recognised before '=' is looked for, which makes "[k=v]" a
// section. Keys ahead of the first header belong to a section with the empty name, asked for as ""
// or as blanks.
TEST(SettingsReader, ReadsSectionHeaders) {
    const Case cases[] = {
        {"[S] ignored=1\r\nk=v\r\n", "S", "k", "v"},
        {"[S] ignored=1\r\nk=v\r\n", "S", "ignored", "D"},
        {"[a]b]\r\nk=v\r\n", "a]b", "k", "v"},
        {"[a]b]\r\nk=v\r\n", "a", "k", "D"},
        {"[k=v]\r\nx=1\r\n", "k=v", "x", "1"},
        // Without ']' it is a key of the section it stands in.
        {"[S]\r\n[U=5\r\nk=v\r\n", "S", "[U", "5"},
        {"[S]\r\n[U=5\r\nk=v\r\n", "S", "k", "v"},
        {"[S]\r\n[U=5\r\nk=v\r\n", "U", "k", "D"},
        {"lead=L\r\n[S]\r\nk=v\r\n", "", "lead", "L"},
        {"lead=L\r\n[S]\r\nk=v\r\n", "  ", "lead", "L"},
        {"lead=L\r\n[S]\r\nk=v\r\n", "S", "lead", "D"},
    };
    ExpectAnswers(cases);
}

// The empty name belongs to the lines before the first header alone. A "[]" header still ends that
// part: with k=0, [], k=1, j=2 the question for k gives 0 and the one for j gives the default.
TEST(SettingsReader, NeverFindsAnEmptySectionHeader) {
    const Case cases[] = {
        {"[]\r\nk=1\r\n", "", "k", "D"},
        {"[ ]\r\nk=1\r\n", "", "k", "D"},
        {"k=0\r\n[]\r\nk=1\r\nj=2\r\n", "", "k", "0"},
        {"k=0\r\n[]\r\nk=1\r\nj=2\r\n", "", "j", "D"},
    };
    ExpectAnswers(cases);
}

// The bytes 0xC9 and 0xE9 also differ by 32, like A and a, yet stay two names. Folding by that one
// bit without a check for the range A to Z would fail these cases.
TEST(SettingsReader, MatchesNamesIgnoringCaseOfAToZOnly) {
    const Case cases[] = {
        {"[Options]\r\nCaption=x\r\n", "OPTIONS", "caption", "x"},
        {"[oPtIoNs]\r\ncAPTION=x\r\n", "Options", "Caption", "x"},
        {"[\xc9t\xe9]\r\nk=1\r\n", "\xe9t\xe9", "k", "D"},
        {"[S]\r\nk\xc9=1\r\n", "S", "k\xe9", "D"},
        {"[S]\r\nk\xc9=1\r\n", "s", "K\xc9", "1"},
        {"[S]\r\n[=1\r\n", "S", "{", "D"},  // '[' and '{' differ by 32, like case
    };
    ExpectAnswers(cases);
}

// Sections of the same name are not merged: b stands only in the second [s] and is not found. The
// first key of a name wins even when it has no '=', so "k" followed by "k=2" gives the default,
// while "k=" gives an empty text and not the default.
TEST(SettingsReader, TakesOnlyTheFirstSectionAndKeyOfAName) {
    const Case cases[] = {
        {"[S]\r\na=1\r\n[T]\r\n[s]\r\na=2\r\nb=3\r\n", "S", "a", "1"},
        {"[S]\r\na=1\r\n[T]\r\n[s]\r\na=2\r\nb=3\r\n", "S", "b", "D"},
        {"[S]\r\n[T]\r\nt=1\r\n[S]\r\n[T]\r\nt=2\r\n", "T", "t", "1"},
        {"[S]\r\nk=1\r\nK=2\r\n", "S", "k", "1"},
        {"[S]\r\nk\r\nk=2\r\n", "S", "k", "D"},
        {"[S]\r\nk=\r\nk=2\r\n", "S", "k", ""},
    };
    ExpectAnswers(cases);
}

// Sections with many keys are looked up another way than short ones.
TEST(SettingsReader, TakesTheFirstKeyOfANameInALongSection) {
    // Makes forty lines, "k1=long 1" to "k40=long 40" for the value "long". The number repeated in
    // the value shows which line an answer came from.
    auto keys = [](const std::string& value) {
        std::string lines;
        for (int n = 1; n <= 40; ++n) {
            const std::string number = std::to_string(n);
            lines += "k" + number + "=" + value + " " + number + "\r\n";
        }
        return lines;
    };
    // K7 and flag come again at the end of [Long] and must lose to the first ones, flag although
    // that one has no '='. The sections after it use the same key names, so a lookup that ran past
    // its section would answer k2 of [Short] from a neighbour.
    const std::string file = "[Long]\r\nflag\r\n" + keys("long") +
                             "K7=second\r\nflag=after\r\n[Other]\r\n" + keys("other") +
                             "[Short]\r\nk1=short\r\n";
    const Case cases[] = {
        {file, "Long", "k7", "long 7"},   {file, "long", "K40", "long 40"},
        {file, "Long", "flag", "D"},      {file, "Long", "k41", "D"},
        {file, "Other", "k7", "other 7"}, {file, "Other", "flag", "D"},
        {file, "Short", "k1", "short"},   {file, "Short", "k2", "D"},
    };
    ExpectAnswers(cases);
}

// Keys of one section are told apart by their length and ends before their
// names are compared: names alike in those must still be compared whole.
TEST(SettingsReader, TellsApartNamesAlikeInLengthAndEnds) {
    // abXcd and abYcd share their length, the first two and the last two letters, and differ only
    // in the middle. The last line has an empty name, which the question "" must reach.
    const std::string file =
        "[S]\r\nabXcd=1\r\nabYcd=2\r\nText1=t1\r\nText2=t2\r\nText3=t3\r\n"
        "a=one\r\nab=two\r\nba=owt\r\n=empty name\r\n";
    // abZcd and Text4 fit the names present in length and nearly all letters, but must still miss.
    const Case cases[] = {
        {file, "S", "ABYCD", "2"},   {file, "S", "abXcd", "1"}, {file, "S", "abZcd", "D"},
        {file, "S", "text3", "t3"}, {file, "S", "Text2", "t2"}, {file, "S", "Text4", "D"},
        {file, "S", "A", "one"},     {file, "S", "b", "D"},     {file, "S", "BA", "owt"},
        {file, "S", "", "empty name"},
    };
    ExpectAnswers(cases);
}

// Lines are split a word at a time: put every splitting character at every
// offset within a word, and the end of the file too.
TEST(SettingsReader, SplitsLinesWhereverTheirCharactersFall) {
    // Pads 0 to 16 reach each offset within a word of up to 16 bytes. The pad lengthens the
    // indent, the section name, the key and the value together, so the characters that split lines
    // move by different amounts.
    for (std::size_t pad = 0; pad < 17; ++pad) {
        const std::string name = "key" + std::string(pad, 'k');
        const std::string value = "v" + std::string(pad, 'v');
        // With pad 2 the file is "  [Sss]", "keykk=vvv=x", "keykkn=vvv" with a NUL and "cut" after
        // it, and "keykke=vvv" behind two tabs. The last value ends with the file itself, with no
        // line end to stop at.
        const std::string file = std::string(pad, ' ') + "[S" + std::string(pad, 's') +
                                 "]\r\n" + name + "=" + value + "=x\r\n" + name +
                                 "n=" + value + "\0cut\n"s + std::string(pad, '\t') + name +
                                 "e=" + value;
        SCOPED_TRACE(testing::Message() << "pad " << pad);
        const SettingsReader reader = SettingsReader::FromBytes(file);
        const std::string section = "S" + std::string(pad, 's');
        // Only the first '=' splits a line, so the second one comes back as part of the value.
        EXPECT_EQ(reader.GetString(section, name, "D", 100), value + "=x");
        EXPECT_EQ(reader.GetString(section, name + "n", "D", 100), value);
        EXPECT_EQ(reader.GetString(section, name + "e", "D", 100), value);
    }
}

// A section looked up once can be asked for several keys. Its name is trimmed and matched in any
// case at that lookup, just as when section and key are given together.
TEST(SettingsReader, AnswersTheSameForASectionLookedUpOnce) {
    const SettingsReader reader =
        SettingsReader::FromBytes("[Entry1]\r\nName=\"One\"\r\nSize=12\r\n[Entry2]\r\n");
    const SettingsReader::SectionKeys entry = reader.Section(" entry1\t");
    EXPECT_EQ(entry.GetString("name", "D", 100), "One");
    // Quotes go before the cut: the value "One" in quotes becomes One, and size 3 leaves two
    // characters of it.
    EXPECT_EQ(entry.ReadString("Name", "D", 3), "On");
    EXPECT_EQ(entry.GetInt("SIZE", 5), 12u);
    EXPECT_EQ(entry.GetString("Missing", "D  ", 100), "D");
    // A section without keys and a section that is not there both fall back to the default. The
    // default still loses its quotes, because there is a file.
    const SettingsReader::SectionKeys empty = reader.Section("Entry2");
    EXPECT_EQ(empty.GetString("Name", "D", 100), "D");
    const SettingsReader::SectionKeys absent = reader.Section("Entry3");
    EXPECT_EQ(absent.GetString("Name", "\"D\"", 100), "D");
    // The default is signed and the answer unsigned, so -2 comes back modulo 2^32, as 4294967294.
    EXPECT_EQ(absent.GetInt("Size", -2), static_cast<std::uint32_t>(-2));
    // A reader built from nothing has no file, and then the quotes of the default stay.
    EXPECT_EQ(SettingsReader().Section("Entry1").GetString("Name", "\"D\"", 100), "\"D\"");
}

// Many keys asked of a section at once answer as each asked alone, in short
// sections (searched) and long ones (indexed), ANSI and UTF-8, with and
// without a file; more queries than are prepared at once included.
TEST(SettingsReader, AnswersManyKeysAtOnceAsOneByOne) {
    const std::string longName(70, 'k');
    // Holds a repeat (Name, name), a key without '=' (Text2), an empty name, two names that part
    // only after seven equal letters (InstallApp, InstallTxt), and names of 16, 17 and 70 letters.
    const std::string keys = "Name=One\r\nname=Two\r\nTEXT1=\"q\"\r\nText2\r\nText3=3\r\n=empty\r\n"
                             "InstallApp=a\r\nInstallTxt=t\r\nSixteenCharsLong=16\r\n"
                             "SeventeenCharLong=17\r\n" + longName + "=long\r\n\xc9t\xe9=accent\r\n"
                             "Ab=2\r\nAbc=3\r\nAbcd=4\r\nU=\xc3\x9c\xc3\x9c\xc3\x9c\r\n";
    std::string filler;
    // Forty more keys, put both before and after the others in the long file, so each filler name
    // occurs there twice.
    for (int i = 0; i < 40; ++i) filler += "Filler" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    const std::string shortFile = "[S]\r\n" + keys;
    const std::string longFile = "[S]\r\n" + filler + keys + filler;
    // The third reader cuts the text at the first 0xC9, a UTF-8 lead byte that has no continuation
    // byte after it here, and adds a U of its own; what remains is valid UTF-8. The fourth keeps
    // that byte. The last has no file at all.
    const SettingsReader readers[] = {
        SettingsReader::FromBytes(shortFile),
        SettingsReader::FromBytes(longFile),
        SettingsReader::FromBytesKeepingUnicode(shortFile.substr(0, shortFile.find("\xc9")) + "U=\xc3\x9c\xc3\x9c\r\n"),
        SettingsReader::FromBytesKeepingUnicode(longFile),
        SettingsReader(),
    };
    using Query = SettingsReader::KeyQueries::Query;
    // Each query carries its own name, default and size, and the same name comes back with other
    // sizes. The view of "Ab\0x" is given its length 4 to get the NUL across; the name asked ends
    // there too, so the answer is that of Ab.
    std::vector<Query> queries = {
        {"Name", "D", 100},       {"NAME", "D", 100},         {" name\t", "D", 3},
        {"Text1", "D", 100},      {"text2", "Two  ", 100},    {"Text3", "D", 0},
        {"Text4", "\"q\"", 100},   {"", "D", 100},             {"InstallApp", "D", 100},
        {"installtxt", "D", 1},   {"sixteencharslong", "", 30}, {"SeventeenCharLonG", "", 30},
        {longName, "D", 100},     {std::string_view("Ab\0x", 4), "D", 100},
        {"abc", "D", 100},        {"ABCD", "D", 100},         {"\xe9t\xe9", "D", 100},
        {"\xc9T\xe9", "D", 100},   {"U", "D", 3},              {"Filler3", "D", 100},
        {"Name", "D", 2},
    };
    std::vector<std::string> fillerNames;
    // All names are in place before a query takes one, since a growing vector moves its strings
    // and a query that only refers to its name would be left pointing at the old place.
    for (int i = 0; i < 20; ++i) fillerNames.push_back("filler" + std::to_string(i * 2));
    // The size rises with the index. Where the filler keys exist, filler2 with size 1 gives an
    // empty text, filler4 with size 2 gives "4" and filler38 with size 19 gives "38".
    for (std::size_t i = 0; i < fillerNames.size(); ++i) queries.push_back({fillerNames[i], "D", i});
    for (std::size_t r = 0; r < std::size(readers); ++r) {
        for (const char* section : {"S", " s ", "Absent"}) {
            SCOPED_TRACE(testing::Message() << "reader " << r << ", section " << section);
            const SettingsReader::SectionKeys keysOf = readers[r].Section(section);
            // No query, a few, and all 41, which is meant to be more than one round of preparation
            // takes.
            for (const std::size_t count : {std::size_t{0}, std::size_t{5}, queries.size()}) {
                // Made anew for each count and section, so nothing learnt carries over. What does
                // carry over is tested further down.
                SettingsReader::KeyQueries asked(std::span(queries.data(), count));
                // One slot more than there are queries, filled beforehand: ReadStrings has to
                // leave the extra one alone, also when it is asked nothing.
                std::vector<std::string_view> answers(count + 1, "unset");
                keysOf.ReadStrings(asked, answers);
                for (std::size_t i = 0; i < count; ++i) {
                    SCOPED_TRACE(testing::Message() << "query " << i << " of " << count);
                    EXPECT_EQ(answers[i], keysOf.ReadString(queries[i].key, queries[i].defaultText,
                                                            queries[i].size));
                }
                EXPECT_EQ(answers[count], "unset");
            }
        }
    }
    // Sections listing the same keys in other orders, asked in turn with the
    // same queries, which learn an order and must not trust it.
    const SettingsReader turns = SettingsReader::FromBytes(
        "[A]\r\nName=a1\r\nText1=a2\r\nText2=a3\r\nabc=a4\r\n"
        "[B]\r\nText2=b3\r\nText1=b2\r\nNAME=b1\r\nName=b0\r\n"
        "[C]\r\nName\r\nText1=c2\r\nText1=c3\r\nAbc=c4\r\n"
        "[D]\r\nabc=d4\r\nName=d1\r\nText1=d2\r\n");
    // Name is asked twice with different defaults. In [C] its first line has no '=', so the two
    // answers are D and E, and one query must not borrow the answer of the other.
    const Query turnQueries[] = {{"Name", "D", 100}, {"Text1", "D", 100}, {"Text2", "D", 100},
                                 {"ABC", "D", 100},  {"Name", "E", 100}};
    // One object serves all the sections below, unlike in the loop above, so what it learns in one
    // section is carried into the next.
    SettingsReader::KeyQueries learning(turnQueries);
    // A directly after A meets the order just learnt. The other steps meet a different order, a
    // missing key such as abc in [B], or a key without a value. In [B] the answer for Name is b1,
    // as NAME stands before Name.
    for (const char* section : {"A", "A", "B", "A", "C", "B", "D", "C", "A"}) {
        SCOPED_TRACE(testing::Message() << "section " << section);
        std::string_view turnAnswers[std::size(turnQueries)];
        turns.Section(section).ReadStrings(learning, turnAnswers);
        for (std::size_t i = 0; i < std::size(turnQueries); ++i) {
            SCOPED_TRACE(testing::Message() << "query " << i);
            EXPECT_EQ(turnAnswers[i], turns.Section(section).ReadString(
                                          turnQueries[i].key, turnQueries[i].defaultText,
                                          turnQueries[i].size));
        }
    }

    // And what they are, for the first reader.
    SettingsReader::KeyQueries asked(queries);
    std::vector<std::string_view> answers(queries.size());
    readers[0].Section("S").ReadStrings(asked, answers);
    // Comparing two ways of asking would miss an error common to both, so the first 21 answers are
    // spelled out. This reader holds ANSI, so U with size 3 gives two bytes, and the name with
    // 0xE9 in front does not match the one with 0xC9.
    const std::vector<std::string_view> expected = {
        "One", "One", "On", "q", "Two", "", "q", "empty", "a", "", "16", "17", "long",
        "2", "3", "4", "D", "accent", "\xc3\x9c", "D", "O"};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "query " << i);
        EXPECT_EQ(answers[i], expected[i]);
    }
}

// Names, values and the blanks between them around the sizes where a key
// stops fitting in a small record, among short keys, in a short section and
// in one long enough for an index of its keys; asked one by one and all at once.
TEST(SettingsReader, ReadsKeysOfEverySizeAlike) {
    struct Edge {
        std::string line;
        std::string name;  // as asked
        std::string expected;
    };
    // The lengths lie on both sides of 255 and 65535, the largest numbers that fit in 8 and 16
    // bits.
    const std::string n254(254, 'n');
    const std::string n255(255, 'm');
    const std::string n300(300, 'l');
    const std::string v65535(65535, 'v');
    const std::string v65536(65536, 'w');
    // The g lines vary the distance from the end of the name to the value: g1 has 126 + 1 + 126 =
    // 253 characters between them, g2 254, g3 255 and g4 601. In "nul" the name stops at the NUL,
    // so the NUL, 300 letters and the '=' all lie between.
    const Edge edges[] = {
        {n254 + "=a", n254, "a"},
        {n255 + "=b", n255, "b"},
        {n300 + "=c", n300, "c"},
        {"g1" + std::string(126, ' ') + "=" + std::string(126, '\t') + "d", "g1", "d"},
        {"g2" + std::string(127, ' ') + "=" + std::string(126, ' ') + "e", "g2", "e"},
        {"g3" + std::string(127, ' ') + "=" + std::string(127, ' ') + "f", "g3", "f"},
        {"g4" + std::string(300, ' ') + "=" + std::string(300, ' ') + "f", "g4", "f"},
        {"nul"s + '\0' + std::string(300, 'x') + "=g", "nul", "g"},
        {"big1=" + v65535, "big1", v65535},
        {"big2=" + v65536, "big2", v65536},
        {std::string(300, 'o'), std::string(300, 'O'), "D"},
        {"empty" + std::string(300, ' ') + "=" + std::string(300, ' '), "empty", ""},
        {n255 + "=", n255.substr(1) + "m", ""},
    };
    // Forty short keys ahead of the others turn the same section into a long one for the second
    // file.
    std::string filler;
    for (int i = 0; i < 40; ++i) filler += "F" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    std::string keys = "before=1\r\n";
    // A short key follows each unusual line, so both kinds alternate. The repeats of "short" all
    // hold 2, and the first one answers.
    for (const Edge& edge : edges) keys += edge.line + "\r\nshort=2\r\n";
    keys += "after=3\r\n";
    using Query = SettingsReader::KeyQueries::Query;
    for (const std::string& file : {"[S]\r\n" + keys, "[S]\r\n" + filler + keys}) {
        SCOPED_TRACE(testing::Message() << file.size() << " bytes");
        const SettingsReader reader = SettingsReader::FromBytes(file);
        // Queries and expected answers are filled in step; the index ties them together from here
        // on.
        std::vector<Query> queries = {{"before", "D", 100}, {"short", "D", 100}, {"after", "D", 100}};
        std::vector<std::string> expected = {"1", "2", "3"};
        for (const Edge& edge : edges) {
            // One more than the expected length is the smallest size that lets the text through
            // whole: the value of 65536 bytes is asked with size 65537.
            queries.push_back({edge.name, "D", edge.expected.size() + 1});
            expected.push_back(edge.expected);
        }
        SettingsReader::KeyQueries asked(queries);
        std::vector<std::string_view> answers(queries.size());
        const SettingsReader::SectionKeys section = reader.Section("S");
        section.ReadStrings(asked, answers);
        for (std::size_t i = 0; i < queries.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "query " << i);
            EXPECT_EQ(answers[i], expected[i]);
            // Asks the same question alone, so a difference between the two ways shows at the key
            // where it arises.
            EXPECT_EQ(reader.GetString("S", queries[i].key, "D", queries[i].size), expected[i]);
        }
        // A second pass answers from what the first one learnt.
        section.ReadStrings(asked, answers);
        for (std::size_t i = 0; i < queries.size(); ++i) EXPECT_EQ(answers[i], expected[i]) << i;
    }
}

// There is no comment syntax: ';' and '#' begin ordinary names. The first '=' splits the line,
// which leaves "b=c" as the value in "a=b=c" and means that no name can hold '=', so "flag=" finds
// nothing.
TEST(SettingsReader, TreatsEveryOtherLineAsAKey) {
    const Case cases[] = {
        {"[S]\r\n;c=semi\r\n", "S", ";c", "semi"},
        {"[S]\r\n#h=hash\r\n", "S", "#h", "hash"},
        {"[S]\r\n; comment\r\nk=v\r\n", "S", "; comment", "D"},
        {"[S]\r\na=b=c\r\n", "S", "a", "b=c"},
        {"[S]\r\n  =  v  \r\n", "S", "", "v"},
        {"[S]\r\nflag\r\n", "S", "flag", "D"},
        {"[S]\r\nflag\r\n", "S", "flag=", "D"},
    };
    ExpectAnswers(cases);
}

// Only spaces at the end go, not tabs and not spaces in front. They go before the quotes are
// looked at, or the closing quote in "\"ab\"  " would not be the last character. A key written
// without '=' gives the default, one with '=' and nothing after it an empty text.
TEST(SettingsReader, GivesTheDefaultWithoutItsTrailingSpaces) {
    struct DefaultCase {
        std::string file;
        std::string key;
        std::string defaultText;
        std::string expected;
    };
    const DefaultCase cases[] = {
        {"[S]\r\nk=v\r\n", "absent", "ab  ", "ab"},
        {"[S]\r\nk=v\r\n", "absent", "   ", ""},
        {"[S]\r\nk=v\r\n", "absent", "ab\t", "ab\t"},
        {"[S]\r\nk=v\r\n", "absent", "  ab", "  ab"},
        {"[S]\r\nk=v\r\n", "absent", "", ""},
        {"[S]\r\nflag\r\n", "flag", "def", "def"},
        {"[S]\r\nempty=\r\n", "empty", "def", ""},
        {"[S]\r\nk=v\r\n", "absent", "\"ab\"  ", "ab"},
        {"[S]\r\nk=v\r\n", "absent", "'ab\"", "'ab\""},
        {"[S]\r\nk=v\r\n", "absent", "ab\0cd"s, "ab"},
    };
    for (const DefaultCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " with default "
                                        << testing::PrintToString(c.defaultText));
        const SettingsReader reader = SettingsReader::FromBytes(c.file);
        EXPECT_EQ(reader.GetString("S", c.key, c.defaultText, 100), c.expected);
    }
}

// Both ends must carry the same quote character, and one pair is removed, so four double quotes
// leave two. A single quote character is not a pair with itself and stays. Blanks inside the
// quotes stay too, because trimming comes before the quotes are taken off.
TEST(SettingsReader, RemovesOnePairOfMatchingQuotes) {
    const Case cases[] = {
        {"[S]\r\nk=\"a b\"\r\n", "S", "k", "a b"},
        {"[S]\r\nk='a b'\r\n", "S", "k", "a b"},
        {"[S]\r\nk=\" a \"  \r\n", "S", "k", " a "},
        {"[S]\r\nk=\"\"\"\"\r\n", "S", "k", "\"\""},
        {"[S]\r\nk=\"\"\r\n", "S", "k", ""},
        {"[S]\r\nk=\"\r\n", "S", "k", "\""},
        {"[S]\r\nk='a\"\r\n", "S", "k", "'a\""},
        {"[S]\r\nk=\"abc\r\n", "S", "k", "\"abc"},
        {"[S]\r\nk=a\"b\"\r\n", "S", "k", "a\"b\""},
        {"[S]\r\nk=\"a\"b\"\r\n", "S", "k", "a\"b"},
    };
    ExpectAnswers(cases);
}

// The size counts one place for an ending NUL, so size 2 gives one character, and both 0 and 1
// give an empty text. Taking one from 0 must not wrap round to a huge length.
TEST(SettingsReader, CutsTheTextToSizeLessOne) {
    struct SizeCase {
        std::string value;
        std::size_t size;
        std::string expected;
    };
    const SizeCase cases[] = {
        {"abcdef", 0, ""},        {"abcdef", 1, ""},       {"abcdef", 2, "a"},
        {"abcdef", 6, "abcde"},   {"abcdef", 7, "abcdef"}, {"abcdef", 8, "abcdef"},
        {"\"abcdef\"", 1, ""},    {"\"abcdef\"", 2, "a"},  {"\"abcdef\"", 6, "abcde"},
        {"\"abcdef\"", 7, "abcdef"},  // Wine gives abcde here: the text fits, so it stays whole
        {"\"abcdef\"", 8, "abcdef"}, {"\"abcdef\"", 9, "abcdef"}, {"\"\"", 1, ""},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " with size " << c.size);
        const SettingsReader reader = SettingsReader::FromBytes("[S]\r\nk=" + c.value + "\r\n");
        EXPECT_EQ(reader.GetString("S", "k", "D", c.size), c.expected);
        // The default goes through the same unquoting and cutting as a value from the file.
        EXPECT_EQ(reader.GetString("S", "absent", c.value, c.size), c.expected);
    }
}

// Without a file the default loses its trailing spaces and is cut, but keeps its quotes: size 3
// leaves the opening quote and a. A file of no bytes still counts as a file, so there the quotes
// go.
TEST(SettingsReader, KeepsTheQuotesOfTheDefaultWithoutAFile) {
    const SettingsReader noFile;
    EXPECT_EQ(noFile.GetString("S", "k", "\"ab\"  ", 100), "\"ab\"");
    EXPECT_EQ(noFile.GetString("S", "k", "\"ab\"", 3), "\"a");
    // -7 modulo 2^32 is 4294967296 - 7.
    EXPECT_EQ(noFile.GetInt("S", "k", -7), 4294967289u);
    const SettingsReader emptyFile = SettingsReader::FromBytes("");
    EXPECT_EQ(emptyFile.GetString("S", "k", "\"ab\"  ", 100), "ab");
    EXPECT_EQ(emptyFile.GetInt("S", "k", 12), 12u);
}

// Marked files are decoded first and then turned into ANSI. With no conversion given, a character
// below 256 becomes the byte of the same value and any other a '?'. Two bytes of the three-byte
// mark are ordinary text, so that first line does not begin with '[' and opens no section.
TEST(SettingsReader, DecodesFilesWithAByteOrderMark) {
    const Case cases[] = {
        {"\xef\xbb\xbf[S]\r\nk=\xc3\xa9t\xc3\xa9\r\n", "S", "k", "\xe9t\xe9"},
        {"\xef\xbb\xbf[\xc3\x89]\r\nk=1\r\n", "\xc9", "k", "1"},
        {"\xef\xbb\xbf[S]\r\nk=\xce\xa9x\r\n", "S", "k", "?x"},
        {"[S]\r\nk=\xc3\xa9\r\n", "S", "k", "\xc3\xa9"},  // no mark: bytes as they are
        {"\xef\xbb[S]\r\nk=v\r\n", "S", "k", "D"},         // not a mark: the first line is a key
        {"\xef\xbb\xbf", "S", "k", "D"},
        {"\xff\xfe[\0S\0]\0\r\0\n\0k\0=\0\xe9\0\xa9\x03\r\0\n\0"s, "S", "k", "\xe9?"},
        {"\xfe\xff\0[\0S\0]\0\n\0k\0=\0v"s, "S", "k", "v"},
        {"\xff\xfe[\0S\0]\0\n\0k\0=\0v\0Z"s, "S", "k", "v?"},  // half a character at the end
        {"\xff\xfe"s, "S", "k", "D"},
        {"[\0S\0]\0\n\0k\0=\0v\0"s, "S", "k", "D"},  // UTF-16 without a mark is not recognised
    };
    ExpectAnswers(cases);
}

// A broken sequence gives one '?' for each bad piece, not for each byte: E2 82 gives one, ED A0 80
// two, F4 90 80 80 three. A valid character past U+FFFF also gives two, one for each UTF-16 half.
// The last case shows that a sequence cut short must not swallow the line end after it, or l would
// not be found.
TEST(SettingsReader, ReplacesBrokenUtf8AsTheSystemDoes) {
    const Case cases[] = {
        {"\xef\xbb\xbf[S]\r\nk=\xe2\x82x\r\n", "S", "k", "?x"},
        {"\xef\xbb\xbf[S]\r\nk=\xc0\xafx\r\n", "S", "k", "??x"},
        {"\xef\xbb\xbf[S]\r\nk=\xed\xa0\x80x\r\n", "S", "k", "??x"},      // a surrogate
        {"\xef\xbb\xbf[S]\r\nk=\xf4\x90\x80\x80x\r\n", "S", "k", "???x"},  // past U+10FFFF
        {"\xef\xbb\xbf[S]\r\nk=\xe0\x80\x80x\r\n", "S", "k", "??x"},      // too long a form
        {"\xef\xbb\xbf[S]\r\nk=\x80\x80x\r\n", "S", "k", "??x"},
        {"\xef\xbb\xbf[S]\r\nk=\xf0\x9f\x98x\r\n", "S", "k", "?x"},
        {"\xef\xbb\xbf[S]\r\nk=\xf0\x9f\x98\x80x\r\n", "S", "k", "??x"},  // a pair of halves
        {"\xef\xbb\xbf[S]\r\nk=\xe2\x82\xac\r\n", "S", "k", "?"},        // U+20AC is past 255 here
        {"\xef\xbb\xbf[S]\r\nk=x\xe2y", "S", "k", "x?"},                  // the end cuts it short
        {"\xef\xbb\xbf[S]\r\nk=x\xe2\r\nl=2", "S", "l", "2"},
    };
    ExpectAnswers(cases);
}

// What the system's conversion does to U+3000, a space that is no blank.
std::string IdeographicSpaceToBlank(std::u16string_view text) {
    std::string ansi;
    // Units below 256 keep their value as a byte, and everything else but U+3000 becomes '?'.
    for (char16_t c : text) ansi += c == 0x3000 ? ' ' : c < 0x100 ? static_cast<char>(c) : '?';
    return ansi;
}

// If the text were converted first, U+3000 would already be a space when the blanks are trimmed,
// and the answer would be "v". The spaces that survive here prove the order.
TEST(SettingsReader, ConvertsNamesAndValuesAfterTrimming) {
    const Case cases[] = {
        {"\xef\xbb\xbf[S]\r\nk=\xe3\x80\x80v\xe3\x80\x80\r\n", "S", "k", " v "},
        {"\xff\xfe[\0S\0]\0\n\0k\0=\0\x00\x30v\0"s, "S", "k", " v"},
    };
    ExpectAnswers(cases, &IdeographicSpaceToBlank);
}

// Leading characters up to the space are skipped, then one sign may follow, then a prefix 0x, 0o
// or 0b in lower case only. Digits are read until the first one that does not fit the base:
// "0b102" is 2, "0o8" is 0, and "0X1F" stops at the X with 0. Results are taken modulo 2^32, so -5
// is 4294967291 and 4294967297 is 1.
TEST(SettingsReader, ReadsIntegersAsTheSystemDoes) {
    struct IntCase {
        std::string value;
        std::uint32_t expected;
    };
    // The 32 nines show the digit limit. Read in full they would give 4294967295. The first 29 are
    // 10^29 - 1, and 10^29 modulo 2^32 is 5 * 2^29 = 2684354560, so the answer is one less,
    // 2684354559.
    const IntCase cases[] = {
        {"42", 42u},
        {"+5", 5u},
        {"-5", 4294967291u},
        {"-1", 4294967295u},
        {"-12", 4294967284u},
        {"0x1F", 31u},
        {"0x1f", 31u},
        {"-0x10", 4294967280u},
        {"0o17", 15u},
        {"0o8", 0u},
        {"0b101", 5u},
        {"0b102", 2u},
        {"0X1F", 0u},
        {"0B11", 0u},
        {"0x", 0u},
        {"0xg", 0u},
        {"00012", 12u},
        {"12abc", 12u},
        {"1 2", 1u},
        {"abc", 0u},
        {"- 5", 0u},
        {"--5", 0u},
        {"+-5", 0u},
        {"\x01\x02 5", 5u},
        {"\x01", 0u},
        {"\" 12\"", 12u},
        {"'12'", 12u},
        {"\" \"", 0u},
        {"4294967295", 4294967295u},
        {"4294967296", 0u},
        {"4294967297", 1u},
        {"0x7fffffffffff", 4294967295u},
        {"99999999999999999999999999999999", 2684354559u},  // only 29 digits are read
        {"77777777777777777777777777777777777777777", 3519487089u},
    };
    for (const IntCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.value));
        const SettingsReader reader = SettingsReader::FromBytes("[S]\r\nk=" + c.value + "\r\n");
        // The default 7 is the answer of none of these texts, so a text without digits is seen to
        // give 0 and not the default.
        EXPECT_EQ(reader.GetInt("S", "k", 7), c.expected);
    }
}

// What counts is the text left after the quotes are removed: "" in quotes gives the default like
// an empty value, a key without '=' or a missing section. A written 0 is an answer and stays 0.
TEST(SettingsReader, GivesTheIntegerDefaultForAnEmptyText) {
    const SettingsReader reader =
        SettingsReader::FromBytes("[S]\r\nempty=\r\nquotes=\"\"\r\nflag\r\nzero=0\r\n");
    EXPECT_EQ(reader.GetInt("S", "empty", 7), 7u);
    EXPECT_EQ(reader.GetInt("S", "quotes", 7), 7u);
    EXPECT_EQ(reader.GetInt("S", "flag", 7), 7u);
    EXPECT_EQ(reader.GetInt("S", "absent", -3), 4294967293u);
    EXPECT_EQ(reader.GetInt("T", "zero", 7), 7u);
    EXPECT_EQ(reader.GetInt("S", "zero", 7), 0u);
}

TEST(SettingsReader, SurvivesAMegabyteLine) {
    // 1 << 20 is 1048576 characters. The key behind this line shows that reading goes on at the
    // right place after it.
    const std::string value(1 << 20, 'x');
    const SettingsReader reader = SettingsReader::FromBytes("[S]\nlong=" + value + "\nafter=1\n");
    EXPECT_EQ(reader.GetString("S", "long", "D", 5), "xxxx");
    EXPECT_EQ(reader.GetString("S", "long", "D", value.size() + 1).size(), value.size());
    EXPECT_EQ(reader.GetString("S", "after", "D", 100), "1");
}

TEST(SettingsReader, SurvivesBinaryGarbage) {
    // The seed is fixed and the sequence of mt19937 is laid down by the C++ standard, so each run
    // reads the same bytes and a failure can be repeated.
    std::mt19937 random(20240601);
    std::string garbage(200000, '\0');
    for (char& c : garbage) c = static_cast<char>(random() & 0xFF);
    // With no prefix the garbage is read as plain bytes; the three marks send it through the UTF-8
    // decoder and both UTF-16 decoders.
    for (const std::string& prefix : {""s, "\xef\xbb\xbf"s, "\xff\xfe"s, "\xfe\xff"s}) {
        SCOPED_TRACE(testing::PrintToString(prefix));
        const std::string file = prefix + garbage;
        const SettingsReader reader = SettingsReader::FromBytes(file);
        EXPECT_EQ(reader.GetString("no such section", "k", "D", 100), "D");
    }
    // The line feed in front ends whatever line the garbage stops in, so that [After] stands at
    // the start of a line.
    const SettingsReader reader = SettingsReader::FromBytes(garbage + "\n[After]\nk=v\n");
    EXPECT_EQ(reader.GetString("After", "k", "D", 100), "v");
}

// Asks for the first section, one in the middle, the last and one past the end. Many names are the
// start of others, such as Entry1 and Entry1777, so the whole name has to be compared.
TEST(SettingsReader, FindsEveryKeyOfManySections) {
    std::string file = "[Options]\r\nNumEntries=3000\r\n";
    for (int n = 1; n <= 3000; ++n) {
        const std::string number = std::to_string(n);
        file += "[Entry" + number + "]\r\nName=Name " + number + "\r\nText3=t" + number + "\r\n";
    }
    const SettingsReader reader = SettingsReader::FromBytes(file);
    EXPECT_EQ(reader.GetInt("Options", "NumEntries", 0), 3000u);
    EXPECT_EQ(reader.GetString("Entry1", "Name", "D", 100), "Name 1");
    EXPECT_EQ(reader.GetString("ENTRY1777", "text3", "D", 100), "t1777");
    EXPECT_EQ(reader.GetString("Entry3000", "Name", "D", 100), "Name 3000");
    EXPECT_EQ(reader.GetString("Entry3001", "Name", "D", 100), "D");
    EXPECT_EQ(reader.GetString("Entry1", "Text1", "D", 100), "D");
}

// What an explaining tool sees of a file, line by line.
struct ListedLine {
    // Counted from 1, with the empty lines that are not listed themselves.
    std::size_t number;
    bool isSection;
    std::string name;
    // Tells "flag" from "flag=", which both have an empty value.
    bool hasEquals;
    std::string value;
    // False for a repeated key or section, and for everything under a repeated or empty header. A
    // first key without '=' counts, although asking for it gives the default.
    bool counts;
};

void ExpectLines(const std::vector<SettingsLine>& lines,
                 const std::vector<ListedLine>& expected) {
    // A failed ASSERT leaves this function at once, so the loop does not index past the shorter
    // list. The calling test goes on.
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "listed line " << i << ": " << expected[i].name);
        EXPECT_EQ(lines[i].number, expected[i].number);
        EXPECT_EQ(lines[i].isSection, expected[i].isSection);
        EXPECT_EQ(lines[i].name, expected[i].name);
        EXPECT_EQ(lines[i].hasEquals, expected[i].hasEquals);
        EXPECT_EQ(lines[i].value, expected[i].value);
        EXPECT_EQ(lines[i].counts, expected[i].counts);
    }
}

void ExpectListed(const std::string& file, const std::vector<ListedLine>& expected,
                  SettingsReader::WideToAnsi toAnsi = nullptr) {
    ExpectLines(SettingsReader::ListLines(file, toAnsi), expected);
}

TEST(SettingsReaderListLines, NumbersLinesAsAnEditorDoes) {
    // CR LF, LF, a lone CR, and runs of them with empty lines between.
    ExpectListed("a=1\r\nb=2\nc=3\rd=4\r\n\r\ne=5\n\n\nf=6\n\r\ng=7",
                 {{1, false, "a", true, "1", true},
                  {2, false, "b", true, "2", true},
                  {3, false, "c", true, "3", true},
                  {4, false, "d", true, "4", true},
                  {6, false, "e", true, "5", true},
                  {9, false, "f", true, "6", true},
                  {11, false, "g", true, "7", true}});
}

TEST(SettingsReaderListLines, MarksWhatNoQueryCanReach) {
    const std::string file =
        "early=1\r\n"
        "[Options]\r\n"
        "  SortList = 1 \r\n"
        "sortlist=0\r\n"
        "; a comment\r\n"
        "Caption\r\n"
        "caption=never\r\n"
        "[Entry1\r\n"
        "[options] trailing text\r\n"
        "Caption=merged? no\r\n"
        "[]\r\n"
        "early=2\r\n"
        "[Entry1]\r\n"
        "Name=x \0y\r\n"s;
    ExpectListed(file, {{1, false, "early", true, "1", true},
                        {2, true, "Options", false, "", true},
                        {3, false, "SortList", true, "1", true},
                        {4, false, "sortlist", true, "0", false},
                        {5, false, "; a comment", false, "", true},
                        {6, false, "Caption", false, "", true},
                        {7, false, "caption", true, "never", false},
                        {8, false, "[Entry1", false, "", true},
                        {9, true, "options", false, "", false},
                        {10, false, "Caption", true, "merged? no", false},
                        {11, true, "", false, "", false},
                        {12, false, "early", true, "2", false},
                        {13, true, "Entry1", false, "", true},
                        {14, false, "Name", true, "x ", true}});
    // The lines marked as counting are the ones the queries answer from.
    const SettingsReader reader = SettingsReader::FromBytes(file);
    EXPECT_EQ(reader.GetString("", "early", "D", 100), "1");
    EXPECT_EQ(reader.GetString("Options", "SortList", "D", 100), "1");
    // The first Caption has no value, and neither the later one in the section nor the one in the
    // repeated section steps in for it.
    EXPECT_EQ(reader.GetString("Options", "Caption", "D", 100), "D");
    EXPECT_EQ(reader.GetString("Entry1", "Name", "D", 100), "x ");
}

// Enough sections for the record of names seen to grow several times, each
// written again later in other case, or with a NUL and blanks after it.
TEST(SettingsReaderListLines, MarksTheRepeatsOfManySections) {
    std::string file;
    for (int n = 0; n < 300; ++n) file += "[Sec" + std::to_string(n) + "]\r\nk=1\r\n";
    // Goes backwards, so the repeats arrive in another order than the first ones.
    for (int n = 299; n >= 0; --n) {
        // Odd numbers get a blank after '['. Multiples of 3 get a NUL and more brackets: the name
        // runs to the last ']' and is then cut at the NUL, so "[ sEC3\0x ] ]" is again Sec3.
        file += (n % 2 ? "[ sEC" : "[SEC") + std::to_string(n) + (n % 3 ? "]\r\n" : "\0x ] ]\r\n"s);
    }
    file += "[Sec300]\r\n";
    const std::vector<SettingsLine> lines = SettingsReader::ListLines(file);
    // 300 headers with a key each make 600 lines, followed by 300 repeated headers and one new
    // one.
    ASSERT_EQ(lines.size(), 901u);
    // Each first header is followed by its key, so the header of Sec n is at index 2n, and a step
    // of two visits headers only.
    for (std::size_t n = 0; n < 600; n += 2) EXPECT_TRUE(lines[n].counts) << lines[n].name;
    for (std::size_t n = 600; n < 900; ++n) EXPECT_FALSE(lines[n].counts) << lines[n].name;
    EXPECT_TRUE(lines[900].counts);
}

TEST(SettingsReaderListLines, NumbersTheDecodedTextOfUnicodeFiles) {
    const std::string utf16 = "\xff\xfe[\0S\0]\0\r\0\n\0\r\0\n\0k\0=\0\xe9\0"s;
    ExpectListed(utf16, {{1, true, "S", false, "", true}, {3, false, "k", true, "\xe9", true}});
    ExpectListed("\xef\xbb\xbf[S]\n\nk=\xc3\xa9\n",
                 {{1, true, "S", false, "", true}, {3, false, "k", true, "\xe9", true}});
}

}  // namespace
}  // namespace launcher

namespace launcher {
namespace {

// a, é, 日, 😀 (two UTF-16 units) and z: six units in all.
constexpr char kMixed[] = "a\xc3\xa9\xe6\x97\xa5\xf0\x9f\x98\x80z";

// Writes the byte order mark and then the low byte of each unit first, so U+00E9 becomes E9 00. A
// character past U+FFFF is already two units in the string, and a lone surrogate goes out as it
// is.
std::string Utf16Le(const std::u16string& text) {
    std::string bytes = "\xff\xfe";
    for (char16_t c : text) bytes += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    return bytes;
}

// The same with the high byte first: U+00E9 becomes 00 E9.
std::string Utf16Be(const std::u16string& text) {
    std::string bytes = "\xfe\xff";
    for (char16_t c : text) bytes += {static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)};
    return bytes;
}

// Files with a mark answer in UTF-8. Without one, the bytes decide: valid UTF-8 with characters
// past ASCII is taken as UTF-8, while a stray 0xE9 or plain ASCII is reported as ANSI. Broken
// pieces and lone surrogates become U+FFFD, written EF BF BD.
TEST(SettingsReaderKeepingUnicode, AnswersUnicodeFilesInUtf8) {
    struct UnicodeCase {
        const char* title;
        std::string file;
        std::string section;
        TextEncoding encoding;
        std::string expected;
    };
    const std::u16string wide = u"[\u00dcber]\r\nk= \u00e9\u65e5\U0001F600 \r\n";
    // "\xc3\x9c" and "ber" are separate literals because b and e are hex digits and would be read
    // as part of the escape before them.
    const UnicodeCase cases[] = {
        {"UTF-8 without a mark", "[\xc3\x9c" "ber]\r\nk= \xc3\xa9\xe6\x97\xa5\xf0\x9f\x98\x80 \r\n",
         "\xc3\x9c" "ber", TextEncoding::Utf8, "\xc3\xa9\xe6\x97\xa5\xf0\x9f\x98\x80"},
        {"UTF-8 with a mark", "\xef\xbb\xbf[S]\r\nk=\xc3\xa9\r\n", "S", TextEncoding::Utf8,
         "\xc3\xa9"},
        {"broken UTF-8 with a mark", "\xef\xbb\xbf[S]\r\nk=\xe2\x82x\xc0\xaf\r\n", "S",
         TextEncoding::Utf8, "\xef\xbf\xbdx\xef\xbf\xbd\xef\xbf\xbd"},
        {"UTF-16 LE", Utf16Le(wide), "\xc3\x9c" "ber", TextEncoding::Utf8,
         "\xc3\xa9\xe6\x97\xa5\xf0\x9f\x98\x80"},
        {"UTF-16 BE", Utf16Be(wide), "\xc3\x9c" "BER", TextEncoding::Utf8,
         "\xc3\xa9\xe6\x97\xa5\xf0\x9f\x98\x80"},
        {"UTF-16, a lone surrogate", Utf16Le(u"[S]\nk=a\xd800z"), "S", TextEncoding::Utf8,
         "a\xef\xbf\xbdz"},
        // Only A to Z fold: Ü and ü stay two names.
        {"UTF-8, another case of a letter past Z", "[\xc3\x9c]\r\nk=1\r\n", "\xc3\xbc",
         TextEncoding::Utf8, "D"},
        {"ANSI stays bytes", "[S]\r\nk=caf\xe9\r\n", "s", TextEncoding::Ansi, "caf\xe9"},
        {"ASCII", "[S]\r\nk=v\r\n", "S", TextEncoding::Ansi, "v"},
    };
    for (const UnicodeCase& c : cases) {
        SCOPED_TRACE(c.title);
        const SettingsReader reader = SettingsReader::FromBytesKeepingUnicode(c.file);
        EXPECT_EQ(reader.Encoding(), c.encoding);
        EXPECT_EQ(reader.GetString(c.section, "K", "D", 100), c.expected);
        // A buffer the reader may keep, the mark moved out of it.
        std::unique_ptr<char[]> buffer(new char[c.file.size()]);
        // The buffer holds exactly the bytes of the file, with no NUL behind them, so the reader
        // has to go by the size it is given.
        std::copy(c.file.begin(), c.file.end(), buffer.get());
        const SettingsReader kept =
            SettingsReader::FromBufferKeepingUnicode(std::move(buffer), c.file.size());
        EXPECT_EQ(kept.Encoding(), c.encoding);
        EXPECT_EQ(kept.GetString(c.section, "K", "D", 100), c.expected);
    }
    // The profile functions' A form, as before.
    EXPECT_EQ(SettingsReader::FromBytes(Utf16Le(wide)).Encoding(), TextEncoding::Ansi);
}

// Memory given with a release function stands for a file mapped read-only:
// writing it would fault, and it must be released exactly once.
int releasedBuffers = 0;
// A plain function pointer carries no state, which is why the count is kept outside. The array
// delete matches the array new in the test below.
void CountRelease(char* bytes) {
    ++releasedBuffers;
    delete[] bytes;
}

TEST(SettingsReaderKeepingUnicode, ReadsABufferItMustNotWriteInPlaceOrReleasesItAtOnce) {
    struct BufferCase {
        const char* title;
        std::string file;
        std::string expected;
        bool readInPlace;  // else copied or converted, and the buffer released before any query
    };
    const BufferCase cases[] = {
        {"ANSI", "[S]\r\nk=caf\xe9\r\n", "caf\xe9", true},
        {"UTF-8 without a mark", "[S]\r\nk=\xc3\xa9\r\n", "\xc3\xa9", true},
        {"UTF-8 with a mark", "\xef\xbb\xbf[S]\r\nk=\xc3\xa9\r\n", "\xc3\xa9", false},
        {"broken UTF-8 with a mark", "\xef\xbb\xbf[S]\r\nk=\xe2\x82x\r\n", "\xef\xbf\xbdx", false},
        {"UTF-16 LE", Utf16Le(u"[S]\r\nk=\u00e9\r\n"), "\xc3\xa9", false},
    };
    for (const BufferCase& c : cases) {
        SCOPED_TRACE(c.title);
        // The count is shared by all cases, so it starts again for each one.
        releasedBuffers = 0;
        char* const bytes = new char[c.file.size()];
        std::copy(c.file.begin(), c.file.end(), bytes);
        {
            // The inner block ends the reader before the last check, which shows that its
            // destructor does not release the buffer a second time.
            SettingsReader reader = SettingsReader::FromBufferKeepingUnicode(
                ArrayBuffer<char>(bytes, ArrayRelease<char>(&CountRelease)), c.file.size());
            EXPECT_EQ(releasedBuffers, c.readInPlace ? 0 : 1);
            if (c.readInPlace) {
                // Only a buffer still held may be looked at. In the other cases the memory is
                // already freed, hence the condition.
                EXPECT_EQ(std::string(bytes, c.file.size()), c.file);
            }
            EXPECT_EQ(reader.GetString("S", "k", "D", 100), c.expected);
            // Its own copy frees the buffer and answers alike.
            EXPECT_TRUE(reader.CopyText());
            EXPECT_EQ(releasedBuffers, 1);
            EXPECT_EQ(reader.GetString("S", "k", "D", 100), c.expected);
        }
        EXPECT_EQ(releasedBuffers, 1);
    }
}

// The emoji takes two units. Size 5 leaves four, of which three are used; the one left cannot hold
// it, so the answer is that of size 4. Size 6 leaves five and lets it in, and size 7 gives the
// whole text.
TEST(SettingsReaderKeepingUnicode, CutsCountUtf16UnitsAndNeverSplitACharacter) {
    // By read size: what fits in size - 1 units.
    const std::string expected[] = {
        "", "", "a", "a\xc3\xa9", "a\xc3\xa9\xe6\x97\xa5", "a\xc3\xa9\xe6\x97\xa5",
        "a\xc3\xa9\xe6\x97\xa5\xf0\x9f\x98\x80", kMixed, kMixed, kMixed};
    const std::u16string wide = u"[S]\r\nk=a\u00e9\u65e5\U0001F600z\r\nq=\"a\u00e9\u65e5\U0001F600z\"\r\n";
    // The same text as UTF-8 without and with a mark and as both kinds of UTF-16, so a cut cannot
    // depend on how the file stored it. The quoted q must cut like k, which means the quotes take
    // up none of the size.
    const std::string files[] = {"[S]\r\nk="s + kMixed + "\r\nq=\"" + kMixed + "\"\r\n",
                                 "\xef\xbb\xbf[S]\r\nk="s + kMixed + "\r\nq=\"" + kMixed + "\"\r\n",
                                 Utf16Le(wide), Utf16Be(wide)};
    for (const std::string& file : files) {
        const SettingsReader reader = SettingsReader::FromBytesKeepingUnicode(file);
        for (std::size_t size = 0; size < std::size(expected); ++size) {
            SCOPED_TRACE(testing::Message() << testing::PrintToString(file) << ", size " << size);
            EXPECT_EQ(reader.GetString("S", "k", "D", size), expected[size]);
            EXPECT_EQ(reader.GetString("S", "q", "D", size), expected[size]);
            // A default is cut by units as well, without splitting a character.
            EXPECT_EQ(reader.GetString("S", "absent", kMixed, size), expected[size]);
        }
    }
    // An ANSI file cuts bytes, as before.
    const SettingsReader ansi = SettingsReader::FromBytesKeepingUnicode("[S]\r\nk=\xe9\xe9\xe9\r\n");
    EXPECT_EQ(ansi.GetString("S", "k", "D", 3), "\xe9\xe9");
}

// Three ways of storing the same text must give one listing. The last file has a lone 0xE9, which
// is not valid UTF-8, so its bytes are listed as they are.
TEST(SettingsReaderKeepingUnicode, ListsLinesInTheReadersEncoding) {
    const std::vector<ListedLine> utf8 = {{1, true, "S", false, "", true},
                                          {3, false, "k", true, "\xc3\xa9\xe6\x97\xa5", true}};
    ExpectLines(SettingsReader::ListLinesKeepingUnicode(Utf16Le(u"[S]\r\n\r\nk=\u00e9\u65e5")),
                utf8);
    ExpectLines(SettingsReader::ListLinesKeepingUnicode("\xef\xbb\xbf[S]\n\nk=\xc3\xa9\xe6\x97\xa5"),
                utf8);
    ExpectLines(SettingsReader::ListLinesKeepingUnicode("[S]\n\nk=\xc3\xa9\xe6\x97\xa5"), utf8);
    ExpectLines(SettingsReader::ListLinesKeepingUnicode("[S]\n\nk=\xe9"),
                {{1, true, "S", false, "", true}, {3, false, "k", true, "\xe9", true}});
}

// The section is asked for by its UTF-8 name. In "-5" followed by an accented letter the number
// stops at that letter, and the result is again taken modulo 2^32.
TEST(SettingsReaderKeepingUnicode, ReadsIntegersOfUnicodeFiles) {
    const SettingsReader reader = SettingsReader::FromBytesKeepingUnicode(
        Utf16Le(u"[\u65e5]\r\nn=0x1F\r\nm=-5\u00e9\r\nlong=99999999999999999999999999999999\r\n"));
    EXPECT_EQ(reader.GetInt("\xe6\x97\xa5", "n", 7), 31u);
    EXPECT_EQ(reader.GetInt("\xe6\x97\xa5", "m", 7), 4294967291u);
    EXPECT_EQ(reader.GetInt("\xe6\x97\xa5", "long", 7), 2684354559u);  // 29 digits, as for ANSI
}

// A reader that keeps only the names a caller asks about answers them as
// the whole file does: the first section and key of each name, in any case,
// long sections and short, whatever lies between them.
bool ScopedSection(std::string_view name) {
    return EqualsIgnoringAsciiCase(name, "S") || EqualsIgnoringAsciiCase(name, "Long");
}
// The check for an empty name comes first, since an empty view has no first character to read.
bool ScopedKey(std::string_view name) { return !name.empty() && (name[0] == 'k' || name[0] == 'K'); }
// Lives as long as the program, so a reader may go on using the pointer it is given.
constexpr NameScope kScope{&ScopedSection, &ScopedKey};

SettingsReader ScopedReader(const std::string& file) {
    std::unique_ptr<char[]> bytes(new char[file.size() + 1]);
    // Copies the file's bytes only. The buffer is one byte longer, but that byte is left unset and
    // is not part of the size passed on.
    file.copy(bytes.get(), file.size());
    return SettingsReader::FromBufferKeepingUnicode(std::move(bytes), file.size(), &kScope);
}

// The reader of the whole file supplies the expected answers. Only names inside the scope are
// asked for, because the two need not agree on anything else.
TEST(SettingsReaderScope, AnswersWhatItKeepsAsTheWholeFileDoes) {
    std::string longSection = "[Long]\r\nkflag\r\n";
    // Each k line has a neighbour outside the scope, so the kept keys are not next to each other
    // in the file. The repeats of K7 and kflag behind them must still lose.
    for (int n = 1; n <= 40; ++n) longSection += "other" + std::to_string(n) + "=o\r\nk" +
                                                  std::to_string(n) + "=v" + std::to_string(n) + "\r\n";
    longSection += "K7=again\r\nkflag=after\r\n";
    // Between them the files hold repeated sections and keys, a key without '=' ahead of one with
    // it, a "[]" header, a mark with UTF-8 values and odd line ends. In the fourth, k41 stands
    // only in the second [Long] and must stay unfound.
    const std::string files[] = {
        "[S]\r\nk=1\r\nK=2\r\nx=3\r\n[T]\r\nk2=4\r\n[s]\r\nk=5\r\nk2=6\r\n",
        "[T]\r\nk=1\r\n[S]\r\nkx\r\nkx=2\r\nk=\r\nk=3\r\n[S]\r\nk=4\r\n",
        "k=before\r\n[]\r\nk=empty\r\n[S]\r\n other = 1 \r\n  k = spaced  \r\nk=second\r\n",
        longSection + "[S]\r\nk1=short\r\n[Long]\r\nk41=late\r\n",
        "\xef\xbb\xbf[S]\r\nk=\xc3\xa9\r\nk=\xe6\x97\xa5\r\n[T]\r\nk=t\r\n",
        "[S]\n\x1a k \x1a=\"quoted\"\r\rk=x\n[S\r\nk=y\n",
    };
    const char* sections[] = {"S", "s", "LONG", "Long"};
    const char* keys[] = {"k", "K", "k1", "k2", "K7", "k40", "k41", "kx", "kflag"};
    for (const std::string& file : files) {
        SCOPED_TRACE(testing::PrintToString(file));
        const SettingsReader whole = SettingsReader::FromBytesKeepingUnicode(file);
        const SettingsReader scoped = ScopedReader(file);
        EXPECT_EQ(scoped.Encoding(), whole.Encoding());
        for (const char* section : sections) {
            for (const char* key : keys) {
                SCOPED_TRACE(testing::Message() << "[" << section << "] " << key);
                EXPECT_EQ(scoped.GetString(section, key, "D", 100),
                          whole.GetString(section, key, "D", 100));
                // Size 2 leaves room for one character, so cut answers are compared too.
                EXPECT_EQ(scoped.GetString(section, key, "D", 2),
                          whole.GetString(section, key, "D", 2));
                EXPECT_EQ(scoped.GetInt(section, key, 9), whole.GetInt(section, key, 9));
            }
        }
    }
}

// A scope leaves no line out of the listing, not even [T] or the x keys; it only changes which
// repeats are noticed. The second K is marked, the second x is not, and under the repeated [S]
// nothing counts, in scope or out of it.
TEST(SettingsReaderScope, ListsTheKeysInsideAsTheWholeListingDoes) {
    const std::string file = "[S]\r\nk=1\r\nx=2\r\nK=3\r\nx=4\r\n[S]\r\nk=5\r\nx=6\r\n[T]\r\nx=7\r\n";
    // Repeats are looked for among k only: the second x counts in a section that counts.
    ExpectLines(SettingsReader::ListLinesKeepingUnicode(file, {}, &kScope),
                {{1, true, "S", false, "", true},
                 {2, false, "k", true, "1", true},
                 {3, false, "x", true, "2", true},
                 {4, false, "K", true, "3", false},
                 {5, false, "x", true, "4", true},
                 {6, true, "S", false, "", false},
                 {7, false, "k", true, "5", false},
                 {8, false, "x", true, "6", false},
                 {9, true, "T", false, "", true},
                 {10, false, "x", true, "7", true}});
}

}  // namespace
}  // namespace launcher
