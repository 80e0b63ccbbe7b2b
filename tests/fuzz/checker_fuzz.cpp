// The collection checker on any collection: a few files of any content and
// any switches. It reads nothing but those files, reports in line order and
// always writes well-formed output in UTF-8.
#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "checker/check.h"
#include "startup/unicode.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

class FuzzedFiles final : public launcher::CollectionFiles {
public:
    void Add(std::string_view path, std::string_view content) {
        files_[Lower(path)] = std::string(content);
    }
    std::optional<std::string> Read(const std::string& path) const override {
        ++reads_;
        const auto found = files_.find(Lower(path));
        if (found == files_.end()) return std::nullopt;
        return found->second;
    }
    bool Exists(const std::string& path) const override { return files_.count(Lower(path)) != 0; }
    std::vector<std::string> TopNames() const override {
        std::vector<std::string> names;
        for (const auto& [path, content] : files_) names.push_back(path);
        return names;
    }
    std::size_t Reads() const { return reads_; }

private:
    std::map<std::string, std::string> files_;
    mutable std::size_t reads_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    const std::size_t more = input.Byte() % 4;
    const std::string_view switches = input.Text();
    FuzzedFiles files;
    // Texts from the files come out in UTF-8; the switches and names are
    // passed through, as the command line and the file system gave them.
    bool namesInUtf8 = launcher::IsValidUtf8(switches);
    // Further files first, each a path and its content; the settings file last.
    for (std::size_t i = 0; i < more; ++i) {
        const std::string_view path = input.Text();
        namesInUtf8 = namesInUtf8 && launcher::IsValidUtf8(path);
        files.Add(path, input.Text());
    }
    files.Add("launcher.ini", input.Rest());

    const std::vector<launcher::Finding> findings = launcher::CheckCollection(files, switches);
    // Reading is bounded: the settings once, then at most one text or picture per key.
    FUZZ_CHECK(files.Reads() <= 1 + 5000 * 3 + 8);
    for (std::size_t i = 1; i < findings.size(); ++i)
        FUZZ_CHECK(findings[i - 1].line <= findings[i].line);

    int expectedCode = 0;
    for (const launcher::Finding& finding : findings) {
        FUZZ_CHECK(!finding.message.empty());
        if (finding.severity == launcher::Severity::Error) expectedCode = 2;
        if (finding.severity == launcher::Severity::Warning) expectedCode = std::max(expectedCode, 1);
        // One line, and nothing in it a terminal would take for a control sequence.
        if (namesInUtf8) {
            FUZZ_CHECK(launcher::IsValidUtf8(finding.message));
            FUZZ_CHECK(launcher::IsValidUtf8(finding.hint));
        }
        const std::string line = launcher::FormatFinding(finding, "d/");
        FUZZ_CHECK(line.starts_with("d/"));
        FUZZ_CHECK(launcher::IsValidUtf8(line));
        for (char c : line) FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f);
        // C1 controls (U+0080 to U+009F, C2 80 to C2 9F) are escaped too.
        const std::string& m = finding.message;
        bool plain = true;
        for (std::size_t i = 0; i < m.size(); ++i) {
            const auto c = static_cast<unsigned char>(m[i]);
            const bool c1 = c == 0xC2 && i + 1 < m.size() &&
                            (static_cast<unsigned char>(m[i + 1]) & 0xE0) == 0x80;
            if (c < 0x20 || c == 0x7f || c1) plain = false;
        }
        if (plain && launcher::IsValidUtf8(finding.message)) {
            FUZZ_CHECK(line.find(finding.message) != std::string::npos);
        }
    }
    FUZZ_CHECK(launcher::ExitCodeFor(findings) == expectedCode);

    // JSON: no raw control character may reach it, whatever the texts hold.
    const std::string json = launcher::FormatJson(findings, "d/");
    for (char c : json) FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 || c == '\n');
    FUZZ_CHECK(launcher::IsValidUtf8(json));
    FUZZ_CHECK(json.starts_with("{\"findings\": [") && json.ends_with("}\n"));
    return 0;
}
