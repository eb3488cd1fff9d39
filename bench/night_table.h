#pragma once
// A night of photometry for the benchmarks: rows at 1e-5 day steps from JD 2455000, a variable
// star with a 0.3-day sine, three comparison stars, scatter of 0.01 to 0.03 magnitudes, one point
// in fifty missing per channel.
#include <cmath>
#include <cstdint>
#include <memory>

#include "table/observation_table.h"

namespace zet::bench {

inline std::unique_ptr<table::ObservationTable> MakeNightTable(int rows) {
  using base::Real;
  auto t = std::make_unique<table::ObservationTable>();
  t->ReserveRows(rows);
  for (int c = 1; c <= 4; ++c) t->UseChannel(c);
  std::uint64_t seed = 42;
  auto uniform = [&] {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return Real(seed >> 11) / Real(1ULL << 53);
  };
  for (int r = 1; r <= rows; ++r) {
    const Real time = 2455000 + Real(r) * 1e-5L;
    t->Time[r] = time;
    for (int c = 1; c <= 4; ++c) {
      const Real noise = (uniform() + uniform() + uniform() - 1.5L) * 0.02L * c;
      const Real signal = c == 1 ? 0.4L * std::sin(time / 0.3L * 6.283185307L) : 0;
      t->Channels[c].Value[r] = 12 + c + signal + noise;
      t->Channels[c].PointFlag[r] = uniform() < 0.02L ? 0 : 1;
    }
  }
  t->RowCount = rows;
  t->ChannelCount = 4;
  t->ShownChannels = 4;
  t->ChannelCaption = {"var.dat  0", "c1.dat  0", "c2.dat  0", "c3.dat  0"};
  return t;
}

}  // namespace zet::bench
