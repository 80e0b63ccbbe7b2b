// The text utilities and the text-file decoding on any texts, each checked
// against what its contract promises rather than against a second
// implementation.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "startup/text.h"
#include "startup/unicode.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

using launcher::IntConversion;

// Both outputs start as "old", so a failed split passes only if SplitAt clears them itself.
void CheckSplit(std::string_view text, std::string_view delimiter) {
    std::string head = "old";
    std::string tail = "old";
    if (launcher::SplitAt(text, delimiter, head, tail)) {
        FUZZ_CHECK(!delimiter.empty());
        FUZZ_CHECK(head + std::string(delimiter) + tail == text);
        // The split must be at the first match, overlaps included: "aaa" at "aa" gives an empty
        // head and tail "a". A head of "a" would rebuild the text too, but the search then finds
        // 0, not 1.
        FUZZ_CHECK((head + std::string(delimiter)).find(delimiter) == head.size());
    } else {
        FUZZ_CHECK(head.empty() && tail.empty());
        FUZZ_CHECK(delimiter.empty() || text.find(delimiter) == std::string_view::npos);
    }
}

void CheckTrim(std::string_view text) {
    std::string trimmed(text);
    launcher::TrimSpaces(trimmed);
    FUZZ_CHECK(text.find(trimmed) != std::string_view::npos);
    if (!trimmed.empty()) FUZZ_CHECK(trimmed.front() != ' ' && trimmed.back() != ' ');
    // Only the space character is trimmed. With "  \ta" the result, unless empty, has to begin at
    // the tab.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) FUZZ_CHECK(trimmed.empty());
    else FUZZ_CHECK(text.substr(first).starts_with(trimmed));
}

// Whether value gives back every character of name: then one pass is made.
bool OnePass(std::string_view name, std::string_view value) {
    for (char c : name) {
        // Counts with repetition, so name "aa" and value "a" give 1 < 2 and the answer false. An
        // empty name gives true.
        const auto count = [c](std::string_view s) {
            std::size_t n = 0;
            for (char d : s) n += d == c;
            return n;
        };
        if (count(value) < count(name)) return false;
    }
    return true;
}

void CheckReplace(std::string_view text, std::string_view name, std::string_view value) {
    // Each replacement uses up a character of name, so the text never grows
    // past size * max(1, |value|) in the rescanning case either.
    std::string replaced(text);
    const bool any = launcher::ReplaceAll(replaced, name, value);
    if (!any) {
        FUZZ_CHECK(replaced == text);
        // A false return is allowed only when there was nothing to replace; an empty name counts
        // as never found.
        FUZZ_CHECK(name.empty() || text.find(name) == std::string_view::npos);
        return;
    }
    FUZZ_CHECK(!name.empty() && text.find(name) != std::string_view::npos);
    // When value lacks a character of name, replacing goes on until no match is left, even one
    // formed by an earlier removal: "aabb" with "ab" replaced by nothing becomes "ab", then empty.
    // In the one-pass case name may remain, as when "a" becomes "aa".
    if (!OnePass(name, value)) FUZZ_CHECK(replaced.find(name) == std::string::npos);
}

void CheckTextToInt(std::string_view text) {
    const IntConversion result = launcher::TextToInt(text);
    FUZZ_CHECK(result.errorPos >= 0);
    // Position 0 means success, so error positions start at 1 and may lie just past the end of the
    // text.
    FUZZ_CHECK(static_cast<std::size_t>(result.errorPos) <= text.size() + 1);
    if (result.errorPos != 0) FUZZ_CHECK(result.value == 0);

    // Plain decimal digits, up to nine: an oracle that needs no sign or hex rule.
    if (!text.empty() && text.size() <= 9 &&
        text.find_first_not_of("0123456789") == std::string_view::npos) {
        // Nine digits are at most 999999999, which fits in 32 bits, so the oracle itself cannot
        // overflow.
        std::uint32_t number = 0;
        for (char c : text) number = number * 10 + static_cast<std::uint32_t>(c - '0');
        FUZZ_CHECK(result.errorPos == 0);
        // Large numbers are no error but keep their low 16 bits, read as signed: "65535" gives -1
        // and "70000" gives 4464.
        FUZZ_CHECK(result.value == static_cast<std::int16_t>(static_cast<std::uint16_t>(number)));
    }
}

void CheckColor(std::string_view text) {
    const launcher::Color color = launcher::ParseColor(text);
    if (color == launcher::kColorNotSet) return;
    FUZZ_CHECK(text.size() == 9);
    FUZZ_CHECK(color <= 0xFFFFFFu);
    // The first three characters are the lowest byte: "001002003" must give 0x030201. Comparing
    // the unmasked part with one byte also proves each group is 0 to 255, since 256 or a negative
    // number could not match.
    for (std::size_t group = 0; group < 3; ++group) {
        const IntConversion part = launcher::TextToInt(text.substr(group * 3, 3));
        FUZZ_CHECK(part.errorPos == 0);
        FUZZ_CHECK(static_cast<launcher::Color>(part.value) == ((color >> (8 * group)) & 0xFF));
    }
}

void CheckCase(std::string_view a, std::string_view b) {
    std::string lowerA(a);
    std::string lowerB(b);
    launcher::LowerAscii(lowerA);
    launcher::LowerAscii(lowerB);
    FUZZ_CHECK(lowerA.size() == a.size());
    FUZZ_CHECK(lowerA.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string::npos);
    // The comparison has to agree with lowering both sides, for equal and unequal texts alike.
    FUZZ_CHECK(launcher::EqualsIgnoringAsciiCase(a, b) == (lowerA == lowerB));
    FUZZ_CHECK(launcher::EqualsIgnoringAsciiCase(a, lowerA));
}

void CheckBackslashes(std::string_view text, std::size_t index, std::size_t count) {
    std::string added(text);
    launcher::AddTrailingBackslash(added);
    FUZZ_CHECK(text.empty() ? added.empty() : added.back() == '\\');
    // The sizes are unsigned, so a result shorter than the text wraps to a huge number and fails
    // here as well. The removal check below works the same way.
    FUZZ_CHECK(added.size() - text.size() <= 1);
    std::string removed(text);
    launcher::RemoveTrailingBackslash(removed);
    FUZZ_CHECK(text.size() - removed.size() <= 1);
    std::string deleted(text);
    launcher::DeleteChars(deleted, index, count);
    FUZZ_CHECK(deleted.size() <= text.size());
    // The index counts from zero and what lies before it must survive: "abcdef" with index 2 and
    // count 3 leaves "abf", whose first two characters still start the text. The index may exceed
    // the length, hence the min.
    FUZZ_CHECK(text.starts_with(deleted.substr(0, std::min(index, deleted.size()))));
}

// The encoding is told from at most a few bytes past the limit, and the text
// is what the limit lets through: as read for ANSI, else UTF-8 without half
// a character at a cut; it holds a NUL exactly when the file offset says so.
void CheckTextFile(std::string_view bytes, std::size_t limit) {
    const launcher::FileText file = launcher::DecodeTextFile(bytes, limit);
    const std::string_view read = bytes.substr(0, limit);
    FUZZ_CHECK(bytes.starts_with(file.seen));
    FUZZ_CHECK(file.seen.size() <= limit + launcher::kTextFileLookAhead);
    // The 3 is added on the left because subtracting it on the right would wrap for very short
    // inputs.
    FUZZ_CHECK(file.seen.size() + 3 >=
               std::min(bytes.size(), limit + launcher::kTextFileLookAhead));
    const launcher::DetectedText detected = launcher::DetectEncoding(file.seen);
    FUZZ_CHECK(file.encoding == detected.encoding);
    // A file of exactly limit bytes is not cut; one byte more is.
    FUZZ_CHECK(file.cut == (bytes.size() > limit));
    switch (file.encoding) {
    case launcher::FileEncoding::Ansi: FUZZ_CHECK(file.text == read); break;
    case launcher::FileEncoding::Utf8:
    case launcher::FileEncoding::Utf8WithMark: {
        const std::size_t mark = file.seen.size() - detected.body.size();
        // The limit can fall inside the mark. With limit 2 and a mark of 3 bytes, substr(3) on a
        // 2-byte view would throw; the min gives an empty body instead.
        const std::string_view body = read.substr(std::min(read.size(), mark));
        // A UTF-8 character has at most four bytes, so dropping an incomplete one at the cut loses
        // at most three.
        FUZZ_CHECK(body.starts_with(file.text) && file.text.size() + 3 >= body.size());
        if (launcher::IsValidUtf8(detected.body)) FUZZ_CHECK(launcher::IsValidUtf8(file.text));
        break;
    }
    case launcher::FileEncoding::Utf16Le:
    case launcher::FileEncoding::Utf16Be: FUZZ_CHECK(launcher::IsValidUtf8(file.text)); break;
    }
    const bool nul = file.nul != std::string_view::npos;
    FUZZ_CHECK(nul == (file.text.find('\0') != std::string::npos));
    // The offset counts bytes of the file, not of the decoded text: after a 3-byte mark, "a" and a
    // NUL put it at 4, while the text has its NUL at 1.
    if (nul) FUZZ_CHECK(file.nul < read.size() && read[file.nul] == '\0');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    // One byte each keeps both numbers within 0 to 255, close to the length of small inputs. The
    // index serves again as the read limit of CheckTextFile.
    const std::size_t index = input.Byte();
    const std::size_t count = input.Byte();
    const std::string_view a = input.Text();
    const std::string_view b = input.Text();
    // Text() stops at a NUL, so a and b never contain one; c, the unsplit remainder, is the text
    // that brings NULs into the checks.
    const std::string_view c = input.Rest();

    CheckSplit(a, b);
    CheckSplit(c, a);
    CheckTrim(a);
    CheckTrim(c);
    CheckReplace(c, a, b);
    CheckReplace(a, b, c);
    CheckTextToInt(a);
    CheckTextToInt(c);
    CheckColor(a);
    CheckColor(c);
    CheckCase(a, b);
    CheckBackslashes(c, index, count);
    CheckTextFile(c, index);
    return 0;
}
