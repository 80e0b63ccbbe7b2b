// The cost of reading a large catalogue: the settings text, every key of every
// entry, and the options, entries and sorted list order built from them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "startup/catalogue.h"
#include "startup/command_line.h"
#include "startup/options.h"
#include "startup/settings_reader.h"
#include "tests/bench/catalogue_text.h"

namespace launcher {
namespace {



const StartupPaths kPaths{"d:\\setup", "d:", "d:\\setup\\launcher.ini"};

// The floor for the catalogue: one plain read of the same file into new
// memory, as the launcher reads it (the file is in the system's cache).
void PlainRead(benchmark::State& state) {
    const std::string text = bench::CatalogueText(state.range(0));
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("catalogue_bench_" + std::to_string(state.range(0)) + ".ini");
    if (std::FILE* out = std::fopen(path.string().c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), out);
        std::fclose(out);
    }
    for (auto _ : state) {
        std::FILE* in = std::fopen(path.string().c_str(), "rb");
        if (!in) {
            state.SkipWithError("cannot read the settings file");
            break;
        }
        std::unique_ptr<char[]> bytes(new char[text.size()]);
        const std::size_t got = std::fread(bytes.get(), 1, text.size(), in);
        std::fclose(in);
        benchmark::DoNotOptimize(bytes.get());
        if (got != text.size()) {
            state.SkipWithError("short read");
            break;
        }
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void ReadSettings(benchmark::State& state) {
    const std::string text = bench::CatalogueText(state.range(0));
    for (auto _ : state) {
        const SettingsReader settings = SettingsReader::FromBytes(text);
        benchmark::DoNotOptimize(&settings);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

// One query per key, as the catalogue asks them.
void QueryEveryKey(benchmark::State& state) {
    const SettingsReader settings = SettingsReader::FromBytes(bench::CatalogueText(state.range(0)));
    std::vector<std::string> sections;
    for (std::int64_t n = 1; n <= state.range(0); ++n) {
        sections.push_back("Entry" + std::to_string(n));
    }
    for (auto _ : state) {
        std::size_t total = 0;
        for (const std::string& section : sections) {
            const SettingsReader::SectionKeys keys = settings.Section(section);
            for (const EntryKey& read : EntryKeys()) {
                total += keys.GetString(read.name, "", read.readSize).size();
            }
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) *
                            static_cast<std::int64_t>(EntryKeys().size()));
}

void LoadSortedCatalogue(benchmark::State& state) {
    const SettingsReader settings = SettingsReader::FromBytes(bench::CatalogueText(state.range(0)));
    for (auto _ : state) {
        const LauncherOptions options = LoadOptions(settings, kPaths);
        EntryCatalogue catalogue;
        LoadEntries(settings, kPaths, options.NumEntries, catalogue);
        const std::vector<ListItem> items = ListOrder(catalogue, options.SortList);
        benchmark::DoNotOptimize(items.data());
        if (items.size() != static_cast<std::size_t>(state.range(0))) {
            state.SkipWithError("the list does not hold every entry");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(PlainRead)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadSettings)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(QueryEveryKey)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadSortedCatalogue)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// The console's report, and then the catalogue's time against the plain read.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                times_[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto read = times_.find("PlainRead/5000");
        const auto load = times_.find("LoadSortedCatalogue/5000");
        if (read != times_.end() && load != times_.end() && read->second > 0) {
            std::printf("options + 5000 entries + sorted order / one plain read of the file: %.1f "
                        "(target at most 10)\n",
                        load->second / read->second);
        }
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace
}  // namespace launcher

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    launcher::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
