// The program's start, and the table of the design's budgets beside the figures measured.
//
//   quorvex-bench [Google Benchmark options]       runs the benchmarks
//   quorvex-bench --budgets [--build-type=TEXT] FILE.json...
//                                                  prints the budgets beside the figures in the
//                                                  files that --benchmark_out wrote (and the build
//                                                  times that scripts/bench writes in that form)
//
// Every repetition of a benchmark is one run of a figure: the table gives the best and the median
// of them, and marks a figure by its median.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <simdjson.h>

#include "engine/app/heap_pages.h"
#include "engine/storage/files.h"

namespace qx {
namespace {

// One repetition of one benchmark: its time in its own unit and its counters.
struct Run {
  double realTime = 0;
  std::map<std::string, double, std::less<>> values;

  std::optional<double> Get(std::string_view key) const {
    const auto found = values.find(key);
    return found == values.end() ? std::nullopt : std::optional(found->second);
  }
};

// Runs by benchmark, in the order of their repetitions.
using Runs = std::map<std::string, std::vector<Run>, std::less<>>;

double SecondsPer(std::string_view unit) {
  if (unit == "ns") {
    return 1e-9;
  }
  if (unit == "us") {
    return 1e-6;
  }
  if (unit == "ms") {
    return 1e-3;
  }
  return 1;
}

// Google Benchmark writes a figure that is not a number as a bare NaN or Infinity (older versions
// as nan or inf), which JSON lacks: such a figure (the spread of figures that are all 0, say)
// becomes null. Only a value is looked at, after its colon.
std::string WithoutBareNumbers(std::string_view text) {
  constexpr std::string_view kBare[] = {"-NaN", "NaN", "-Infinity", "Infinity",
                                        "-nan", "nan", "-inf",      "inf"};
  const auto isWordPart = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
  std::string clean;
  clean.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const char c = text[at++];
    clean += c;
    if (c != ':') {
      continue;
    }
    const std::size_t value = std::min(text.find_first_not_of(" \t", at), text.size());
    for (const std::string_view bare : kBare) {
      const std::size_t end = value + bare.size();
      if (text.substr(value).starts_with(bare) && (end == text.size() || !isWordPart(text[end]))) {
        clean.append(text.substr(at, value - at)).append("null");
        at = end;
        break;
      }
    }
  }
  return clean;
}

bool ReadRuns(const std::string& path, Runs& runs) {
  simdjson::dom::parser parser;
  simdjson::dom::element document;
  const std::optional<std::string> text = Files::TryRead(path);
  if (!text || parser.parse(WithoutBareNumbers(*text)).get(document)) {
    fmt::print(stderr, "Cannot read the figures of {}\n", path);
    return false;
  }
  simdjson::dom::array benchmarks;
  if (document["benchmarks"].get(benchmarks)) {
    fmt::print(stderr, "{} holds no benchmarks\n", path);
    return false;
  }
  for (const simdjson::dom::element entry : benchmarks) {
    std::string_view runType;
    std::string_view name;
    if (entry["run_type"].get(runType) || runType != "iteration" || entry["run_name"].get(name)) {
      continue;  // the aggregates are computed again here, over the figures that matter
    }
    Run run;
    std::string_view unit = "s";
    (void)entry["time_unit"].get(unit);
    double time = 0;
    (void)entry["real_time"].get(time);
    run.realTime = time * SecondsPer(unit);
    simdjson::dom::object fields;
    if (!entry.get(fields)) {
      for (const auto field : fields) {
        double value = 0;
        if (!field.value.get(value)) {
          run.values.emplace(std::string(field.key), value);
        }
      }
    }
    runs[std::string(name)].push_back(std::move(run));
  }
  return true;
}

// The runs of the benchmark named KEY, or KEY followed by its options
// ("HeavyBattleFrame/min_time:3", "LibraryIntoRecords/manual_time"), but not by an argument
// ("TickWithMonsters/800").
const std::vector<Run>* Find(const Runs& runs, std::string_view key) {
  const auto isOptions = [](std::string_view rest) {
    return rest.empty() || (rest[0] == '/' &&
                            (rest.find(':') != std::string_view::npos || rest.ends_with("_time")));
  };
  for (const auto& [name, list] : runs) {
    if (name.starts_with(key) && isOptions(std::string_view(name).substr(key.size()))) {
      return &list;
    }
  }
  return nullptr;
}

// The figures of one budget, one for each repetition.
using Figures = std::function<std::vector<double>(const Runs&)>;

// A figure from each run of one benchmark, where FIGURE gives one.
Figures EachRun(std::string_view benchmark,
                std::function<std::optional<double>(const Run&)> figure) {
  return [=](const Runs& runs) {
    std::vector<double> figures;
    if (const std::vector<Run>* list = Find(runs, benchmark)) {
      for (const Run& run : *list) {
        if (const std::optional<double> value = figure(run)) {
          figures.push_back(*value);
        }
      }
    }
    return figures;
  };
}

Figures Counter(std::string_view benchmark, std::string_view counter) {
  return EachRun(benchmark, [=](const Run& run) { return run.Get(counter); });
}

// The time of one benchmark over another's, repetition by repetition.
Figures Ratio(std::string_view over, std::string_view under) {
  return [=](const Runs& runs) {
    std::vector<double> figures;
    const std::vector<Run>* top = Find(runs, over);
    const std::vector<Run>* bottom = Find(runs, under);
    if (top && bottom) {
      for (std::size_t i = 0; i < std::min(top->size(), bottom->size()); ++i) {
        if ((*bottom)[i].realTime > 0) {
          figures.push_back((*top)[i].realTime / (*bottom)[i].realTime);
        }
      }
    }
    return figures;
  };
}

// In minutes. A build that ran other than the budget's 8 jobs at a time gives its processor time
// over 8 cores: that leaves out the wait for the slowest file and for the links, but a machine
// shared with other builds slows every compiler too.
constexpr int kBudgetJobs = 8;

Figures ColdBuild() {
  return EachRun("BuildCold", [](const Run& run) {
    const double jobs = run.Get("jobs").value_or(kBudgetJobs);
    const double seconds = jobs == kBudgetJobs ? run.Get("wall_s").value_or(run.realTime)
                                               : run.Get("cpu_s").value_or(0) / kBudgetJobs;
    return std::optional(seconds / 60);
  });
}

Figures Magnitude(Figures figures) {
  return [=](const Runs& runs) {
    std::vector<double> values = figures(runs);
    for (double& value : values) {
      value = std::abs(value);
    }
    return values;
  };
}

struct Budget {
  std::string what;
  std::string budget;
  double limit;
  bool higherIsBetter;
  std::string unit;
  Figures figures;
  std::string missing = "not measured";
};

std::vector<Budget> Budgets() {
  return {
      {"heavy battle frame: logic, layout and draw list, p99", "2 ms", 2, false, "ms",
       Counter("HeavyBattleFrame", "p99_ms")},
      {"the same, drawn by the software renderer at 540x960", "60 fps", 60, true, "fps",
       Counter("HeavyBattlePainted", "fps")},
      {"four times the monsters (800 over 200), logic's time", "5x", 5, false, "x",
       Ratio("TickWithMonsters/800", "TickWithMonsters/200")},
      {"bot-against-bot battle without views", "500x real time", 500, true, "x",
       Counter("BotAgainstBot", "times_real_time")},
      {"game data into records, over simdjson's bare parse", "4x", 4, false, "x",
       Counter("LibraryIntoRecords", "over_bare_parse")},
      {"process start to a usable menu, returning player", "1.5 s", 1.5, false, "s",
       Counter("PlayerStartToMenu", "menu_s")},
      {"resident memory, software renderer, 50th battle", "200 MB", 200, false, "MB",
       Counter("PlayerMemoryOverBattles", "rss50_MB")},
      {"resident memory, 5th to 50th battle", "5%", 5, false, "%",
       Magnitude(Counter("PlayerMemoryOverBattles", "growth_pct"))},
      {"cold build on 8 cores, no compiler cache", "8 min", 8, false, "min", ColdBuild(),
       "not measured: scripts/bench --build"},
      {"build after editing one screen's source", "20 s", 20, false, "s",
       Counter("BuildWarm", "wall_s"), "not measured: scripts/bench --build"},
  };
}

std::string Show(double value, std::string_view unit) {
  const int digits = std::abs(value) >= 100 ? 0 : std::abs(value) >= 10 ? 1 : 2;
  return fmt::format("{:.{}f} {}", value, digits, unit);
}

// How the build figures were taken, where they ran other than the budget's 8 jobs at a time.
std::string BuildNote(const Runs& runs) {
  const std::vector<Run>* cold = Find(runs, "BuildCold");
  const std::vector<Run>* list = cold ? cold : Find(runs, "BuildWarm");
  if (!list || list->empty()) {
    return {};
  }
  const double jobs = list->front().Get("jobs").value_or(kBudgetJobs);
  if (jobs == kBudgetJobs) {
    return {};
  }
  std::string note = fmt::format("The builds ran {} jobs at a time, not {}.", jobs, kBudgetJobs);
  if (cold) {
    const Run& run = cold->front();
    note += fmt::format(
        " The cold one took {} on the clock and {} of processor time; its figure is the latter "
        "over {} cores.",
        Show(run.Get("wall_s").value_or(run.realTime) / 60, "min"),
        Show(run.Get("cpu_s").value_or(0) / 60, "min"), kBudgetJobs);
  }
  return note;
}

int PrintBudgets(int count, char** args) {
  std::string buildType = "not given";
  Runs runs;
  for (int i = 0; i < count; ++i) {
    const std::string_view arg = args[i];
    if (arg.starts_with("--build-type=")) {
      buildType = arg.substr(arg.find('=') + 1);
    } else if (!ReadRuns(std::string(arg), runs)) {
      return 1;
    }
  }

  fmt::print("\nBudgets. Build: {}. Each figure's best and median over its runs.\n", buildType);
  fmt::print("{:<56} {:>17} {:>11} {:>11} {:>4}  {}\n", "What", "Budget", "Best", "Median", "Runs",
             "Mark");
  int misses = 0;
  for (const Budget& budget : Budgets()) {
    const std::string limit = (budget.higherIsBetter ? ">= " : "<= ") + budget.budget;
    std::vector<double> figures = budget.figures(runs);
    if (figures.empty()) {
      fmt::print("{:<56} {:>17} {:>11} {:>11} {:>4}  {}\n", budget.what, limit, "-", "-", 0,
                 budget.missing);
      continue;
    }
    std::sort(figures.begin(), figures.end());
    if (budget.higherIsBetter) {
      std::reverse(figures.begin(), figures.end());
    }
    // The lower middle for an even count: the worse of the two middle figures.
    const double median = figures[figures.size() / 2];
    const bool pass = budget.higherIsBetter ? median >= budget.limit : median <= budget.limit;
    misses += pass ? 0 : 1;
    fmt::print("{:<56} {:>17} {:>11} {:>11} {:>4}  {}\n", budget.what, limit,
               Show(figures.front(), budget.unit), Show(median, budget.unit), figures.size(),
               pass ? "pass" : "MISS");
  }
  if (const std::string note = BuildNote(runs); !note.empty()) {
    fmt::print("{}\n", note);
  }
  fmt::print("{} budget(s) missed.\n", misses);
  return 0;
}

// The usage of the two forms, then the options of the benchmark library.
void PrintUsage() {
  fmt::print(
      "quorvex-bench [options below]\n"
      "    runs the benchmarks\n"
      "quorvex-bench --budgets [--build-type=TEXT] FILE.json...\n"
      "    prints the budgets beside the figures in the files that --benchmark_out wrote\n\n");
  benchmark::PrintDefaultHelp();
}

}  // namespace
}  // namespace qx

int main(int argc, char** argv) {
  // As the game does, so that its frames are measured on the same memory.
  qx::HeapPages::Begin();
  if (argc > 1 && std::string_view(argv[1]) == "--budgets") {
    return qx::PrintBudgets(argc - 2, argv + 2);
  }
  benchmark::Initialize(&argc, argv, qx::PrintUsage);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
