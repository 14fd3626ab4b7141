// The game data into records, against simdjson's bare parse of the same bytes.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include "data/battle/library_data.h"
#include "data/battle/library_manager.h"
#include "engine/storage/files.h"

namespace qx {
namespace {

std::string PackedLibrary() {
  return Files::Read(Files::ProgramFolder() + "/content/library.json");
}

void LibraryBareParse(benchmark::State& state) {
  const std::string document = PackedLibrary();
  for (auto _ : state) {
    simdjson::dom::parser parser;
    benchmark::DoNotOptimize(parser.parse(document).value());
  }
  state.SetBytesProcessed(state.iterations() * document.size());
}
BENCHMARK(LibraryBareParse)->Unit(benchmark::kMicrosecond);

void LibraryIntoRecords(benchmark::State& state) {
  const std::string document = PackedLibrary();
  for (auto _ : state) {
    Ref<LibraryData> library = LibraryManager::Load(document);
    // The game keeps its library until it ends, so freeing it is no part of the figure.
    state.PauseTiming();
    library = nullptr;
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * document.size());
}
BENCHMARK(LibraryIntoRecords)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qx
