// The settings file, read once into memory and answered from there exactly as
// GetPrivateProfileStringA / GetPrivateProfileIntA answer for the same file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace launcher {

class SettingsReader {
public:
    // Turns UTF-16LE text (from a file with a BOM) into the ANSI code page.
    // The portable default keeps code points below 256 and makes others '?';
    // the Win32 side passes the system's conversion.
    using WideToAnsi = std::string (*)(std::u16string_view);

    SettingsReader() = default;  // no file: every query gives its default
    static SettingsReader FromBytes(std::string_view bytes, WideToAnsi toAnsi = nullptr);

    // What GetPrivateProfileStringA would copy into a buffer of `size` bytes
    // (at most size - 1 characters; size 0 gives "").
    std::string GetString(std::string_view section, std::string_view key,
                          std::string_view defaultText, std::size_t size) const;

    // What GetPrivateProfileIntA returns (a 32-bit UINT).
    std::uint32_t GetInt(std::string_view section, std::string_view key,
                         std::int32_t defaultValue) const;

private:
    struct Key {
        std::string name;
        std::string value;
        bool hasEquals = false;
    };
    struct Section {
        std::string name;
        std::vector<Key> keys;  // in file order; the first of a name counts
    };
    const Section* FindSection(std::string_view name) const;

    std::vector<Section> sections_;  // in file order; the first of a name counts
};

}  // namespace launcher
