// The findings as text: one line each, or one JSON document.
#include <algorithm>
#include <string>
#include <vector>

#include "checker/check.h"
#include "checker/check_internal.h"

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
    std::string out = QuotedInFull(text.substr(0, kMaxQuoted));
    return out.insert(out.size() - 1, "...");
}

std::string Bracketed(std::string_view section) { return "[" + std::string(section) + "]"; }

std::string WithBackslashes(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

}  // namespace checking

namespace {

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
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 32) {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

}  // namespace

std::string FormatFinding(const Finding& finding, std::string_view folderPrefix) {
    std::string line = std::string(folderPrefix) + finding.file;
    if (finding.line != 0) line += ":" + std::to_string(finding.line);
    line += ": ";
    line += SeverityName(finding.severity);
    line += ": " + finding.message;
    if (!finding.hint.empty()) line += "; " + finding.hint;
    return checking::Escaped(line, false);
}

std::string FormatSummary(const CheckResult& result, std::string_view folderPrefix) {
    auto counted = [](std::size_t n, const char* one, const char* more) {
        return std::to_string(n) + " " + (n == 1 ? one : more);
    };
    const auto entries = static_cast<std::size_t>(std::max(result.entries, 0));
    return checking::Escaped(std::string(folderPrefix) + result.settingsFile, false) + ": " +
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
