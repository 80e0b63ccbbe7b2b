/*
 * Loads a palette .BMP into a display bitmap and paints bitmaps. LoadBitmapFile gives ReadBmp two
 * adapters, FileSource for the file and GlobalPixels for the pixel memory, then creates the bitmap
 * from the header and pixels they yield. PaintBitmap selects a bitmap into a memory DC and copies
 * or stretches it from there.
 */
#include "media/bitmap_win32.h"

#include "framework/disk_file.h"
#include "media/bmp.h"

namespace launcher {
namespace {

// ReadBmp accepts only a 40-byte header, and its bytes are later used as this structure.
static_assert(sizeof(BITMAPINFOHEADER) == 40);

// Borrows the handle and does not close it, so the file must stay open as long as this object
// reads.
class FileSource final : public ByteSource {
public:
    explicit FileSource(HANDLE file) noexcept : file_(file) {}

    bool ReadAt(std::uint32_t offset, void* buffer, std::size_t count) noexcept override {
        LARGE_INTEGER to;
        // The 64-bit position keeps an offset above 2 GB from turning negative.
        to.QuadPart = offset;
        return SetFilePointerEx(file_, to, nullptr, FILE_BEGIN) && Read(buffer, count);
    }

    bool Read(void* buffer, std::size_t count) noexcept override {
        if (count > MAXDWORD) return false;
        DWORD got = 0;
        // ReadFile also succeeds at the end of the file with fewer bytes than asked for, so the
        // count must match too.
        return ReadFile(file_, buffer, static_cast<DWORD>(count), &got, nullptr) && got == count;
    }

private:
    HANDLE file_;
};

// Locked from its allocation until the bitmap has been made from it.
class GlobalPixels final : public PixelSink {
public:
    GlobalPixels() = default;
    GlobalPixels(const GlobalPixels&) = delete;
    GlobalPixels& operator=(const GlobalPixels&) = delete;
    ~GlobalPixels() {
        // The destructor's body runs before block_ is destroyed, so the memory is unlocked while
        // its handle still exists.
        if (bits_) GlobalUnlock(block_.Get());
    }

    std::uint8_t* Allocate(std::size_t size) noexcept override {
        block_.Reset(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size));
        // If allocation or locking fails, bits_ stays null and ReadBmp gives up.
        if (block_) bits_ = static_cast<std::uint8_t*>(GlobalLock(block_.Get()));
        return bits_;
    }

    const std::uint8_t* Bits() const noexcept { return bits_; }

private:
    fw::GlobalBlock block_;
    std::uint8_t* bits_ = nullptr;
};

}  // namespace

fw::Bitmap LoadBitmapFile(const std::string& fileName, std::int32_t& width,
                          std::int32_t& height) noexcept {
    if (NamesNoPicture(fileName)) return {};
    // Read-only: nothing is written, and a picture copied from a CD keeps its
    // read-only attribute.
    const fw::KernelHandle file = fw::OpenDiskFile(fileName);
    if (!file) return {};

    FileSource source(file.Get());
    GlobalPixels pixels;
    BmpPicture picture;
    // Left as they were when the header cannot be read.
    picture.width = width;
    picture.height = height;
    const bool read = ReadBmp(source, pixels, picture);
    width = picture.width;
    height = picture.height;
    if (!read) return {};

    // CreateDIBitmap takes the colour format from this DC; a fresh memory DC would give a
    // monochrome bitmap.
    const fw::DisplayDC display;
    if (!display) return {};
    // The vector holds the info header and then the colour table, as BITMAPINFO expects: 40 + 4 *
    // 256 = 1064 bytes at 8 bits.
    const auto* info = reinterpret_cast<const BITMAPINFO*>(picture.header.data());
    return fw::Bitmap(CreateDIBitmap(display.Get(), &info->bmiHeader, CBM_INIT, pixels.Bits(), info,
                                     DIB_RGB_COLORS));
}

void PaintBitmap(HDC dc, HBITMAP bitmap, const RECT& destination, int sourceWidth,
                 int sourceHeight) noexcept {
    const fw::MemoryDC memory(dc);
    if (!memory) return;
    const fw::Selection selection(memory.Get(), bitmap);
    const int width = destination.right - destination.left;
    const int height = destination.bottom - destination.top;
    if (width == sourceWidth && height == sourceHeight) {
        BitBlt(dc, destination.left, destination.top, width, height, memory.Get(), 0, 0, SRCCOPY);
        return;
    }
    const int oldMode = SetStretchBltMode(dc, HALFTONE);
    POINT oldOrigin{};
    SetBrushOrgEx(dc, 0, 0, &oldOrigin);  // HALFTONE leaves the brush origin undefined
    StretchBlt(dc, destination.left, destination.top, width, height, memory.Get(), 0, 0,
               sourceWidth, sourceHeight, SRCCOPY);
    SetBrushOrgEx(dc, oldOrigin.x, oldOrigin.y, nullptr);
    // Zero means the mode could not be set, so there is no old one to restore.
    if (oldMode) SetStretchBltMode(dc, oldMode);
}

}  // namespace launcher
