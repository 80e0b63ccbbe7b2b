// What each file is read as, told as the launcher tells it, and the texts of
// files read in the ANSI code page turned into UTF-8 for the report.
#include <algorithm>
#include <cstdint>
#include <string>

#include "checker/check_internal.h"
#include "startup/unicode.h"

namespace launcher {

namespace {

// Writes at most three bytes, enough up to U+FFFF; the callers here pass nothing above 0x2122.
// Example: 0x20AC takes the last branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// 80 to 9F; the rest of the upper half is Latin-1. 0 marks the bytes the
// code page leaves undefined.
constexpr std::uint16_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

std::string Windows1252ToUtf8(std::string_view ansi, bool* unshowable) {
    std::string out;
    out.reserve(ansi.size());
    for (const char ch : ansi) {
        const auto byte = static_cast<unsigned char>(ch);
        std::uint32_t code = byte;
        if (byte >= 0x80 && byte < 0xA0) {
            code = kWindows1252High[byte - 0x80];
            if (code == 0) {
                // An undefined byte keeps its own number, so 0x81 becomes U+0081 and the text
                // loses no character. The flag is only ever set, never cleared: the caller must
                // start it at false.
                code = byte;
                if (unshowable) *unshowable = true;
            }
        }
        AppendUtf8(out, code);
    }
    return out;
}

}  // namespace

AnsiCodePage Windows1252() { return {"Windows-1252", &Windows1252ToUtf8}; }

namespace checking {

namespace {

bool IsAscii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Ansi leaves the switch for the return below, which also covers a value outside the enumeration.
const char* EncodingName(FileEncoding encoding) {
    switch (encoding) {
    case FileEncoding::Utf8: return "UTF-8 without a byte order mark";
    case FileEncoding::Utf8WithMark: return "UTF-8 with a byte order mark";
    case FileEncoding::Utf16Le: return "UTF-16 LE";
    case FileEncoding::Utf16Be: return "UTF-16 BE";
    case FileEncoding::Ansi: break;
    }
    return "the ANSI code page";
}

constexpr char kAnsiConsequence[] =
    "read in the ANSI code page: its non-ASCII characters look different on systems with "
    "another code page";
constexpr char kAnsiHint[] = "save it as UTF-8";

// Where the first byte lies that is no part of a valid UTF-8 character.
std::size_t FirstNotUtf8(std::string_view bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        // The length comes from the lead byte alone. A stray continuation byte, 80 to BF, lands in
        // the two-byte case and is left to IsValidUtf8 to refuse. At the end of the text substr
        // returns fewer bytes than asked, so a character cut off there is tested short.
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (length > 1 && !IsValidUtf8(bytes.substr(at, length))) return at;
        at += length;
    }
    return bytes.size();
}

// CR LF, a lone CR and a lone LF each end a line, as the reader counts them.
std::size_t LineAt(std::string_view bytes, std::size_t offset) {
    std::size_t line = 1;
    for (std::size_t i = 0; i < offset && i < bytes.size(); ++i) {
        const bool lineEnd =
            bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'));
        if (lineEnd) ++line;
    }
    return line;
}

}  // namespace

void Checker::ReportSettingsEncoding(std::string_view bytes) {
    const DetectedText detected = DetectEncoding(bytes);
    if (detected.encoding != FileEncoding::Ansi) {
        Add(0, Severity::Note, std::string("read as ") + EncodingName(detected.encoding));
        return;
    }
    const std::size_t bad = FirstNotUtf8(bytes);
    if (bad == bytes.size()) return;  // ASCII
    Warn(LineAt(bytes, bad),
         std::string("this line is the first with bytes that are not UTF-8, so the file is ") +
             kAnsiConsequence,
         kAnsiHint);
}

void Checker::ReportTextFileEncoding(std::size_t line, const std::string& said,
                                     std::string_view bytes, FileEncoding encoding) {
    // ANSI text of ASCII bytes alone gets no finding at all, because it reads the same either way.
    if (encoding != FileEncoding::Ansi) {
        Add(line, Severity::Note, said + " is read as " + EncodingName(encoding));
    } else if (!IsAscii(bytes)) {
        Warn(line, said + " has bytes that are not UTF-8, so it is " + kAnsiConsequence,
             kAnsiHint);
    }
}

void Checker::CheckShown(const SettingsLine& line) {
    if (reader_.Encoding() != TextEncoding::Ansi || IsAscii(line.value)) return;
    bool unshowable = false;
    // The converted text is dropped here; the call is made for the flag, which the converter sets
    // but does not reset.
    codePage_.toUtf8(line.value, &unshowable);
    if (!unshowable) return;
    Warn(line.number,
         line.name + " " + Quoted(line.value) + " holds bytes that " + codePage_.name +
             " has no character for: the launcher cannot show them",
         "save the file as UTF-8");
}

void Checker::ShowInUtf8(std::size_t first) {
    if (reader_.Encoding() != TextEncoding::Ansi) return;
    // Findings before the given index are left as they are, because converting twice garbles the
    // text: in Windows-1252 the byte E9 becomes C3 A9, and a second pass would make that C3 83 C2
    // A9.
    for (std::size_t i = first; i < findings_.size(); ++i) {
        Finding& finding = findings_[i];
        finding.message = codePage_.toUtf8(finding.message, nullptr);
        finding.hint = codePage_.toUtf8(finding.hint, nullptr);
    }
}

// A character past U+FFFF takes two units, as in the profile functions' wide form.
std::size_t Checker::ReadLength(std::string_view text) const {
    if (reader_.Encoding() == TextEncoding::Ansi) return text.size();
    std::size_t units = 0;
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        // Continuation bytes add nothing, and a lead byte of F0 or above adds two units. One ASCII
        // letter, one two-byte and one four-byte character are 7 bytes and 1 + 1 + 2 = 4 units.
        if ((byte & 0xC0) != 0x80) units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

// The counterpart of ReadLength: it turns a count in the reader's units back into bytes of the
// text. In ANSI both are the same, and the count is held to the text's length.
std::size_t Checker::BytesOfFirst(std::string_view text, std::size_t count) const {
    if (reader_.Encoding() == TextEncoding::Ansi) return std::min(count, text.size());
    return Utf8PrefixOfUnits(text, count);
}

}  // namespace checking

}  // namespace launcher
