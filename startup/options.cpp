#include "startup/options.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace launcher {

namespace {

constexpr std::string_view kSection = kOptionsSection;
constexpr std::size_t kTextSize = 100;
constexpr std::size_t kFileSize = 80;
constexpr std::size_t kColorSize = 80;

// The settings were designed for 16-bit integer reads: only the low word of
// what the 32-bit reader returns counts.
std::int16_t SignedWord(std::uint32_t value) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

std::int32_t UnsignedWord(std::uint32_t value) { return static_cast<std::uint16_t>(value); }

class OptionsSection {
public:
    explicit OptionsSection(const SettingsReader& settings)
        : keys_(settings.Section(kSection)) {}

    std::string Text(std::string_view key, std::size_t size) const {
        return keys_.GetString(key, "", size);
    }
    std::uint32_t Int(std::string_view key, std::int32_t defaultValue) const {
        return keys_.GetInt(key, defaultValue);
    }
    // Only exactly 1 is on: 2 is as off as 0.
    bool Flag(std::string_view key, bool defaultValue) const {
        return static_cast<std::uint16_t>(Int(key, defaultValue ? 1 : 0)) == 1;
    }
    Color ColorValue(std::string_view key) const { return ParseColor(Text(key, kColorSize)); }

private:
    SettingsReader::SectionKeys keys_;
};

std::int16_t ClampWindowPercent(std::int16_t percent) {
    if (percent == 0) return 100;
    if (percent < kMinWindowPercent) return kMinWindowPercent;
    if (percent > kMaxWindowPercent) return kMaxWindowPercent;
    return percent;
}

std::int32_t AtMost(std::int32_t value, std::int32_t limit) { return value > limit ? limit : value; }

}  // namespace

std::span<const OptionKey> OptionKeys() {
    using K = OptionKind;
    static constexpr OptionKey kKeys[] = {
        {"Caption", K::Text, kTextSize},
        {"MainWindowWidth", K::Integer, 0},
        {"MainWindowHeight", K::Integer, 0},
        {"MainWindowFont", K::Integer, 0},
        {"UseCtl3D", K::Flag, 0},
        {"SortList", K::Flag, 0},
        {"AskBeforeInstall", K::Flag, 0},
        {"ShowInfoButton", K::Flag, 0},
        {"CloseOnInstall", K::Flag, 0},
        {"MultiInstance", K::Flag, 0},
        {"SplashBMP", K::Text, kFileSize},
        {"SplashTimeout", K::Integer, 0},
        {"SplashWAV", K::Text, kFileSize},
        {"LBTextColor", K::ColorText, kColorSize},
        {"LBBackColor", K::ColorText, kColorSize},
        {"LBSelTextColor", K::ColorText, kColorSize},
        {"LBSelBackColor", K::ColorText, kColorSize},
        {"LBLineFormat", K::Text, kTextSize},
        {"BackBMP", K::Text, kFileSize},
        {"BackColor", K::ColorText, kColorSize},
        {"NumEntries", K::Integer, 0},
        {"AutoSelect", K::Integer, 0},
    };
    return kKeys;
}

void ExpandMacros(std::string& text, const StartupPaths& paths) {
    ReplaceAll(text, kCurrentPathMacro, paths.ProgramDir);
    ReplaceAll(text, kCurrentDriveMacro, paths.ProgramDrive);
}

namespace {

// Whether a macro can come out of the text only where it stood: a value
// without "$" can be part of an occurrence only inside the name's two "$",
// and then it is part of the name.
bool ReplacedOnce(std::string_view name, std::string_view value) {
    return !value.empty() && value.find('$') == std::string_view::npos &&
           name.substr(1, name.size() - 2).find(value) == std::string_view::npos;
}

// Whether the eight bytes at `at` hold a "$".
bool WordHoldsSign(const char* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return HoldsByte(word, '$');
}

// The first "$" in text from `from` on, or npos: a word at a time, for the
// short texts of the settings, where a call of memchr takes longer. The
// last word overlaps the one before it.
std::size_t FindSign(std::string_view text, std::size_t from) {
    const std::size_t size = text.size();
    const auto scan = [&](std::size_t at) {
        for (; at < size; ++at) {
            if (text[at] == '$') return at;
        }
        return std::string_view::npos;
    };
    if (size - from < 8) return scan(from);
    for (; size - from > 8; from += 8) {
        if (WordHoldsSign(text.data() + from)) return scan(from);
    }
    return WordHoldsSign(text.data() + size - 8) ? scan(size - 8) : std::string_view::npos;
}

// What text becomes with each occurrence of name, from the left, replaced
// by value (what ReplaceAll does when ReplacedOnce holds), written into
// room; nothing when room cannot be had. signLeft tells whether a "$" is
// left in it that no occurrence took.
std::optional<std::string_view> ReplaceFromLeft(std::string_view text, std::string_view name,
                                                std::string_view value, std::string& room,
                                                bool& signLeft) {
    const std::size_t most = text.size() / name.size();
    if (most != 0 && value.size() > (room.max_size() - text.size()) / most) return std::nullopt;
    const std::size_t needed = text.size() + most * value.size();
    if (room.size() < needed) room.resize(needed);
    char* out = room.data();
    signLeft = false;
    std::size_t from = 0;
    for (std::size_t at = text.find('$'); at != std::string_view::npos; at = text.find('$', at)) {
        if (text.compare(at, name.size(), name) == 0) {
            out = std::copy(text.data() + from, text.data() + at, out);
            out = std::copy(value.begin(), value.end(), out);
            from = at += name.size();
        } else {
            signLeft = true;
            ++at;
        }
    }
    out = std::copy(text.data() + from, text.data() + text.size(), out);
    return std::string_view(room.data(), static_cast<std::size_t>(out - room.data()));
}

}  // namespace

MacroExpander::MacroExpander(const StartupPaths& paths)
    : paths_(paths),
      onePass_(ReplacedOnce(kCurrentPathMacro, paths.ProgramDir) &&
               ReplacedOnce(kCurrentDriveMacro, paths.ProgramDrive)) {}

bool MacroExpander::Expand(std::string_view text, Expansion& out) {
    const std::size_t sign = FindSign(text, 0);
    if (sign == std::string_view::npos) return false;
    // Most texts with a macro hold one path macro and no other "$": the text
    // around it and the path are the pieces.
    constexpr std::string_view kPath = kCurrentPathMacro;
    if (onePass_ && text.size() - sign >= kPath.size() &&
        std::memcmp(text.data() + sign, kPath.data(), kPath.size()) == 0) {
        const std::string_view after = text.substr(sign + kPath.size());
        if (FindSign(after, 0) == std::string_view::npos) {
            out = {{text.substr(0, sign), paths_.ProgramDir, after}};
            return true;
        }
    }
    bool signLeft = false;
    std::optional<std::string_view> expanded;
    if (onePass_) {
        expanded = ReplaceFromLeft(text, kCurrentPathMacro, paths_.ProgramDir, pathsDone_, signLeft);
        // The path brings in no "$": without one left, the drive step has
        // nothing to find.
        if (expanded && signLeft) {
            expanded = ReplaceFromLeft(*expanded, kCurrentDriveMacro, paths_.ProgramDrive,
                                       drivesDone_, signLeft);
        }
    }
    if (!expanded) {
        drivesDone_.assign(text);
        ExpandMacros(drivesDone_, paths_);
        expanded = drivesDone_;
    }
    out = {{*expanded, {}, {}}};
    return true;
}

LauncherOptions LoadOptions(const SettingsReader& settings, const StartupPaths& paths) {
    const OptionsSection section(settings);
    LauncherOptions options;
    options.Caption = section.Text("Caption", kTextSize);
    options.MainWindowWidth = SignedWord(section.Int("MainWindowWidth", 100));
    options.MainWindowHeight = SignedWord(section.Int("MainWindowHeight", 100));
    options.MainWindowFont = SignedWord(section.Int("MainWindowFont", 1));
    options.UseCtl3D = section.Flag("UseCtl3D", true);
    options.SortList = section.Flag("SortList", false);
    options.AskBeforeInstall = section.Flag("AskBeforeInstall", false);
    options.ShowInfoButton = section.Flag("ShowInfoButton", true);
    options.CloseOnInstall = section.Flag("CloseOnInstall", true);
    options.MultiInstance = section.Flag("MultiInstance", false);
    options.SplashBMP = section.Text("SplashBMP", kFileSize);
    options.SplashTimeout = UnsignedWord(section.Int("SplashTimeout", 5));
    options.SplashWAV = section.Text("SplashWAV", kFileSize);
    options.LBTextColor = section.ColorValue("LBTextColor");
    options.LBBackColor = section.ColorValue("LBBackColor");
    options.LBSelTextColor = section.ColorValue("LBSelTextColor");
    options.LBSelBackColor = section.ColorValue("LBSelBackColor");
    options.LBLineFormat = section.Text("LBLineFormat", kTextSize);
    options.BackBMP = section.Text("BackBMP", kFileSize);
    options.BackColor = section.ColorValue("BackColor");
    options.NumEntries = UnsignedWord(section.Int("NumEntries", 0));
    options.AutoSelect = UnsignedWord(section.Int("AutoSelect", 0));

    // Before expansion: a caption that expands to nothing stays empty.
    if (options.Caption.empty()) options.Caption = kProductName;
    ExpandMacros(options.Caption, paths);
    ExpandMacros(options.SplashBMP, paths);
    ExpandMacros(options.SplashWAV, paths);
    ExpandMacros(options.BackBMP, paths);

    options.MainWindowWidth = ClampWindowPercent(options.MainWindowWidth);
    options.MainWindowHeight = ClampWindowPercent(options.MainWindowHeight);
    options.SplashTimeout = AtMost(options.SplashTimeout, kMaxSplashTimeout);
    options.NumEntries = AtMost(options.NumEntries, kMaxEntries);
    options.AutoSelect = AtMost(options.AutoSelect, kMaxEntries);

    TrimSpaces(options.LBLineFormat);
    if (options.LBLineFormat.empty()) options.LBLineFormat = kDefaultLineFormat;
    return options;
}

}  // namespace launcher
