/*
 * Decides by string and bit work alone, without touching the disk, so a directory that does not
 * exist still gives a path and one listed twice gives it twice.
 */
#include "ctl3d/ctl3d_search.h"

#include <algorithm>
#include <cstddef>

namespace launcher {
namespace {

constexpr std::size_t kMaxCandidateLength = 79;

void AddCandidate(std::vector<std::string>& candidates, std::string_view dir,
                  std::string_view fileName) {
    if (dir.empty()) return;
    std::string candidate(dir);
    // "C:" is the current directory of drive C, not its root.
    if (candidate.back() != '\\' && candidate.back() != ':') candidate += '\\';
    candidate += fileName;
    // The limit covers directory and name together, so a long directory can cut into the file name
    // or remove it.
    candidate.resize(std::min(candidate.size(), kMaxCandidateLength));
    candidates.push_back(std::move(candidate));
}

}  // namespace

bool IsWindows30(std::uint32_t getVersionValue) {
    // 3.10 arrives as 0x0A03: major 3, minor 10, so false.
    const std::uint32_t major = getVersionValue & 0xFFu;
    const std::uint32_t minor = (getVersionValue >> 8) & 0xFFu;
    return major == 3 && minor < 10;
}

std::vector<std::string> LibraryFileCandidates(std::string_view fileName,
                                               const LibrarySearchPlaces& places) {
    std::vector<std::string> candidates;
    AddCandidate(candidates, places.currentDir, fileName);
    AddCandidate(candidates, places.windowsDir, fileName);
    AddCandidate(candidates, places.systemDir, fileName);

    const std::size_t lastBackslash = places.modulePath.rfind('\\');
    if (lastBackslash != std::string_view::npos)
        AddCandidate(candidates, places.modulePath.substr(0, lastBackslash + 1), fileName);

    std::string_view rest = places.pathVariable;
    while (!rest.empty()) {
        const std::size_t semicolon = rest.find(';');
        AddCandidate(candidates, rest.substr(0, semicolon), fileName);
        // Without this, npos + 1 would wrap to 0 and the last element would be added for ever.
        if (semicolon == std::string_view::npos) break;
        rest.remove_prefix(semicolon + 1);
    }
    return candidates;
}

}  // namespace launcher
