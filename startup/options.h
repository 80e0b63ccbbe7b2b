// The [Options] section after defaults, clamps and macro expansion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "startup/command_line.h"
#include "startup/settings_reader.h"
#include "startup/text.h"

namespace launcher {

inline constexpr char kProductName[] = "Brelvane";
inline constexpr char kDefaultLineFormat[] = "$NAME$,100,L,";
inline constexpr std::string_view kOptionsSection = "Options";

// Where LoadOptions clamps what it reads.
inline constexpr std::int16_t kMinWindowPercent = 50;
inline constexpr std::int16_t kMaxWindowPercent = 300;
inline constexpr std::int32_t kMaxSplashTimeout = 300;
inline constexpr std::int32_t kMaxEntries = 5000;

inline constexpr std::string_view kCurrentPathMacro = "$CURRENTPATH$";
inline constexpr std::string_view kCurrentDriveMacro = "$CURRENTDRIVE$";

struct LauncherOptions {
    std::string Caption = kProductName;
    std::int16_t MainWindowWidth = 100;
    std::int16_t MainWindowHeight = 100;
    std::int16_t MainWindowFont = 1;
    bool UseCtl3D = true;
    bool SortList = false;
    bool AskBeforeInstall = false;
    bool ShowInfoButton = true;
    bool CloseOnInstall = true;
    bool MultiInstance = false;
    std::string SplashBMP;
    std::int32_t SplashTimeout = 5;
    std::string SplashWAV;
    Color LBTextColor = kColorNotSet;
    Color LBBackColor = kColorNotSet;
    Color LBSelTextColor = kColorNotSet;
    Color LBSelBackColor = kColorNotSet;
    std::string BackBMP;
    Color BackColor = kColorNotSet;
    std::string LBLineFormat = kDefaultLineFormat;
    std::int32_t NumEntries = 0;
    std::int32_t AutoSelect = 0;
};

LauncherOptions LoadOptions(const SettingsReader& settings, const StartupPaths& paths);

enum class OptionKind { Text, Integer, Flag, ColorText };  // ColorText: RRRGGGBBB

struct OptionKey {
    std::string_view name;
    OptionKind kind;
    std::size_t readSize;  // handed to the reader for texts and colours; 0 for numbers
};

// What LoadOptions reads, in its order: for tools that explain a settings file.
std::span<const OptionKey> OptionKeys();

// Every "$CURRENTPATH$", then every "$CURRENTDRIVE$" (case-sensitive).
void ExpandMacros(std::string& text, const StartupPaths& paths);

// ExpandMacros for many texts with the same paths, with the same results: in
// one pass over a text for each macro when the paths cannot form a macro
// with the text around them, as paths never do.
class MacroExpander {
public:
    explicit MacroExpander(const StartupPaths& paths);
    // An expanded text as three pieces one after the other, lying in the
    // text, the paths or memory of the expander's that the next call reuses.
    struct Expansion {
        std::string_view pieces[3];
        std::size_t Size() const { return pieces[0].size() + pieces[1].size() + pieces[2].size(); }
    };
    // Whether text holds a "$", which every macro begins with; if so out
    // becomes text expanded, else expanding leaves text as it is and out is
    // left alone. text must not be an earlier expansion.
    bool Expand(std::string_view text, Expansion& out);
    // Whether a text whose one "$" begins a "$CURRENTPATH$" expands to the
    // text before it, the program's folder and the text after it, as Expand
    // gives it: so a caller may put the pieces together as it copies them.
    bool ExpandsLonePath() const { return onePass_; }

private:
    const StartupPaths& paths_;
    bool onePass_;
    // Room for what each step makes, grown as needed and kept.
    std::string pathsDone_;
    std::string drivesDone_;
};

}  // namespace launcher
