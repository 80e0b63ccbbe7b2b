/*
 * Checks how a format text and an entry become a drawable list line. LayOutLine returns plain
 * data, either columns with rectangle, text, alignment and colour, or one separator rule, so no
 * window is needed. ReadLineFormat and ReadSeparator expose the parsed pieces of the same two
 * syntaxes, including what was malformed. The tests share one sample entry and one item rectangle,
 * and the PrintTo functions make failed comparisons readable.
 */
#include "ui/line_format.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace launcher {

// GoogleTest finds PrintTo by argument-dependent lookup, so these overloads must stay in the
// namespace of their types. Inside the unnamed namespace below they would not be found, and
// failures would print raw bytes.
void PrintTo(const ItemRect& r, std::ostream* os) {
    *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

void PrintTo(const LineColumn& c, std::ostream* os) {
    // Indexed by the numeric value of Alignment, so the order must follow that enumeration.
    static const char* const kAlignments[] = {"Left", "Centre", "Right"};
    PrintTo(c.rect, os);
    *os << " \"" << c.text << "\" " << kAlignments[static_cast<int>(c.alignment)] << " 0x"
        << std::hex << c.color << std::dec;
}

// std::hex stays in force on a stream, so std::dec has to come before the coordinates.
void PrintTo(const SeparatorRule& s, std::ostream* os) {
    *os << "width " << s.width << " 0x" << std::hex << s.color << std::dec << " from " << s.fromX
        << " to " << s.toX << " at " << s.y;
}

namespace {

// Marks a column or rule that has no colour of its own.
constexpr Color kNone = kColorNotSet;
// Passed as the general format in tests where the entry's own settings are the subject.
constexpr char kDefaultFormat[] = "$NAME$,100,L,";

// The texts differ from one another, so a column that takes the wrong field fails. Separator and
// LBLineFormat are left unset: a separator would suppress the columns, and an own format would
// replace the one under test.
LaunchEntry Package() {
    LaunchEntry entry;
    entry.Name = "Demo Suite";
    entry.Description = "Tools & more";
    entry.Location = "d:\\setup\\apps\\";
    entry.Text1 = "one";
    entry.Text2 = "two";
    entry.Text3 = "three";
    return entry;
}

// 404 wide: 400 pixels available, so every percent is exactly 4 pixels.
constexpr ItemRect kItem{0, 10, 404, 30};

// Top and bottom come from kItem because a column spans the full height of its item.
LineColumn Column(std::int16_t left, std::int16_t right, std::string text, Alignment alignment,
                  Color color = kNone) {
    return LineColumn{ItemRect{left, kItem.top, right, kItem.bottom}, std::move(text), alignment,
                      color};
}

struct FormatCase {
    const char* format;
    std::vector<LineColumn> columns;
};

// Takes a pair of pointers so that tables of different lengths can share one loop.
void ExpectColumns(const FormatCase* begin, const FormatCase* end) {
    for (const FormatCase* c = begin; c != end; ++c) {
        SCOPED_TRACE(testing::Message() << "format \"" << c->format << "\"");
        const LineLayout layout = LayOutLine(Package(), c->format, kNone, kItem);
        EXPECT_EQ(layout.columns, c->columns);
        // A format alone must not produce a rule; that takes a Separator in the entry.
        EXPECT_FALSE(layout.separator.has_value());
    }
}

// Semicolons separate columns, commas separate their fields, and columns of nothing but blanks are
// skipped. A column needs three commas to be read completely. "$NAME$,100" has one, so its width
// is lost and the column is dropped; "$NAME$,100,L" loses just the alignment and is centred.
TEST(LayOutLine, SplitsColumnsAtCommasAndDropsThoseWithoutWidth) {
    const FormatCase cases[] = {
        {"$NAME$,100,L,", {Column(2, 402, "Demo Suite", Alignment::Left)}},
        {"$NAME$,100,L,;", {Column(2, 402, "Demo Suite", Alignment::Left)}},
        // Two commas: what follows the second is lost, ALIGN included.
        {"$NAME$,100,L", {Column(2, 402, "Demo Suite", Alignment::Centre)}},
        {"$NAME$,100,R 000128000", {Column(2, 402, "Demo Suite", Alignment::Centre)}},
        {"$NAME$,100", {}},
        {"$NAME$", {}},
        {",100,L,", {Column(2, 402, "", Alignment::Left)}},
        {"$name$,100,l,", {Column(2, 402, "Demo Suite", Alignment::Left)}},
        {" $NAME$ , 100 , L , ", {Column(2, 402, "Demo Suite", Alignment::Left)}},
        {";;  ;$NAME$,50,L,;  ;", {Column(2, 202, "Demo Suite", Alignment::Left)}},
        {"", {}},
        {" ; ; ", {}},
    };
    ExpectColumns(std::begin(cases), std::end(cases));
}

// The placeholder must match as a whole, apart from its case. An unknown one keeps its width, so
// later columns do not move: 30 % of 400 puts the edge at 2 + 120 = 122, and the next column ends
// at 122 + 280 = 402.
TEST(LayOutLine, ShowsOnlyTheNamedFieldsWhateverTheirCase) {
    const FormatCase cases[] = {
        {"$DESCRIPTION$,100,L,", {Column(2, 402, "Tools & more", Alignment::Left)}},
        {"$Location$,100,L,", {Column(2, 402, "d:\\setup\\apps\\", Alignment::Left)}},
        {"$TEXT1$,100,L,", {Column(2, 402, "one", Alignment::Left)}},
        {"$text2$,100,L,", {Column(2, 402, "two", Alignment::Left)}},
        {"$TeXt3$,100,L,", {Column(2, 402, "three", Alignment::Left)}},
        {"$BLANK$,100,L,", {Column(2, 402, "", Alignment::Left)}},
        // Anything else, literal text included, is an empty column that takes its room.
        {"Hello,100,L,", {Column(2, 402, "", Alignment::Left)}},
        {"$ NAME$,100,L,", {Column(2, 402, "", Alignment::Left)}},
        {"$NAME,100,L,", {Column(2, 402, "", Alignment::Left)}},
        {"$TEXT4$,100,L,", {Column(2, 402, "", Alignment::Left)}},
        {"$BLANK$,30,L,;$NAME$,70,L,",
         {Column(2, 122, "", Alignment::Left), Column(122, 402, "Demo Suite", Alignment::Left)}},
    };
    ExpectColumns(std::begin(cases), std::end(cases));
}

// A sign or a leading dollar for hexadecimal is accepted: $32 is 50, and $10032 keeps its low 16
// bits, again 50. A width that is no number drops the column, while 0 keeps it with no room. A
// negative width moves the next column left: -10 % is -40 pixels, so that one starts at 2 - 40 =
// -38.
TEST(LayOutLine, ReadsWidthAsASigned16BitNumber) {
    const FormatCase cases[] = {
        {"$NAME$,+50,L,", {Column(2, 202, "Demo Suite", Alignment::Left)}},
        {"$NAME$,$32,L,", {Column(2, 202, "Demo Suite", Alignment::Left)}},
        {"$NAME$,$10032,L,", {Column(2, 202, "Demo Suite", Alignment::Left)}},  // low 16 bits
        {"$NAME$,50%,L,", {}},
        {"$NAME$,5 0,L,", {}},
        {"$NAME$,,L,", {}},
        {"$NAME$,abc,L,;$DESCRIPTION$,50,L,", {Column(2, 202, "Tools & more", Alignment::Left)}},
        {"$NAME$,0,L,;$TEXT1$,25,L,",
         {Column(2, 2, "Demo Suite", Alignment::Left), Column(2, 102, "one", Alignment::Left)}},
        {"$NAME$,-10,L,;$TEXT1$,50,L,",
         {Column(2, -38, "Demo Suite", Alignment::Left), Column(-38, 162, "one", Alignment::Left)}},
        // Nothing keeps the columns inside the item.
        {"$NAME$,60,L,;$DESCRIPTION$,60,L,",
         {Column(2, 242, "Demo Suite", Alignment::Left),
          Column(242, 482, "Tools & more", Alignment::Left)}},
    };
    ExpectColumns(std::begin(cases), std::end(cases));
}

// The field must be the single letter L or R; a word such as "Left" is centred like an empty
// field.
TEST(LayOutLine, AlignsByOneLetterAndCentresOtherwise) {
    const FormatCase cases[] = {
        {"$NAME$,100,L,", {Column(2, 402, "Demo Suite", Alignment::Left)}},
        {"$NAME$,100,r,", {Column(2, 402, "Demo Suite", Alignment::Right)}},
        {"$NAME$,100,R,", {Column(2, 402, "Demo Suite", Alignment::Right)}},
        {"$NAME$,100,C,", {Column(2, 402, "Demo Suite", Alignment::Centre)}},
        {"$NAME$,100,,", {Column(2, 402, "Demo Suite", Alignment::Centre)}},
        {"$NAME$,100,X,", {Column(2, 402, "Demo Suite", Alignment::Centre)}},
        {"$NAME$,100,Left,", {Column(2, 402, "Demo Suite", Alignment::Centre)}},
    };
    ExpectColumns(std::begin(cases), std::end(cases));
}

// The colour is nine characters, three decimal digits each for red, green and blue, where blanks
// may replace leading zeros. Red ends up in the lowest byte, as in a Windows COLORREF, so "255  7
// 7" becomes 0x000707FF. A wrong length or a part above 255 leaves the colour unset and does not
// drop the column. Further commas belong to the colour text, so "255,0,0" fails on its length.
TEST(LayOutLine, TakesTheColourAfterTheThirdComma) {
    const FormatCase cases[] = {
        {"$NAME$,100,L,255000000", {Column(2, 402, "Demo Suite", Alignment::Left, 0x000000FF)}},
        {"$NAME$,100,L, 000000255 ", {Column(2, 402, "Demo Suite", Alignment::Left, 0x00FF0000)}},
        {"$NAME$,100,L,255  7  7", {Column(2, 402, "Demo Suite", Alignment::Left, 0x000707FF)}},
        {"$NAME$,100,L,255,0,0", {Column(2, 402, "Demo Suite", Alignment::Left)}},
        {"$NAME$,100,L,25500000", {Column(2, 402, "Demo Suite", Alignment::Left)}},
        {"$NAME$,100,L,256000000", {Column(2, 402, "Demo Suite", Alignment::Left)}},
    };
    ExpectColumns(std::begin(cases), std::end(cases));
}

// The item is 404 wide, so 400 pixels are shared out from 20 + 2 = 22. Top and bottom are copied
// unchanged, even when they are negative, as for an item scrolled partly out of view.
TEST(LayOutLine, ShiftsColumnsByTheItemsLeftAndKeepsItsHeight) {
    const ItemRect item{20, -5, 424, 11};
    const LineLayout layout =
        LayOutLine(Package(), "$NAME$,50,L,;$TEXT1$,50,R,", kNone, item);
    const std::vector<LineColumn> expected = {
        {ItemRect{22, -5, 222, 11}, "Demo Suite", Alignment::Left, kNone},
        {ItemRect{222, -5, 422, 11}, "one", Alignment::Right, kNone}};
    EXPECT_EQ(layout.columns, expected);
}

// 296 pixels are available, so each half takes 148: from 2 to 150, then on to 298.
TEST(LayOutLine, LaysOutTheTwoColumnExampleOfAThreeHundredPixelItem) {
    const LineLayout layout = LayOutLine(Package(), "$NAME$,50,L,;$DESCRIPTION$,50,R,000128000",
                                         kNone, ItemRect{0, 0, 300, 20});
    const std::vector<LineColumn> expected = {
        {ItemRect{2, 0, 150, 20}, "Demo Suite", Alignment::Left, kNone},
        {ItemRect{150, 0, 298, 20}, "Tools & more", Alignment::Right, 0x00008000}};
    EXPECT_EQ(layout.columns, expected);
}

// 53 / 100 has no exact binary form. Multiplied by 100 again, the stored quotient ends just below
// 53, and truncation makes it 52, while for 57 the error does not cost a pixel. Simplifying the
// formula would shift column edges by one.
TEST(LayOutLine, DividesTheAvailableWidthBeforeMultiplyingInExtendedPrecision) {
    // available is the item's width less 4. A double, or multiplying first,
    // gives 53, 59 and 105 for the first three; a double loses a pixel at 57 and 29.
    struct Case { std::int16_t available, percent, width; };
    const Case cases[] = {{53, 100, 52},  {59, 100, 58}, {105, 100, 104}, {57, 100, 57},
                          {29, 100, 29},  {296, 33, 97}, {123, 45, 55},   {-53, 100, -52},
                          {50, 3, 1},     {50, -3, -1}};  // 1.5 and -1.5 go toward zero
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.percent << " % of " << c.available);
        // Adding 4 makes up for the margins of 2 on both sides. The cast is needed because the sum
        // is an int, which braces do not narrow silently.
        const ItemRect item{0, 0, static_cast<std::int16_t>(c.available + 4), 16};
        const std::string format = "$NAME$," + std::to_string(c.percent) + ",L,";
        const LineLayout layout = LayOutLine(Package(), format, kNone, item);
        // Stops this row before columns[0] would be read from an empty vector.
        ASSERT_EQ(layout.columns.size(), 1u);
        EXPECT_EQ(layout.columns[0].rect.left, 2);
        EXPECT_EQ(layout.columns[0].rect.right, 2 + c.width);
    }
}

// A column's width is limited first and its right edge after that. -200 % of 32763 is -65526,
// limited to -32768, and 2 is added to give -32766; limiting just the sum would give -32768. The
// next column continues from the limited edge, so it starts at -32766 and ends 3276 further right.
TEST(LayOutLine, StopsColumnsAtThe16BitLimitsInsteadOfWrapping) {
    struct Case { ItemRect item; const char* format; std::vector<ItemRect> rects; };
    const Case cases[] = {
        // 32763 available: 200 % is 65526, 10 % is 3276.
        {{0, 0, 32767, 16}, "$NAME$,200,L,;$TEXT1$,10,L,",
         {{2, 0, 32767, 16}, {32767, 0, 32767, 16}}},
        {{0, 0, 32767, 16}, "$NAME$,-200,L,;$TEXT1$,10,L,",
         {{2, 0, -32766, 16}, {-32766, 0, -29490, 16}}},
        // The available width itself is 16-bit: 65136 is -400.
        {{-32768, 0, 32372, 16}, "$NAME$,100,L,", {{-32766, 0, -32768, 16}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "format \"" << c.format << "\" from " << c.item.left
                                        << " to " << c.item.right);
        const LineLayout layout = LayOutLine(Package(), c.format, kNone, c.item);
        // Only the rectangles matter here, so texts and alignments are left out of the comparison.
        std::vector<ItemRect> rects;
        for (const LineColumn& column : layout.columns) rects.push_back(column.rect);
        EXPECT_EQ(rects, c.rects);
    }
}

// An entry's format replaces the general one as soon as it is not empty, and this is decided
// before trimming. Blanks around a usable format are harmless, because its fields are trimmed
// later.
TEST(LayOutLine, PrefersTheEntrysOwnFormatAsWritten) {
    struct Case { const char* entryFormat; std::vector<LineColumn> columns; };
    const Case cases[] = {
        {"", {Column(2, 402, "Demo Suite", Alignment::Left)}},
        {"$TEXT1$,100,R,", {Column(2, 402, "one", Alignment::Right)}},
        {" $TEXT2$,100,R, ", {Column(2, 402, "two", Alignment::Right)}},
        // Blanks are a format of its own: nothing is drawn and the option is not used.
        {"   ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "entry format \"" << c.entryFormat << "\"");
        LaunchEntry entry = Package();
        entry.LBLineFormat = c.entryFormat;
        EXPECT_EQ(LayOutLine(entry, kDefaultFormat, kNone, kItem).columns, c.columns);
    }
}

// Trimming and splitting must cope with long runs of blanks: the 60 after the placeholder do not
// spoil its match, and the 80 between semicolons form a column that is skipped. The widths give 2
// + 200 = 202 and 202 + 100 = 302.
TEST(LayOutLine, TakesLongColumnsAndTextsWhole) {
    LaunchEntry entry = Package();
    const std::string name(150, 'n');
    entry.Name = name;
    const std::string padded = "$NAME$" + std::string(60, ' ') + ",50,L,000000255";
    const std::string format = padded + ";" + std::string(80, ' ') + ";$TEXT1$,25,R,";
    const LineLayout layout = LayOutLine(entry, format, kNone, kItem);
    const std::vector<LineColumn> expected = {
        Column(2, 202, std::string(150, 'n'), Alignment::Left, 0x00FF0000),
        Column(202, 302, "one", Alignment::Right)};
    EXPECT_EQ(layout.columns, expected);
}

// The text before the first comma is the width, which must be a number from 1 to 10; what follows
// is the colour. A blank before the number is accepted, but one after it is an error. A bad colour
// does not stop the rule: it takes the general colour, or none if that is unset too.
TEST(LayOutSeparator, ReadsWidthAndColourUntrimmed) {
    // A value that no colour text in the table produces, so a result equal to it must come from
    // the option.
    constexpr Color kOption = 0x00123456;
    struct Case { const char* separator; Color optionColor; std::optional<std::int16_t> width;
                  Color color; };
    const Case cases[] = {
        {"2", kNone, 2, kNone},
        {"2", kOption, 2, kOption},
        {"2,000000255", kNone, 2, 0x00FF0000},
        {"2,000000255", kOption, 2, 0x00FF0000},
        {"1", kNone, 1, kNone},
        {"10", kNone, 10, kNone},
        {" 3", kNone, 3, kNone},
        {"+4", kNone, 4, kNone},
        {"$A", kNone, 10, kNone},
        {"$10002", kNone, 2, kNone},  // low 16 bits
        // A colour text that is not nine valid characters falls back.
        {"2, 000000255", kNone, 2, kNone},
        {"2, 000000255", kOption, 2, kOption},
        {"2,000000255 ", kOption, 2, kOption},
        {"2,000000255,1", kOption, 2, kOption},
        {"2,", kOption, 2, kOption},
        {"0", kNone, std::nullopt, kNone},
        {"11", kNone, std::nullopt, kNone},
        {"-1", kNone, std::nullopt, kNone},
        {"x", kNone, std::nullopt, kNone},
        {"2.5", kNone, std::nullopt, kNone},
        {"2 ", kNone, std::nullopt, kNone},
        {"2 ,000000255", kNone, std::nullopt, kNone},
        {",000000255", kNone, std::nullopt, kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "separator \"" << c.separator << "\", option 0x"
                                        << std::hex << c.optionColor);
        LaunchEntry entry = Package();
        entry.Separator = c.separator;
        const LineLayout layout = LayOutLine(entry, kDefaultFormat, c.optionColor, kItem);
        // Holds for unusable separators too: they draw nothing instead of falling back to the
        // entry's columns.
        EXPECT_TRUE(layout.columns.empty());
        ASSERT_EQ(layout.separator.has_value(), c.width.has_value());
        // Without a rule there is nothing further to compare, and the optional must not be
        // dereferenced.
        if (!c.width) continue;
        EXPECT_EQ(layout.separator->width, *c.width);
        EXPECT_EQ(layout.separator->color, c.color);
    }
}

// The height is halved toward zero and then added to the top: from 20 to 15 it is -5, half of that
// is -2, and the rule lies at 18. The ends are not held to 16 bits as column edges are, so -32768
// - 10 stays -32778.
TEST(LayOutSeparator, RunsTenPixelsPastTheItemAcrossItsMiddle) {
    struct Case { ItemRect item; int fromX, toX, y; };
    const Case cases[] = {
        {{0, 10, 404, 30}, -10, 414, 20},
        {{5, 3, 100, 8}, -5, 110, 5},         // 2.5 rounds toward zero
        {{0, 20, 50, 15}, -10, 60, 18},       // -2.5 too, not down to 17
        {{-32768, 0, 32767, 16}, -32778, 32777, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << testing::PrintToString(c.item));
        LaunchEntry entry = Package();
        entry.Separator = "3";
        const LineLayout layout = LayOutLine(entry, kDefaultFormat, kNone, c.item);
        ASSERT_TRUE(layout.separator.has_value());
        // The extra parentheses keep the macro from taking the commas between the braces as
        // argument separators.
        EXPECT_EQ(*layout.separator, (SeparatorRule{3, kNone, c.fromX, c.toX, c.y}));
    }
}

// A Separator text that is not empty decides the kind of line, whether or not it can be read. The
// entry's own format and the general one are both usable here, and neither yields a column.
TEST(LayOutSeparator, IgnoresEveryFormatEvenWhenItDrawsNothing) {
    for (const char* separator : {"2", "x"}) {
        SCOPED_TRACE(testing::Message() << "separator \"" << separator << "\"");
        LaunchEntry entry = Package();
        entry.Separator = separator;
        entry.LBLineFormat = "$NAME$,100,L,";
        const LineLayout layout = LayOutLine(entry, kDefaultFormat, kNone, kItem);
        EXPECT_TRUE(layout.columns.empty());
    }
}

// With fewer than three commas, the text after the last one is reported as lost instead of being
// assigned to a field. Without a comma that is the whole column, so no placeholder is found
// either. The error position counts from 1 and is 0 for a valid number: "50%" fails at 3, and an
// empty width at 1.
TEST(ReadLineFormat, TellsWhatEachColumnKeepsAndLoses) {
    struct Case {
        const char* format;
        const char* column;
        int commas;
        const char* lost;
        int widthErrorPos;
        bool namesText;
        bool knownAlignment;
        Color color;
    };
    const Case cases[] = {
        {"$NAME$,100,L,", "$NAME$,100,L,", 3, "", 0, true, true, kNone},
        {" $name$ , 50 , r , 000128000 ", "$name$ , 50 , r , 000128000", 3, "", 0, true, true,
         0x00008000},
        {"$NAME$,100,L", "$NAME$,100,L", 2, "L", 0, true, false, kNone},
        {"$NAME$,100", "$NAME$,100", 1, "100", 1, true, false, kNone},
        {"$NAME$", "$NAME$", 0, "$NAME$", 1, false, false, kNone},  // FIELD goes too
        {"$NAME$,50%,L,", "$NAME$,50%,L,", 3, "", 3, true, true, kNone},
        {"Hello,100,Left,255,0,0", "Hello,100,Left,255,0,0", 3, "", 0, false, false, kNone},
        {"$BLANK$,30,c,", "$BLANK$,30,c,", 3, "", 0, true, true, kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "format \"" << c.format << "\"");
        const std::vector<ColumnReading> readings = ReadLineFormat(c.format);
        // The readings include columns the layout would drop, so "$NAME$" without a width still
        // yields one.
        ASSERT_EQ(readings.size(), 1u);
        const ColumnReading& r = readings[0];
        EXPECT_EQ(r.column, c.column);
        EXPECT_EQ(r.commas, c.commas);
        EXPECT_EQ(r.lost, c.lost);
        EXPECT_EQ(r.percent.errorPos, c.widthErrorPos);
        EXPECT_EQ(r.namesText, c.namesText);
        EXPECT_EQ(r.knownAlignment, c.knownAlignment);
        EXPECT_EQ(r.colorValue, c.color);
    }
}

// Fields are reported trimmed, and the colour takes everything after the third comma, so "255,0,0"
// stays in one piece although it gives no colour. Empty columns are skipped, which leaves two
// readings from six parts.
TEST(ReadLineFormat, SplitsFieldsAndSkipsEmptyColumnsAsTheLayoutDoes) {
    const std::vector<ColumnReading> readings =
        ReadLineFormat(";; $TEXT1$ ,-5, R ,255,0,0 ;  ;$DESCRIPTION$,$32,L,;");
    ASSERT_EQ(readings.size(), 2u);
    EXPECT_EQ(readings[0].field, "$TEXT1$");
    EXPECT_EQ(readings[0].width, "-5");
    EXPECT_EQ(readings[0].percent.value, -5);
    EXPECT_EQ(readings[0].align, "R");
    EXPECT_EQ(readings[0].color, "255,0,0");
    EXPECT_EQ(readings[0].colorValue, kNone);
    EXPECT_EQ(readings[1].field, "$DESCRIPTION$");
    EXPECT_EQ(readings[1].percent.value, 50);
    EXPECT_TRUE(ReadLineFormat(" ; ;").empty());
}

// A width can be a valid number and still not draw: 0 and 11 have error position 0 but lie outside
// the range. The colour is read independently, so "2 ,000000255" reports its colour although the
// blank spoils the width. Here a bad colour gives kNone, since no general colour is passed in.
TEST(ReadSeparator, DrawsOnlyForAnUntrimmedWidthOfOneToTen) {
    struct Case {
        const char* value;
        const char* widthText;
        const char* colorText;
        int widthErrorPos;
        bool draws;
        Color color;
    };
    const Case cases[] = {
        {"2", "2", "", 0, true, kNone},
        {"10,000000255", "10", "000000255", 0, true, 0x00FF0000},
        {"0", "0", "", 0, false, kNone},
        {"11", "11", "", 0, false, kNone},
        {"2 ,000000255", "2 ", "000000255", 2, false, 0x00FF0000},
        {"2, 000000255", "2", " 000000255", 0, true, kNone},
        {"thick", "thick", "", 1, false, kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "separator \"" << c.value << "\"");
        const SeparatorReading r = ReadSeparator(c.value);
        EXPECT_EQ(r.widthText, c.widthText);
        EXPECT_EQ(r.colorText, c.colorText);
        EXPECT_EQ(r.width.errorPos, c.widthErrorPos);
        EXPECT_EQ(r.draws, c.draws);
        EXPECT_EQ(r.color, c.color);
    }
}

// On a denser screen the margins beside the columns grow with the DPI, and
// the columns share what is left.
TEST(LayOutLine, MarginsGrowWithTheDpi) {
    // The margin is 2 pixels scaled by the DPI: 3 at 144 and 4 at 192. At 192 DPI, 808 - 8 = 800
    // is left, so the columns run from 4 to 404 and from there to 804.
    struct Case { int dpi; ItemRect item; std::vector<LineColumn> columns; };
    // Column takes its height from kItem, while these items differ in height, so the bottom is
    // passed in.
    const auto column = [](std::int16_t left, std::int16_t right, const char* text, Alignment a,
                           std::int16_t bottom) {
        return LineColumn{ItemRect{left, 0, right, bottom}, text, a, kNone};
    };
    const Case cases[] = {
        {96, {0, 0, 404, 16}, {column(2, 202, "Demo Suite", Alignment::Left, 16),
                               column(202, 402, "one", Alignment::Right, 16)}},
        {144, {0, 0, 606, 24}, {column(3, 303, "Demo Suite", Alignment::Left, 24),  // 600 between 3-pixel margins
                                column(303, 603, "one", Alignment::Right, 24)}},
        {192, {0, 0, 808, 32}, {column(4, 404, "Demo Suite", Alignment::Left, 32),
                                column(404, 804, "one", Alignment::Right, 32)}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dpi << " DPI");
        EXPECT_EQ(LayOutLine(Package(), "$NAME$,50,L,;$TEXT1$,50,R,", kNone, c.item, c.dpi).columns,
                  c.columns);
    }
}

// The limit of 10 applies to the number as written, before scaling, so "10" at 192 DPI gives 20
// and still draws. Fractions are dropped, 4.5 to 4, but 0.75 is raised to 1 so that the rule does
// not disappear.
TEST(LayOutSeparator, WidthGrowsWithTheDpiButStaysVisible) {
    struct Case { const char* separator; int dpi; std::int16_t width; };
    const Case cases[] = {{"1", 96, 1}, {"10", 96, 10}, {"1", 144, 1}, {"2", 144, 3},
                          {"3", 144, 4}, {"1", 192, 2}, {"10", 192, 20}, {"1", 72, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.separator << " at " << c.dpi << " DPI");
        // An entry with nothing but a separator is enough, because no other field is used for a
        // rule.
        LaunchEntry entry;
        entry.Separator = c.separator;
        const LineLayout layout = LayOutLine(entry, kDefaultFormat, kNone, kItem, c.dpi);
        ASSERT_TRUE(layout.separator.has_value());
        EXPECT_EQ(layout.separator->width, c.width);
    }
}

}  // namespace
}  // namespace launcher
