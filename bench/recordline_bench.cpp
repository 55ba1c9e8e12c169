// Record line throughput: writing lines of a note-sized record to a file and reading them back.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "kit/console/console.hpp"
#include "kit/console/scripted_port.hpp"
#include "kit/recordline.hpp"
#include "tests/test_dir.hpp"

namespace {

const std::vector<kit::Item> kRecord{kit::textItem("FIRST NATIONAL CREDIT UNION"),
                                     kit::textItem("1200 ELM STREET, SUITE 4"),
                                     kit::textItem("SPRINGFIELD"),
                                     kit::textItem("IL"),
                                     kit::textItem("62701"),
                                     kit::textItem("CAR"),
                                     kit::textItem("ACCT-0042-77"),
                                     kit::textItem("03-15-92"),
                                     kit::doubleItem(12500.75),
                                     kit::textItem("03-15-97"),
                                     kit::doubleItem(8431.2)};

// A scratch directory with a console installed.
struct Scratch {
  Scratch() { con::install(std::make_unique<con::ScriptedPort>(con::Clock::now())); }
  ~Scratch() { con::uninstall(); }
  test::TempDir dir;
};

void EncodeRecord(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(kit::encodeRecord(kRecord));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(EncodeRecord);

// Each record is its own write to the operating system (a confirmed record survives a kill).
void WriteRecords(benchmark::State& state) {
  Scratch scratch;
  con::openForOutput(1, "BENCH.DAT");
  for (auto _ : state) kit::writeRecord(1, kRecord);
  con::closeAll();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(WriteRecords);

// Number texts as files hold them: written here, by older systems (a D exponent, a bare point),
// and damaged.
void NumberValue(benchmark::State& state) {
  const std::string_view texts[] = {"12500.75", "-8431.2", "0",   "1.797693134862315E+308",
                                    ".5",       "1.5D+03", "+42", "9.999999999999999E+22",
                                    "12,50",    "1E",      "-.",  "123456789012345678"};
  for (auto _ : state) {
    for (std::string_view t : texts) benchmark::DoNotOptimize(kit::numberValue(t));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long long>(std::size(texts)));
}
BENCHMARK(NumberValue);

void ReadRecords(benchmark::State& state) {
  Scratch scratch;
  const int n = 10000;
  con::openForOutput(1, "BENCH.DAT");
  for (int i = 0; i < n; ++i) kit::writeRecord(1, kRecord);
  con::closeAll();
  for (auto _ : state) {
    con::openForInput(1, "BENCH.DAT");
    while (!con::atEndOfFile(1)) {
      for (int i = 0; i < 8; ++i) benchmark::DoNotOptimize(kit::readText(1));
      benchmark::DoNotOptimize(kit::readDouble(1));
      benchmark::DoNotOptimize(kit::readText(1));
      benchmark::DoNotOptimize(kit::readDouble(1));
    }
    con::closeAll();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(ReadRecords)->Unit(benchmark::kMillisecond);

// A's whole use: a data file of records replaced (its backup kept), then 1,000 records confirmed
// one by one, each on the disk before the next, as the entry form writes them.
void EnterThousandRecords(benchmark::State& state) {
  Scratch scratch;
  const int n = 1000;
  for (auto _ : state) {
    state.PauseTiming();
    con::openForOutput(1, "BENCH.DAT");
    for (int i = 0; i < 20; ++i) kit::writeRecord(1, kRecord);
    con::closeAll();
    state.ResumeTiming();
    con::openForOutputKeepingBackup(1, "BENCH.DAT");
    for (int i = 0; i < n; ++i) kit::writeRecord(1, kRecord);
    con::closeAll();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(EnterThousandRecords)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
