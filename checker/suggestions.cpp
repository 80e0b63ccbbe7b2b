// Guesses at what the author meant: the known name nearest a misspelt one,
// the colour a text in another notation stands for.
#include <algorithm>
#include <string>
#include <vector>

#include "checker/check_internal.h"
#include "startup/text.h"

namespace launcher::checking {

std::string Lower(std::string_view text) {
    std::string lower(text);
    LowerAscii(lower);
    return lower;
}


bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view start) {
    return text.size() >= start.size() &&
           EqualsIgnoringAsciiCase(text.substr(0, start.size()), start);
}

namespace {

// Optimal string alignment distance over names folded to lower case: a
// swapped pair of letters costs one, as a typing slip does.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    const std::string x = Lower(a);
    const std::string y = Lower(b);
    std::vector<std::vector<std::size_t>> d(x.size() + 1, std::vector<std::size_t>(y.size() + 1));
    for (std::size_t i = 0; i <= x.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= y.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= x.size(); ++i) {
        for (std::size_t j = 1; j <= y.size(); ++j) {
            const std::size_t cost = x[i - 1] == y[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            if (i > 1 && j > 1 && x[i - 1] == y[j - 2] && x[i - 2] == y[j - 1]) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[x.size()][y.size()];
}

}  // namespace

// The known name the author most likely meant: a slip of a letter or two
// (more in a long name), or a known name cut short. A name far longer than
// any known one is no slip, and comparing it would cost its length squared.
std::optional<std::string_view> Nearest(std::string_view name,
                                        std::span<const std::string_view> known) {
    if (name.size() > kLongestGuessedName) return std::nullopt;
    std::optional<std::string_view> best;
    std::size_t bestDistance = 0;
    for (std::string_view candidate : known) {
        const std::size_t distance = EditDistance(name, candidate);
        const std::size_t allowed =
            std::max<std::size_t>(1, std::max(name.size(), candidate.size()) / 3);
        const bool prefix = name.size() >= 4 && StartsWithIgnoringAsciiCase(candidate, name);
        if ((distance <= allowed || prefix) && (!best || distance < bestDistance)) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

std::string DidYouMean(std::optional<std::string_view> nearest) {
    return nearest ? "did you mean " + Quoted(*nearest) + "?" : std::string();
}

bool IsPlainDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int DigitsValue(std::string_view digits) {
    int value = 0;
    for (char c : digits.substr(0, 9)) value = value * 10 + (c - '0');
    return value;
}

std::optional<long long> PlainNumber(std::string_view text) {
    std::string_view digits = text;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (!IsPlainDigits(digits) || digits.size() > 15) return std::nullopt;
    long long value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    return negative ? -value : value;
}

std::optional<long long> FullValue(std::string_view text) {
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos) return std::nullopt;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
    const bool hex = i < text.size() && text[i] == '$';
    if (hex) ++i;
    if (i == text.size() || text.size() - i > 15) return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i) {
        const char c = static_cast<char>(text[i] | 0x20);
        const int digit = c >= '0' && c <= '9' ? c - '0' : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) return std::nullopt;
        value = value * (hex ? 16 : 10) + digit;
    }
    return negative ? -value : value;
}

namespace {

std::string ThreeDigits(int value) {
    std::string text = std::to_string(value);
    return std::string(3 - text.size(), '0') + text;
}

// What a colour text that is not RRRGGGBBB most likely meant: three numbers
// 0..255 in a row ("255,0,0", "255 0 0") or an HTML "#RRGGBB".
std::optional<std::string> MeantColor(std::string_view text) {
    std::string trimmed(text);
    TrimSpaces(trimmed);
    if (trimmed.size() == 7 && trimmed[0] == '#') {
        std::string meant;
        for (std::size_t i = 1; i < 7; i += 2) {
            const IntConversion part = TextToInt("$" + trimmed.substr(i, 2));
            if (part.errorPos != 0 || part.value < 0) return std::nullopt;
            meant += ThreeDigits(part.value);
        }
        return meant;
    }
    std::vector<int> parts;
    std::string number;
    auto flush = [&] {
        if (number.empty()) return true;
        if (number.size() > 3 || DigitsValue(number) > 255) return false;
        parts.push_back(DigitsValue(number));
        number.clear();
        return true;
    };
    for (char c : trimmed) {
        if (c >= '0' && c <= '9') {
            number += c;
        } else if (c == ',' || c == ';' || c == ' ' || c == '\t' || c == '.' || c == '/') {
            if (!flush()) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    if (!flush() || parts.size() != 3) return std::nullopt;
    return ThreeDigits(parts[0]) + ThreeDigits(parts[1]) + ThreeDigits(parts[2]);
}

}  // namespace

std::string ColorHint(std::string_view text) {
    if (const std::optional<std::string> meant = MeantColor(text)) return "write " + *meant;
    return "write RRRGGGBBB, three digits each for red, green and blue: 255000000 is red";
}

// Where a path the launcher would open lies in the collection: "/" between
// names, or nothing when it lies outside (another drive, a network share,

}  // namespace launcher::checking
