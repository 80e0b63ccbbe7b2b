// The settings reader on any file: the first input parts are a query, the
// rest is the file. Answers never exceed the buffer, GetInt reads what
// GetString of size 30 gives, and the lookup agrees with the listed lines.
// Kept Unicode, a file in ANSI answers as before, and one in Unicode answers
// whole UTF-8 characters, as many as fit in the buffer's UTF-16 units. Kept
// within a scope of names, it answers those names as it does whole.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "startup/settings_reader.h"
#include "startup/unicode.h"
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

std::string Folded(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return folded;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == 0x1A; }

// Names as a query sees them: cut at a NUL, the blanks at both ends dropped.
std::string AsAsked(std::string_view name) {
    name = name.substr(0, name.find('\0'));
    while (!name.empty() && IsBlank(name.front())) name.remove_prefix(1);
    while (!name.empty() && IsBlank(name.back())) name.remove_suffix(1);
    return Folded(name);
}

// The lookup done another way: through the listed lines, the first section
// and the first key of each name counting. Found or not, the answer must be
// the one the reader gives.
void CompareWithListedLines(const launcher::SettingsReader& reader, std::string_view file,
                            std::string_view section, std::string_view key,
                            std::string_view defaultText, std::size_t size) {
    const std::string wantedSection = AsAsked(section);
    const std::string wantedKey = AsAsked(key);
    bool inSection = wantedSection.empty();  // keys before any header are the unnamed section's
    const launcher::SettingsLine* found = nullptr;
    const std::vector<launcher::SettingsLine> lines = launcher::SettingsReader::ListLines(file);
    for (const launcher::SettingsLine& line : lines) {
        if (line.isSection) {
            if (inSection) break;
            inSection = line.counts && Folded(line.name) == wantedSection;
        } else if (inSection && line.counts && Folded(line.name) == wantedKey) {
            found = &line;
            break;
        }
    }
    const std::string answer = reader.Section(section).GetString(key, defaultText, size);
    if (found == nullptr || !found->hasEquals) {
        FUZZ_CHECK(answer ==
                   launcher::SettingsReader::FromBytes({}).GetString(section, key, defaultText,
                                                                     size));
        return;
    }
    std::string_view value = found->value;
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    FUZZ_CHECK(answer == value.substr(0, size == 0 ? 0 : size - 1));
}

// UTF-16 units of valid UTF-8: one for each character, two past U+FFFF.
std::size_t Units(std::string_view text) {
    std::size_t units = 0;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80) units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

void CompareKeptUnicode(const launcher::SettingsReader& ansi, std::string_view file,
                        std::string_view section, std::string_view key,
                        std::string_view defaultText, std::size_t size) {
    const launcher::SettingsReader kept = launcher::SettingsReader::FromBytesKeepingUnicode(file);
    const std::string answer = kept.GetString(section, key, defaultText, size);
    if (launcher::DetectEncoding(file).encoding == launcher::FileEncoding::Ansi) {
        FUZZ_CHECK(kept.Encoding() == launcher::TextEncoding::Ansi);
        FUZZ_CHECK(answer == ansi.GetString(section, key, defaultText, size));
        FUZZ_CHECK(kept.GetInt(section, key, -7) == ansi.GetInt(section, key, -7));
        return;
    }
    FUZZ_CHECK(kept.Encoding() == launcher::TextEncoding::Utf8);
    if (!launcher::IsValidUtf8(defaultText)) return;
    const std::string whole = kept.GetString(section, key, defaultText, 100000);
    FUZZ_CHECK(launcher::IsValidUtf8(answer));
    FUZZ_CHECK(whole.starts_with(answer));
    const std::size_t room = size == 0 ? 0 : size - 1;
    FUZZ_CHECK(Units(answer) <= room);
    if (answer.size() < whole.size() && Units(whole) <= 100000 - 1) {
        // The next character would not have fitted.
        std::size_t next = answer.size() + 1;
        while (next < whole.size() && (static_cast<unsigned char>(whole[next]) & 0xC0) == 0x80) {
            ++next;
        }
        FUZZ_CHECK(Units(whole.substr(0, next)) > room);
    }
}

// A scope the asked names may fall in or out of; both tests give the same
// answer for names that differ only in case.
bool EvenLength(std::string_view name) { return name.size() % 2 == 0; }
constexpr launcher::NameScope kEvenScope{&EvenLength, &EvenLength};

// Kept within a scope, the file answers the names inside as it does whole,
// and lists the same lines, the keys inside marked alike.
void CompareScoped(std::string_view file, std::string_view section, std::string_view key,
                   std::string_view defaultText, std::size_t size) {
    const launcher::SettingsReader whole = launcher::SettingsReader::FromBytesKeepingUnicode(file);
    std::unique_ptr<char[]> bytes(new char[file.size() + 1]);
    file.copy(bytes.get(), file.size());
    const launcher::SettingsReader scoped = launcher::SettingsReader::FromBufferKeepingUnicode(
        std::move(bytes), file.size(), &kEvenScope);
    if (EvenLength(AsAsked(section)) && EvenLength(AsAsked(key))) {
        FUZZ_CHECK(scoped.GetString(section, key, defaultText, size) ==
                   whole.GetString(section, key, defaultText, size));
        FUZZ_CHECK(scoped.GetInt(section, key, -7) == whole.GetInt(section, key, -7));
    }
    const auto all = launcher::SettingsReader::ListLinesKeepingUnicode(file);
    const auto listed = launcher::SettingsReader::ListLinesKeepingUnicode(file, {}, &kEvenScope);
    FUZZ_CHECK(all.size() == listed.size());
    bool sectionCounts = true;
    for (std::size_t n = 0; n < all.size() && n < listed.size(); ++n) {
        FUZZ_CHECK(listed[n].number == all[n].number && listed[n].name == all[n].name &&
                   listed[n].value == all[n].value);
        if (all[n].isSection) sectionCounts = all[n].counts;
        const bool inside = all[n].isSection || EvenLength(all[n].name);
        FUZZ_CHECK(listed[n].counts == (inside ? all[n].counts : sectionCounts));
    }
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
    CompareWithListedLines(reader, file, section, key, defaultText, bufferSize);
    Query(reader, section, key, defaultText, 100000);
    CompareKeptUnicode(reader, file, section, key, defaultText, bufferSize);
    CompareScoped(file, section, key, defaultText, bufferSize);
    Query(launcher::SettingsReader(), section, key, defaultText, bufferSize);
    return 0;
}
