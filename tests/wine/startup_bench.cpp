// How long the real launcher takes from its start to a visible main window
// with 0, 500 and 5,000 entries, and a floor program that only shows the same
// window, timed side by side in one run; and the launcher's peak working set.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "tests/bench/catalogue_text.h"
#include "tests/wine/wine_driver.h"

namespace {

constexpr int kRuns = 15;

struct Start {
    double ms = -1;          // CreateProcess to the main window; -1 without one
    double peakBytes = 0;    // PeakWorkingSetSize once the window shows
};

Start TimeToWindow(const std::string& exe) {
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    wine_test::Program program(exe);
    // Looked for every millisecond: the tests' usual 20 would round every
    // time up to a multiple of it.
    HWND window = program.WaitForWindow("Brelvane", 60000, 1);
    QueryPerformanceCounter(&end);
    if (!window) return {};
    Start result;
    result.ms = 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) /
                static_cast<double>(frequency.QuadPart);
    if (HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE,
                                     program.ProcessId())) {
        PROCESS_MEMORY_COUNTERS counters{};
        counters.cb = sizeof counters;
        if (GetProcessMemoryInfo(process, &counters, sizeof counters)) {
            result.peakBytes = static_cast<double>(counters.PeakWorkingSetSize);
        }
        CloseHandle(process);
    }
    PostMessageA(window, WM_CLOSE, 0, 0);
    program.WaitForExit(30000);
    return result;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main() {
    // The floor first, then the launcher with each size.
    constexpr int kSizes[3] = {0, 500, 5000};
    constexpr int kPrograms = 4;
    std::deque<wine_test::TempFolder> folders;  // they cannot move
    std::vector<std::string> programs;
    double fileBytes[kPrograms] = {};
    programs.push_back(folders.emplace_back("floor").CopyProgram("startup_floor.exe"));
    for (int i = 0; i < 3; ++i) {
        wine_test::TempFolder& folder = folders.emplace_back("bench");
        const std::string text = bench::CatalogueText(kSizes[i]);
        fileBytes[i + 1] = static_cast<double>(text.size());
        folder.WriteFile("launcher.ini", text);
        programs.push_back(folder.CopyProgram("launcher.exe"));
    }
    // A throwaway start first, so that Wine's first-window costs are not counted.
    TimeToWindow(programs[1]);
    // The programs take turns, so that a busy moment of the machine falls on
    // all of them alike.
    std::vector<double> times[kPrograms];
    std::vector<double> peaks[kPrograms];
    for (int run = 0; run < kRuns; ++run) {
        for (int i = 0; i < kPrograms; ++i) {
            const Start start = TimeToWindow(programs[i]);
            if (start.ms < 0) {
                std::printf("no main window from %s\n", programs[i].c_str());
                return 1;
            }
            times[i].push_back(start.ms);
            peaks[i].push_back(start.peakBytes);
        }
    }
    double ms[kPrograms] = {};
    double peak[kPrograms] = {};
    for (int i = 0; i < kPrograms; ++i) {
        ms[i] = Median(times[i]);
        peak[i] = Median(peaks[i]);
    }
    std::printf("start to visible window, floor program: %.1f ms (median of %d)\n", ms[0], kRuns);
    for (int i = 1; i < kPrograms; ++i) {
        std::printf("start to visible main window, %d entries: %.1f ms (median of %d)\n",
                    kSizes[i - 1], ms[i], kRuns);
    }
    std::printf("empty collection / floor: %.2f (target at most 1.10)\n", ms[1] / ms[0]);
    std::printf("5000 entries / empty collection: %.2f (target at most 1.10); 500 entries: %.2f\n",
                ms[3] / ms[1], ms[2] / ms[1]);
    std::printf("peak working set, floor program: %.0f KB\n", peak[0] / 1024);
    for (int i = 1; i < kPrograms; ++i) {
        std::printf("peak working set, %d entries: %.0f KB (settings file %.0f KB)\n",
                    kSizes[i - 1], peak[i] / 1024, fileBytes[i] / 1024);
    }
    std::printf("what 5000 entries add to the peak working set / the settings file's size: %.2f "
                "(target at most 3)\n",
                (peak[3] - peak[1]) / fileBytes[3]);
    return 0;
}
