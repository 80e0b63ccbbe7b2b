// The findings as text: one line each, or one JSON document.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "checker/check.h"
#include "checker/check_internal.h"
#include "startup/unicode.h"

namespace launcher {

namespace checking {

namespace {

constexpr std::size_t kMaxQuoted = 60;

// Every control character as \x1b, so that no text of a settings file can
// reach the terminal as a control sequence, and quotes as \" when asked.
std::string Escaped(std::string_view text, bool quotes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (quotes && c == '"') {
            out += "\\\"";
        } else if (c < 32 || c == 127) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

}  // namespace

std::string QuotedInFull(std::string_view text) { return "\"" + Escaped(text, true) + "\""; }

std::string Quoted(std::string_view text) {
    if (text.size() <= kMaxQuoted) return QuotedInFull(text);
    // An ANSI text is left to its code page, which only the report knows.
    std::size_t cut = kMaxQuoted;
    if (IsValidUtf8(text)) {
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    }
    std::string out = QuotedInFull(text.substr(0, cut));
    return out.insert(out.size() - 1, "...");
}

std::string Bracketed(std::string_view section) { return "[" + std::string(section) + "]"; }

std::string WithBackslashes(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

}  // namespace checking

namespace {

constexpr char kHex[] = "0123456789abcdef";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The bytes of the valid UTF-8 character at `at`, or 0.
std::size_t CharacterAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    return length == 1 || IsValidUtf8(text.substr(at, length)) ? length : 0;
}

// Valid UTF-8 for any text: each byte that is no part of a character becomes
// U+FFFD, and escape(code, out) may write a character below U+00A0 otherwise.
template <typename Escape>
std::string AsUtf8(std::string_view text, Escape escape) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = CharacterAt(text, at);
        if (length == 0) {
            out += kReplacement;
            ++at;
            continue;
        }
        const std::string_view character = text.substr(at, length);
        const auto first = static_cast<unsigned char>(character[0]);
        std::uint32_t code = first;
        if (length == 2) {
            code = (first & 0x1Fu) << 6 | (static_cast<unsigned char>(character[1]) & 0x3Fu);
        }
        if (code >= 0xA0 || !escape(code, out)) out += character;
        at += length;
    }
    return out;
}

// C1 controls too: a terminal may take U+009B for the start of a sequence.
bool IsControl(std::uint32_t code) { return code < 32 || (code >= 127 && code < 0xA0); }

// A line of the text output: every control character as \x1b or \x9b.
std::string Printable(std::string_view text) {
    return AsUtf8(text, [](std::uint32_t code, std::string& out) {
        if (!IsControl(code)) return false;
        out += "\\x";
        out += kHex[code >> 4];
        out += kHex[code & 15];
        return true;
    });
}

const char* SeverityName(Severity severity) {
    switch (severity) {
    case Severity::Note:
        return "note";
    case Severity::Warning:
        return "warning";
    case Severity::Error:
        return "error";
    }
    return "error";
}

std::string JsonText(std::string_view text) {
    return "\"" + AsUtf8(text, [](std::uint32_t code, std::string& out) {
        if (code == '"' || code == '\\') {
            out += '\\';
            out += static_cast<char>(code);
        } else if (IsControl(code) && code != 127) {
            out += "\\u00";
            out += kHex[code >> 4];
            out += kHex[code & 15];
        } else {
            return false;
        }
        return true;
    }) + "\"";
}

}  // namespace

std::string FormatFinding(const Finding& finding, std::string_view folderPrefix) {
    std::string line = std::string(folderPrefix) + finding.file;
    if (finding.line != 0) line += ":" + std::to_string(finding.line);
    line += ": ";
    line += SeverityName(finding.severity);
    line += ": " + finding.message;
    if (!finding.hint.empty()) line += "; " + finding.hint;
    return Printable(line);
}

std::string FormatSummary(const CheckResult& result, std::string_view folderPrefix) {
    auto counted = [](std::size_t n, const char* one, const char* more) {
        return std::to_string(n) + " " + (n == 1 ? one : more);
    };
    const auto entries = static_cast<std::size_t>(std::max(result.entries, 0));
    return Printable(std::string(folderPrefix) + result.settingsFile) + ": " +
           counted(entries, "entry", "entries") + ", " +
           counted(result.filesNamed, "file named", "files named") + ", no problems";
}

std::string FormatJson(const std::vector<Finding>& findings, std::string_view folderPrefix) {
    std::size_t counts[3] = {0, 0, 0};
    std::string out = "{\"findings\": [";
    for (std::size_t i = 0; i < findings.size(); ++i) {
        const Finding& f = findings[i];
        ++counts[static_cast<int>(f.severity)];
        out += i == 0 ? "\n  " : ",\n  ";
        out += "{\"file\": " + JsonText(std::string(folderPrefix) + f.file) +
               ", \"line\": " + std::to_string(f.line) +
               ", \"severity\": " + JsonText(SeverityName(f.severity)) +
               ", \"message\": " + JsonText(f.message) + ", \"hint\": " + JsonText(f.hint) + "}";
    }
    out += findings.empty() ? "]" : "\n]";
    out += ", \"errors\": " + std::to_string(counts[2]) +
           ", \"warnings\": " + std::to_string(counts[1]) +
           ", \"notes\": " + std::to_string(counts[0]) + "}\n";
    return out;
}

}  // namespace launcher
