/*
 * Checks what ReadBmp and ReadBmpVerdict make of bitmap files built in memory, and which files
 * they refuse. Bmp turns a Layout and a string of pixel bytes into a file; Load passes it through
 * a StringSource, collects the pixels in a VectorSink and copies the outcome into a Loaded. Both
 * doubles also log what was asked of them, so a test can tell a refusal made before memory was
 * requested from one made after. A test that changes the bit count has to set the table length
 * too, because Bmp does not derive it.
 */
#include "media/bmp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/common/bmp_file.h"

namespace {

using launcher::BmpPicture;
using launcher::NamesNoPicture;
using launcher::ReadBmp;
using launcher::ReadBmpVerdict;

// The fields a test varies; the rest of the file is filled in as a picture
// editor would write it.
struct Layout {
    std::uint32_t infoSize = 40;
    std::uint16_t bits = 8;
    std::int32_t width = 4;
    std::int32_t height = 2;
    std::uint32_t sizeImage = 0;
    std::uint32_t clrUsed = 0;
    // Entries really written, whatever bits and clrUsed claim, so a test can make the table
    // disagree with the header. A full table has 1 << bits of them: 256 at 8 bits, 16 at 4.
    std::size_t tableEntries = 256;
};

// File header, info header, colour table, then the pixel bytes right after it.
std::string Bmp(const Layout& l, const std::string& pixels) {
    // The file size and the pixel data offset are not read.
    std::string out = test_bmp::FileAndInfoHeaders({.infoSize = l.infoSize,
                                                    .width = l.width,
                                                    .height = l.height,
                                                    .bits = l.bits,
                                                    .sizeImage = l.sizeImage,
                                                    .colorsUsed = l.clrUsed});
    // The bytes depend on the index, so a table copied from the wrong place shows: entry 5 is 05
    // 80 FA 00. With 256 entries the pixels start at 14 + 40 + 1024 = 1078.
    for (std::size_t i = 0; i < l.tableEntries; ++i) {
        out += static_cast<char>(i & 0xFF);
        out += static_cast<char>(0x80);
        out += static_cast<char>(0xFF - (i & 0xFF));
        out += '\0';
    }
    return out + pixels;
}

// Bytes that differ from their neighbours, so a shifted copy shows.
std::string Pattern(std::size_t size) {
    std::string bytes(size, '\0');
    // The values repeat only after 251 bytes. 16384 is no multiple of 251, so pixel pieces of that
    // size stored in the wrong order would differ from the file.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + 3) % 251);
    return bytes;
}

// Keeps its bytes and records the sizes of the sequential reads.
class StringSource final : public launcher::ByteSource {
public:
    // memory_ is built from bytes_, so bytes_ has to stay declared before it: members are
    // initialised in declaration order, whatever this list says.
    explicit StringSource(std::string bytes) : bytes_(std::move(bytes)), memory_(bytes_) {}
    StringSource(const StringSource&) = delete;  // memory_ looks into bytes_

    bool ReadAt(std::uint32_t offset, void* buffer, std::size_t count) noexcept override {
        return memory_.ReadAt(offset, buffer, count);
    }
    bool Read(void* buffer, std::size_t count) noexcept override {
        reads.push_back(count);
        return memory_.Read(buffer, count);
    }

    std::vector<std::size_t> reads;  // the sequential reads only

private:
    std::string bytes_;
    launcher::MemoryBytes memory_;
};

class VectorSink final : public launcher::PixelSink {
public:
    explicit VectorSink(std::size_t limit) : limit_(limit) {}

    std::uint8_t* Allocate(std::size_t size) noexcept override {
        // Recorded before the limit is checked, so a refused request still shows its size. The
        // tests take a 0 left here to mean that no memory was requested.
        asked = size;
        if (size > limit_) return nullptr;
        block.assign(size, 0);
        return block.data();
    }

    std::size_t asked = 0;
    std::vector<std::uint8_t> block;

private:
    std::size_t limit_;
};

// The outcome of one load, copied out so that it outlives the source and the sink. After a failure
// pixels may hold a block that was allocated but not filled.
struct Loaded {
    bool ok = false;
    BmpPicture picture;
    std::string pixels;
    std::size_t asked = 0;
    std::vector<std::size_t> reads;
};

Loaded Load(const std::string& file, std::size_t memoryLimit = 1 << 24) {
    StringSource source(file);
    VectorSink sink(memoryLimit);
    Loaded loaded;
    loaded.ok = ReadBmp(source, sink, loaded.picture);
    loaded.pixels.assign(sink.block.begin(), sink.block.end());
    loaded.asked = sink.asked;
    loaded.reads = source.reads;
    return loaded;
}

TEST(NamesNoPicture, EmptyOrCommentedOut) {
    struct Case {
        const char* name;
        bool none;
    };
    const Case cases[] = {{"", true},          {";", true},
                          {";back.bmp", true}, {"back.bmp", false},
                          {" ;back.bmp", false},  // only the very first character counts
                          {"a;b.bmp", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NamesNoPicture(c.name), c.none);
    }
}

TEST(ReadBmp, LayoutFollowsTheBitCount) {
    struct Case {
        std::uint16_t bits;
        std::int32_t width, height;
        std::size_t headerSize, pixelOffset;
        std::int32_t imageSize;
    };
    // headerSize is 40 plus four bytes for each of the 1 << bits colours; pixelOffset adds 14 for
    // the file header. Rows are padded to a multiple of four bytes: 33 pixels at 1 bit need 5
    // bytes and take 8, so two rows make 16.
    const Case cases[] = {
        {8, 100, 50, 1064, 1078, 5000},
        {4, 100, 3, 104, 118, 156},  // 52-byte rows
        {1, 33, 2, 48, 62, 16},      // 8-byte rows
        {1, 32, 1, 48, 62, 4},
        {4, 1, 1, 104, 118, 4},
        {8, 3, 2, 1064, 1078, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, " << c.width << " x " << c.height);
        const std::string file =
            Bmp({.bits = c.bits, .width = c.width, .height = c.height,
                 .tableEntries = std::size_t{1} << c.bits},
                Pattern(static_cast<std::size_t>(c.imageSize)));
        const Loaded loaded = Load(file);
        ASSERT_TRUE(loaded.ok);
        EXPECT_EQ(loaded.picture.header.size(), c.headerSize);
        EXPECT_EQ(loaded.picture.width, c.width);
        EXPECT_EQ(loaded.picture.height, c.height);
        EXPECT_EQ(loaded.picture.imageSize, c.imageSize);
        EXPECT_EQ(loaded.asked, static_cast<std::size_t>(c.imageSize));
        EXPECT_EQ(loaded.pixels, file.substr(c.pixelOffset));
    }
}

TEST(ReadBmp, HeaderBlockIsTheFileWithTheComputedImageSize) {
    // A wrong biSizeImage and a biClrUsed of 7 in the file: the first is
    // replaced by 100 x 50 = 5000 (0x1388), the second passed on untouched.
    const std::string file =
        Bmp({.width = 100, .height = 50, .sizeImage = 0x12345678, .clrUsed = 7}, Pattern(5000));
    const Loaded loaded = Load(file);
    ASSERT_TRUE(loaded.ok);
    const std::string header(loaded.picture.header.begin(), loaded.picture.header.end());
    ASSERT_EQ(header.size(), 1064u);
    // The block starts at file offset 14. Its bytes 20 to 23 are the image size, so the parts on
    // either side are compared with the file and those four with the computed value.
    EXPECT_EQ(header.substr(0, 20), file.substr(14, 20));
    EXPECT_EQ(header.substr(20, 4), std::string("\x88\x13\x00\x00", 4));
    EXPECT_EQ(header.substr(24), file.substr(38, 1040));
    EXPECT_EQ(header.substr(32, 4), std::string("\x07\x00\x00\x00", 4));
}

TEST(ReadBmp, RejectsMoreThanEightBitsPerPixel) {
    const std::uint16_t counts[] = {9, 16, 24, 32, 0x8000, 0xFFFF};  // 0xFFFF is not -1
    for (const std::uint16_t bits : counts) {
        SCOPED_TRACE(bits);
        // For the counts up to 32 the 4096 bytes are more than 4 x 2 pixels need, so a short file
        // is not the cause of the refusal.
        const Loaded loaded =
            Load(Bmp({.bits = bits, .width = 4, .height = 2, .tableEntries = 0}, Pattern(4096)));
        EXPECT_FALSE(loaded.ok);
        EXPECT_EQ(loaded.asked, 0u);
    }
}

TEST(ReadBmp, RejectsInfoHeadersThatAreNot40Bytes) {
    const std::uint32_t sizes[] = {12, 108, 124, 0, 39, 41, 0x10028};  // the last is 40 in 16 bits
    for (const std::uint32_t size : sizes) {
        SCOPED_TRACE(size);
        const Loaded loaded = Load(Bmp({.infoSize = size}, Pattern(8)));
        EXPECT_FALSE(loaded.ok);
        EXPECT_EQ(loaded.asked, 0u);
    }
}

TEST(ReadBmp, ShortColourTableLeavesThePixelsReadFromTheFullTablesEnd) {
    // 16 entries, then 40 x 30 pixels whose bytes are their row number: the
    // loader takes 960 of them for the rest of its table, so its first row is
    // the file's row 24, and its row 6 onwards comes from what follows.
    std::string rows;
    for (int row = 0; row < 30; ++row) rows += std::string(40, static_cast<char>(row));
    const std::string file =
        Bmp({.width = 40, .height = 30, .clrUsed = 16, .tableEntries = 16}, rows);
    ASSERT_EQ(file.size(), 1318u);

    // The full table would end at byte 1078, which leaves 240 of the 1200 bytes the picture needs.
    // The 960 added here make up exactly the difference.
    const Loaded shifted = Load(file + std::string(960, '\xEE'));
    ASSERT_TRUE(shifted.ok);
    ASSERT_EQ(shifted.pixels.size(), 1200u);
    // 0x18 is row 24 and 0x1D is row 29, the last. These six rows fill 240 bytes, so the added
    // bytes begin at index 240.
    EXPECT_EQ(shifted.pixels[0], '\x18');
    EXPECT_EQ(shifted.pixels[239], '\x1D');
    EXPECT_EQ(shifted.pixels[240], '\xEE');
    EXPECT_EQ(shifted.pixels[1199], '\xEE');

    EXPECT_FALSE(Load(file).ok);
}

TEST(ReadBmp, FailsOnAFileCutShort) {
    // 8 bits, 100 x 50: 1078 bytes of headers and table, 5000 of pixels.
    const std::string file = Bmp({.width = 100, .height = 50}, Pattern(5000));
    ASSERT_EQ(file.size(), 6078u);
    struct Case {
        std::size_t length;
        bool loads;
    };
    // 18 bytes reach the end of the header's size field, 30 the end of its bit count. 1077 is one
    // byte short of the full table, 1078 has no pixels, and 6077 lacks only the last one.
    const Case cases[] = {{0, false},    {14, false},   {17, false},  // fewer than 18 bytes
                          {18, false},   {29, false},   {30, false},   {1077, false},
                          {1078, false}, {6077, false}, {6078, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " bytes");
        EXPECT_EQ(Load(file.substr(0, c.length)).ok, c.loads);
    }
}

TEST(ReadBmp, FailsWhenTheImageSizeIsNotAPositive32BitValue) {
    struct Case {
        std::uint16_t bits;
        std::int32_t width, height;
    };
    // Rows are padded before the multiplication: 46341 becomes 46344, and 46341 such rows pass
    // 2147483647, the largest signed 32-bit value.
    const Case cases[] = {
        {8, 0, 50},
        {8, 100, 0},
        {8, 100, -50},
        {8, -100, 50},
        {8, -100, -50},        // both negative: the product alone would look valid
        {1, -247, -1},
        {1, -1, 5},            // rows of 0 bytes
        {0, 10, 2},            // likewise: "at most 8 bits" lets 0 through to here
        {8, 0x7FFFFFFF, 1},    // rows of 2^31 bytes
        {8, 46341, 46341},     // 2147627304 bytes
        {8, 65537, 65537},     // 4295294980 bytes, 327684 if it wrapped at 32 bits
        {1, 0x7FFFFFFF, 0x7FFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, " << c.width << " x " << c.height);
        // 400000 pixel bytes are more than the 327684 of a wrapped 65537 x 65537, so a loader that
        // wrapped would find enough data and the test would notice.
        const Loaded loaded = Load(Bmp({.bits = c.bits, .width = c.width, .height = c.height,
                                        .tableEntries = std::size_t{1} << c.bits},
                                       Pattern(400000)));
        EXPECT_FALSE(loaded.ok);
        EXPECT_EQ(loaded.asked, 0u);
        // The size is out as soon as the header is read, success or not.
        EXPECT_EQ(loaded.picture.width, c.width);
        EXPECT_EQ(loaded.picture.height, c.height);
    }
}

TEST(ReadBmp, HugeHeaderFailsWithoutTheMemoryItAsksFor) {
    struct Case {
        std::uint16_t bits;
        std::int32_t width, height;
        std::size_t asked;
    };
    // Each size fits a positive 32-bit value but is over the 16777216 bytes the sink grants. At 1
    // bit a row of 30000 pixels is 3750 bytes, padded to 3752, and 30000 rows make 112560000.
    const Case cases[] = {
        {8, 30000, 30000, 900000000},
        {1, 30000, 30000, 112560000},
        {8, 0x10000000, 1, 268435456},  // 8 x width alone passes 2^31
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, " << c.width << " x " << c.height);
        const Loaded loaded = Load(Bmp({.bits = c.bits, .width = c.width, .height = c.height,
                                        .tableEntries = std::size_t{1} << c.bits},
                                       Pattern(1000)),
                                   1 << 24);
        EXPECT_FALSE(loaded.ok);
        EXPECT_EQ(loaded.asked, c.asked);
    }
}

TEST(ReadBmp, HugeHeaderWithTheMemoryFailsOnTheShortFile) {
    // 30000 x 300 claimed, 1000 pixel bytes there.
    const Loaded loaded =
        Load(Bmp({.width = 30000, .height = 300}, Pattern(1000)), 9000000);
    // The limit equals the size exactly and the sink refuses only what is above it, so the memory
    // is granted and the missing pixels cause the failure.
    EXPECT_EQ(loaded.asked, 9000000u);
    EXPECT_FALSE(loaded.ok);
}

TEST(ReadBmp, ReadsThePixelsIn16KPiecesInPlace) {
    struct Case {
        std::int32_t width, height;
        std::vector<std::size_t> pieces;
    };
    // The pieces add up to the padded image size: 200 x 100 is 20000 = 16384 + 3616. Exactly 16384
    // bytes take one read, with no empty one after it.
    const Case cases[] = {
        {4, 1, {4}},
        {16384, 1, {16384}},
        {16385, 1, {16384, 4}},  // the row is padded to 16388
        {200, 100, {16384, 3616}},
        {400, 100, {16384, 16384, 7232}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        std::size_t size = 0;
        for (std::size_t piece : c.pieces) size += piece;
        const std::string file = Bmp({.width = c.width, .height = c.height}, Pattern(size));
        const Loaded loaded = Load(file);
        ASSERT_TRUE(loaded.ok);
        // Only Read is logged, not ReadAt, so this also requires that the headers and the table
        // are fetched by offset.
        EXPECT_EQ(loaded.reads, c.pieces);
        EXPECT_TRUE(loaded.pixels == file.substr(1078));  // not printed: up to 40000 bytes
    }
}

TEST(ReadBmp, IgnoresTheFileHeader) {
    std::string file = Bmp({.width = 4, .height = 2}, "ABCDEFGH");
    file.replace(0, 14, 14, '\0');  // no "BM", no pixel data offset
    const Loaded loaded = Load(file);
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.pixels, "ABCDEFGH");
}

TEST(ReadBmpVerdict, TellsWhyAPictureIsRefused) {
    using launcher::BmpVerdict;
    const std::string good = Bmp({.width = 4, .height = 2}, "ABCDEFGH");
    struct Case {
        const char* what;
        std::string file;
        BmpVerdict verdict;
    };
    // The 24-bit file has all its pixel bytes, two rows of 12, and the top-down one has all eight,
    // so neither verdict can be put down to cut pixels.
    const Case cases[] = {
        {"a good picture", good, BmpVerdict::Read},
        {"17 bytes", good.substr(0, 17), BmpVerdict::NoInfoHeader},
        {"29 bytes", good.substr(0, 29), BmpVerdict::NoInfoHeader},
        {"a core header", Bmp({.infoSize = 12}, "ABCDEFGH"), BmpVerdict::OtherHeaderSize},
        {"24 bits", Bmp({.bits = 24, .tableEntries = 0}, "ABCDEFGHIJKLMNOPQRSTUVWX"),
         BmpVerdict::TooManyBits},
        {"a short table", Bmp({.tableEntries = 16}, "ABCDEFGH"), BmpVerdict::NoColorTable},
        {"top-down", Bmp({.height = -2}, "ABCDEFGH"), BmpVerdict::NoImage},
        {"no width", Bmp({.width = 0}, "ABCDEFGH"), BmpVerdict::NoImage},
        {"cut pixels", good.substr(0, good.size() - 1), BmpVerdict::NoPixels},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StringSource source(c.file);
        VectorSink sink(1 << 20);
        BmpPicture picture;
        EXPECT_EQ(ReadBmpVerdict(source, sink, picture), c.verdict);
    }
    StringSource source(good);
    // With a limit of 0 the sink refuses even the eight bytes of the good picture. This verdict
    // depends on the sink, not on the file.
    VectorSink noMemory(0);
    BmpPicture picture;
    EXPECT_EQ(ReadBmpVerdict(source, noMemory, picture), BmpVerdict::NoMemory);
}

}  // namespace
