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
    // The working set once the program's thread takes messages: work left
    // for after the window shows (the rest of a long list) is counted too.
    DWORD_PTR answer = 0;
    SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 30000, &answer);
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

// The median of a's time over b's in each turn: the two started one after the
// other, so a busy spell of the machine falls on both, where the medians of
// all their starts may each come from a different spell.
double TurnRatio(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> ratios;
    for (std::size_t turn = 0; turn < a.size() && turn < b.size(); ++turn) {
        ratios.push_back(a[turn] / b[turn]);
    }
    return Median(ratios);
}

}  // namespace

// With the name of another build of the launcher in the programs' folder
// (say an earlier one), that one takes its turns too, with 0 and 5,000
// entries: the two builds compared in one run.
int main(int argc, char** argv) {
    // The floor first, then the launcher with each size, then the other build.
    constexpr int kSizes[3] = {0, 500, 5000};
    const char* other = argc > 1 ? argv[1] : nullptr;
    const int programCount = other ? 6 : 4;
    std::deque<wine_test::TempFolder> folders;  // they cannot move
    std::vector<std::string> programs;
    double fileBytes[6] = {};
    programs.push_back(folders.emplace_back("floor").CopyProgram("startup_floor.exe"));
    auto addLauncher = [&](const std::string& exe, int entries) {
        wine_test::TempFolder& folder = folders.emplace_back("bench");
        const std::string text = bench::CatalogueText(entries);
        fileBytes[programs.size()] = static_cast<double>(text.size());
        folder.WriteFile("launcher.ini", text);
        programs.push_back(folder.CopyProgram(exe, "launcher.exe"));
    };
    for (const int entries : kSizes) addLauncher("launcher.exe", entries);
    if (other) {
        addLauncher(other, 0);
        addLauncher(other, 5000);
    }
    // A throwaway start first, so that Wine's first-window costs are not counted.
    TimeToWindow(programs[1]);
    // The programs take turns, so that a busy moment of the machine falls on
    // all of them alike.
    std::vector<double> times[6];
    std::vector<double> peaks[6];
    for (int run = 0; run < kRuns; ++run) {
        for (int i = 0; i < programCount; ++i) {
            const Start start = TimeToWindow(programs[i]);
            if (start.ms < 0) {
                std::printf("no main window from %s\n", programs[i].c_str());
                return 1;
            }
            times[i].push_back(start.ms);
            peaks[i].push_back(start.peakBytes);
        }
    }
    double ms[6] = {};
    double peak[6] = {};
    for (int i = 0; i < programCount; ++i) {
        ms[i] = Median(times[i]);
        peak[i] = Median(peaks[i]);
    }
    std::printf("start to visible window, floor program: %.1f ms (median of %d)\n", ms[0], kRuns);
    for (int i = 1; i < 4; ++i) {
        std::printf("start to visible main window, %d entries: %.1f ms (median of %d)\n",
                    kSizes[i - 1], ms[i], kRuns);
    }
    std::printf("empty collection / floor: %.2f (target at most 1.10; the median of each turn's "
                "ratio, %.2f from the medians above)\n",
                TurnRatio(times[1], times[0]), ms[1] / ms[0]);
    std::printf("5000 entries / empty collection: %.2f (target at most 1.10; %.2f from the "
                "medians); 500 entries: %.2f (%.2f)\n",
                TurnRatio(times[3], times[1]), ms[3] / ms[1], TurnRatio(times[2], times[1]),
                ms[2] / ms[1]);
    std::printf("peak working set, floor program: %.0f KB\n", peak[0] / 1024);
    for (int i = 1; i < 4; ++i) {
        std::printf("peak working set, %d entries: %.0f KB (settings file %.0f KB)\n",
                    kSizes[i - 1], peak[i] / 1024, fileBytes[i] / 1024);
    }
    std::printf("what 5000 entries add to the peak working set / the settings file's size: %.2f "
                "(target at most 3)\n",
                (peak[3] - peak[1]) / fileBytes[3]);
    if (other) {
        std::printf("%s, 0 / 5000 entries: %.1f / %.1f ms (%.2f), peak working set %.0f / %.0f KB "
                    "(5000 entries add %.2f times the file); this build's empty start over the "
                    "other's: %.2f\n",
                    other, ms[4], ms[5], TurnRatio(times[5], times[4]), peak[4] / 1024,
                    peak[5] / 1024, (peak[5] - peak[4]) / fileBytes[5],
                    TurnRatio(times[1], times[4]));
    }
    return 0;
}
