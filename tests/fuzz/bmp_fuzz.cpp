// The picture reader on any file: when it succeeds the block is stride x
// height bytes and exactly that many pixel bytes were read into it.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "media/bmp.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

// Serves the fuzz input as a file and, once told to, adds up the bytes it hands out. It does not
// own the input.
class MemoryFile final : public launcher::ByteSource {
public:
    MemoryFile(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    // An offset past the end is stored as it is; Read then refuses it.
    bool ReadAt(std::uint32_t offset, void* buffer, std::size_t count) noexcept override {
        position_ = offset;
        return Read(buffer, count);
    }
    bool Read(void* buffer, std::size_t count) noexcept override {
        // Must come before the subtraction below, which would wrap. Standing exactly at the end is
        // allowed: a read of 0 bytes succeeds there.
        if (position_ > size_) return false;
        const std::size_t got = std::min(count, size_ - position_);
        std::memcpy(buffer, data_ + position_, got);
        position_ += got;
        if (counting_) pixelBytes_ += got;
        // A short read still copies, advances and counts what there was, but reports failure.
        return got == count;
    }
    void StartCounting() { counting_ = true; }
    std::size_t PixelBytes() const { return pixelBytes_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
    bool counting_ = false;
    std::size_t pixelBytes_ = 0;
};

// Refuses what a real heap would likely refuse too, so huge claims take the failure path.
class LimitedMemory final : public launcher::PixelSink {
public:
    explicit LimitedMemory(MemoryFile& file) : file_(file) {}

    std::uint8_t* Allocate(std::size_t size) noexcept override {
        ++calls_;
        requested_ = size;
        if (size > (std::size_t{16} << 20)) return nullptr;
        block_.assign(size, 0);
        // Counting starts once the block is granted, so header and colour table bytes read earlier
        // stay out of the total.
        file_.StartCounting();
        return block_.data();
    }
    int Calls() const { return calls_; }
    std::size_t Requested() const { return requested_; }

private:
    MemoryFile& file_;
    std::vector<std::uint8_t> block_;
    int calls_ = 0;
    std::size_t requested_ = 0;
};

// Little-endian, from the highest byte down: 28 00 gives 0x28.
std::uint32_t Little(const std::uint8_t* p, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | p[i];
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MemoryFile file(data, size);
    LimitedMemory memory(file);
    launcher::BmpPicture picture;
    const bool loaded = launcher::ReadBmp(file, memory, picture);
    // Checked before the early return, so it holds for refused pictures too.
    FUZZ_CHECK(memory.Calls() <= 1);
    if (!loaded) return 0;

    // Comes before the read at offset 28, which needs that many bytes.
    FUZZ_CHECK(size >= 54);
    const std::uint32_t bits = Little(data + 28, 2);
    FUZZ_CHECK(bits <= 8);
    // A full table whatever the file claims: 40 + 4 * 256 = 1064 bytes for 8 bits, 48 for 1 bit.
    FUZZ_CHECK(picture.header.size() == 40 + 4 * (std::size_t{1} << bits));
    FUZZ_CHECK(picture.width > 0 && picture.height > 0);
    // Whole bytes of a row, then up to the next multiple of four.
    std::int64_t stride = (std::int64_t{picture.width} * bits + 7) / 8;
    while (stride % 4 != 0) ++stride;
    // At 4 bits a row of 5 pixels is 20 bits, so 3 bytes, padded to 4.
    FUZZ_CHECK(picture.imageSize == stride * picture.height);
    FUZZ_CHECK(memory.Requested() == static_cast<std::size_t>(picture.imageSize));
    FUZZ_CHECK(file.PixelBytes() == static_cast<std::size_t>(picture.imageSize));
    // Offset 20 of the info header is its image size field, which must hold the computed size.
    FUZZ_CHECK(Little(picture.header.data() + 20, 4) == static_cast<std::uint32_t>(picture.imageSize));
    return 0;
}
