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
    benchmark::DoNotOptimize(LibraryManager::Load(document));
  }
  state.SetBytesProcessed(state.iterations() * document.size());
}
BENCHMARK(LibraryIntoRecords)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qx
