// Times the settings reader against one profile call per key, on a generated
// catalogue, and prints the times and their ratios, one line each.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/handles.h"
#include "startup/catalogue.h"
#include "startup/settings_file_win32.h"
#include "startup/settings_reader.h"
#include "tests/bench/catalogue_text.h"
#include "tests/wine/wine_driver.h"

namespace launcher {
namespace {


// Profile calls are timed on every tenth entry and scaled: all of them take
// about 15 s under Wine.
constexpr int kProfileSampleStep = 10;
// The reader runs between spells of profile calls, so that both sides meet
// the same machine: a busy moment would otherwise fall on one side only.
constexpr int kReaderRuns = 10;
constexpr int kSampledEntriesPerReaderRun = 5000 / kProfileSampleStep / kReaderRuns;

double Now() {
    LARGE_INTEGER counter{};
    LARGE_INTEGER frequency{};
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// Written a minute in the past: Wine parses a file written in the last
// seconds again on every call, which a real settings file never is.
bool WriteOldFile(const std::string& path, const std::string& text) {
    const HANDLE opened = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE) return false;
    const fw::KernelHandle file(opened);
    DWORD written = 0;
    if (!WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ||
        written != text.size()) {
        return false;
    }
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER time{};
    time.LowPart = now.dwLowDateTime;
    time.HighPart = now.dwHighDateTime;
    time.QuadPart -= 60ull * 10'000'000ull;
    FILETIME past{};
    past.dwLowDateTime = time.LowPart;
    past.dwHighDateTime = time.HighPart;
    return SetFileTime(file.Get(), &past, &past, &past) != FALSE;
}

struct ReaderTime {
    double read = 0;     // ReadSettingsFile
    double queries = 0;  // every query, as the catalogue asks them
    double oneByOne = 0;  // every query again, one ReadString each
    std::size_t characters = 0;  // of all the answers
    double Total() const { return read + queries; }
};

// One run: reading the file and asking every key of every entry as the
// catalogue does, a section at a time with all its keys in one pass; then
// the same questions one ReadString each, for the record. Each answer is
// copied into a buffer, as the profile call copies it: the two sides then
// do the same work for the caller. The section names are made before: the
// profile calls are timed without the making of theirs too.
ReaderTime TimeReader(const std::string& path, const std::vector<std::string>& sections) {
    std::vector<SettingsReader::KeyQueries::Query> asked;
    for (const EntryKey& key : EntryKeys()) asked.push_back({key.name, "", key.readSize});
    std::vector<std::string_view> answers(asked.size());
    char buffer[256];
    std::size_t characters = 0;
    std::size_t again = 0;
    const double start = Now();
    const SettingsReader reader = ReadSettingsFile(path);
    const double read = Now();
    SettingsReader::KeyQueries queries(asked);
    SettingsReader::SectionKeys keys = reader.Section({});
    for (const std::string& section : sections) {
        keys = reader.SectionAfter(keys, section);
        keys.ReadStrings(queries, answers);
        for (const std::string_view answer : answers) {
            std::memcpy(buffer, answer.data(), answer.size());
            buffer[answer.size()] = '\0';
            characters += answer.size();
        }
    }
    const double done = Now();
    for (const std::string& section : sections) {
        const SettingsReader::SectionKeys one = reader.Section(section);
        for (const EntryKey& key : EntryKeys()) {
            const std::string_view answer = one.ReadString(key.name, "", key.readSize);
            std::memcpy(buffer, answer.data(), answer.size());
            buffer[answer.size()] = '\0';
            again += answer.size();
        }
    }
    const double oneByOne = Now();
    // Both ways must have answered alike.
    if (again != characters) characters = 0;
    return {read - start, done - read, oneByOne - done, characters};
}

// The quickest run of a settings file.
class BestReaderTime {
public:
    BestReaderTime(std::string path, int entries) : path_(std::move(path)) {
        for (int n = 1; n <= entries; ++n) sections_.push_back("Entry" + std::to_string(n));
    }
    void Run() {
        const ReaderTime time = TimeReader(path_, sections_);
        if (time.Total() < best_.Total()) best_ = time;
    }
    const ReaderTime& Best() const { return best_; }

private:
    std::string path_;
    std::vector<std::string> sections_;
    ReaderTime best_{1e300, 0, 0, 0};
};

int Run() {
    const wine_test::TempFolder folder("bench");
    const std::string large = folder / "large.ini";
    const std::string small = folder / "small.ini";
    if (!WriteOldFile(large, bench::CatalogueText(5000)) ||
        !WriteOldFile(small, bench::CatalogueText(500))) {
        std::printf("cannot write the settings files\n");
        return 1;
    }

    BestReaderTime largeRuns(large, 5000);
    BestReaderTime smallRuns(small, 500);

    // The same questions, one profile call each, on the sampled entries; the
    // reader must have given the same answers to them.
    const SettingsReader reader = ReadSettingsFile(large);
    int sampledCalls = 0;
    int differences = 0;
    double profile = 0;
    char buffer[256];
    for (int n = kProfileSampleStep; n <= 5000; n += kProfileSampleStep) {
        if ((n / kProfileSampleStep - 1) % kSampledEntriesPerReaderRun == 0) {
            largeRuns.Run();
            smallRuns.Run();
        }
        const std::string section = "Entry" + std::to_string(n);
        for (const EntryKey& read : EntryKeys()) {
            const std::string key(read.name);  // the profile call wants it terminated
            const double start = Now();
            const DWORD length = GetPrivateProfileStringA(section.c_str(), key.c_str(), "", buffer,
                                                          static_cast<DWORD>(read.readSize),
                                                          large.c_str());
            profile += Now() - start;
            ++sampledCalls;
            if (reader.GetString(section, key, "", read.readSize) != std::string(buffer, length)) {
                ++differences;
            }
        }
    }
    const double profileScaled = profile * kProfileSampleStep;
    const ReaderTime& readerLarge = largeRuns.Best();
    const ReaderTime& readerSmall = smallRuns.Best();

    std::printf("reader, 5000 entries: %.3f ms (ReadSettingsFile %.3f ms + 70000 queries "
                "%.3f ms, a section's keys in one pass; best of %d)\n",
                readerLarge.Total(), readerLarge.read, readerLarge.queries, kReaderRuns);
    std::printf("reader, 500 entries: %.3f ms (ReadSettingsFile %.3f ms + 7000 queries %.3f ms; "
                "best of %d)\n",
                readerSmall.Total(), readerSmall.read, readerSmall.queries, kReaderRuns);
    std::printf("reader, 5000 entries / 500 entries: %.2f (target at most 12)\n",
                readerLarge.Total() / readerSmall.Total());
    std::printf("profile calls, 5000 entries: 70000 queries: %.0f ms (%d calls on every %dth "
                "entry timed, %.0f ms, scaled by %d)\n",
                profileScaled, sampledCalls, kProfileSampleStep, profile, kProfileSampleStep);
    std::printf("profile calls / reader, 5000 entries: %.0f (target at least 3000)\n",
                profileScaled / readerLarge.Total());
    std::printf("the same 70000 queries one ReadString each: %.3f ms; profile calls / reader "
                "so: %.0f\n",
                readerLarge.oneByOne, profileScaled / (readerLarge.read + readerLarge.oneByOne));
    const std::size_t largeTotal = readerLarge.characters;
    std::printf("answers read: %lu characters for 5000 entries, %lu for 500; %d of %d sampled "
                "answers differ\n",
                static_cast<unsigned long>(largeTotal),
                static_cast<unsigned long>(readerSmall.characters), differences, sampledCalls);
    return differences == 0 && largeTotal > 0 ? 0 : 1;
}

}  // namespace
}  // namespace launcher

int main() { return launcher::Run(); }
