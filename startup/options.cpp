#include "startup/options.h"

#include <cstddef>
#include <cstring>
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

// out becomes text with each occurrence of name, from the left, replaced by
// value: what ReplaceAll does when ReplacedOnce holds. Whether a "$" is
// left in out that no occurrence took.
bool ReplaceFromLeft(std::string_view text, std::string_view name, std::string_view value,
                     std::string& out) {
    std::size_t occurrences = 0;
    bool signLeft = false;
    auto forEach = [&](auto&& replace) {
        for (std::size_t at = text.find('$'); at != std::string_view::npos; at = text.find('$', at)) {
            if (text.compare(at, name.size(), name) == 0) {
                replace(at);
                at += name.size();
            } else {
                signLeft = true;
                ++at;
            }
        }
    };
    forEach([&](std::size_t) { ++occurrences; });
    out.resize(text.size() - occurrences * name.size() + occurrences * value.size());
    char* to = out.data();
    std::size_t from = 0;
    forEach([&](std::size_t at) {
        to = std::copy(text.data() + from, text.data() + at, to);
        to = std::copy(value.begin(), value.end(), to);
        from = at + name.size();
    });
    std::copy(text.data() + from, text.data() + text.size(), to);
    return signLeft;
}

}  // namespace

MacroExpander::MacroExpander(const StartupPaths& paths)
    : paths_(paths),
      onePass_(ReplacedOnce(kCurrentPathMacro, paths.ProgramDir) &&
               ReplacedOnce(kCurrentDriveMacro, paths.ProgramDrive)) {}

bool MacroExpander::Expand(std::string_view text, std::string& out) {
    if (text.find('$') == std::string_view::npos) return false;
    if (!onePass_) {
        out.assign(text);
        ExpandMacros(out, paths_);
        return true;
    }
    // The path brings in no "$": without one left, the drive step has
    // nothing to find.
    if (ReplaceFromLeft(text, kCurrentPathMacro, paths_.ProgramDir, pathsDone_)) {
        ReplaceFromLeft(pathsDone_, kCurrentDriveMacro, paths_.ProgramDrive, out);
    } else {
        out.swap(pathsDone_);
    }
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
