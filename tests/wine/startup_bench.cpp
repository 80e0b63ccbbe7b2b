// How long the real launcher takes from its start to a visible main window
// with 0, 500 and 5,000 entries, timed side by side in one run.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/bench/catalogue_text.h"
#include "tests/wine/wine_driver.h"

namespace {

constexpr int kRuns = 7;


// Milliseconds from CreateProcess to the main window, median of several runs.
double TimeToWindow(const wine_test::TempFolder& folder, const std::string& exe) {
    std::vector<double> times;
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    for (int run = 0; run < kRuns; ++run) {
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        wine_test::Program program(exe);
        HWND window = program.WaitForWindow("Brelvane", 60000);
        QueryPerformanceCounter(&end);
        if (!window) return -1;
        times.push_back(1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) /
                        static_cast<double>(frequency.QuadPart));
        PostMessageA(window, WM_CLOSE, 0, 0);
        program.WaitForExit(30000);
    }
    (void)folder;
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main() {
    double times[3] = {};
    const int sizes[3] = {0, 500, 5000};
    // A throwaway start first, so that Wine's first-window costs are not counted.
    {
        wine_test::TempFolder folder("bench");
        TimeToWindow(folder, folder.CopyProgram("launcher.exe"));
    }
    for (int i = 0; i < 3; ++i) {
        wine_test::TempFolder folder("bench");
        folder.WriteFile("launcher.ini", bench::CatalogueText(sizes[i]));
        times[i] = TimeToWindow(folder, folder.CopyProgram("launcher.exe"));
        if (times[i] < 0) {
            std::printf("no main window with %d entries\n", sizes[i]);
            return 1;
        }
        std::printf("start to visible main window, %d entries: %.1f ms (median of %d)\n", sizes[i],
                    times[i], kRuns);
    }
    std::printf("500 entries add %.2f of the empty start-up time; 5000 entries add %.2f "
                "(target at most 0.50)\n",
                (times[1] - times[0]) / times[0], (times[2] - times[0]) / times[0]);
    return 0;
}
