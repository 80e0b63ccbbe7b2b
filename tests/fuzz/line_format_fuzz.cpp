// One list line from any entry and format: every column text is one of the
// entry's shown fields, and a separator draws a rule only.
#include <cstdint>
#include <string>
#include <string_view>

#include "tests/fuzz/fuzz_input.h"
#include "ui/line_format.h"

namespace {

// Builds a signed 16-bit number from two input bytes, low byte first: FF FF gives -1, 00 80 gives
// -32768. Byte() returns 0 once the input is used up, so a short input still yields a full
// rectangle.
std::int16_t Word(fuzz::Input& input) {
    // Two statements fix the order of the reads; inside one expression the operands of | could be
    // evaluated either way round, and a saved input would decode differently.
    const auto low = input.Byte();
    const auto high = input.Byte();
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | high << 8));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    launcher::ItemRect item;
    item.left = Word(input);
    item.top = Word(input);
    item.right = Word(input);
    item.bottom = Word(input);
    const launcher::Color optionColor = input.Byte() & 1 ? launcher::kColorNotSet : 0x123456u;
    launcher::LaunchEntry entry;
    // Distinct marks keep a column's field recognisable even when the texts are empty.
    const std::string texts[] = {
        std::string(input.Text()) + "\x01", std::string(input.Text()) + "\x02",
        std::string(input.Text()) + "\x03", std::string(input.Text()) + "\x04",
        std::string(input.Text()) + "\x05", std::string(input.Text()) + "\x06",
    };
    entry.Name = texts[0];
    entry.Description = texts[1];
    // Location is a view into texts, so texts has to outlive the entry and the layout checks
    // below.
    entry.Location = texts[2];
    entry.Text1 = texts[3];
    entry.Text2 = texts[4];
    entry.Text3 = texts[5];
    entry.Separator = input.Text();
    entry.LBLineFormat = input.Text();
    const std::string_view optionFormat = input.Rest();

    const launcher::LineLayout layout = launcher::LayOutLine(entry, optionFormat, optionColor, item);
    // A separator entry may come back without a rule, but never with columns; the geometry is
    // checked only when there is a rule.
    if (!entry.Separator.empty()) {
        FUZZ_CHECK(layout.columns.empty());
        if (layout.separator) {
            FUZZ_CHECK(layout.separator->width >= 1 && layout.separator->width <= 10);
            FUZZ_CHECK(layout.separator->fromX == item.left - 10);
            FUZZ_CHECK(layout.separator->toX == item.right + 10);
            // The random rectangle may have bottom above top, so the bounds are put in order
            // first.
            FUZZ_CHECK(layout.separator->y >= std::min(item.top, item.bottom) &&
                       layout.separator->y <= std::max(item.top, item.bottom));
        }
        return 0;
    }
    FUZZ_CHECK(!layout.separator);

    const std::string_view format =
        entry.LBLineFormat.empty() ? optionFormat : std::string_view(entry.LBLineFormat);
    // Each semicolon can add one column: "a;b;c" allows three. Fewer are accepted.
    std::size_t columnsAtMost = 1;
    for (char c : format) columnsAtMost += c == ';';
    FUZZ_CHECK(layout.columns.size() <= columnsAtMost);
    for (const launcher::LineColumn& column : layout.columns) {
        // The appended marks make all six fields non-empty and different from each other, so a
        // match names exactly one field.
        FUZZ_CHECK(column.text.empty() || column.text == entry.Name ||
                   column.text == entry.Description || column.text == entry.Location ||
                   column.text == entry.Text1 || column.text == entry.Text2 ||
                   column.text == entry.Text3);
        FUZZ_CHECK(column.rect.top == item.top && column.rect.bottom == item.bottom);
        FUZZ_CHECK(column.color == launcher::kColorNotSet || column.color <= 0xFFFFFFu);
    }
    return 0;
}
