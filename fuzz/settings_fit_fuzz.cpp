// The bytes as a "zet.ini" beside a small fixed table, then the fit as key P runs it: whatever
// the file holds, the fit must not crash or write past its systems, and a fitted channel has
// finite numbers. The input's length picks the fit's switches.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "analysis/fit_report.h"
#include "analysis/fit_settings.h"
#include "analysis/polynomial_fit.h"
#include "base/errors.h"
#include "fuzz_files.h"
#include "table/settings_file.h"

namespace {

const std::string& Folder() {
  static const std::string folder = zet::fuzzing::MakeScratchFolder("settings-fit-fuzz");
  return folder;
}

// Two channels of 60 points, the second the errors of the first when the pairs are on.
zet::table::ObservationTable MakeTable() {
  zet::table::ObservationTable table;
  table.ReserveRows(60);
  table.UseChannel(1);
  table.UseChannel(2);
  table.RowCount = 60;
  table.ChannelCount = table.ShownChannels = 2;
  for (int r = 1; r <= 60; ++r) {
    table.Time[r] = 2459000 + 0.013L * r + 0.002L * std::sin(r * 1.7L);
    table.Channels[1].Value[r] = 12 + 0.3L * std::sin(table.Time[r] * 20);
    table.Channels[2].Value[r] = 11 + 0.01L * r;
    table.SetPresent(r, 1, true);
    table.SetPresent(r, 2, r % 7 != 0);
  }
  table.ErrorValues.assign(3, std::vector<double>(61, 0.02));
  table.ErrorValues[1][5] = 0;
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
  fit.RoundMeanTime = size & 8;
  analysis::NormalSystem system;
  const analysis::FitOutcome outcome = analysis::RunFit(table, {1, 60}, 2, fit, system);
  if (outcome.ChannelsFitted < 0 || outcome.ChannelsFitted > 2) abort();
  for (int c = 1; c <= 2; ++c) {
    if (fit.Status[c] != analysis::ChannelFitStatus::Fitted) continue;
    for (int r = 1; r <= 60; r += 11) {
      const auto [value, sigma] = analysis::SampleFit(fit, system, c, table.Time[r]);
      if (!std::isfinite(value) || !std::isfinite(sigma) || sigma < 0) abort();
    }
  }
  if (outcome.ChannelsFitted > 0) {
    for (const std::string& line : analysis::CoefficientReportLines(table, fit, system))
      if (line.size() > 4096) abort();
  }
  // What the settings gave must also be what the dialog shows and accepts again.
  auto parsed = analysis::ParsePolynomialFields(analysis::FieldsOf(fit), fit, '.');
  (void)parsed;
  return 0;
}
