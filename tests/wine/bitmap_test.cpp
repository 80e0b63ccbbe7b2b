// LoadBitmapFile on picture files written into a fresh folder, its bitmaps
// read back through GDI.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "media/bitmap_win32.h"
#include "tests/common/bmp_file.h"
#include "tests/wine/wine_driver.h"

namespace {

using launcher::LoadBitmapFile;

// table holds 0x00RRGGBB values, which is how an RGBQUAD lies in the file;
// rows are the pixel bytes, bottom row first, each padded to 4 bytes.
std::string Bmp(std::uint16_t bits, std::int32_t width, std::int32_t height,
                const std::vector<std::uint32_t>& table, const std::string& rows,
                std::uint32_t infoSize = 40) {
    const auto dataOffset = static_cast<std::uint32_t>(54 + 4 * table.size());
    std::string out = test_bmp::FileAndInfoHeaders(
        {.dataOffset = dataOffset, .infoSize = infoSize, .width = width, .height = height,
         .bits = bits});
    for (std::uint32_t entry : table) test_bmp::Put32(out, entry);
    return out + rows;
}

// Entries beyond the named ones in a grey that none of the checks expects.
std::vector<std::uint32_t> Table(std::size_t size, std::vector<std::uint32_t> named) {
    named.resize(size, 0x808080);
    return named;
}

// The bitmap's pixels as 0x00RRGGBB, top row first, or nothing.
std::vector<std::uint32_t> Pixels(HBITMAP bitmap, int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    HDC screen = GetDC(nullptr);
    const int rows = GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info,
                               DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (rows != height) return {};
    for (std::uint32_t& pixel : pixels) pixel &= 0xFFFFFF;
    return pixels;
}

// Nobody holds the file open: only then does an open that shares nothing succeed.
bool NotHeldOpen(const std::string& path) {
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

// Wine 8's GetGuiResources is a stub that answers 0. Wine takes a GDI handle
// whose upper 16 bits are 0 for the object at that table index, so there the
// live objects are counted by asking for every index.
DWORD GdiObjects() {
    const DWORD reported = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    if (reported != 0) return reported;
    DWORD live = 0;
    for (ULONG_PTR index = 1; index <= 0xFFFF; ++index)
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(index)) != 0) ++live;
    return live;
}

constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kOdd = 0x123456;
constexpr std::uint32_t kBlack = 0x000000;

// 8 bits, 5 x 3, rows of 8 bytes; the file's first row is the bottom one.
std::string EightBitPicture() {
    return Bmp(8, 5, 3, Table(256, {kBlack, kRed, kGreen, kBlue, kOdd}),
               std::string("\x01\x02\x03\x04\x00\xEE\xEE\xEE"
                           "\x04\x04\x04\x04\x04\xEE\xEE\xEE"
                           "\x02\x00\x00\x00\x03\xEE\xEE\xEE",
                           24));
}

TEST(LoadBitmapFile, PaletteColoursLandWhereTheRowsSay) {
    struct Spot {
        int x, y;  // y from the top
        std::uint32_t colour;
    };
    struct Case {
        const char* what;
        std::string file;
        std::int32_t width, height;
        std::vector<Spot> spots;
    };
    const Case cases[] = {
        {"8 bits", EightBitPicture(), 5, 3,
         {{0, 0, kGreen}, {4, 0, kBlue}, {1, 0, kBlack}, {2, 1, kOdd},
          {0, 2, kRed}, {1, 2, kGreen}, {3, 2, kOdd}, {4, 2, kBlack}}},
        // Two pixels a byte, the high nibble first.
        {"4 bits", Bmp(4, 3, 2, Table(16, {kBlack, kRed, kGreen, kBlue, kOdd, 0xFFFFFF, 0xABCDEF}),
                       std::string("\x12\x30\x00\x00\x45\x60\x00\x00", 8)),
         3, 2,
         {{0, 0, kOdd}, {1, 0, 0xFFFFFF}, {2, 0, 0xABCDEF},
          {0, 1, kRed}, {1, 1, kGreen}, {2, 1, kBlue}}},
        // The table's two colours, the top bit first.
        {"1 bit", Bmp(1, 10, 2, {0x336699, 0xCC9933},
                      std::string("\x80\x40\x00\x00\x7F\xC0\x00\x00", 8)),
         10, 2,
         {{0, 0, 0x336699}, {1, 0, 0xCC9933}, {9, 0, 0xCC9933},
          {0, 1, 0xCC9933}, {1, 1, 0x336699}, {8, 1, 0x336699}, {9, 1, 0xCC9933}}},
    };
    wine_test::TempFolder folder("bitmap");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder.WriteFile("picture.bmp", c.file);
        std::int32_t width = -1;
        std::int32_t height = -1;
        const fw::Bitmap bitmap = LoadBitmapFile(path, width, height);
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        const std::vector<std::uint32_t> pixels = Pixels(bitmap.Get(), c.width, c.height);
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(c.width * c.height));
        for (const Spot& s : c.spots) {
            SCOPED_TRACE(testing::Message() << "at " << s.x << ", " << s.y);
            EXPECT_EQ(pixels[static_cast<std::size_t>(s.y * c.width + s.x)], s.colour);
        }
        EXPECT_TRUE(NotHeldOpen(path));
    }
}

TEST(LoadBitmapFile, FailuresGiveNoBitmapAndLeaveNoFileOpen) {
    const std::string good = EightBitPicture();
    const std::vector<std::uint32_t> table = Table(256, {kRed});
    struct Case {
        const char* what;
        std::string file;  // empty: nothing written
        std::string name;  // empty: the written file's own path
    };
    wine_test::TempFolder folder("bitmap");
    const std::string existing = folder.WriteFile("existing.bmp", good);
    const std::string subfolder = folder.MakeFolder("folder.bmp");
    const Case cases[] = {
        {"missing file", "", folder / "missing.bmp"},
        {"empty name", "", ""},
        {"';' before an existing name", "", ";" + existing},
        {"a folder", "", subfolder},
        {"24 bits", Bmp(24, 2, 2, {}, std::string(16, '\x40')), ""},
        {"core header (12)", Bmp(8, 5, 3, table, std::string(24, '\0'), 12), ""},
        {"header of 108", Bmp(8, 5, 3, table, std::string(24, '\0'), 108), ""},
        {"pixel data one byte short", good.substr(0, good.size() - 1), ""},
        {"zero width", Bmp(8, 0, 3, table, std::string(24, '\0')), ""},
        {"negative height", Bmp(8, 5, -3, table, std::string(24, '\0')), ""},
        // Rows of -4 bytes times -3 rows: read, then refused by the bitmap creation.
        {"negative width and height", Bmp(8, -8, -3, table, std::string(12, '\0')), ""},
        {"30000 x 30000, 8 bits", Bmp(8, 30000, 30000, table, std::string(4096, '\0')), ""},
        {"30000 x 30000, 1 bit", Bmp(1, 30000, 30000, {0, 0xFFFFFF}, std::string(4096, '\0')),
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = c.file.empty() ? c.name : folder.WriteFile("picture.bmp", c.file);
        std::int32_t width = 0;
        std::int32_t height = 0;
        EXPECT_FALSE(LoadBitmapFile(path, width, height));
        if (!c.file.empty()) {
            EXPECT_TRUE(NotHeldOpen(path));
        }
    }
    EXPECT_TRUE(NotHeldOpen(existing));
}

TEST(LoadBitmapFile, LoadsAPictureThatCannotBeOpenedForWriting) {
    wine_test::TempFolder folder("bitmap");
    const std::string path = folder.WriteFile("readonly.bmp", EightBitPicture());
    // Root under Wine writes to read-only files, so the picture is made
    // unwritable by a holder that shares reading only.
    const HANDLE holder = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    const HANDLE writer = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_EQ(writer, INVALID_HANDLE_VALUE);  // the holder does keep writers out
    if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);

    std::int32_t width = 0;
    std::int32_t height = 0;
    const fw::Bitmap bitmap = LoadBitmapFile(path, width, height);
    CloseHandle(holder);
    EXPECT_TRUE(bitmap);
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 3);
}

TEST(LoadBitmapFile, RepeatedLoadsLeaveNoGdiObjectsBehind) {
    wine_test::TempFolder folder("bitmap");
    const std::string good = folder.WriteFile("good.bmp", EightBitPicture());
    const std::string cut = folder.WriteFile("cut.bmp", EightBitPicture().substr(0, 1000));
    // 4 x 2 in 8 bits, but the table is all the file has.
    const std::string noPixels =
        folder.WriteFile("nopixels.bmp", Bmp(8, 4, 2, Table(256, {}), std::string()));
    // Read in full, then refused once the display DC exists.
    const std::string refused =
        folder.WriteFile("refused.bmp", Bmp(8, -8, -3, Table(256, {}), std::string(12, '\0')));

    // The first display DC makes objects that stay for the process's life.
    std::int32_t width = 0;
    std::int32_t height = 0;
    ASSERT_TRUE(LoadBitmapFile(good, width, height));

    const DWORD before = GdiObjects();
    {
        std::vector<fw::Bitmap> bitmaps;
        for (int i = 0; i < 100; ++i) {
            fw::Bitmap bitmap = LoadBitmapFile(good, width, height);
            ASSERT_TRUE(bitmap);
            bitmaps.push_back(std::move(bitmap));
            EXPECT_FALSE(LoadBitmapFile(cut, width, height));
            EXPECT_FALSE(LoadBitmapFile(noPixels, width, height));
            EXPECT_FALSE(LoadBitmapFile(refused, width, height));
        }
        // The returned bitmaps are seen: the count is a real one.
        EXPECT_EQ(GdiObjects(), before + 100);
    }
    EXPECT_EQ(GdiObjects(), before);
}

}  // namespace
