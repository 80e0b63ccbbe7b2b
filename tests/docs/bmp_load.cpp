// Loads a picture with the launcher's own reader and writes what it read as a
// binary PPM, top row first, so a script can compare it with the source:
//   bmp_load PICTURE.bmp OUT.ppm
// Exit code 0 when the reader takes the picture, 1 when it refuses it (the
// reason on stderr), 2 for a file that cannot be opened or written.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "media/bmp.h"

namespace {

using launcher::BmpVerdict;

class VectorSink final : public launcher::PixelSink {
public:
    std::uint8_t* Allocate(std::size_t size) noexcept override {
        block.assign(size, 0);
        return block.data();
    }
    std::vector<std::uint8_t> block;
};

const char* Reason(BmpVerdict verdict) {
    switch (verdict) {
    case BmpVerdict::Read: return "read";
    case BmpVerdict::NoInfoHeader: return "no info header";
    case BmpVerdict::OtherHeaderSize: return "header size is not 40";
    case BmpVerdict::TooManyBits: return "more than 8 bits per pixel";
    case BmpVerdict::NoColorTable: return "the colour table is cut short";
    case BmpVerdict::NoImage: return "no image size";
    case BmpVerdict::NoMemory: return "no memory";
    case BmpVerdict::NoPixels: return "the pixel data is cut short";
    }
    return "unknown";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bmp_load PICTURE.bmp OUT.ppm\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot open\n", argv[1]);
        return 2;
    }
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    launcher::MemoryBytes source(bytes);
    VectorSink pixels;
    launcher::BmpPicture picture;
    const BmpVerdict verdict = launcher::ReadBmpVerdict(source, pixels, picture);
    if (verdict != BmpVerdict::Read) {
        std::fprintf(stderr, "%s: refused: %s\n", argv[1], Reason(verdict));
        return 1;
    }

    // The header block holds the bit count and the whole table, as GDI gets it.
    const unsigned bits = picture.header[14] | picture.header[15] << 8;
    const auto width = static_cast<std::size_t>(picture.width);
    const auto height = static_cast<std::size_t>(picture.height);
    const std::size_t stride = (bits * width + 31) / 32 * 4;
    std::string ppm = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* row = pixels.block.data() + (height - 1 - y) * stride;  // bottom row first
        for (std::size_t x = 0; x < width; ++x) {
            const std::size_t bit = x * bits;
            const unsigned index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
            const std::uint8_t* quad = &picture.header[40 + 4 * index];  // blue, green, red
            ppm += static_cast<char>(quad[2]);
            ppm += static_cast<char>(quad[1]);
            ppm += static_cast<char>(quad[0]);
        }
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << ppm;
    if (!out) {
        std::fprintf(stderr, "%s: cannot write\n", argv[2]);
        return 2;
    }
    std::printf("%s: %u bits per pixel, %zu x %zu\n", argv[1], bits, width, height);
    return 0;
}
