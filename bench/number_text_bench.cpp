// Formatting cost of the number forms that the writers use per cell: w:d of magnitudes and
// Julian dates, and the 23-character exponential form of the periodogram files.
#include <benchmark/benchmark.h>

#include <charconv>
#include <random>
#include <string>
#include <vector>

#include "base/number_text.h"

namespace {

using zet::base::Real;

// Draws 4,096 normally distributed values around `base`, with `spread` as the standard deviation.
// The fixed seed gives each benchmark the same draws, so forms that share a base and spread format
// identical numbers.
std::vector<Real> Values(Real base, Real spread) {
  std::mt19937_64 random(20231020);
  std::normal_distribution<double> normal(0.0, 1.0);
  std::vector<Real> values(4096);
  for (Real& v : values) v = base + spread * static_cast<Real>(normal(random));
  return values;
}

void BM_Fixed(benchmark::State& state, Real base, Real spread, int width, int decimals) {
  const std::vector<Real> values = Values(base, spread);
  std::string out;
  for (auto _ : state) {
    // Clearing leaves the string's capacity in place, so later passes measure the formatting and
    // not the growth of the string.
    out.clear();
    for (Real v : values) zet::base::AppendFixed(out, v, width, decimals);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long long>(values.size()));
}

// The writers' hot loop: straight into a buffer.
void BM_FixedInPlace(benchmark::State& state, Real base, Real spread, int width, int decimals) {
  const std::vector<Real> values = Values(base, spread);
  // WriteFixedFast is given no end of buffer, so there must be room for the longest text of every
  // value at once.
  std::vector<char> out(values.size() * zet::base::MaxFastFixedLength);
  for (auto _ : state) {
    char* p = out.data();
    for (const Real& v : values) p = zet::base::WriteFixedFast(p, v, width, decimals);
    benchmark::DoNotOptimize(p);
  }
  // Counts single values, 4,096 per pass, so the rate can be compared between the forms.
  state.SetItemsProcessed(state.iterations() * static_cast<long long>(values.size()));
}

// What the forms cost through the C library's long-double printing, for comparison.
void BM_LibraryFixed(benchmark::State& state, Real base, Real spread, int decimals) {
  const std::vector<Real> values = Values(base, spread);
  std::vector<char> out(values.size() * 64);
  for (auto _ : state) {
    char* p = out.data();
    // to_chars does not pad, which is why this form takes decimals but no width. Each call may use
    // 64 characters, and the next one starts where it stopped.
    for (Real v : values) p = std::to_chars(p, p + 64, v, std::chars_format::fixed, decimals).ptr;
    benchmark::DoNotOptimize(p);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long long>(values.size()));
}

void BM_Exponential(benchmark::State& state) {
  // Zero lies 2.5 standard deviations below the mean, so a few of the values, about 0.6%, are
  // negative.
  const std::vector<Real> values = Values(0.5, 0.2);
  std::string out;
  for (auto _ : state) {
    out.clear();
    for (Real v : values) zet::base::AppendExponential(out, v);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long long>(values.size()));
}

// A magnitude such as 12.0312 fills its width of 7 exactly. A date such as 2455000.12345 needs 13
// characters, more than its width of 11.
BENCHMARK_CAPTURE(BM_Fixed, magnitude_7_4, 12.0L, 0.05L, 7, 4);
BENCHMARK_CAPTURE(BM_Fixed, julian_date_11_5, 2455000.0L, 1000.0L, 11, 5);
BENCHMARK_CAPTURE(BM_FixedInPlace, magnitude_7_4, 12.0L, 0.05L, 7, 4);
BENCHMARK_CAPTURE(BM_FixedInPlace, julian_date_11_5, 2455000.0L, 1000.0L, 11, 5);
BENCHMARK_CAPTURE(BM_LibraryFixed, magnitude_7_4, 12.0L, 0.05L, 4);
BENCHMARK(BM_Exponential);

}  // namespace

BENCHMARK_MAIN();
