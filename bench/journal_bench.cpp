// The edit journal on a night of 1,000,000 rows by 4 channels: what a journaled edit costs
// around the edit itself (the whole table recorded, then trimmed to the one channel it changed),
// and an undo with its redo.
#include <benchmark/benchmark.h>

#include "night_table.h"
#include "session/edit_journal.h"

namespace {

namespace session = zet::session;

constexpr int Rows = 1000000;

void NegateChannel(zet::table::ObservationTable& table, int channel) {
  auto& values = table.Channels[channel].Value;
  for (int r = 1; r <= table.RowCount; ++r) values[r] = -values[r];
}

// A command's edit of one channel, recorded and trimmed.
void BM_JournaledChannelEdit(benchmark::State& state) {
  auto table = zet::bench::MakeNightTable(Rows);
  session::EditJournal journal;
  for (auto _ : state) {
    session::BeginEdit(journal, *table);
    NegateChannel(*table, 1);
    benchmark::DoNotOptimize(session::FinishEdit(journal, *table));
    state.PauseTiming();
    session::ClearJournal(journal);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_JournaledChannelEdit)->Unit(benchmark::kMillisecond);

// The same edit alone, for the difference.
void BM_ChannelEditAlone(benchmark::State& state) {
  auto table = zet::bench::MakeNightTable(Rows);
  for (auto _ : state) {
    NegateChannel(*table, 1);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ChannelEditAlone)->Unit(benchmark::kMillisecond);

// Ctrl+Z and Shift+Ctrl+Z of that edit: the recorded column and the table's change places.
void BM_UndoAndRedo(benchmark::State& state) {
  auto table = zet::bench::MakeNightTable(Rows);
  session::EditJournal journal;
  zet::view::ViewState view;
  session::BeginEdit(journal, *table);
  NegateChannel(*table, 1);
  session::FinishEdit(journal, *table);
  for (auto _ : state) {
    session::UndoEdit(journal, *table, view);
    session::RedoEdit(journal, *table, view);
    benchmark::ClobberMemory();
  }
  state.counters["step_MB"] = double(journal.Bytes) / (1 << 20);
}
BENCHMARK(BM_UndoAndRedo)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
