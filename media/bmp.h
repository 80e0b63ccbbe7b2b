// Reading a palette-based .BMP (40-byte header, 1 to 8 bits per pixel) into
// the header block and the pixel block that device-independent bitmap
// creation takes. No Windows header: the glue supplies the file and the memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace launcher {

// Where the loader looks, in bytes from the start of the file. The colour
// table follows the info header, the pixels follow the table.
inline constexpr std::uint32_t kBmpInfoHeaderOffset = 14;
inline constexpr std::uint32_t kBmpBitCountOffset = 28;
inline constexpr std::uint32_t kBmpInfoHeaderSize = 40;

// The picture file as the reader sees it.
class ByteSource {
public:
    // Both are true only when every byte asked for has arrived.
    virtual bool ReadAt(std::uint32_t offset, void* buffer, std::size_t count) noexcept = 0;
    virtual bool Read(void* buffer, std::size_t count) noexcept = 0;  // on from the last read

protected:
    ~ByteSource() = default;
};

// The bytes of a whole file already in memory, which the caller keeps.
class MemoryBytes final : public ByteSource {
public:
    explicit MemoryBytes(std::string_view bytes) noexcept : bytes_(bytes) {}

    bool ReadAt(std::uint32_t offset, void* buffer, std::size_t count) noexcept override;
    bool Read(void* buffer, std::size_t count) noexcept override;

private:
    std::string_view bytes_;
    std::size_t position_ = 0;
};

// Where the pixel data goes: the glue hands out locked global memory, so the
// rows are read straight into what GDI gets.
class PixelSink {
public:
    // size bytes to write into, or nullptr when there is no memory for them.
    virtual std::uint8_t* Allocate(std::size_t size) noexcept = 0;

protected:
    ~PixelSink() = default;
};

struct BmpPicture {
    // BITMAPINFOHEADER and the whole colour table, biSizeImage set to imageSize:
    // it serves as both the header and the BITMAPINFO of the bitmap creation.
    std::vector<std::uint8_t> header;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t imageSize = 0;
};

// An empty name, or one commented out with ';', names no picture, and the
// file system is not asked about it.
bool NamesNoPicture(std::string_view fileName) noexcept;

// Reads the header, then the pixel data into the sink's block. width and
// height are set as soon as the header is in, even when the load then fails.
bool ReadBmp(ByteSource& source, PixelSink& pixels, BmpPicture& picture);

// Why ReadBmp gives up, for tools that explain a refused picture.
enum class BmpVerdict {
    Read,
    NoInfoHeader,     // the file ends before biSize or biBitCount
    OtherHeaderSize,  // biSize is not 40: an older core header, or a newer one
    TooManyBits,      // above 8 bits per pixel: no colour table to draw with
    NoColorTable,     // the file ends inside the header or its 2^bits colours
    NoImage,          // no image size: width or height 0 or negative, or too large
    NoMemory,         // the sink had no block for the pixels
    NoPixels,         // the file ends before the pixel data does
};

// ReadBmp, telling why.
BmpVerdict ReadBmpVerdict(ByteSource& source, PixelSink& pixels, BmpPicture& picture);

}  // namespace launcher
