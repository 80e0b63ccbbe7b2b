// The headers of small BMP files for the tests, written field by field,
// little-endian, as a picture editor writes them. The tests add the colour
// table and the pixels they need.
#pragma once

#include <cstdint>
#include <string>

namespace test_bmp {

inline void Put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

inline void Put32(std::string& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

struct Headers {
    std::uint32_t fileSize = 0;
    std::uint32_t dataOffset = 54;
    std::uint32_t infoSize = 40;  // written as given: the rest is a 40-byte header's fields
    std::int32_t width = 4;
    std::int32_t height = 2;
    std::uint16_t bits = 8;
    std::uint32_t compression = 0;
    std::uint32_t sizeImage = 0;
    std::uint32_t pixelsPerMetre = 2835;
    std::uint32_t colorsUsed = 0;
};

// "BM", the file header and the info header: 54 bytes.
inline std::string FileAndInfoHeaders(const Headers& h) {
    std::string out = "BM";
    Put32(out, h.fileSize);
    Put32(out, 0);  // reserved
    Put32(out, h.dataOffset);
    Put32(out, h.infoSize);  // offset 14
    Put32(out, static_cast<std::uint32_t>(h.width));
    Put32(out, static_cast<std::uint32_t>(h.height));
    Put16(out, 1);       // planes
    Put16(out, h.bits);  // offset 28
    Put32(out, h.compression);
    Put32(out, h.sizeImage);  // offset 34
    Put32(out, h.pixelsPerMetre);
    Put32(out, h.pixelsPerMetre);
    Put32(out, h.colorsUsed);
    Put32(out, 0);  // important colours
    return out;
}

}  // namespace test_bmp
