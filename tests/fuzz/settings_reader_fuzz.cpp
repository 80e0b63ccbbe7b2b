// The settings reader on any file: the first input parts are a query, the
// rest is the file. Answers never exceed the buffer, and GetInt reads what
// GetString of size 30 gives.
#include <cstdint>
#include <string>
#include <string_view>

#include "startup/settings_reader.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

// Only plain decimal digits: every prefix, sign and blank rule stays with the reader.
bool PlainDecimal(std::string_view text, std::uint32_t& value) {
    if (text.empty() || text.size() > 9) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return true;
}

void Query(const launcher::SettingsReader& reader, std::string_view section, std::string_view key,
           std::string_view defaultText, std::size_t size) {
    const std::string answer = reader.GetString(section, key, defaultText, size);
    FUZZ_CHECK(size == 0 ? answer.empty() : answer.size() <= size - 1);
    FUZZ_CHECK(reader.ReadString(section, key, defaultText, size) == answer);

    const std::string asText = reader.GetString(section, key, {}, 30);
    FUZZ_CHECK(asText.size() <= 29);
    const std::uint32_t number = reader.GetInt(section, key, -7);
    std::uint32_t expected = 0;
    if (asText.empty()) FUZZ_CHECK(number == static_cast<std::uint32_t>(-7));
    if (PlainDecimal(asText, expected)) FUZZ_CHECK(number == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    const std::size_t bufferSize = input.Byte();
    const std::string_view section = input.Text();
    const std::string_view key = input.Text();
    const std::string_view defaultText = input.Text();
    const std::string_view file = input.Rest();

    const launcher::SettingsReader reader = launcher::SettingsReader::FromBytes(file);
    Query(reader, section, key, defaultText, bufferSize);
    Query(reader, section, key, defaultText, 1);
    Query(reader, section, key, defaultText, 100000);
    Query(launcher::SettingsReader(), section, key, defaultText, bufferSize);
    return 0;
}
