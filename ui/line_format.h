// What one line of the entry list shows: the line format's columns, or a
// separator's rule, laid out on plain values for the glue to draw.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

struct SeparatorRule {
    std::int16_t width = 1;  // pen width, 1 to 10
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

// The entry's own LBLineFormat, else optionFormat; a separator entry ignores
// both. optionTextColor colours a separator that has no colour of its own.
LineLayout LayOutLine(const LaunchEntry& entry, std::string_view optionFormat,
                      Color optionTextColor, ItemRect item);

}  // namespace launcher
