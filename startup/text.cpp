#include "startup/text.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace launcher {

namespace {

// Rescanning from the start only ends when each replacement uses up something
// the value does not give back: here, one character of name that value holds
// fewer times. The callers' values are lower case and their names upper case,
// so they always rescan.
bool RescanEnds(std::string_view name, std::string_view value) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (name.find(c) != i) continue;  // counted where it first stands
        const auto inName = std::count(name.begin(), name.end(), c);
        if (std::count(value.begin(), value.end(), c) < inName) return true;
    }
    return false;
}

int DigitValue(char c, bool hex) {
    if (c >= '0' && c <= '9') return c - '0';
    if (hex && c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (hex && c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

IntConversion ErrorAt(std::size_t index) {
    IntConversion result;
    result.errorPos = static_cast<int>(index + 1);
    return result;
}

}  // namespace

bool SplitAt(std::string_view text, std::string_view delimiter, std::string& head,
             std::string& tail) {
    const std::size_t at = delimiter.empty() ? std::string_view::npos : text.find(delimiter);
    if (at == std::string_view::npos) {
        head.clear();
        tail.clear();
        return false;
    }
    // Assigned through locals: text may be a view of head or tail.
    std::string before(text.substr(0, at));
    std::string after(text.substr(at + delimiter.size()));
    head = std::move(before);
    tail = std::move(after);
    return true;
}

std::string& TrimSpaces(std::string& text) {
    const std::size_t last = text.find_last_not_of(' ');
    if (last == std::string::npos) {
        text.clear();
        return text;
    }
    text.erase(last + 1);
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

bool ReplaceAll(std::string& text, std::string_view name, std::string_view value) {
    if (name.empty() || text.size() < name.size()) return false;
    std::size_t at = text.find(name);
    if (at == std::string::npos) return false;
    const bool rescan = RescanEnds(name, value);
    do {
        text.replace(at, name.size(), value);
        // Nothing before `at` matched, so a new occurrence must reach into the
        // replaced part: starting the search there finds the same first one as
        // searching from the very start.
        const std::size_t from =
            rescan ? (at + 1 >= name.size() ? at + 1 - name.size() : 0) : at + value.size();
        at = text.find(name, from);
    } while (at != std::string::npos);
    return true;
}

void AddTrailingBackslash(std::string& text) {
    if (!text.empty() && text.back() != '\\') text.push_back('\\');
}

void RemoveTrailingBackslash(std::string& text) {
    if (!text.empty() && text.back() == '\\') text.pop_back();
}

std::string& DeleteChars(std::string& text, std::size_t index, std::size_t count) {
    if (index < text.size()) text.erase(index, count);
    return text;
}

void LowerAscii(std::string& text) {
    for (char& c : text) c = LowerAsciiChar(c);
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAsciiChar(a[i]) != LowerAsciiChar(b[i])) return false;
    }
    return true;
}

IntConversion TextToInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    bool hex = false;
    if (i < text.size() && text[i] == '$') {
        hex = true;
        ++i;
    }
    const std::uint64_t limit = hex ? 0xFFFFFFFFu : (negative ? 0x80000000u : 0x7FFFFFFFu);
    const std::uint64_t base = hex ? 16 : 10;
    std::uint64_t magnitude = 0;
    bool anyDigit = false;
    for (; i < text.size(); ++i) {
        const int digit = DigitValue(text[i], hex);
        if (digit < 0) return ErrorAt(i);
        magnitude = magnitude * base + static_cast<std::uint64_t>(digit);
        if (magnitude > limit) return ErrorAt(i);
        anyDigit = true;
    }
    if (!anyDigit) return ErrorAt(text.size());

    std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
    if (negative) bits = 0u - bits;
    IntConversion result;
    result.value = static_cast<std::int16_t>(static_cast<std::uint16_t>(bits));
    return result;
}

Color ParseColor(std::string_view text) {
    if (text.size() != 9) return kColorNotSet;
    Color color = 0;
    for (std::size_t group = 0; group < 3; ++group) {
        const IntConversion part = TextToInt(text.substr(group * 3, 3));
        if (part.errorPos != 0 || part.value < 0 || part.value > 255) return kColorNotSet;
        color |= static_cast<Color>(part.value) << (8 * group);
    }
    return color;
}

}  // namespace launcher
