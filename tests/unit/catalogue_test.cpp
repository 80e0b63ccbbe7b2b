/*
 * Checks how the [EntryN] sections of a settings text become LaunchEntry objects in an
 * EntryCatalogue, and how a catalogue becomes list lines. The loading tests go through LoadEntries
 * and look at placeholders, lower-casing, length limits and missing sections; the ordering tests
 * mostly build a catalogue by hand with CatalogueOf. An entry's position ties the parts together.
 * Section N sits at position N - 1 in a catalogue that started empty, ListOrder hands the position
 * on as an item's data, and AutoSelectIndex looks for the line that carries it.
 */
#include "startup/catalogue.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace launcher {
namespace {

// $CURRENTPATH$ expands to the first value and $CURRENTDRIVE$ to the second. Neither ends in a
// backslash, so a settings line writes its own before whatever follows the placeholder.
const StartupPaths kSetupPaths{"d:\\setup", "d:", "d:\\setup\\launcher.ini"};

// Loads numEntries sections into a new catalogue. The reader is a temporary, gone before the
// catalogue is returned, and the entries' text fields are string views, so the tests rely on the
// catalogue holding the text itself.
EntryCatalogue Load(const std::string& settingsText, std::int32_t numEntries,
                    const StartupPaths& paths = kSetupPaths) {
    EntryCatalogue catalogue;
    LoadEntries(SettingsReader::FromBytes(settingsText), paths, numEntries, catalogue);
    return catalogue;
}

// The entries have only a Name and are appended in the order given, so a name's index in the list
// is its position.
EntryCatalogue CatalogueOf(const std::vector<const char*>& names) {
    EntryCatalogue catalogue;
    for (const char* name : names) {
        auto entry = std::make_unique<LaunchEntry>();
        entry->Name = name;
        catalogue.Append(std::move(entry));
    }
    return catalogue;
}

struct Item {
    std::string text;
    std::int32_t data;
};

void ExpectItems(const std::vector<ListItem>& items, const std::vector<Item>& expected) {
    // A wrong size leaves this helper before the loop, which indexes both vectors with the same i.
    // The calling test goes on.
    ASSERT_EQ(items.size(), expected.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "item " << i);
        EXPECT_EQ(items[i].text, expected[i].text);
        EXPECT_EQ(items[i].data, expected[i].data);
    }
}

TEST(EntryCatalogue, KeepsEntriesInAppendOrderPastItsFirstRoom) {
    EntryCatalogue catalogue;
    for (int i = 0; i < 45; ++i) {
        auto entry = std::make_unique<LaunchEntry>();
        const std::string name = "entry " + std::to_string(i);
        // Name is a string view and this string dies at the end of each pass, so the names checked
        // below are right only if Append keeps its own copy of the text.
        entry->Name = name;
        EXPECT_TRUE(catalogue.Append(std::move(entry)));
    }
    EXPECT_EQ(catalogue.Count(), 45u);
    for (std::int32_t position : {0, 19, 20, 21, 40, 44}) {
        SCOPED_TRACE(position);
        ASSERT_NE(catalogue.At(position), nullptr);
    }
    EXPECT_EQ(catalogue.At(0)->Name, "entry 0");
    EXPECT_EQ(catalogue.At(20)->Name, "entry 20");
    EXPECT_EQ(catalogue.At(44)->Name, "entry 44");
}

TEST(EntryCatalogue, HasNoEntryOutsideItsPositions) {
    EntryCatalogue catalogue = CatalogueOf({"a", "b"});
    // A refused null takes up no position, so the count stays 2 and position 2 has no entry.
    EXPECT_FALSE(catalogue.Append(nullptr));
    EXPECT_EQ(catalogue.Count(), 2u);
    EXPECT_EQ(catalogue.At(-1), nullptr);
    EXPECT_EQ(catalogue.At(2), nullptr);
    EXPECT_EQ(EntryCatalogue().At(0), nullptr);
}

TEST(LoadEntries, ReadsExpandsAndLowerCasesEachField) {
    const EntryCatalogue catalogue = Load(
        "[Entry1]\n"
        "Name=Tools from $CURRENTDRIVE$\n"
        "Description=In $CURRENTPATH$\n"
        "Location=$CURRENTPATH$\\Apps\n"
        "Text1=$CURRENTPATH$ Text One\n"
        "Text2=Two\n"
        "Text3=Three\n"
        "InfoTxt=$CURRENTPATH$\\INFO.TXT\n"
        "InstallApp=$CURRENTDRIVE$\\SETUP\\SETUP.EXE /Q\n"
        "InstallTxt=$CURRENTPATH$\\Notes.Txt\n"
        "InstallButText=&Go $CURRENTDRIVE$\n"
        "ClipboardText=KEY-$CURRENTPATH$\n"
        "ClipboardNotifyText=Paste The Key\n"
        "Separator=LINE\n"
        "LBLineFormat=$CURRENTPATH$,100,L,\n",
        1);
    ASSERT_EQ(catalogue.Count(), 1u);
    const LaunchEntry& e = *catalogue.At(0);
    struct Case {
        const char* key;
        std::string_view field;
        const char* text;
    };
    // Three treatments show here. Name and Description are expanded but keep their case. Location,
    // InfoTxt, InstallApp and InstallTxt are expanded and lower-cased, and Location gets a closing
    // backslash. The others stay as written, placeholders included.
    const Case cases[] = {
        {"Name", e.Name, "Tools from d:"},
        {"Description", e.Description, "In d:\\setup"},
        {"Location", e.Location, "d:\\setup\\apps\\"},
        {"Text1", e.Text1, "$CURRENTPATH$ Text One"},
        {"Text2", e.Text2, "Two"},
        {"Text3", e.Text3, "Three"},
        {"InfoTxt", e.InfoTxt, "d:\\setup\\info.txt"},
        {"InstallApp", e.InstallApp, "d:\\setup\\setup.exe /q"},
        {"InstallTxt", e.InstallTxt, "d:\\setup\\notes.txt"},
        {"InstallButText", e.InstallButText, "&Go $CURRENTDRIVE$"},
        {"ClipboardText", e.ClipboardText, "KEY-$CURRENTPATH$"},
        {"ClipboardNotifyText", e.ClipboardNotifyText, "Paste The Key"},
        {"Separator", e.Separator, "LINE"},
        {"LBLineFormat", e.LBLineFormat, "$CURRENTPATH$,100,L,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.field, c.text);
    }
}

TEST(LoadEntries, ReadsEachFieldWithItsSize) {
    struct Case {
        const char* key;
        // The field this key has to fill. Text stored in a different field would leave this one
        // without it, and the comparison would fail.
        std::string_view LaunchEntry::*member;
        std::string text;
    };
    // The length is the key's read size less one: 100 gives 99, 250 gives 249. Location is cut to
    // 79 characters first and gets its backslash afterwards, which makes 80. The 400 characters
    // written are more than the largest size.
    const Case cases[] = {
        {"Name", &LaunchEntry::Name, std::string(99, 'x')},
        {"Description", &LaunchEntry::Description, std::string(99, 'x')},
        {"Location", &LaunchEntry::Location, std::string(79, 'x') + "\\"},
        {"Text1", &LaunchEntry::Text1, std::string(99, 'x')},
        {"Text2", &LaunchEntry::Text2, std::string(99, 'x')},
        {"Text3", &LaunchEntry::Text3, std::string(99, 'x')},
        {"InfoTxt", &LaunchEntry::InfoTxt, std::string(79, 'x')},
        {"InstallApp", &LaunchEntry::InstallApp, std::string(79, 'x')},
        {"InstallTxt", &LaunchEntry::InstallTxt, std::string(79, 'x')},
        {"InstallButText", &LaunchEntry::InstallButText, std::string(19, 'x')},
        {"ClipboardText", &LaunchEntry::ClipboardText, std::string(99, 'x')},
        {"ClipboardNotifyText", &LaunchEntry::ClipboardNotifyText, std::string(249, 'x')},
        {"Separator", &LaunchEntry::Separator, std::string(19, 'x')},
        {"LBLineFormat", &LaunchEntry::LBLineFormat, std::string(99, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const EntryCatalogue catalogue =
            Load("[Entry1]\n" + std::string(c.key) + "=" + std::string(400, 'x') + "\n", 1);
        ASSERT_EQ(catalogue.Count(), 1u);
        EXPECT_EQ((*catalogue.At(0)).*c.member, c.text);
    }
}

TEST(EntryKeys, AreTheKeysReadInTheirOrderWithTheirSizes) {
    struct Key {
        const char* name;
        std::size_t readSize;
        OptionKind kind = OptionKind::Text;
    };
    // Order counts as well as content, so a key added to or moved in EntryKeys has to be added or
    // moved here too. The flag key has a read size of 0, unlike the text keys.
    const Key expected[] = {
        {"Name", 100},         {"Description", 100},  {"Location", 80},
        {"Text1", 100},        {"Text2", 100},        {"Text3", 100},
        {"InfoTxt", 80},       {"InstallApp", 80},    {"InstallTxt", 80},
        {"InstallButText", 20}, {"ClipboardText", 100}, {"ClipboardNotifyText", 250},
        {"Separator", 20},     {"LBLineFormat", 100}, {"AskBeforeInstall", 0, OptionKind::Flag},
    };
    ASSERT_EQ(EntryKeys().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(EntryKeys()[i].name, expected[i].name);
        EXPECT_EQ(EntryKeys()[i].readSize, expected[i].readSize);
        EXPECT_EQ(EntryKeys()[i].kind, expected[i].kind);
    }
}

TEST(LoadEntries, AskBeforeInstallIsTheEntrysOwnOnlyWhenWritten) {
    struct Case {
        const char* line;  // in [Entry1]; nullptr: no such line
        std::optional<bool> own;
        bool withOptionOff, withOptionOn;
    };
    // own is what the entry stores; the last two columns are the answers of AsksBeforeInstall with
    // the option off and on. Without a value of its own the entry follows the option, and with one
    // both answers are the same. 65537 is 0x10001, so its low word is 1.
    const Case cases[] = {
        {nullptr, std::nullopt, false, true},
        {"AskBeforeInstall=", std::nullopt, false, true},  // empty: the option holds
        {"AskBeforeInstall", std::nullopt, false, true},   // no '=': not a key line
        {"AskBeforeInstall=1", true, true, true},
        {"askbeforeinstall=1", true, true, true},
        {"AskBeforeInstall=0", false, false, false},
        {"AskBeforeInstall=2", false, false, false},  // only exactly 1 is on
        {"AskBeforeInstall=yes", false, false, false},  // no digits read as 0
        {"AskBeforeInstall=1x", true, true, true},      // reading stops at the x
        {"AskBeforeInstall=65537", true, true, true},   // the low word counts, as for the option
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line ? c.line : "(absent)");
        // The null line is replaced by an empty one, because a null pointer must not be added to a
        // string.
        const EntryCatalogue catalogue =
            Load(std::string("[Entry1]\nName=Editor\n") + (c.line ? c.line : "") + "\n", 1);
        ASSERT_EQ(catalogue.Count(), 1u);
        const LaunchEntry& entry = *catalogue.At(0);
        EXPECT_EQ(entry.AskBeforeInstall, c.own);
        EXPECT_EQ(AsksBeforeInstall(entry, false), c.withOptionOff);
        EXPECT_EQ(AsksBeforeInstall(entry, true), c.withOptionOn);
    }
}

TEST(LoadEntries, AskBeforeInstallBelongsToItsOwnSection) {
    const EntryCatalogue catalogue =
        Load("[Options]\nAskBeforeInstall=1\n[Entry1]\nName=a\n[Entry2]\nAskBeforeInstall=0\n", 2);
    ASSERT_EQ(catalogue.Count(), 2u);
    // The 1 under [Options] is not copied into the entry. It has its effect only when it is passed
    // to AsksBeforeInstall.
    EXPECT_EQ(catalogue.At(0)->AskBeforeInstall, std::nullopt);
    EXPECT_EQ(catalogue.At(1)->AskBeforeInstall, false);
}

TEST(LoadEntries, LocationGetsOneTrailingBackslashUnlessEmpty) {
    struct Case {
        const char* lines;
        const char* location;
    };
    // A missing or empty Location stays empty; a backslash alone would name the root of the
    // current drive. A value that already ends in one gets no second, and d: becomes d:\.
    const Case cases[] = {
        {"", ""},
        {"Location=", ""},
        {"Location=Apps", "apps\\"},
        {"Location=D:\\APPS\\", "d:\\apps\\"},
        {"Location=$CURRENTDRIVE$", "d:\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        const EntryCatalogue catalogue = Load(std::string("[Entry1]\n") + c.lines + "\n", 1);
        ASSERT_EQ(catalogue.Count(), 1u);
        EXPECT_EQ(catalogue.At(0)->Location, c.location);
    }
}

TEST(LoadEntries, EveryNumberGivesAnEntryAtItsPosition) {
    std::string text = "[Options]\nNumEntries=12\n";
    for (const char* section : {"Entry1", "Entry2", "Entry4", "Entry5", "Entry10", "Entry12"}) {
        text += std::string("[") + section + "]\nName=" + section + "\nInstallApp=x.exe\n";
    }
    // Leading zeros make a different section name. If [Entry03] were taken for 3 or [Entry011] for
    // 11, positions 2 and 10 would not be empty.
    text += "[Entry03]\nName=Entry03\n[Entry011]\nName=Entry011\n";
    const EntryCatalogue catalogue = Load(text, 12);
    ASSERT_EQ(catalogue.Count(), 12u);
    // A missing section keeps its place, so [Entry4] is at index 3 and does not move up to 2.
    // AutoSelect counts sections and depends on this.
    const char* const names[] = {"Entry1", "Entry2", "",  "Entry4", "Entry5",  "",
                                 "",       "",       "", "Entry10", "",        "Entry12"};
    for (std::int32_t i = 0; i < 12; ++i) {
        SCOPED_TRACE(testing::Message() << "position " << i);
        EXPECT_EQ(catalogue.At(i)->Name, names[i]);
    }
    // A missing section gives an entry that nothing can act on.
    EXPECT_TRUE(catalogue.At(1)->IsActionable());
    EXPECT_FALSE(catalogue.At(2)->IsActionable());
    EXPECT_EQ(catalogue.At(2)->InstallApp, "");
}

TEST(LoadEntries, NoEntriesForZeroOrNegativeCount) {
    for (std::int32_t count : {0, -1}) {
        SCOPED_TRACE(count);
        // The section exists in the text, so it is the count alone that keeps it out.
        EXPECT_EQ(Load("[Entry1]\nName=One\n", count).Count(), 0u);
    }
}

TEST(LoadEntries, AppendsToWhatTheCatalogueHolds) {
    EntryCatalogue catalogue = CatalogueOf({"Already"});
    // The loaded entry goes behind the one already there, so [Entry1] ends up at position 1 here
    // and not at 0.
    LoadEntries(SettingsReader::FromBytes("[Entry1]\nName=One\n"), kSetupPaths, 1, catalogue);
    ASSERT_EQ(catalogue.Count(), 2u);
    EXPECT_EQ(catalogue.At(0)->Name, "Already");
    EXPECT_EQ(catalogue.At(1)->Name, "One");
}

TEST(LoadEntries, ExpansionIsNotCut) {
    // Written in lower case already, so the expected value can be put together from dir although
    // InstallApp is lower-cased.
    const std::string dir =
        "e:\\software collections\\nineteen ninety-four\\volume twelve\\"
        "utilities and tools for the office\\setup programs";
    ASSERT_GT(dir.size(), 100u);
    const StartupPaths deep{dir, "e:", dir + "\\launcher.ini"};
    // The value has 40 characters as written, well within the 80 that are read, and more than 200
    // once both placeholders are expanded. The size limits the text read, not the result.
    const EntryCatalogue catalogue =
        Load("[Entry1]\nInstallApp=$CURRENTPATH$\\SETUP.EXE /D=$CURRENTPATH$\n", 1, deep);
    ASSERT_EQ(catalogue.Count(), 1u);
    EXPECT_EQ(catalogue.At(0)->InstallApp, dir + "\\setup.exe /d=" + dir);
}

TEST(ListOrder, UnsortedKeepsCatalogueOrder) {
    ExpectItems(ListOrder(CatalogueOf({"beta", "Alpha", "", "alpha"}), false),
                {{"beta", 0}, {"Alpha", 1}, {"", 2}, {"alpha", 3}});
}

TEST(ListOrder, SortedByUnsignedCodesWithShorterNamesFirst) {
    struct Case {
        const char* title;
        std::vector<const char*> names;
        std::vector<Item> items;
    };
    // The sort compares keys made of the Name, a run of code 7 and the position as text. Tools
    // therefore meets Tools 2 with 7 against the blank's 32 and comes first. The literals with E9
    // are split in two because the c after it would be read as one more hex digit.
    const Case cases[] = {
        {"case-sensitive", {"beta", "Alpha", "alpha"}, {{"Alpha", 1}, {"alpha", 2}, {"beta", 0}}},
        {"upper before lower", {"apple", "Zebra"}, {{"Zebra", 1}, {"apple", 0}}},
        {"prefix first", {"Toolset", "Tools 2", "Tools"},
         {{"Tools", 2}, {"Tools 2", 1}, {"Toolset", 0}}},
        {"digits and blanks before letters", {"a", "1", " "}, {{" ", 2}, {"1", 1}, {"a", 0}}},
        {"empty name first", {"b", ""}, {{"", 1}, {"b", 0}}},
        // 0xE9 is above every ASCII code; read as a signed char it would come first.
        {"above 127 last", {"\xE9" "cole", "zoo"}, {{"zoo", 1}, {"\xE9" "cole", 0}}},
        // A shorter name's key goes on with code 7: above codes 1 to 6, below 8.
        {"codes around the mark", {"ab", "ab\x01", "ab\x08", "a"},
         {{"a", 3}, {"ab\x01", 1}, {"ab", 0}, {"ab\x08", 2}}},
        // Names that differ only past their first eight bytes after what all
        // share, some alike: the whole keys decide.
        {"alike for eight bytes",
         {"Package 10 beta", "Package 10 alpha", "Package 10 alpha", "Package 1",
          "Package 10 alph", "Zeta", "Package 10 alpha!"},
         {{"Package 1", 3}, {"Package 10 alph", 4}, {"Package 10 alpha", 1},
          {"Package 10 alpha", 2}, {"Package 10 alpha!", 6}, {"Package 10 beta", 0},
          {"Zeta", 5}}},
        {"differing in several bytes",
         {"Setup 300", "Setup 3", "Setup 21", "Setup 2", "Setup 1000", "Setup 30"},
         {{"Setup 1000", 4}, {"Setup 2", 3}, {"Setup 21", 2}, {"Setup 3", 1}, {"Setup 30", 5},
          {"Setup 300", 0}}},
        // Thirteen names whose heads differ over more bits than one pass
        // of the sort takes, in parts of three and four.
        {"several passes",
         {"v9", "v10", "v1", "v100", "v2", "v20", "v11", "v3", "v99", "v0", "v5", "v50", "v05"},
         {{"v0", 9}, {"v05", 12}, {"v1", 2}, {"v10", 1}, {"v100", 3}, {"v11", 6}, {"v2", 4},
          {"v20", 5}, {"v3", 7}, {"v5", 10}, {"v50", 11}, {"v9", 0}, {"v99", 8}}},
        // The Name's own run of code 7 is where the key splits: position lost.
        {"name with five BELs", {"x", "A\a\a\a\a\aB"}, {{"A", 0}, {"x", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ExpectItems(ListOrder(CatalogueOf(c.names), true), c.items);
    }
}

TEST(ListOrder, SameNamesOrderByPositionAsText) {
    // Equal names leave the decision to the position, compared as text: 10 and 11 begin with 1 and
    // so come before 2.
    const EntryCatalogue catalogue = CatalogueOf(std::vector<const char*>(12, "Demo"));
    ExpectItems(ListOrder(catalogue, true),
                {{"Demo", 0}, {"Demo", 1}, {"Demo", 10}, {"Demo", 11}, {"Demo", 2}, {"Demo", 3},
                 {"Demo", 4}, {"Demo", 5}, {"Demo", 6}, {"Demo", 7}, {"Demo", 8}, {"Demo", 9}});
}

TEST(ListOrder, EmptyCatalogueGivesNoItems) {
    EXPECT_TRUE(ListOrder(EntryCatalogue(), false).empty());
    EXPECT_TRUE(ListOrder(EntryCatalogue(), true).empty());
}

TEST(AutoSelectIndex, FindsTheFirstItemShowingThatEntry) {
    struct Case {
        std::vector<std::int32_t> data;
        std::int32_t autoSelect;
        std::optional<std::size_t> index;
    };
    // AutoSelect counts from 1 and data from 0, so the value looked for is autoSelect - 1. With 3
    // that is 2, found at index 0 of {2, 0, 1}. 0 and -1 match no position. If two items carry the
    // value, the first is taken, as in the last case.
    const Case cases[] = {
        {{0, 1, 2}, 0, std::nullopt},
        {{0, 1, 2}, 1, 0},
        {{2, 0, 1}, 1, 1},
        {{2, 0, 1}, 3, 0},
        {{0, 1, 2}, 4, std::nullopt},  // more than there are entries
        {{0, 1, 2}, -1, std::nullopt},
        {{}, 1, std::nullopt},
        {{1, 0, 0}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "AutoSelect " << c.autoSelect << ", "
                                        << c.data.size() << " items");
        EXPECT_EQ(AutoSelectIndex(c.data, c.autoSelect), c.index);
    }
}

TEST(AutoSelectIndex, SelectsTheSortedLineOfThatSection) {
    const EntryCatalogue catalogue = Load(
        "[Entry1]\nName=beta\n[Entry2]\nName=Alpha\n[Entry3]\nName=alpha\n", 3);
    std::vector<std::int32_t> data;
    for (const ListItem& item : ListOrder(catalogue, true)) data.push_back(item.data);
    // AutoSelect=2 names [Entry2], Alpha, which the sort put first.
    EXPECT_EQ(AutoSelectIndex(data, 2), std::optional<std::size_t>(0));
    // [Entry1] is beta at position 0. The sorted lines carry data 1, 2, 0, so it is found at index
    // 2.
    EXPECT_EQ(AutoSelectIndex(data, 1), std::optional<std::size_t>(2));
}

}  // namespace
}  // namespace launcher

namespace launcher {
namespace {

TEST(LoadEntries, UnicodeSettingsGiveUtf8EntriesLowerCasedOnlyFromAToZ) {
    EntryCatalogue catalogue;
    // The literals are split after the last hex escape because the b or B that follows is itself a
    // hex digit.
    LoadEntries(SettingsReader::FromBytesKeepingUnicode(
                    "[Entry1]\r\nName=\xc3\x9c" "bersetzer\r\n"
                    "Location=$CURRENTPATH$\\\xc3\x9c" "BER\r\n"),
                kSetupPaths, 1, catalogue);
    EXPECT_EQ(catalogue.Encoding(), TextEncoding::Utf8);
    ASSERT_EQ(catalogue.Count(), 1u);
    EXPECT_EQ(catalogue.At(0)->Name, "\xc3\x9c" "bersetzer");
    // BER is lowered, but the bytes c3 9c of U+00DC stay as they are; its lower-case letter U+00FC
    // would be c3 bc.
    EXPECT_EQ(catalogue.At(0)->Location, "d:\\setup\\\xc3\x9c" "ber\\");
    EXPECT_EQ(Load("[Entry1]\r\nName=x\r\n", 1).Encoding(), TextEncoding::Ansi);
}

TEST(ListOrder, UnicodeNamesSortByCodePoint) {
    // U+FF5A before U+1D538: by UTF-16 unit the pair's D835 would come first.
    const EntryCatalogue catalogue = CatalogueOf(
        {"\xf0\x9d\x94\xb8", "\xef\xbd\x9a", "\xe6\x97\xa5\xe6\x9c\xac", "\xd0\xa0\xd1\x83",
         "\xce\x95\xce\xbb", "\xc3\x84pfel", "apple", "Zebra", "\xc3\x84"});
    // Comparing UTF-8 as unsigned bytes gives code point order by itself: the first bytes run 5A,
    // 61, C3, CE, D0, E6, EF, F0. U+00C4 alone comes before the longer name that starts with it,
    // since code 7 is below p.
    ExpectItems(ListOrder(catalogue, true),
                {{"Zebra", 7}, {"apple", 6}, {"\xc3\x84", 8}, {"\xc3\x84pfel", 5},
                 {"\xce\x95\xce\xbb", 4}, {"\xd0\xa0\xd1\x83", 3},
                 {"\xe6\x97\xa5\xe6\x9c\xac", 2}, {"\xef\xbd\x9a", 1}, {"\xf0\x9d\x94\xb8", 0}});
}

}  // namespace
}  // namespace launcher
