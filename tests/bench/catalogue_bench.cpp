// The cost of reading a large catalogue: the settings text, every key of every
// entry, and the options, entries and sorted list order built from them.
#include <benchmark/benchmark.h>

#include <cstdint>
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

BENCHMARK(ReadSettings)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(QueryEveryKey)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadSortedCatalogue)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace launcher

BENCHMARK_MAIN();
