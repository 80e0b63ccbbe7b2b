// How long the real launcher takes from its start to a visible main window
// with 0, 500 and 5,000 entries, timed side by side in one run.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "tests/bench/catalogue_text.h"
#include "tests/wine/wine_driver.h"

namespace {

constexpr int kRuns = 15;

// Milliseconds from CreateProcess to the main window, or -1 without one.
double TimeToWindow(const std::string& exe) {
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    wine_test::Program program(exe);
    // Looked for every millisecond: the tests' usual 20 would round every
    // time up to a multiple of it.
    HWND window = program.WaitForWindow("Brelvane", 60000, 1);
    QueryPerformanceCounter(&end);
    if (!window) return -1;
    PostMessageA(window, WM_CLOSE, 0, 0);
    program.WaitForExit(30000);
    return 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main() {
    constexpr int kSizes[3] = {0, 500, 5000};
    std::deque<wine_test::TempFolder> folders;  // they cannot move
    std::vector<std::string> programs;
    for (int size : kSizes) {
        wine_test::TempFolder& folder = folders.emplace_back("bench");
        folder.WriteFile("launcher.ini", bench::CatalogueText(size));
        programs.push_back(folder.CopyProgram("launcher.exe"));
    }
    // A throwaway start first, so that Wine's first-window costs are not counted.
    TimeToWindow(programs[0]);
    // The sizes take turns, so that a busy moment of the machine falls on all
    // of them alike.
    std::vector<double> times[3];
    for (int run = 0; run < kRuns; ++run) {
        for (int i = 0; i < 3; ++i) {
            const double time = TimeToWindow(programs[i]);
            if (time < 0) {
                std::printf("no main window with %d entries\n", kSizes[i]);
                return 1;
            }
            times[i].push_back(time);
        }
    }
    double medians[3] = {};
    for (int i = 0; i < 3; ++i) {
        medians[i] = Median(times[i]);
        std::printf("start to visible main window, %d entries: %.1f ms (median of %d)\n",
                    kSizes[i], medians[i], kRuns);
    }
    std::printf("500 entries add %.2f of the empty start-up time; 5000 entries add %.2f "
                "(target at most 0.50)\n",
                (medians[1] - medians[0]) / medians[0], (medians[2] - medians[0]) / medians[0]);
    return 0;
}
