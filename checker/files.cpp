// The files the settings name: pictures, the splash sound, the dialogs'
// texts and the installers.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "checker/check_internal.h"
#include "media/bmp.h"
#include "startup/text.h"
#include "startup/unicode.h"
#include "ui/install.h"

namespace launcher::checking {

// Where a path the launcher would open lies in the collection: "/" between
// names, or nothing when it lies outside (another drive, a network share,
// above the root). The launcher's current folder is the root.
std::optional<std::string> InCollection(std::string_view launcherPath, const StartupPaths& paths) {
    std::string path(launcherPath);
    // One kind of separator from here on, so that a share written "//server" is caught by the next
    // test as well.
    std::replace(path.begin(), path.end(), '/', '\\');
    if (path.substr(0, 2) == "\\\\") return std::nullopt;
    if (path.size() >= 2 && path[1] == ':') {
        if (!EqualsIgnoringAsciiCase(path.substr(0, 2), paths.ProgramDrive)) return std::nullopt;
        // Once the drive matches it is dropped. With drive C:, "C:\Games\..\docs/readme.txt"
        // leaves the names Games, "..", docs and readme.txt, which join to "docs/readme.txt".
        path.erase(0, 2);
    }
    std::vector<std::string> names;
    std::string name;
    std::string rest;
    // Closes the last name with a separator too, so that the loop hands it out like the others.
    // Doubled separators only make empty names, which are skipped.
    path += '\\';
    while (SplitAt(path, "\\", name, rest)) {
        path.swap(rest);
        if (name.empty() || name == ".") continue;
        if (name == "..") {
            // A ".." with no name left to remove climbs above the root. It is judged step by step:
            // "a\..\b" stays inside, while "..\a" does not.
            if (names.empty()) return std::nullopt;
            names.pop_back();
            continue;
        }
        names.push_back(name);
    }
    // Windows drops the trailing dots and blanks of the last name:
    // "readme.txt." opens readme.txt.
    if (!names.empty()) {
        std::string& last = names.back();
        // A name made only of dots and blanks gives npos, and npos + 1 is 0, so the whole name is
        // erased and then dropped.
        last.erase(last.find_last_not_of(". ") + 1);
        if (last.empty()) names.pop_back();
    }
    std::string joined;
    for (const std::string& part : names) joined += (joined.empty() ? "" : "/") + part;
    // An empty result is the root folder itself, not a failure; callers that need a file must test
    // for it.
    return joined;
}

// Expects "/" between names, as InCollection returns them. The result is the device's name in
// capitals, for the message: "docs/Com1.txt" gives COM1.
std::optional<std::string> DeviceNamed(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    std::string name(path.substr(slash == std::string_view::npos ? 0 : slash + 1));
    // The device is the name up to its first dot, blanks before the dot
    // left out: "com1.txt" and "aux .log" are devices in any folder.
    name = name.substr(0, name.find('.'));
    name.erase(name.find_last_not_of(' ') + 1);
    const std::string lower = Lower(name);
    static constexpr std::string_view kDevices[] = {"con", "prn", "aux", "nul"};
    // Only the digits 1 to 9 count, and the length must be four, so "com10" and "com0" are
    // ordinary names.
    const bool numbered = lower.size() == 4 &&
                          (lower.starts_with("com") || lower.starts_with("lpt")) &&
                          lower[3] >= '1' && lower[3] <= '9';
    if (!numbered &&
        std::find(std::begin(kDevices), std::end(kDevices), lower) == std::end(kDevices)) {
        return std::nullopt;
    }
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return upper;
}

namespace {

// A pixel block no larger than the file: a header that claims more than the
// file holds is refused here, and told apart as a file cut short.
class BoundedPixels final : public PixelSink {
public:
    explicit BoundedPixels(std::size_t most) : most_(most) {}

    // Returns null both for a size above the limit and when memory runs out; the flag tells the
    // two apart afterwards. Being noexcept, it needs the nothrow form of new, as an exception
    // leaving it would end the program.
    std::uint8_t* Allocate(std::size_t size) noexcept override {
        if (size > most_) {
            claimedTooMuch_ = true;
            return nullptr;
        }
        block_.reset(new (std::nothrow) std::uint8_t[size]);
        return block_.get();
    }

    bool ClaimedTooMuch() const { return claimedTooMuch_; }

private:
    std::size_t most_;
    // The sink owns the block and frees it when LoadPicture returns, so pixels must not be read
    // through the picture after that.
    std::unique_ptr<std::uint8_t[]> block_;
    bool claimedTooMuch_ = false;
};

// Reads a little-endian number from its highest byte down, for at most four bytes: 36 04 00 00
// gives 0x436, or 1078. Bytes past the end count as 0, so a header field can be read from a file
// of any length.
std::uint32_t Little(std::string_view bytes, std::size_t at, std::size_t count) {
    std::uint32_t value = 0;
    for (std::size_t i = count; i-- > 0;) {
        value =
            value << 8 | (at + i < bytes.size() ? static_cast<unsigned char>(bytes[at + i]) : 0u);
    }
    return value;
}

// What the loader makes of a picture, and the header fields that explain it.
struct LoadedPicture {
    BmpVerdict verdict = BmpVerdict::Read;
    BmpPicture picture;
    bool claimedTooMuch = false;  // the header claims more pixels than the file holds
    // This and the fields below are taken from the bytes and not from the loader, so they can
    // explain a refusal as well.
    std::uint32_t headerSize = 0;
    std::uint32_t bits = 0;
    std::size_t pixelOffset = 0;  // where the loader reads the pixels from
    std::uint32_t colorsUsed = 0;
    std::uint32_t tableSize = 0;  // the colours the loader reads
    // A table cut to the colours used moves the pixels forward: the loader
    // then reads past the end, or a shifted picture.
    bool shortTable = false;
};

// Fields the loader does not read, from the start of the file.
constexpr std::size_t kDataOffsetAt = 10;
constexpr std::size_t kCompressionAt = kBmpInfoHeaderOffset + 16;
constexpr std::size_t kColorsUsedAt = kBmpInfoHeaderOffset + 32;
// These are the values of BI_RLE8 and BI_RLE4 in a BMP header.
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;

LoadedPicture LoadPicture(std::string_view bytes) {
    LoadedPicture p;
    MemoryBytes source(bytes);
    // The limit is the size of the whole file, which uncompressed pixels stored in it cannot
    // exceed.
    BoundedPixels pixels(bytes.size());
    p.verdict = ReadBmpVerdict(source, pixels, p.picture);
    p.claimedTooMuch = pixels.ClaimedTooMuch();
    p.headerSize = Little(bytes, kBmpInfoHeaderOffset, 4);
    p.bits = Little(bytes, kBmpBitCountOffset, 2);
    // Above 8 bits there is no palette to measure, and the shift below would be undefined from 32
    // bits on. The table size and the pixel offset then stay 0.
    if (p.bits <= 8) {
        p.tableSize = 1u << p.bits;
        // The table has one entry of 4 bytes for each possible value. At 8 bits that is 256
        // colours, so the pixels are read from 1024 bytes after the header.
        p.pixelOffset = kBmpInfoHeaderOffset + kBmpInfoHeaderSize + std::size_t{4} * p.tableSize;
    }
    p.colorsUsed = Little(bytes, kColorsUsedAt, 4);
    // In a BMP header 0 colours used stands for the full table. A count of 16 at 8 bits is short:
    // the pixels were then stored 240 entries, or 960 bytes, before the place they are read from.
    p.shortTable = p.colorsUsed != 0 && p.colorsUsed < p.tableSize;
    return p;
}

struct Told {
    std::string what;  // the reason, or the whole message
    std::string hint;
};

// The command that turns any picture into one the loader draws: a Windows 3
// header, 256 colours, no transparency to lose, no compression.
std::string ConvertHint(const std::string& file) {
    // A name with a blank is quoted for the command line, and the "BMP3:" prefix must go inside
    // the quotes to stay one argument with the name.
    const std::string named = file.find(' ') == std::string::npos ? file : "\"" + file + "\"";
    const std::string target = file.find(' ') == std::string::npos ? "BMP3:" + file
                                                                   : "\"BMP3:" + file + "\"";
    return "convert it with ImageMagick: convert " + named +
           " -background white -alpha remove -alpha off -colors 256 -type Palette -compress none " +
           target;
}
constexpr std::string_view kFullTableHint = "save it with a full colour table";

std::string TableSaid(const LoadedPicture& p) {
    return "its colour table has " + std::to_string(p.colorsUsed) +
           " colours, and the loader reads " + std::to_string(p.tableSize);
}

// The order of the tests matters: a negative height is told first, then sizes or bits of 0, and
// what remains of the NoImage cases is put down to a picture that is too large.
Told NoImageReason(const LoadedPicture& p) {
    const std::string size = std::to_string(p.picture.width) + " x " +
                             std::to_string(p.picture.height);
    if (p.picture.height < 0) {
        return {"it is stored top-down (its height is negative)",
                "save it bottom-up, as most programs do"};
    }
    if (p.picture.width <= 0 || p.picture.height == 0 || p.bits == 0) {
        return {"it has no pixels (" + size + ", " + std::to_string(p.bits) + " bits per pixel)",
                ""};
    }
    return {"it claims " + size + " pixels, too many to load", ""};
}

Told MissingPixelsReason(const LoadedPicture& p, std::size_t fileSize) {
    // Without the sink's flag the refusal was a real lack of memory. With it, the header asked for
    // more than the file holds, which is told as missing pixels below.
    if (p.verdict == BmpVerdict::NoMemory && !p.claimedTooMuch) {
        return {"there is no memory for its pixels", ""};
    }
    // The sizes are unsigned, so a file that ends before the pixels must be caught before
    // subtracting: 1000 bytes with an offset of 1078 leave 0.
    const std::size_t there = fileSize > p.pixelOffset ? fileSize - p.pixelOffset : 0;
    const std::string pixelsSaid = std::to_string(p.picture.width) + " x " +
                                   std::to_string(p.picture.height) + " pixels (" +
                                   std::to_string(p.picture.imageSize) + " bytes)";
    const std::string fromOffset = " from offset " + std::to_string(p.pixelOffset);
    // A short table is named before a cut file, because it explains the missing bytes: the pixels
    // may all be there, only further forward.
    if (p.shortTable) {
        return {TableSaid(p) + ", so it takes its " + pixelsSaid + fromOffset +
                    ", where the file has " + std::to_string(there) + " bytes left",
                std::string(kFullTableHint)};
    }
    return {"it is cut short: its " + pixelsSaid + " are read" + fromOffset +
                ", and the file has " + std::to_string(there) + " bytes there",
            ""};
}

// Why the loader refuses a picture it did not read.
Told RefusalReason(const LoadedPicture& p, std::string_view bytes, const std::string& file) {
    switch (p.verdict) {
    // The caller comes here only for refused pictures; for Read the result is empty.
    case BmpVerdict::Read:
        break;
    case BmpVerdict::NoInfoHeader:
        return {"it is only " + std::to_string(bytes.size()) + " bytes long", ""};
    case BmpVerdict::OtherHeaderSize:
        // The "BM" mark is looked at only once the header size has failed, to tell some other kind
        // of file from a BMP with another header.
        if (bytes.substr(0, 2) != "BM") return {"it is not a BMP picture", ConvertHint(file)};
        return {"its header is " + std::to_string(p.headerSize) + " bytes, and only the " +
                    std::to_string(kBmpInfoHeaderSize) + "-byte Windows 3 header is read",
                ConvertHint(file)};
    case BmpVerdict::TooManyBits:
        return {"it has " + std::to_string(p.bits) +
                    " bits per pixel, and only pictures with a palette (1, 4 or 8) load",
                ConvertHint(file)};
    case BmpVerdict::NoColorTable:
        return {p.shortTable ? TableSaid(p) + ": the file ends before them"
                             : "it ends inside its colour table of " +
                                   std::to_string(p.tableSize) + " colours",
                std::string(kFullTableHint)};
    case BmpVerdict::NoImage:
        return NoImageReason(p);
    case BmpVerdict::NoMemory:
    case BmpVerdict::NoPixels:
        return MissingPixelsReason(p, bytes.size());
    }
    return {};
}

}  // namespace

// The shared first step for files named in the settings. It either returns the path inside the
// collection, for the caller to look into the contents, or reports why not and returns nothing, so
// callers just stop then. The consequence is the caller's wording of what the user will notice.
std::optional<std::string> Checker::NamedFile(std::size_t line, std::string_view key,
                                              std::string_view written, std::string_view path,
                                              std::string_view consequence) {
    const std::optional<std::string> inside = InCollection(path, paths_);
    std::string said = std::string(key) + " " + Quoted(written);
    if (!inside) {
        Add(line, Severity::Note, said + " is outside the collection and is not checked");
        return std::nullopt;
    }
    // Tested before the search for the file: a device name means the device in any folder, whether
    // or not such a file is listed.
    if (const std::optional<std::string> device = DeviceNamed(*inside)) {
        Add(line, Severity::Error,
            said + " names the device " + *device +
                ", and the launcher reads files on a disk only: " + std::string(consequence));
        return std::nullopt;
    }
    const std::string shown = WithBackslashes(*inside);
    // The resolved path is added to the message only if it differs from what was written, as it
    // does after macros or "..".
    if (!EqualsIgnoringAsciiCase(shown, written)) said += " names " + shown + ", which";
    if (inside->empty() || !files_.Exists(*inside)) {
        Add(line, Severity::Error, said + " is not in the collection: " + std::string(consequence));
        return std::nullopt;
    }
    // In lower case, so that different spellings of one file give the same key.
    namedFiles_.insert(Lower(*inside));
    NoteIfRelative(line, key, written);
    return inside;
}

void Checker::CheckPicture(std::string_view key, std::string_view consequence) {
    const std::string written = Value(kOptionsSection, key);
    // Any key but SplashBMP is taken for the background picture.
    const std::string path = key == OptionName("SplashBMP") ? options_.SplashBMP : options_.BackBMP;
    if (path.empty()) return;
    const std::size_t line = LineOf(kOptionsSection, key);
    const std::string said = std::string(key) + " " + Quoted(written);
    // Must come before NamedFile, which would look for a file whose name starts with ";" and
    // report it missing.
    if (NamesNoPicture(path)) {
        Add(line, Severity::Error,
            said + " starts with \";\", so no picture is loaded and " + std::string(consequence),
            "to have no picture, leave " + std::string(key) + " out");
        return;
    }
    const std::optional<std::string> file = NamedFile(line, key, written, path, consequence);
    if (!file) return;
    const std::optional<std::string> bytes = files_.Read(*file);
    if (!bytes) return;

    // From here on each error returns, so a picture gets at most one error with the first reason
    // found. The two warnings at the end do not return and can appear together.
    const LoadedPicture p = LoadPicture(*bytes);
    const std::string then = "; " + std::string(consequence);
    if (p.verdict != BmpVerdict::Read) {
        const Told reason = RefusalReason(p, *bytes, *file);
        Add(line, Severity::Error, said + " is refused by the loader: " + reason.what + then,
            reason.hint);
        return;
    }
    // Loaded, but not as the author will expect.
    if (p.bits != 1 && p.bits != 4 && p.bits != 8) {
        Add(line, Severity::Error,
            said + " has " + std::to_string(p.bits) +
                " bits per pixel, which Windows does not draw" + then,
            ConvertHint(*file));
        return;
    }
    // The loader hands the compression field to GDI as it is: GDI unpacks
    // run lengths of the picture's own depth and refuses every other kind.
    const std::uint32_t compression = Little(*bytes, kCompressionAt, 4);
    // Each run-length kind belongs to one depth: kRle8 on a 4-bit picture is refused like an
    // unknown compression.
    const bool runLengths =
        (compression == kRle8 && p.bits == 8) || (compression == kRle4 && p.bits == 4);
    if (compression != 0 && !runLengths) {
        Add(line, Severity::Error,
            said + " has compression " + std::to_string(compression) +
                ", which Windows does not draw at " + std::to_string(p.bits) + " bits per pixel" +
                then,
            ConvertHint(*file));
        return;
    }
    if (compression != 0) {
        Warn(line, said + " is compressed, and the loader reads it as if it were not",
             "save it uncompressed");
    }
    const std::uint32_t dataOffset = Little(*bytes, kDataOffsetAt, 4);
    // The stated offset is trusted only in a file that starts with "BM", and 0 states nothing.
    // With a table of 16 colours at 8 bits it lies 960 bytes before the place the loader reads
    // from, so the warning appears.
    if (bytes->substr(0, 2) == "BM" && dataOffset != 0 && dataOffset != p.pixelOffset) {
        Warn(line,
             said + " keeps its pixels at offset " + std::to_string(dataOffset) +
                 ", and the loader reads them from " + std::to_string(p.pixelOffset) +
                 ": the picture shows shifted",
             "save it again, with its pixels right after the colour table");
    }
}

void Checker::CheckSound() {
    const std::string_view key = OptionName("SplashWAV");
    const std::string written = Value(kOptionsSection, key);
    if (options_.SplashWAV.empty()) return;
    const std::size_t line = LineOf(kOptionsSection, key);
    const std::string said = std::string(key) + " " + Quoted(written);
    // The sound belongs to the splash picture. Without one the file is not examined, since its
    // contents make no difference.
    if (options_.SplashBMP.empty()) {
        Warn(line, said + " is never played: there is no " + std::string(OptionName("SplashBMP")));
        return;
    }
    if (flags_.NoSplash) return;
    const std::optional<std::string> file =
        NamedFile(line, key, written, options_.SplashWAV, "the splash is silent");
    if (!file) return;
    std::uint64_t size = 0;
    // Twelve bytes are enough to know a WAVE file: "RIFF", a four-byte size, then "WAVE" at offset
    // 8.
    const std::optional<std::string> bytes = files_.ReadStart(*file, 12, size);
    if (bytes && (bytes->size() < 12 || bytes->compare(0, 4, "RIFF") != 0 ||
                  bytes->compare(8, 4, "WAVE") != 0)) {
        Warn(line, said + " is not a WAVE file: the splash is silent");
    }
}

void Checker::CheckTextFile(std::size_t line, std::string_view key, std::string_view written,
                            std::string_view path, std::string_view consequence) {
    const std::optional<std::string> file = NamedFile(line, key, written, path, consequence);
    if (!file) return;
    // The dialog reads no further than its limit and a character past it.
    std::uint64_t size = 0;
    // Only the start is read, so the length of the returned bytes says nothing about the whole
    // file; the size comes back separately for the test at the end.
    const std::optional<std::string> bytes =
        files_.ReadStart(*file, kTextFileLimit + kTextFileLookAhead, size);
    if (!bytes) return;
    const std::string said = std::string(key) + " " + Quoted(written);
    const FileText dialog = DecodeTextFile(*bytes, kTextFileLimit);
    ReportTextFileEncoding(line, said, dialog.seen, dialog.encoding);
    if (dialog.nul != std::string_view::npos) {
        Warn(line, said + " has a NUL " +
                       (dialog.encoding == FileEncoding::Ansi ? "byte" : "character") +
                       " at offset " + std::to_string(dialog.nul) +
                       ": the dialog shows only the text before it");
    }
    // The dialog shows its text up to the first NUL.
    const std::string_view shown = std::string_view(dialog.text).substr(0, dialog.text.find('\0'));
    for (std::size_t at = shown.find('\n'); at != std::string_view::npos;
         at = shown.find('\n', at + 1)) {
        // Looks for an LF without a CR before it; an LF at the very start has nothing before it
        // and counts too. In "a\nb" the LF at 1 follows "a", so the warning is given. One such
        // line end is enough, and the loop stops there.
        if (at == 0 || shown[at - 1] != '\r') {
            Warn(line, said + " has line ends without CR: the dialog runs those lines together",
                 "save it with CR LF line ends");
            break;
        }
    }
    if (size > kTextFileLimit) {
        Warn(line, said + " is " + std::to_string(size) +
                       " bytes long: the dialog shows only the first " +
                       std::to_string(kTextFileLimit));
    }
}

void Checker::CheckInstaller(std::size_t line, std::string_view written,
                             std::string_view commandLine) {
    // Tells whether a path is a file of the collection. It is also the probe handed to
    // SplitCommandLine, so that the split rests on the collection's files and not on those of the
    // machine running the check.
    auto exists = [&](const std::string& path) {
        const std::optional<std::string> inside = InCollection(path, paths_);
        return inside && !inside->empty() && files_.Exists(*inside);
    };
    // The system splits a quoted program off at its closing quote, and
    // starts nothing without one or with nothing inside.
    const std::string said = std::string(EntryKeyName("InstallApp")) + " " + Quoted(written);
    // A line of blanks alone gives npos, which the minimum turns into the length, so the trimmed
    // text is empty and substr does not throw.
    const std::string_view trimmed =
        commandLine.substr(std::min(commandLine.find_first_not_of(' '), commandLine.size()));
    if (trimmed.starts_with('"')) {
        const std::size_t close = trimmed.find('"', 1);
        if (close == std::string_view::npos) {
            Add(line, Severity::Error,
                said + " opens a quote that is never closed: Install shows \"Execute Error\"",
                "close the quote after the program's name");
            return;
        }
        // True when only blanks stand between the quotes: in "\"  \" /s" the first character that
        // is no blank, from 1 on, is the closing quote at 3.
        if (trimmed.find_first_not_of(' ', 1) == close) {
            Add(line, Severity::Error,
                said + " names no program between its quotes: Install shows \"Execute Error\"");
            return;
        }
    }
    const ProgramAndArguments split = SplitCommandLine(commandLine, exists);
    if (split.program.empty()) return;
    // The name as written is tried first and then with ".exe" added, so "setup" finds setup.exe.
    // The first hit ends the check, and only when both fail is the installer reported as missing.
    for (const std::string& program : {split.program, split.program + ".exe"}) {
        if (!exists(program)) continue;
        // The value can be taken without a test, because the probe has just found this same path
        // inside the collection.
        namedFiles_.insert(Lower(*InCollection(program, paths_)));
        // The written text split as the launcher splits the expanded one, so
        // that hints keep the author's macros.
        const ProgramAndArguments writtenSplit =
            SplitCommandLine(written, [&](const std::string& path) {
                std::string expanded = path;
                // Works on a copy: the macros are expanded only for the probe, and the split
                // returns the pieces as they were written.
                ExpandMacros(expanded, paths_);
                return exists(expanded);
            });
        CheckInstallerFolder(line, written, commandLine, split.program, writtenSplit);
        return;
    }
    ReportMissingInstaller(line, written, commandLine, split.program);
}

// Where the installer starts: in its own folder only when the launcher can
// work that folder out and enter it.
void Checker::CheckInstallerFolder(std::size_t line, std::string_view written,
                                   std::string_view commandLine, const std::string& program,
                                   const ProgramAndArguments& writtenSplit) {
    const std::string said = std::string(EntryKeyName("InstallApp")) + " " + Quoted(written);
    const std::string ownFolder = InstallerDirectory(program);
    // Compares the folder worked out from the program alone with the one from the whole line. In
    // "tools\setup.exe /d=c:\x" the last backslash stands in the argument, so the two differ and
    // the line is reported. A program without a folder of its own has nothing to compare.
    if (!ownFolder.empty() && InstallerDirectory(commandLine) != ownFolder) {
        Warn(line,
             said + " starts its installer in the launcher's current folder, not in its own: "
                    "unquoted, its folder is read up to the last \"\\\" of the whole line, "
                    "arguments included, and " +
                 Quoted(DirectoryToEnter(InstallerDirectory(written))) + " cannot be entered",
             "quote the program: write " +
                 QuotedInFull("\"" + writtenSplit.program + "\" " + writtenSplit.arguments));
        return;
    }
    // A bare name is found beside the launcher, wherever it was started.
    if (writtenSplit.program.find_first_of("\\/") != std::string::npos) {
        // Passes on where the program itself begins, past leading blanks and an opening quote, so
        // that the test for a rooted path sees its first character. With two blanks and a quote in
        // front that is position 3.
        const std::size_t start = std::min(written.find_first_not_of(' '), written.size());
        NoteIfRelative(line, EntryKeyName("InstallApp"), written,
                       written.substr(start).starts_with('"') ? start + 1 : start);
    }
}

void Checker::ReportMissingInstaller(std::size_t line, std::string_view written,
                                     std::string_view commandLine, const std::string& split) {
    // Name the program as the author most likely meant it, the text up to
    // the first blank.
    std::string program(commandLine);
    TrimSpaces(program);
    // Inside quotes the split already ends at the right place. Unquoted, it may run over several
    // words, so the first word is taken instead.
    if (!program.empty() && program.front() == '"') {
        program = split;
    } else {
        program = program.substr(0, program.find(' '));
    }
    const std::optional<std::string> inside = InCollection(program, paths_);
    const std::string said = std::string(EntryKeyName("InstallApp")) + " " + Quoted(written);
    if (!inside) {
        Add(line, Severity::Note, said + " is outside the collection and is not checked");
        return;
    }
    // Only a name without any folder or drive is searched for by the system, so it may still start
    // and gets a warning. A path that leads to nothing is an error.
    if (program.find_first_of("\\/:") == std::string::npos) {
        Warn(line, said + " is not in the collection: it starts only if the system finds " +
                       Quoted(program) + " on its search path");
        return;
    }
    std::string message = said;
    const std::string shown = WithBackslashes(*inside);
    if (!EqualsIgnoringAsciiCase(shown, written)) message += " names " + shown + ", which";
    Add(line, Severity::Error,
        message + " is not in the collection: Install shows \"Execute Error\"");
}

// The start is where the path begins within the written text. It is kept with the name, because
// the hint must put the macro at that place and leave what comes before untouched.
void Checker::NoteIfRelative(std::size_t line, std::string_view key, std::string_view written,
                             std::size_t start) {
    const std::string_view path = written.substr(start);
    const bool rooted = path.starts_with(kCurrentPathMacro) || path.starts_with(kCurrentDriveMacro) ||
                        (path.size() >= 2 && path[1] == ':') ||
                        (!path.empty() && (path.front() == '\\' || path.front() == '/'));
    // Only remembered here, since another check may still report the same line. CheckRelativeNames
    // therefore has to run after all the checks that add findings to those lines.
    if (!rooted) relativeNames_.push_back({line, std::string(key), std::string(written), start});
}

// Only on a line with nothing else wrong: a file that fails from the
// collection's root fails from anywhere.
void Checker::CheckRelativeNames() {
    std::set<std::size_t> reported;
    // The lines are gathered before the first warning is added. This keeps the loop off a list
    // that grows, and lets two relative names on one line both be told. Findings of any severity
    // count, notes included.
    for (const Finding& finding : findings_) reported.insert(finding.line);
    for (const RelativeName& name : relativeNames_) {
        if (reported.contains(name.line)) continue;
        // Leading ".\" steps are dropped, as the macro and a backslash take their place. For
        // "\"setup\a.exe\"" with start 1 the hint keeps the quote, then puts the macro, a
        // backslash and the rest.
        std::string_view below = std::string_view(name.written).substr(name.start);
        while (below.starts_with(".\\") || below.starts_with("./")) below.remove_prefix(2);
        Warn(name.line,
             name.key + " " + Quoted(name.written) +
                 " is a relative name, read from the folder the launcher was started in: it is "
                 "sure to be found only when that is the launcher's own folder",
             "write " + QuotedInFull(name.written.substr(0, name.start) +
                                     std::string(kCurrentPathMacro) + "\\" + std::string(below)));
    }
}

}  // namespace launcher::checking
