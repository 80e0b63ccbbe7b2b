// What one line of the entry list shows: the line format's columns, or a
// separator's rule, laid out on plain values for the glue to draw.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "media/dpi_scale.h"
#include "startup/catalogue.h"
#include "startup/text.h"

namespace launcher {

// A list item's rectangle, or a column's, in the list's client coordinates.
struct ItemRect {
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t right = 0;
    std::int16_t bottom = 0;

    friend bool operator==(const ItemRect&, const ItemRect&) = default;
};

enum class Alignment { Left, Centre, Right };

struct LineColumn {
    ItemRect rect;
    std::string text;
    Alignment alignment = Alignment::Centre;
    // Drawn only while the item is not selected; kColorNotSet keeps the list's
    // text colour.
    Color color = kColorNotSet;

    friend bool operator==(const LineColumn&, const LineColumn&) = default;
};

inline constexpr std::int16_t kMaxSeparatorWidth = 10;

struct SeparatorRule {
    std::int16_t width = 1;  // pen width: 1 to 10 at 96 DPI, more on denser screens
    // kColorNotSet: the system's window text colour, which only the glue can ask for.
    Color color = kColorNotSet;
    int fromX = 0;  // the rule runs 10 pixels past both sides of the item
    int toX = 0;
    int y = 0;

    friend bool operator==(const SeparatorRule&, const SeparatorRule&) = default;
};

// Empty (no columns, no rule) draws nothing: an invalid separator, or a format
// whose columns were all dropped.
struct LineLayout {
    std::vector<LineColumn> columns;  // in format order, left to right
    std::optional<SeparatorRule> separator;
};

// How LayOutLine reads one column of a format: for tools that explain a
// format to its author.
struct ColumnReading {
    std::string column;  // trimmed, as split off at its ";"
    std::string field;   // the four fields, trimmed
    std::string width;
    std::string align;
    std::string color;
    int commas = 0;                   // of the three that split a column
    std::string lost;                 // what a split that found no comma dropped, trimmed
    IntConversion percent;            // an errorPos drops the column: not drawn, no room taken
    bool namesText = false;           // FIELD is $BLANK$ or one of the entry's texts
    bool knownAlignment = false;      // ALIGN is L, C or R
    Color colorValue = kColorNotSet;  // of COLOR
};

// Every field a column may name, $BLANK$ last: for tools that explain a format.
std::span<const std::string_view> FieldNames();

// The columns in format order, empty ones skipped as LayOutLine skips them.
std::vector<ColumnReading> ReadLineFormat(std::string_view format);

// How LayOutLine reads a Separator value.
struct SeparatorReading {
    std::string widthText;  // before the first ",", else the whole value
    std::string colorText;
    IntConversion width;
    Color color = kColorNotSet;
    bool draws = false;  // the width converts and lies in 1..10
};

SeparatorReading ReadSeparator(std::string_view separator);

// The entry's own LBLineFormat, else optionFormat; a separator entry ignores
// both. optionTextColor colours a separator that has no colour of its own.
// The margins beside the columns and a rule's width grow with the list's DPI.
LineLayout LayOutLine(const LaunchEntry& entry, std::string_view optionFormat,
                      Color optionTextColor, ItemRect item, int dpi = kDesignDpi);

}  // namespace launcher
