#include "media/bmp.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace launcher {
namespace {

// The 14-byte file header is skipped unread: not even "BM" is checked.
constexpr std::uint32_t kInfoHeaderOffset = kBmpInfoHeaderOffset;
constexpr std::uint32_t kBitCountOffset = kBmpBitCountOffset;
constexpr std::uint32_t kInfoHeaderSize = kBmpInfoHeaderSize;
constexpr std::size_t kWidthAt = 4;  // within the info header
constexpr std::size_t kHeightAt = 8;
constexpr std::size_t kSizeImageAt = 20;
constexpr unsigned kMaxBits = 8;
constexpr std::size_t kPieceSize = 16384;

std::uint32_t Little16(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8;
}

std::uint32_t Little32(const std::uint8_t* p) {
    return Little16(p) | Little16(p + 2) << 16;
}

void PutLittle32(std::uint8_t* p, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Rows padded to 4 bytes. Worked out in 64 bits because a header may claim
// any size: a product that wraps in 32 bits could look small and positive.
// The division truncates toward zero, so a negative width gives a stride <= 0;
// with a negative height too the product would be positive.
std::int32_t ImageSize(unsigned bits, std::int32_t width, std::int32_t height) {
    const std::int64_t stride = (std::int64_t{bits} * width + 31) / 32 * 4;
    if (stride <= 0 || height <= 0) return 0;
    const std::int64_t size = stride * height;
    if (size <= 0 || size > std::numeric_limits<std::int32_t>::max()) return 0;
    return static_cast<std::int32_t>(size);
}

// Pieces of 16 KB keep every single read inside one 64 KB stretch of the block.
bool ReadInPieces(ByteSource& source, std::uint8_t* block, std::size_t count) {
    for (std::size_t done = 0; done < count;) {
        const std::size_t piece = std::min(count - done, kPieceSize);
        if (!source.Read(block + done, piece)) return false;
        done += piece;
    }
    return true;
}

}  // namespace

bool NamesNoPicture(std::string_view fileName) noexcept {
    return fileName.empty() || fileName.front() == ';';
}

bool MemoryBytes::ReadAt(std::uint32_t offset, void* buffer, std::size_t count) noexcept {
    position_ = offset;
    return Read(buffer, count);
}

bool MemoryBytes::Read(void* buffer, std::size_t count) noexcept {
    if (position_ > bytes_.size() || count > bytes_.size() - position_) return false;
    std::memcpy(buffer, bytes_.data() + position_, count);
    position_ += count;
    return true;
}

bool ReadBmp(ByteSource& source, PixelSink& pixels, BmpPicture& picture) {
    return ReadBmpVerdict(source, pixels, picture) == BmpVerdict::Read;
}

BmpVerdict ReadBmpVerdict(ByteSource& source, PixelSink& pixels, BmpPicture& picture) {
    std::uint8_t field[4];
    if (!source.ReadAt(kInfoHeaderOffset, field, 4)) return BmpVerdict::NoInfoHeader;
    if (Little32(field) != kInfoHeaderSize) return BmpVerdict::OtherHeaderSize;
    if (!source.ReadAt(kBitCountOffset, field, 2)) return BmpVerdict::NoInfoHeader;
    // Unsigned: a count of 0xFFFF is far too many bits, not -1.
    const unsigned bits = Little16(field);
    if (bits > kMaxBits) return BmpVerdict::TooManyBits;

    // The colour table is always 2^bits entries, whatever biClrUsed says, so the
    // pixel data is read from 54 + 4 * 2^bits even when the file put it earlier.
    picture.header.assign(kInfoHeaderSize + 4 * (std::size_t{1} << bits), 0);
    if (!source.ReadAt(kInfoHeaderOffset, picture.header.data(), picture.header.size()))
        return BmpVerdict::NoColorTable;
    picture.width = static_cast<std::int32_t>(Little32(&picture.header[kWidthAt]));
    picture.height = static_cast<std::int32_t>(Little32(&picture.header[kHeightAt]));
    picture.imageSize = ImageSize(bits, picture.width, picture.height);
    if (picture.imageSize <= 0) return BmpVerdict::NoImage;
    PutLittle32(&picture.header[kSizeImageAt], static_cast<std::uint32_t>(picture.imageSize));

    const auto size = static_cast<std::size_t>(picture.imageSize);
    std::uint8_t* block = pixels.Allocate(size);
    if (block == nullptr) return BmpVerdict::NoMemory;
    return ReadInPieces(source, block, size) ? BmpVerdict::Read : BmpVerdict::NoPixels;
}

}  // namespace launcher
