// The resources of launcher.exe and dummy.exe, read from the files as data:
// version block, icon groups, manifests and every dialog template.
#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "framework/handles.h"
#include "tests/wine/wine_driver.h"

namespace {

// Compares the resources of two built programs with values written out by hand, and in one test
// starts the programs to see which common controls library they load. A typical test maps a
// program as data, takes a resource as Bytes, and steps through it with Reader, whose reads share
// one position and so must follow the field order of the format. ParseVersionNode and
// ParseTemplate turn raw blocks into plain structs, which are then matched against tables such as
// kLauncherStrings and Templates(). Bytes point into the mapped module, so the module must stay
// loaded while they are read. Fatal assertions stand ahead of code that indexes or dereferences
// what they checked.
std::string ProgramPath(const char* program) {
    return wine_test::ProgramsDir() + "\\" + program;
}

// Mapping as a data file runs no code of the program and resolves none of its imports, so a
// program that could not start can still be examined. A failed load gives an empty Library, which
// callers assert on before they use the handle.
fw::Library LoadAsData(const char* program) {
    return fw::Library(
        LoadLibraryExA(ProgramPath(program).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
}

// A view that owns nothing: it points into the module it came from. Null data with size 0 stands
// for a missing resource, so a caller can test either field.
struct Bytes {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

// Empty when the module has no such resource.
Bytes Resource(HMODULE module, const char* type, const char* name) {
    // FindResourceA takes the name before the type, the reverse of this function's own parameters.
    HRSRC found = FindResourceA(module, name, type);
    if (!found) return {};
    HGLOBAL loaded = LoadResource(module, found);
    if (!loaded) return {};
    // LockResource only turns the handle into a pointer into the mapped module, so there is
    // nothing to unlock or free afterwards.
    return {static_cast<const std::uint8_t*>(LockResource(loaded)),
            static_cast<std::size_t>(SizeofResource(module, found))};
}

// Numbered resources travel as a pointer whose value is the number itself. The RT_ constants match
// the const char* parameter only in a build without UNICODE.
Bytes Resource(HMODULE module, const char* type, int id) {
    return Resource(module, type, MAKEINTRESOURCEA(id));
}

// Each UTF-16 unit from 0x80 up becomes one '?', so a surrogate pair gives two. Expected texts can
// therefore be plain ASCII literals, and any other character shows up as a mismatch against them.
std::string Narrow(const std::u16string& wide) {
    std::string text;
    for (char16_t c : wide) text += c < 0x80 ? static_cast<char>(c) : '?';
    return text;
}

// Reads little-endian fields from a resource; past the end it yields zeros
// and records the overrun, so a truncated resource fails the test instead of
// reading stray memory.
class Reader {
public:
    // The offset may lie past the end: nothing is read here, and the first read then records the
    // overrun.
    explicit Reader(Bytes bytes, std::size_t offset = 0) : bytes_(bytes), pos_(offset) {}

    bool Overrun() const { return overrun_; }
    std::size_t Position() const { return pos_; }
    // Moves without a bounds check; a position past the end is noticed by the next read, not here.
    void Seek(std::size_t pos) { pos_ = pos; }
    // Rounds up to a multiple of 4 counted from the start of the resource, not from the memory
    // address: 5 becomes 8, and 8 stays 8. A Reader opened in the middle of a block thus has to be
    // given the whole block and an offset, or its padding would be worked out from the wrong
    // origin.
    void AlignToDword() { pos_ = (pos_ + 3) & ~std::size_t{3}; }

    // The low byte comes first, so the bytes 34 12 give 0x1234. The fields are put together from
    // single bytes, which needs no alignment of the data in memory.
    std::uint16_t Word() {
        if (pos_ + 2 > bytes_.size) return Fail<std::uint16_t>();
        const std::uint16_t value = static_cast<std::uint16_t>(
            bytes_.data[pos_] | bytes_.data[pos_ + 1] << 8);
        pos_ += 2;
        return value;
    }
    std::uint32_t Dword() {
        // The low half is read in a statement of its own because the operands of | may be
        // evaluated in either order, and each Word() moves the position.
        const std::uint32_t low = Word();
        return low | static_cast<std::uint32_t>(Word()) << 16;
    }
    // Reinterprets the 16 bits as signed, which dialog coordinates need: a stored 0xFFDF is -33,
    // the top of the About button in MAIN1.
    std::int16_t Short() { return static_cast<std::int16_t>(Word()); }
    std::uint8_t Byte() {
        if (pos_ + 1 > bytes_.size) return Fail<std::uint8_t>();
        return bytes_.data[pos_++];
    }

    // Consumes the terminating NUL but leaves it out of the result. An unterminated string ends
    // too: at the end of the data Word() yields 0, which looks like the terminator, and the
    // overrun stays recorded.
    std::u16string WideString() {
        std::u16string text;
        while (!overrun_) {
            const std::uint16_t c = Word();
            if (c == 0) break;
            text += static_cast<char16_t>(c);
        }
        return text;
    }

    // A name or an ordinal (0xFFFF then the number), the ordinal as "#n".
    std::string NameOrOrdinal() {
        // The first word decides the form. A 0 is an empty name and takes up only that word;
        // 0xFFFF followed by 0x0080 gives "#128"; anything else is already the first character of
        // a string.
        const std::uint16_t first = Word();
        if (first == 0) return {};
        if (first == 0xFFFF) return "#" + std::to_string(Word());
        // Steps back so that WideString() sees the first character again. The position did move by
        // 2 before this: a failed Word() returns 0 and has left the function above.
        pos_ -= 2;
        return Narrow(WideString());
    }

private:
    template <typename T>
    T Fail() {
        // The flag is never cleared, and the position goes to the end so that later reads fail as
        // well unless Seek() moves back. Callers can read a run of fields and check Overrun() once
        // at the end.
        overrun_ = true;
        pos_ = bytes_.size;
        return T{};
    }

    Bytes bytes_;
    std::size_t pos_;
    bool overrun_ = false;
};

// ---------------------------------------------------------------------------
// Version resource

struct VersionNode {
    std::string key;
    // Size in bytes of the whole node, with header, value and children, but without the padding
    // before the next sibling. ParseVersionNode fills it in last, so it stays 0 in a node that
    // failed to parse.
    std::uint16_t length = 0;
    // 1 marks a text value; any other number is handled as binary.
    std::uint16_t type = 0;
    // Counted in characters for a text value but in bytes for a binary one, so it cannot be used
    // as an offset without looking at the type.
    std::uint16_t valueLength = 0;
    std::string text;  // the value of a text node, up to its NUL
    std::vector<VersionNode> children;
};

// One node at `offset` and everything inside it, within `end`; false for a
// node that does not fit.
bool ParseVersionNode(Bytes block, std::size_t offset, std::size_t end, VersionNode& node) {
    // Opened over the whole block rather than this node, because padding is counted from the start
    // of the resource.
    Reader reader(block, offset);
    const std::uint16_t length = reader.Word();
    node.valueLength = reader.Word();
    node.type = reader.Word();
    node.key = Narrow(reader.WideString());
    // The key may end on any even offset; the value starts at the next multiple of 4.
    reader.AlignToDword();
    const std::size_t nodeEnd = offset + length;
    // The three header words take 6 bytes, so a smaller length cannot be genuine. Refusing it also
    // keeps the loop below moving: a child of length 0 would leave the parent's position where it
    // was and be parsed again without end.
    if (reader.Overrun() || length < 6 || nodeEnd > end) return false;
    if (node.type == 1) {  // a text value, its length in characters
        // A second reader picks out the text so that it can stop at the NUL, while the first one
        // skips the value by its declared length. For "1.50" stored with its NUL the length is 5,
        // so the skip is 10 bytes whatever the text held.
        Reader text(block, reader.Position());
        for (std::uint16_t i = 0; i < node.valueLength; ++i) {
            const std::uint16_t c = text.Word();
            if (c == 0) break;
            node.text += c < 0x80 ? static_cast<char>(c) : '?';
        }
        reader.Seek(reader.Position() + 2u * node.valueLength);
    } else {
        // Binary values count in bytes, so there is no doubling: the fixed version block at the
        // root advances the position by its 52 bytes.
        reader.Seek(reader.Position() + node.valueLength);
    }
    reader.AlignToDword();
    // What remains up to nodeEnd is children. Rounding up may carry the position beyond nodeEnd
    // when a node's length leaves out its final padding, hence < and not a test for equality.
    while (reader.Position() < nodeEnd) {
        VersionNode child;
        // The child is bounded by this node's end, not the block's, so one that sticks out of its
        // parent is refused. A failure at any depth fails the whole tree.
        if (!ParseVersionNode(block, reader.Position(), nodeEnd, child)) return false;
        // Moves on by the child's own length, then over the padding which that length does not
        // include.
        reader.Seek(reader.Position() + child.length);
        reader.AlignToDword();
        node.children.push_back(std::move(child));
    }
    node.length = length;
    return true;
}

// Keeps the stored order, so a single comparison with a vector checks the number of children,
// their names and their order.
std::vector<std::string> Keys(const VersionNode& node) {
    std::vector<std::string> keys;
    for (const VersionNode& child : node.children) keys.push_back(child.key);
    return keys;
}

struct StringValue {
    const char* key;
    const char* value;
};

// The order matters as well as the contents: RawBlockHoldsOneStringTableWithKeysInOrder compares
// entry i with child i of the string table.
const StringValue kLauncherStrings[] = {
    {"CompanyName", "The Brelvane developers"},
    {"FileDescription", "Brelvane"},
    {"FileVersion", "1.50"},
    {"InternalName", "LAUNCHER"},
    {"LegalCopyright", "Free software, provided as is, without warranty."},
    {"OriginalFilename", "LAUNCHER.EXE"},
    {"ProductName", "Brelvane"},
    {"ProductVersion", "1.50"},
};

// Returns an empty vector when the size query or the read fails. Pointers that VerQueryValueA
// gives out lead into this buffer, so callers keep the vector alive while they use them.
std::vector<std::uint8_t> VersionInfo(const std::string& path) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
    std::vector<std::uint8_t> info(size);
    if (size == 0 || !GetFileVersionInfoA(path.c_str(), 0, size, info.data())) info.clear();
    return info;
}

// The fixed part holds the version as numbers and is independent of the strings, so the two are
// checked separately.
TEST(LauncherVersion, FixedPartDescribesRelease150) {
    std::vector<std::uint8_t> info = VersionInfo(ProgramPath("launcher.exe"));
    ASSERT_FALSE(info.empty());
    void* value = nullptr;
    UINT size = 0;
    // The path "\\" asks for the root block, whose value is the VS_FIXEDFILEINFO.
    ASSERT_TRUE(VerQueryValueA(info.data(), "\\", &value, &size));
    ASSERT_EQ(size, sizeof(VS_FIXEDFILEINFO));
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010005u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00000000u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010005u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0x00000000u);
    // The mask says which flag bits are meaningful. With all six of them valid and the flags 0,
    // the file declares itself neither a debug nor a prerelease build.
    EXPECT_EQ(fixed->dwFileFlagsMask, 0x3Fu);
    EXPECT_EQ(fixed->dwFileFlags, 0u);
    EXPECT_EQ(fixed->dwFileOS, 0x00000004u);  // VOS__WINDOWS32
    EXPECT_EQ(fixed->dwFileType, 0x00000001u);  // VFT_APP
    EXPECT_EQ(fixed->dwFileSubtype, 0u);
    EXPECT_EQ(fixed->dwFileDateMS, 0u);
    EXPECT_EQ(fixed->dwFileDateLS, 0u);
}

TEST(LauncherVersion, StringTableGivesEveryValue) {
    std::vector<std::uint8_t> info = VersionInfo(ProgramPath("launcher.exe"));
    ASSERT_FALSE(info.empty());
    for (const StringValue& s : kLauncherStrings) {
        SCOPED_TRACE(s.key);
        // The table name is a language and a code page in hex: 0409 is US English, and 04E4 is
        // 1252.
        const std::string query = std::string("\\StringFileInfo\\040904E4\\") + s.key;
        void* value = nullptr;
        UINT size = 0;
        ASSERT_TRUE(VerQueryValueA(info.data(), query.c_str(), &value, &size));
        EXPECT_STREQ(static_cast<const char*>(value), s.value);
    }
}

// Programs commonly use this table to learn which string tables exist. Here there is none, so the
// lookup must fail and the string table has to be named outright, as the test above does.
TEST(LauncherVersion, HasNoTranslationTable) {
    std::vector<std::uint8_t> info = VersionInfo(ProgramPath("launcher.exe"));
    ASSERT_FALSE(info.empty());
    void* value = nullptr;
    UINT size = 0;
    EXPECT_FALSE(VerQueryValueA(info.data(), "\\VarFileInfo\\Translation", &value, &size));
}

// VerQueryValue finds keys in any order and ignores blocks it is not asked
// for, so the layout itself is read from the raw resource.
TEST(LauncherVersion, RawBlockHoldsOneStringTableWithKeysInOrder) {
    fw::Library launcher = LoadAsData("launcher.exe");
    ASSERT_TRUE(launcher);
    const Bytes block = Resource(launcher.Get(), RT_VERSION, 1);
    ASSERT_NE(block.data, nullptr);

    VersionNode root;
    // Bounding the root by the resource size makes a block that claims more than is stored fail
    // here.
    ASSERT_TRUE(ParseVersionNode(block, 0, block.size, root));
    EXPECT_EQ(root.key, "VS_VERSION_INFO");
    EXPECT_EQ(root.valueLength, sizeof(VS_FIXEDFILEINFO));
    // Equality with a one-element vector also proves that there is exactly one child, which makes
    // children[0] below valid; the same holds for the string table under it.
    ASSERT_EQ(Keys(root), std::vector<std::string>{"StringFileInfo"});  // no VarFileInfo
    const VersionNode& stringInfo = root.children[0];
    ASSERT_EQ(Keys(stringInfo), std::vector<std::string>{"040904E4"});
    const VersionNode& table = stringInfo.children[0];

    // Fatal, because the loop indexes both the table and kLauncherStrings by the same i.
    ASSERT_EQ(table.children.size(), std::size(kLauncherStrings));
    for (std::size_t i = 0; i < table.children.size(); ++i) {
        SCOPED_TRACE(kLauncherStrings[i].key);
        EXPECT_EQ(table.children[i].key, kLauncherStrings[i].key);
        // Also a condition for the next check: the parser fills in text only for nodes of type 1.
        EXPECT_EQ(table.children[i].type, 1u);
        EXPECT_EQ(table.children[i].text, kLauncherStrings[i].value);
        EXPECT_TRUE(table.children[i].children.empty());
    }
}

// ---------------------------------------------------------------------------
// Icons

constexpr COLORREF kBlack = RGB(0, 0, 0);
// A COLORREF keeps red in the lowest byte, so in the hex of a failure message yellow is 0xffff and
// blue is 0xff0000.
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kSilver = RGB(192, 192, 192);
constexpr COLORREF kBlue = RGB(0, 0, 255);

struct IconImage {
    int bits;
    // The whole image as stored: 40 bytes of header, 4 per palette entry, 32 rows of pixels, and a
    // mask of 32 rows of 4 bytes. With 4 bits that is 40 + 64 + 512 + 128 = 744, with 1 bit 40 + 8
    // + 128 + 128 = 304.
    std::size_t bytes;
    std::vector<COLORREF> shows;  // colours some opaque pixel has
};

struct IconGroup {
    const char* program;
    int id;
    // In the order of the group's directory, since the tests pair image i here with directory
    // entry i.
    std::vector<IconImage> images;
};

struct Pixels {
    // One element for each opaque pixel, repeats included, in reading order from the top left.
    std::vector<COLORREF> colours;  // opaque pixels only
    bool topLeftTransparent = false;
};

// The colours of the opaque pixels of one 32 x 32 image with its AND mask.
Pixels ReadPixels(Bytes image, int bits) {
    Pixels pixels;
    // One palette entry per possible pixel value: 16 for 4 bits, 2 for 1 bit.
    const std::size_t paletteSize = std::size_t{1} << bits;
    const std::size_t xorOffset = 40 + 4 * paletteSize;
    const std::size_t xorStride = 4 * bits;  // 32 pixels, rows padded to 4 bytes
    const std::size_t andOffset = xorOffset + 32 * xorStride;
    // A short image gives the default result, without colours and with an opaque corner, so the
    // caller's checks fail rather than read past the end.
    if (andOffset + 32 * 4 > image.size) return pixels;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // y counts from the top of the picture, but the first stored row is the bottom one: y
            // = 0 is row 31. The mask uses the same order.
            const std::size_t row = static_cast<std::size_t>(31 - y);  // bottom-up
            // A set mask bit means transparent, and the leftmost pixel is the top bit of its byte:
            // x = 9 is byte 1, bit 0x40.
            const bool transparent =
                image.data[andOffset + row * 4 + x / 8] & (0x80 >> (x % 8));
            if (x == 0 && y == 0) pixels.topLeftTransparent = transparent;
            if (transparent) continue;
            // Finds the byte that holds the pixel, then picks its bits with the left pixel in the
            // high end. With 4 bits, x = 5 is in byte 2 and, being odd, in its low half; with 1
            // bit, x = 9 is in byte 1, shifted down by 6.
            const std::uint8_t packed = image.data[xorOffset + row * xorStride + x * bits / 8];
            const unsigned index = bits == 4 ? (x % 2 ? packed & 0x0F : packed >> 4)
                                             : (packed >> (7 - x % 8)) & 1;
            // Palette entries are stored as blue, green, red and a spare byte, so red is taken
            // from index 2.
            const std::uint8_t* quad = image.data + 40 + 4 * index;
            pixels.colours.push_back(RGB(quad[2], quad[1], quad[0]));
        }
    }
    return pixels;
}

const std::vector<IconGroup>& IconGroups() {
    static const std::vector<IconGroup> groups = {
        {"launcher.exe", 100, {{4, 744, {kYellow, kBlack}}}},
        {"launcher.exe", 101, {{4, 744, {kSilver}}}},
        {"launcher.exe", 102, {{4, 744, {kYellow, kBlack, kSilver}}}},
        {"dummy.exe",
         100,
         {{1, 304, {kBlack, RGB(255, 255, 255)}},
          {4, 744, {kBlue, kSilver}},
          {4, 744, {kBlue, kSilver}}}},
        {"dummy.exe", 101, {{4, 744, {kYellow, kBlack}}}},
    };
    return groups;
}

TEST(Icons, EveryGroupHoldsItsImagesAt32By32) {
    for (const IconGroup& group : IconGroups()) {
        SCOPED_TRACE(testing::Message() << group.program << " icon " << group.id);
        fw::Library module = LoadAsData(group.program);
        ASSERT_TRUE(module);
        const Bytes dir = Resource(module.Get(), RT_GROUP_ICON, group.id);
        ASSERT_NE(dir.data, nullptr);
        // The directory is a header of three words and then 14 bytes per image. The reads below
        // follow that layout, so leaving one out would shift every later field.
        Reader reader(dir);
        EXPECT_EQ(reader.Word(), 0u);
        EXPECT_EQ(reader.Word(), 1u);  // icons, not cursors
        const std::uint16_t count = reader.Word();
        // Fatal, because group.images is indexed up to this count.
        ASSERT_EQ(count, group.images.size());
        for (std::size_t i = 0; i < count; ++i) {
            const IconImage& want = group.images[i];
            SCOPED_TRACE(testing::Message() << "image " << i);
            EXPECT_EQ(reader.Byte(), 32u);
            EXPECT_EQ(reader.Byte(), 32u);
            // The colour count follows from the depth: 16 for 4 bits and 2 for 1 bit.
            EXPECT_EQ(reader.Byte(), 1u << want.bits);  // colour count
            // A reserved byte, read only to bring the position to the next field.
            reader.Byte();
            EXPECT_EQ(reader.Word(), 1u);  // planes
            EXPECT_EQ(reader.Word(), static_cast<unsigned>(want.bits));
            const std::uint32_t bytes = reader.Dword();
            const std::uint16_t imageId = reader.Word();
            // Checked before the id is used: past the end the id would read as 0 and the failure
            // would look like a missing image.
            ASSERT_FALSE(reader.Overrun());
            EXPECT_EQ(bytes, want.bytes);

            const Bytes image = Resource(module.Get(), RT_ICON, imageId);
            ASSERT_NE(image.data, nullptr);
            ASSERT_EQ(image.size, want.bytes);
            Reader header(image);
            // The image has a bitmap header of its own, which must agree with what the directory
            // said about size, planes and depth.
            EXPECT_EQ(header.Dword(), 40u);
            EXPECT_EQ(header.Dword(), 32u);
            EXPECT_EQ(header.Dword(), 64u);  // XOR bitmap and AND mask
            EXPECT_EQ(header.Word(), 1u);
            EXPECT_EQ(header.Word(), static_cast<unsigned>(want.bits));
            EXPECT_EQ(header.Dword(), 0u);  // BI_RGB

            // Asks Windows itself to accept the image, beyond the field checks. TRUE stands for an
            // icon rather than a cursor, and 0x00030000 is the format version the call requires.
            // The cast is there because the parameter is not const.
            HICON icon = CreateIconFromResourceEx(const_cast<BYTE*>(image.data),
                                                  static_cast<DWORD>(image.size), TRUE,
                                                  0x00030000, 32, 32, LR_DEFAULTCOLOR);
            EXPECT_NE(icon, nullptr);
            // The icon was created without LR_SHARED, so it belongs to the test and has to be
            // destroyed here.
            if (icon) DestroyIcon(icon);
        }
    }
}

// A cheap guard against swapped or blank pictures: each image shows the
// colours its picture is made of, on a transparent background.
TEST(Icons, PicturesShowTheirColoursOnATransparentBackground) {
    for (const IconGroup& group : IconGroups()) {
        fw::Library module = LoadAsData(group.program);
        ASSERT_TRUE(module);
        const Bytes dir = Resource(module.Get(), RT_GROUP_ICON, group.id);
        // Makes sure that every entry read below lies inside the directory: 6 bytes of header and
        // 14 per image, so 48 for a group of three.
        ASSERT_GE(dir.size, 6 + 14 * group.images.size());
        for (std::size_t i = 0; i < group.images.size(); ++i) {
            SCOPED_TRACE(testing::Message() << group.program << " icon " << group.id << " image "
                                            << i);
            // The image id is the last word of an entry, 12 bytes in. For i = 1 that is 6 + 14 +
            // 12 = 32.
            Reader entry(dir, 6 + 14 * i + 12);
            const Bytes image = Resource(module.Get(), RT_ICON, entry.Word());
            // Stops at a missing image, whose size is 0, before ReadPixels looks at the data.
            ASSERT_EQ(image.size, group.images[i].bytes);
            const Pixels pixels = ReadPixels(image, group.images[i].bits);
            // Only the listed colours are required; other colours in the picture do not fail the
            // test.
            for (COLORREF colour : group.images[i].shows) {
                SCOPED_TRACE(testing::Message() << "colour 0x" << std::hex << colour);
                EXPECT_NE(std::find(pixels.colours.begin(), pixels.colours.end(), colour),
                          pixels.colours.end());
            }
            // The corner pixel alone stands for the background.
            EXPECT_TRUE(pixels.topLeftTransparent);
        }
    }
}

// Compares the stored bytes of the first image in each group, so palette, pixels and mask must all
// be identical. The image ids may differ between the programs, since each is looked up in its own
// directory.
TEST(Icons, DummyBoltsAreTheLauncherIcon) {
    fw::Library launcher = LoadAsData("launcher.exe");
    fw::Library dummy = LoadAsData("dummy.exe");
    ASSERT_TRUE(launcher);
    ASSERT_TRUE(dummy);
    auto firstImage = [](HMODULE module, int group) {
        const Bytes dir = Resource(module, RT_GROUP_ICON, group);
        // A directory too short for one entry, or missing altogether, gives empty Bytes, which the
        // null checks below report.
        if (dir.size < 6 + 14) return Bytes{};
        Reader entry(dir, 6 + 12);
        return Resource(module, RT_ICON, entry.Word());
    };
    const Bytes ours = firstImage(dummy.Get(), 101);
    const Bytes theirs = firstImage(launcher.Get(), 100);
    ASSERT_NE(ours.data, nullptr);
    ASSERT_NE(theirs.data, nullptr);
    // Fatal, because memcmp reads ours.size bytes from both images.
    ASSERT_EQ(ours.size, theirs.size);
    EXPECT_EQ(std::memcmp(ours.data, theirs.data, ours.size), 0);
}

// ---------------------------------------------------------------------------
// Manifests

TEST(Manifests, AskForCommonControls6AsInvokerAndSystemDpi) {
    // Searched for as literal text, so spacing, quotes and attribute order in the manifest have to
    // match these strings; an equivalent manifest written differently would fail.
    const char* const needles[] = {
        "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
        "publicKeyToken=\"6595b64144ccf1df\"",
        "<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>",
        "<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true</dpiAware>",
        "<supportedOS Id=\"{e2011457-1546-43c5-a5fe-008deee3d3f0}\"/>",  // Vista
        "<supportedOS Id=\"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}\"/>",  // 7
        "<supportedOS Id=\"{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}\"/>",  // 8
        "<supportedOS Id=\"{1f676c76-80e1-4239-95bb-83d0f6d0da78}\"/>",  // 8.1
        "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>",  // 10
    };
    for (const char* program : {"launcher.exe", "dummy.exe"}) {
        SCOPED_TRACE(program);
        fw::Library module = LoadAsData(program);
        ASSERT_TRUE(module);
        // For an executable, Windows takes the manifest with id 1 when it creates the process.
        const Bytes manifest = Resource(module.Get(), RT_MANIFEST, 1);
        ASSERT_NE(manifest.data, nullptr);
        // Built from pointer and size, because a resource need not end in a NUL.
        const std::string text(reinterpret_cast<const char*>(manifest.data), manifest.size);
        for (const char* needle : needles) {
            SCOPED_TRACE(needle);
            EXPECT_NE(text.find(needle), std::string::npos);
        }
    }
}

// A manifest Windows cannot resolve stops a program before its first line
// runs; this one must also bring in common controls 6.
TEST(Manifests, ProgramsStartWithCommonControls6) {
    struct Case {
        const char* program;
        const char* windowClass;
    };
    const Case cases[] = {{"launcher.exe", "Brelvane"}, {"dummy.exe", "Dummy Installer"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        // A folder of its own: the launcher reads the settings beside it.
        wine_test::TempFolder folder("resources");
        // Declared after the folder and so destroyed before it: the folder outlives the program
        // that runs from it.
        wine_test::Program program(folder.CopyProgram(c.program));
        ASSERT_TRUE(program.Started());
        HWND window = program.WaitForWindow(c.windowClass);
        EXPECT_NE(window, nullptr);

        std::string comctl32;
        // Taken after the wait for the window, by which time the program has got past loading its
        // libraries.
        fw::KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, program.ProcessId()));
        MODULEENTRY32 module{};
        // Module32First fails unless the size is set beforehand.
        module.dwSize = sizeof module;
        // A failed snapshot is INVALID_HANDLE_VALUE, not null. In that case the path stays empty
        // and the check below fails.
        if (snapshot.Get() != INVALID_HANDLE_VALUE && Module32First(snapshot.Get(), &module)) {
            do {
                // The path is what tells the versions apart: version 6 is loaded from a
                // side-by-side folder with the version in its name, the older one from the system
                // folder. File names are compared regardless of case.
                if (_stricmp(module.szModule, "comctl32.dll") == 0) comctl32 = module.szExePath;
            } while (Module32Next(snapshot.Get(), &module));
        }
        EXPECT_NE(comctl32.find("6.0."), std::string::npos) << comctl32;

        // Posted rather than sent, so the test does not hang inside the call if the program has
        // stopped handling messages.
        if (window) PostMessageA(window, WM_CLOSE, 0, 0);
        // Requires a real exit code of 0: an optional without a value compares unequal.
        EXPECT_EQ(program.WaitForExit(), std::optional<DWORD>(0));
    }
}

// ---------------------------------------------------------------------------
// Dialog templates

struct Control {
    std::uint16_t id;
    const char* windowClass;  // upper case
    const char* text;         // "#n" for a resource ordinal
    // In dialog units relative to the dialog, and possibly negative for controls kept out of view.
    int x, y, cx, cy;
    std::uint32_t style;
};

// The expected side of a comparison. Templates() fills it by position, so reordering the fields
// would silently give numbers to the wrong ones.
struct Template {
    const char* program;
    const char* name;
    std::uint32_t style;
    const char* windowClass;
    const char* caption;
    int pointSize;
    int x, y, cx, cy;
    std::vector<Control> controls;
};

// The same control as read from the file. It has two fields that Control lacks, exStyle and
// extraBytes, because the test expects both to be 0 everywhere.
struct ParsedControl {
    std::uint32_t style = 0, exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::uint16_t id = 0;
    std::string windowClass, text;
    std::uint16_t extraBytes = 0;
};

struct ParsedTemplate {
    // When this is set, only style has been read as well, and it holds the signature rather than a
    // style; the other fields keep their defaults.
    bool extended = false;
    std::uint32_t style = 0, exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::string menu, windowClass, caption, face;
    int pointSize = 0;
    std::vector<ParsedControl> controls;
    bool overrun = false;
};

// Class names match regardless of case, and the predefined control classes
// may be stored as ordinals or as names.
std::string CanonicalClass(const std::string& stored) {
    // Ordinals arrive in the "#n" form of NameOrOrdinal(), in decimal: a stored 0x0082 is "#130",
    // a static. Names that are not predefined fall through and are only put in upper case, ASCII
    // letters alone.
    if (stored == "#128") return "BUTTON";
    if (stored == "#129") return "EDIT";
    if (stored == "#130") return "STATIC";
    if (stored == "#131") return "LISTBOX";
    if (stored == "#132") return "SCROLLBAR";
    if (stored == "#133") return "COMBOBOX";
    std::string upper = stored;
    for (char& ch : upper)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return upper;
}

ParsedTemplate ParseTemplate(Bytes bytes) {
    ParsedTemplate parsed;
    Reader reader(bytes);
    parsed.style = reader.Dword();
    // An extended template begins with the words 1 and 0xFFFF, which read together as 0xFFFF0001.
    // Its later fields are laid out differently, so parsing stops instead of misreading them.
    if (parsed.style == 0xFFFF0001u) {  // DLGTEMPLATEEX signature and version
        parsed.extended = true;
        return parsed;
    }
    parsed.exStyle = reader.Dword();
    // The number of controls sits between the styles and the position, and is kept until the loop
    // below.
    const std::uint16_t count = reader.Word();
    parsed.x = reader.Short();
    parsed.y = reader.Short();
    parsed.cx = reader.Short();
    parsed.cy = reader.Short();
    parsed.menu = reader.NameOrOrdinal();
    parsed.windowClass = reader.NameOrOrdinal();
    parsed.caption = Narrow(reader.WideString());
    // Point size and face name are stored only when the style has DS_SETFONT (0x40). Reading them
    // regardless would eat into the first control.
    if (parsed.style & DS_SETFONT) {
        parsed.pointSize = reader.Word();
        parsed.face = Narrow(reader.WideString());
    }
    // The overrun test ends the loop early when a damaged count promises more controls than the
    // data holds.
    for (std::uint16_t i = 0; i < count && !reader.Overrun(); ++i) {
        // Each control starts on a multiple of 4, while the strings before it may end on any even
        // offset.
        reader.AlignToDword();
        ParsedControl control;
        control.style = reader.Dword();
        control.exStyle = reader.Dword();
        control.x = reader.Short();
        control.y = reader.Short();
        control.cx = reader.Short();
        control.cy = reader.Short();
        control.id = reader.Word();
        control.windowClass = CanonicalClass(reader.NameOrOrdinal());
        control.text = reader.NameOrOrdinal();
        control.extraBytes = reader.Word();
        // Skips creation data of whatever length is given, so that the next control is still
        // found.
        reader.Seek(reader.Position() + control.extraBytes);
        parsed.controls.push_back(control);
    }
    parsed.overrun = reader.Overrun();
    return parsed;
}

constexpr std::uint16_t kNoId = 0xFFFF;  // -1: a static that code never addresses

// The control styles as the numbers stored in the file. All are WS_CHILD |
// WS_VISIBLE (0x50000000); WS_GROUP is 0x20000 and WS_TABSTOP 0x10000.
constexpr std::uint32_t kEntryList = 0x50A30061;      // + WS_BORDER, WS_VSCROLL, group, tab stop,
                                                      // LBS_NOTIFY, LBS_OWNERDRAWVARIABLE, LBS_HASSTRINGS
constexpr std::uint32_t kDefaultButton = 0x50030001;  // + group, tab stop, BS_DEFPUSHBUTTON
constexpr std::uint32_t kButton = 0x50030000;         // + group, tab stop, BS_PUSHBUTTON
constexpr std::uint32_t kAboutButton = 0x50020000;    // + group, BS_PUSHBUTTON, no tab stop
// The same number as kAboutButton: the low 16 bits mean something different for each window class,
// so a style can only be understood together with its class.
constexpr std::uint32_t kLabel = 0x50020000;          // + group, SS_LEFT
constexpr std::uint32_t kValue = 0x5002000C;          // + group, SS_LEFTNOWORDWRAP
// Adds up as 0x800000 for the border, 0x300000 for the scroll bars and 0x30000 for group and tab
// stop; the low part is 0x800 read-only, 0x80 and 0x40 for scrolling, and 4 for multiline.
constexpr std::uint32_t kTextBox = 0x50B308C4;        // + WS_BORDER, both scroll bars, group, tab stop,
                                                      // ES_MULTILINE, ES_AUTOVSCROLL, ES_AUTOHSCROLL, ES_READONLY
constexpr std::uint32_t kHiddenCancel = 0x50000000;   // + BS_PUSHBUTTON, neither group nor tab stop
constexpr std::uint32_t kCentred = 0x50020001;        // + group, SS_CENTER
constexpr std::uint32_t kAboutOk = 0x50010001;        // + tab stop, BS_DEFPUSHBUTTON, no group
constexpr std::uint32_t kIcon = 0x50000003;           // + SS_ICON

struct Box {
    int x, y, cx, cy;
};

struct MainLayout {
    const char* name;
    int pointSize;
    // Filled by position like Template, so the order of these boxes has to match the rows in
    // Templates().
    Box dialog, list, install, info, close, about;
};

// Holds what the four main windows share: ids, classes, texts, styles and the order of the
// controls. Only name, point size and boxes come from the layout.
Template MainTemplate(const MainLayout& l) {
    auto control = [](std::uint16_t id, const char* cls, const char* text, Box b,
                      std::uint32_t style) {
        return Control{id, cls, text, b.x, b.y, b.cx, b.cy, style};
    };
    // The style 0x80CA0040 is a popup with caption, system menu and minimize box, plus DS_SETFONT,
    // which makes the parser read the font. The controls are listed in stored order, which is also
    // the tab order.
    return {"launcher.exe",
            l.name,
            0x80CA0040,
            "Brelvane",
            "",
            l.pointSize,
            l.dialog.x,
            l.dialog.y,
            l.dialog.cx,
            l.dialog.cy,
            {control(101, "LISTBOX", "", l.list, kEntryList),
             control(1, "BUTTON", "Install", l.install, kDefaultButton),
             control(201, "BUTTON", "&Info...", l.info, kButton),
             control(2, "BUTTON", "Close", l.close, kButton),
             control(202, "BUTTON", "&About", l.about, kAboutButton)}};
}

// The windows as they were designed, written out here rather than taken from
// launcher.rc, so that a slip in either shows: positions and sizes in dialog
// units of each template's font, the four main layouts differing only in those.
std::vector<Template> Templates() {
    // The About button lies above the visible area in all four: in MAIN1 it runs from -33 to -18.
    // A negative position here is intended.
    const MainLayout layouts[] = {
        {"MAIN1", 8, {44, 36, 231, 171}, {10, 10, 210, 128}, {10, 150, 40, 15},
         {95, 150, 40, 15}, {180, 150, 40, 15}, {0, -33, 40, 15}},
        {"MAIN2", 10, {56, 54, 186, 143}, {6, 6, 174, 110}, {6, 124, 39, 15},
         {73, 124, 39, 15}, {141, 124, 39, 15}, {0, -36, 39, 15}},
        {"MAIN3", 12, {28, 34, 172, 115}, {6, 6, 159, 85}, {6, 99, 39, 12},
         {66, 99, 39, 12}, {126, 99, 39, 12}, {0, -27, 39, 12}},
        {"MAIN4", 18, {7, 16, 120, 82}, {4, 4, 112, 60}, {4, 70, 32, 9},
         {44, 70, 32, 9}, {84, 70, 32, 9}, {0, -21, 32, 9}},
    };
    std::vector<Template> templates;
    for (const MainLayout& layout : layouts) templates.push_back(MainTemplate(layout));

    // The style 0x80C800C0 is a popup with caption and system menu, with DS_MODALFRAME and
    // DS_SETFONT. The hidden Cancel button starts at y = 312, below the dialog's height of 200.
    templates.push_back({"launcher.exe", "INFO", 0x80C800C0, "", "Info", 8, 18, 18, 239, 200,
                         {{1, "BUTTON", "OK", 100, 180, 40, 15, kDefaultButton},
                          {kNoId, "STATIC", "Name", 10, 10, 40, 8, kLabel},
                          {kNoId, "STATIC", ":", 50, 10, 5, 8, kLabel},
                          {101, "STATIC", "", 55, 10, 176, 8, kValue},
                          {kNoId, "STATIC", "Description", 10, 25, 40, 8, kLabel},
                          {kNoId, "STATIC", ":", 50, 25, 5, 8, kLabel},
                          {102, "STATIC", "", 55, 25, 176, 8, kValue},
                          {kNoId, "STATIC", "Location", 10, 40, 40, 8, kLabel},
                          {kNoId, "STATIC", ":", 50, 40, 5, 8, kLabel},
                          {103, "STATIC", "", 55, 40, 176, 8, kValue},
                          {kNoId, "STATIC", "Installer", 10, 55, 40, 8, kLabel},
                          {kNoId, "STATIC", ":", 50, 55, 5, 8, kLabel},
                          {104, "STATIC", "(None)", 55, 55, 176, 8, kValue},
                          {201, "EDIT", "", 10, 70, 220, 100, kTextBox},
                          {2, "BUTTON", "Cancel", -4, 312, 36, 16, kHiddenCancel}}});

    templates.push_back({"launcher.exe", "INSTALLNOTES", 0x80C800C0, "", "Installation notes", 8,
                         15, 22, 239, 160,
                         {{1, "BUTTON", "OK", 100, 140, 40, 15, kDefaultButton},
                          {101, "EDIT", "", 10, 10, 220, 120, kTextBox},
                          {2, "BUTTON", "Cancel", -4, 296, 40, 16, kHiddenCancel}}});

    // "#100" is an ordinal in the form NameOrOrdinal() gives it: the static shows icon 100, the
    // one IconGroups() lists first.
    templates.push_back(
        {"launcher.exe", "ABOUT", 0x80C800C0, "", "About Brelvane", 8, 62, 25, 179, 202,
         {{kNoId, "STATIC", "#100", 80, 10, 18, 20, kIcon},
          {kNoId, "STATIC", "Brelvane", 5, 35, 170, 8, kCentred},
          {kNoId, "STATIC", "- A generic installation program launcher.", 5, 47, 170, 8,
           kCentred},
          {kNoId, "STATIC", "Free software, provided as is, without warranty.", 5, 71, 170, 8,
           kCentred},
          {1, "BUTTON", "OK", 69, 182, 40, 15, kAboutOk},
          {kNoId, "STATIC",
           "Questions, ideas or a collection to show?\nWe would be glad to hear from you:", 5, 90,
           170, 20, kCentred},
          {kNoId, "STATIC", "The Brelvane developers", 5, 110, 170, 8, kCentred},
          {kNoId, "STATIC", "Brelvane Project", 5, 120, 170, 8, kCentred},
          {kNoId, "STATIC", "Software Collections Lane 1", 5, 130, 170, 8, kCentred},
          {kNoId, "STATIC", "brelvane@example.org", 5, 140, 170, 8, kCentred},
          {kNoId, "STATIC", "https://brelvane.example.org", 5, 150, 170, 8, kCentred},
          {kNoId, "STATIC", "For further info please read the launcher.txt file.", 5, 165, 170, 8,
           kCentred},
          {2, "BUTTON", "Cancel", -36, 296, 32, 16, kHiddenCancel}}});

    // Styles appear as plain numbers here because most have no constant above. 0x50000007 is a
    // group box, drawn around the texts, and 0x50810000 an edit field with border and tab stop.
    // Texts are compared character for character, so their spelling must follow the resource.
    templates.push_back(
        {"dummy.exe", "MAIN", 0x80C80040, "Dummy Installer", "Dummy Installation Program", 8, 41,
         62, 239, 139,
         {{101, "BUTTON", "", 5, 5, 230, 105, 0x50000007},
          {kNoId, "STATIC", "Try your clipboard contents here :", 10, 81, 220, 8, 0x50020000},
          {kNoId, "EDIT", "", 10, 90, 220, 12, 0x50810000},
          {kNoId, "STATIC", "!!!! This is a dummy installation program !!!!", 10, 20, 210, 8,
           0x50020001},
          {kNoId, "STATIC", "This program is only provided to demonstrate how", 10, 40, 220, 8,
           0x50020001},
          {kNoId, "STATIC", "Brelvane works and is therefore NOT nessesary when", 10, 50, 220, 8,
           0x50020001},
          {kNoId, "STATIC", "using Brelvane for your own software collections.", 10, 60, 220, 8,
           0x50020001},
          {1, "BUTTON", "OK", 99, 120, 40, 15, 0x50030001}}});
    return templates;
}

TEST(DialogTemplates, MatchTheirLayoutsExactly) {
    for (const Template& want : Templates()) {
        SCOPED_TRACE(testing::Message() << want.program << " " << want.name);
        fw::Library module = LoadAsData(want.program);
        ASSERT_TRUE(module);
        const Bytes bytes = Resource(module.Get(), RT_DIALOG, want.name);
        ASSERT_NE(bytes.data, nullptr);
        const ParsedTemplate got = ParseTemplate(bytes);
        // Fatal, since an extended template leaves the remaining fields unread and each check
        // below would fail for that one reason.
        ASSERT_FALSE(got.extended) << "a DIALOGEX template";
        EXPECT_FALSE(got.overrun);
        EXPECT_EQ(got.style, want.style) << std::hex << got.style;
        EXPECT_EQ(got.exStyle, 0u);
        EXPECT_EQ(got.x, want.x);
        EXPECT_EQ(got.y, want.y);
        EXPECT_EQ(got.cx, want.cx);
        EXPECT_EQ(got.cy, want.cy);
        EXPECT_EQ(got.menu, "");
        // windres stores the class name in upper case; Windows matches class
        // names regardless of case.
        EXPECT_EQ(CanonicalClass(got.windowClass), CanonicalClass(want.windowClass));
        EXPECT_EQ(got.caption, want.caption);
        EXPECT_EQ(got.pointSize, want.pointSize);
        EXPECT_EQ(got.face, "MS Sans Serif");
        // Fatal, because the loop indexes both lists by the same i.
        ASSERT_EQ(got.controls.size(), want.controls.size());
        for (std::size_t i = 0; i < want.controls.size(); ++i) {
            const Control& w = want.controls[i];
            // Paired by position, not by id, since many statics share kNoId. A control moved
            // within the template therefore fails, even if nothing else about it changed.
            const ParsedControl& g = got.controls[i];
            SCOPED_TRACE(testing::Message() << "control " << i + 1 << " (" << w.text << ")");
            EXPECT_EQ(g.id, w.id);
            EXPECT_EQ(g.windowClass, w.windowClass);
            EXPECT_EQ(g.text, w.text);
            EXPECT_EQ(g.style, w.style) << std::hex << g.style << " instead of " << w.style;
            EXPECT_EQ(g.exStyle, 0u);
            EXPECT_EQ(g.x, w.x);
            EXPECT_EQ(g.y, w.y);
            EXPECT_EQ(g.cx, w.cx);
            EXPECT_EQ(g.cy, w.cy);
            EXPECT_EQ(g.extraBytes, 0u);
        }
    }
}

}  // namespace
