#include "ui/line_format.h"

#include <array>
#include <cmath>
#include <limits>

namespace launcher {

// The column language was sized for fixed buffers: the format with its ";"
// 100 characters, a column and each of its fields 50, the text shown 100.
// Here every text is taken whole, however long. Cutting would only lose the
// COLOR of a column padded with blanks or the end of a long name, and a
// growable string cannot be overrun.

// Widths are percentages of the x87 80-bit format's quotient; a double
// would round 53 / 100.0 * 100 up to 53 where the launcher has always drawn 52.
static_assert(std::numeric_limits<long double>::digits == 64,
              "column widths need the 80-bit extended format");

namespace {

// Only a WIDTH above 100 or a long run of columns leaves the 16-bit range.
// There a column stops at the range's limit, far outside any list, instead
// of wrapping round onto the visible line.
std::int16_t Saturate16(long double whole) {
    if (whole > 32767.0L) return 32767;
    if (whole < -32768.0L) return -32768;
    return static_cast<std::int16_t>(whole);
}

std::int16_t Saturate16(int value) {
    if (value > 32767) return 32767;
    if (value < -32768) return -32768;
    return static_cast<std::int16_t>(value);
}

struct NamedField {
    std::string_view name;
    std::string_view LaunchEntry::*text;
};
constexpr NamedField kFields[] = {
    {"$NAME$", &LaunchEntry::Name},   {"$DESCRIPTION$", &LaunchEntry::Description},
    {"$LOCATION$", &LaunchEntry::Location}, {"$TEXT1$", &LaunchEntry::Text1},
    {"$TEXT2$", &LaunchEntry::Text2}, {"$TEXT3$", &LaunchEntry::Text3},
};
constexpr std::string_view kBlankField = "$BLANK$";

// $BLANK$ and literal text name nothing and show an empty text.
const std::string_view* FieldText(const LaunchEntry& entry, std::string_view field) {
    for (const NamedField& named : kFields) {
        if (EqualsIgnoringAsciiCase(field, named.name)) return &(entry.*named.text);
    }
    return nullptr;
}

Alignment AlignmentOf(std::string_view align) {
    if (EqualsIgnoringAsciiCase(align, "L")) return Alignment::Left;
    if (EqualsIgnoringAsciiCase(align, "R")) return Alignment::Right;
    return Alignment::Centre;
}

struct ColumnFields {
    std::string field;
    std::string width;
    std::string align;
    std::string color;
    int commas = 0;
    std::string lost;
};

// A split that finds no comma empties both its parts, so a column with fewer
// than three commas loses more than its missing fields: with two, the text
// after the second comma goes too.
ColumnFields SplitColumn(const std::string& column) {
    ColumnFields fields;
    std::string afterField;
    std::string afterWidth;
    if (!SplitAt(column, ",", fields.field, afterField)) {
        fields.lost = column;
    } else if (!SplitAt(afterField, ",", fields.width, afterWidth)) {
        fields.commas = 1;
        fields.lost = afterField;
    } else if (!SplitAt(afterWidth, ",", fields.align, fields.color)) {
        fields.commas = 2;
        fields.lost = afterWidth;
    } else {
        fields.commas = 3;
    }
    TrimSpaces(fields.field);
    TrimSpaces(fields.width);
    TrimSpaces(fields.align);
    TrimSpaces(fields.color);
    TrimSpaces(fields.lost);
    return fields;
}

// The appended ";" ends the last column, so every column ends in one.
template <typename Visit>
void ForEachColumn(std::string_view format, Visit&& visit) {
    std::string work(format);
    work.push_back(';');
    std::string column;
    std::string rest;
    while (SplitAt(work, ";", column, rest)) {
        work.swap(rest);
        if (TrimSpaces(column).empty()) continue;
        visit(column, SplitColumn(column));
    }
}

std::optional<SeparatorRule> RuleFor(std::string_view separator, Color optionTextColor,
                                     ItemRect item, int dpi) {
    const SeparatorReading reading = ReadSeparator(separator);
    if (!reading.draws) return std::nullopt;

    SeparatorRule rule;
    rule.width = static_cast<std::int16_t>(ScaleLineWidth(reading.width.value, dpi));
    rule.color = reading.color == kColorNotSet ? optionTextColor : reading.color;
    rule.fromX = item.left - 10;
    rule.toX = item.right + 10;
    rule.y = item.top + (item.bottom - item.top) / 2;
    return rule;
}

void LayOutColumns(const LaunchEntry& entry, std::string_view format, ItemRect item, int dpi,
                   std::vector<LineColumn>& columns) {
    const int margin = ScaleToDpi(2, dpi);
    const auto available = static_cast<std::int16_t>(item.right - item.left - 2 * margin);
    auto x = static_cast<std::int16_t>(margin);

    ForEachColumn(format, [&](const std::string&, const ColumnFields& fields) {
        const IntConversion percent = TextToInt(fields.width);
        if (percent.errorPos != 0) return;  // takes no room either
        const std::int16_t columnWidth =
            Saturate16(std::trunc(static_cast<long double>(available) / 100.0L *
                                  static_cast<long double>(percent.value)));

        LineColumn& laid = columns.emplace_back();
        laid.rect = item;
        laid.rect.left = Saturate16(item.left + x);
        laid.rect.right = Saturate16(laid.rect.left + columnWidth);
        x = Saturate16(x + columnWidth);
        if (const std::string_view* text = FieldText(entry, fields.field)) laid.text = *text;
        laid.alignment = AlignmentOf(fields.align);
        laid.color = ParseColor(fields.color);
    });
}

}  // namespace

std::span<const std::string_view> FieldNames() {
    static const auto kNames = [] {
        std::array<std::string_view, std::size(kFields) + 1> names{};
        for (std::size_t i = 0; i < std::size(kFields); ++i) names[i] = kFields[i].name;
        names.back() = kBlankField;
        return names;
    }();
    return kNames;
}

std::vector<ColumnReading> ReadLineFormat(std::string_view format) {
    std::vector<ColumnReading> readings;
    ForEachColumn(format, [&](const std::string& column, const ColumnFields& fields) {
        ColumnReading& reading = readings.emplace_back();
        reading.column = column;
        reading.field = fields.field;
        reading.width = fields.width;
        reading.align = fields.align;
        reading.color = fields.color;
        reading.commas = fields.commas;
        reading.lost = fields.lost;
        reading.percent = TextToInt(fields.width);
        reading.namesText = EqualsIgnoringAsciiCase(fields.field, kBlankField) ||
                            FieldText(LaunchEntry{}, fields.field) != nullptr;
        reading.knownAlignment = EqualsIgnoringAsciiCase(fields.align, "L") ||
                                 EqualsIgnoringAsciiCase(fields.align, "C") ||
                                 EqualsIgnoringAsciiCase(fields.align, "R");
        reading.colorValue = ParseColor(fields.color);
    });
    return readings;
}

// Neither part is trimmed: "2 " is no width.
SeparatorReading ReadSeparator(std::string_view separator) {
    SeparatorReading reading;
    if (!SplitAt(separator, ",", reading.widthText, reading.colorText)) {
        reading.widthText = separator;
    }
    reading.color = ParseColor(reading.colorText);
    reading.width = TextToInt(reading.widthText);
    reading.draws =
        reading.width.errorPos == 0 && reading.width.value >= 1 &&
        reading.width.value <= kMaxSeparatorWidth;
    return reading;
}

LineLayout LayOutLine(const LaunchEntry& entry, std::string_view optionFormat,
                      Color optionTextColor, ItemRect item, int dpi) {
    LineLayout layout;
    if (!entry.Separator.empty()) {
        layout.separator = RuleFor(entry.Separator, optionTextColor, item, dpi);
        return layout;
    }
    // The entry's format is used as read: one of blanks only still counts as its own.
    const std::string_view format =
        entry.LBLineFormat.empty() ? optionFormat : std::string_view(entry.LBLineFormat);
    LayOutColumns(entry, format, item, dpi, layout.columns);
    return layout;
}

}  // namespace launcher
