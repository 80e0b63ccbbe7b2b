// What the 3D-controls binding decides without asking Windows: whether the
// version is Windows 3.0, and where that system's file search looks for the
// library.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace launcher {

// getVersionValue as GetVersion gives it: major version in the low byte,
// minor in the next. Only 3.00 to 3.09: 3.1 reports 3.10 and later systems more.
bool IsWindows30(std::uint32_t getVersionValue);

// Where the search looks, as the glue finds them; empty means unknown or none.
struct LibrarySearchPlaces {
    std::string_view currentDir;
    std::string_view windowsDir;
    std::string_view systemDir;
    std::string_view modulePath;  // the program file of the module named
    std::string_view pathVariable;  // PATH as it is; an absent one is empty
};

// The paths to test for fileName, in the order they are tried: the current,
// Windows and System directories, the module's directory, then each PATH
// directory. Each is cut to 79 characters, as DOS paths were. A place that
// names no directory (an empty PATH element, a module path without a
// backslash) gives no path at all: joined with a backslash it would name the
// root of the current drive, which nobody listed.
std::vector<std::string> LibraryFileCandidates(std::string_view fileName,
                                               const LibrarySearchPlaces& places);

}  // namespace launcher
