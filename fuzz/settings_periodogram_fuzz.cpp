// The bytes as a "zet.ini" beside a small fixed table, then a periodogram of a few of the
// frequencies its settings name: whatever the file holds, the scan must not crash or write past
// its systems, and every computed theta is finite and at most 1. The input's length picks the
// fit's switches.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "analysis/fit_settings.h"
#include "analysis/periodogram.h"
#include "analysis/periodogram_settings.h"
#include "base/errors.h"
#include "fuzz_files.h"
#include "table/settings_file.h"

namespace {

const std::string& Folder() {
  static const std::string folder = zet::fuzzing::MakeScratchFolder("settings-periodogram-fuzz");
  return folder;
}

zet::table::ObservationTable MakeTable() {
  zet::table::ObservationTable table;
  table.ReserveRows(80);
  table.UseChannel(1);
  table.UseChannel(2);
  table.RowCount = 80;
  table.ChannelCount = table.ShownChannels = 2;
  for (int r = 1; r <= 80; ++r) {
    table.Time[r] = 2459000 + 0.021L * r + 0.004L * std::sin(r * 2.3L);
    table.Channels[1].Value[r] = 12 + 0.3L * std::sin(table.Time[r] * 17);
    table.Channels[2].Value[r] = 5;  // constant: no residual after the trend
    table.SetPresent(r, 1, true);
    table.SetPresent(r, 2, true);
  }
  table.ErrorValues.assign(3, std::vector<double>(81, 0.05));
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zet;
  const std::string file = Folder() + "/zet.ini";
  zet::fuzzing::WriteInput(file, data, size);

  table::SessionSettings session;
  try {
    table::loadini(file, session);
  } catch (const base::ConversionError&) {
  }
  // The computations only read the table; one is made for the whole run.
  static table::ObservationTable table = MakeTable();
  table.ErrorPairsOn = size & 4;
  analysis::FitSettings fit;
  analysis::LoadFitSettings(session, fit);
  fit.Symmetric = size & 1;
  fit.AutoMeanTime = !(size & 2);
  fit.UseSigma = size & 4;
  analysis::PeriodogramSettings settings;
  analysis::LoadPeriodogramSettings(session, settings);
  // A few frequencies of the grid the file names, so that each input stays quick.
  settings.FrequencyCount = std::min(settings.FrequencyCount, 40);
  const analysis::PeriodogramResult result =
      analysis::ComputePeriodogram(table, {1, 80}, 2, fit, settings, {2});
  if (result.ChannelsComputed < 0 || result.ChannelsComputed > 2) abort();
  if (result.ChannelsComputed + static_cast<int>(result.NotComputed.size()) != 2) abort();
  for (int c = 0; c < 2 && result.ChannelsComputed > 0; ++c) {
    if (!result.Computed[c]) continue;
    if (result.Theta[c].size() != static_cast<std::size_t>(settings.FrequencyCount) + 1) abort();
    for (base::Real theta : result.Theta[c])
      if (!std::isfinite(theta) || theta > 1 + 1e-9L) abort();
  }
  return 0;
}
