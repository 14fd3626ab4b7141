// The game data into records, against simdjson's bare parse of the same bytes.
//
// The budget is the one's time over the other's. On a machine that others share, the processor's
// pace changes from second to second, and a process that waits for it is put aside for a few
// milliseconds, more often the longer it runs: two benchmarks that run one after the other compare
// different moments, and their means take in every wait. So `LibraryIntoRecords` parses the same
// bytes bare right after each load, and gives the median of the pairs' ratios, `over_bare_parse`,
// which the budget takes. `LibraryBareParse` is the bare parse on its own.
#include <algorithm>
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include "data/battle/library_data.h"
#include "data/battle/library_manager.h"
#include "engine/storage/files.h"

namespace qx {
namespace {

using Clock = std::chrono::steady_clock;

std::string PackedLibrary() {
  return Files::Read(Files::ProgramFolder() + "/content/library.json");
}

// With a parser of its own, as the load makes one for each document.
void ParseBare(const std::string& document) {
  simdjson::dom::parser parser;
  benchmark::DoNotOptimize(parser.parse(document).value());
}

double Seconds(Clock::duration duration) {
  return std::chrono::duration<double>(duration).count();
}

double Median(std::vector<double> values) {
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

void LibraryBareParse(benchmark::State& state) {
  const std::string document = PackedLibrary();
  for (auto _ : state) {
    ParseBare(document);
  }
  state.SetBytesProcessed(state.iterations() * document.size());
}
BENCHMARK(LibraryBareParse)->Unit(benchmark::kMicrosecond);

// The bare parses made on their own before the loads.
constexpr int kParsesAlone = 50;

// Its own time is the load's.
void LibraryIntoRecords(benchmark::State& state) {
  const std::string document = PackedLibrary();
  std::vector<double> loads;
  std::vector<double> parses;
  std::vector<double> ratios;
  // Right after a load the bare parse runs a little slower than on its own, which would flatter
  // the load: no pair takes a bare parse slower than the median of these, made just before.
  std::vector<double> alone;
  LibraryManager::Load(document);  // its tables, made once
  for (int i = 0; i < kParsesAlone; ++i) {
    ParseBare(document);  // the heap's pages and the caches
  }
  for (int i = 0; i < kParsesAlone; ++i) {
    const Clock::time_point start = Clock::now();
    ParseBare(document);
    alone.push_back(Seconds(Clock::now() - start));
  }
  const double aloneMedian = Median(alone);
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    Ref<LibraryData> library = LibraryManager::Load(document);
    const Clock::time_point loaded = Clock::now();
    ParseBare(document);
    const Clock::time_point parsed = Clock::now();
    // The game keeps its library until it ends, so freeing it is no part of the figure.
    library = nullptr;
    loads.push_back(Seconds(loaded - start));
    parses.push_back(Seconds(parsed - loaded));
    ratios.push_back(loads.back() / std::min(parses.back(), aloneMedian));
    state.SetIterationTime(loads.back());
  }
  state.SetBytesProcessed(state.iterations() * document.size());
  state.counters["over_bare_parse"] = Median(ratios);
  state.counters["load_us"] = 1e6 * Median(loads);
  state.counters["bare_parse_us"] = 1e6 * Median(parses);
  state.counters["bare_parse_alone_us"] = 1e6 * aloneMedian;
}
BENCHMARK(LibraryIntoRecords)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qx
