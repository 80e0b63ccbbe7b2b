// The cost of reading a large catalogue: the settings text, every key of every
// entry, and the options, entries and sorted list order built from them.
#include <benchmark/benchmark.h>
#include <sys/mman.h>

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

// Where the plain reads below read from (the file is in the system's cache).
class BenchFile {
public:
    explicit BenchFile(std::int64_t entries)
        : text_(bench::CatalogueText(entries)),
          path_(std::filesystem::temp_directory_path() /
                ("catalogue_bench_" + std::to_string(entries) + ".ini")) {
        if (std::FILE* out = std::fopen(path_.string().c_str(), "wb")) {
            std::fwrite(text_.data(), 1, text_.size(), out);
            std::fclose(out);
        }
    }
    ~BenchFile() { std::filesystem::remove(path_); }
    std::size_t Size() const { return text_.size(); }
    // The whole file into memory; false when it cannot be read.
    bool ReadInto(char* memory) const {
        std::FILE* in = std::fopen(path_.string().c_str(), "rb");
        if (!in) return false;
        const std::size_t got = std::fread(memory, 1, text_.size(), in);
        std::fclose(in);
        return got == text_.size();
    }

private:
    std::string text_;
    std::filesystem::path path_;
};

// The floor for the catalogue: one plain read of the file into memory. The
// catalogue below runs again and again in memory its last run gave back, so
// the read does too: a block used again, like for like.
void PlainRead(benchmark::State& state) {
    const BenchFile file(state.range(0));
    const std::unique_ptr<char[]> memory(new char[file.Size()]);
    for (auto _ : state) {
        const bool read = file.ReadInto(memory.get());
        benchmark::DoNotOptimize(memory.get());
        if (!read) {
            state.SkipWithError("cannot read the settings file");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.Size()));
}

// The same read into pages the process has never touched, as a start of the
// launcher reads its file: for the record only, since the catalogue's own
// memory is warm here. The pages come straight from the system: the C
// library would hand a freed block of this size back for the next one.
void PlainReadIntoNewPages(benchmark::State& state) {
    const BenchFile file(state.range(0));
    for (auto _ : state) {
        void* pages = mmap(nullptr, file.Size(), PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pages == MAP_FAILED) {
            state.SkipWithError("no memory");
            break;
        }
        const bool read = file.ReadInto(static_cast<char*>(pages));
        benchmark::DoNotOptimize(pages);
        munmap(pages, file.Size());
        if (!read) {
            state.SkipWithError("cannot read the settings file");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.Size()));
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
BENCHMARK(PlainReadIntoNewPages)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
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
        const auto fresh = times_.find("PlainReadIntoNewPages/5000");
        const auto load = times_.find("LoadSortedCatalogue/5000");
        if (read != times_.end() && load != times_.end() && read->second > 0) {
            std::printf("options + 5000 entries + sorted order / one plain read of the file: %.1f "
                        "(target at most 10)\n",
                        load->second / read->second);
        }
        if (fresh != times_.end() && load != times_.end() && fresh->second > 0) {
            std::printf("options + 5000 entries + sorted order / the same read into new pages: "
                        "%.1f\n",
                        load->second / fresh->second);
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
