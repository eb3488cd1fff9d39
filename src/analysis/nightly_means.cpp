#include "analysis/nightly_means.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "analysis/periodogram_settings.h"
#include "base/number_text.h"
#include "base/text_file.h"
#include "base/thread_pool.h"
#include "table/data_file_writer.h"

namespace zet::analysis {
namespace {

using base::FixedText;

// Points more than this apart in time belong to different nights.
constexpr Real NightGap = 0.5L;
constexpr Real SecondsPerDay = 86400;
// Night files written but not yet synced, at most: their descriptors stay open meanwhile.
constexpr std::size_t SyncBatch = 64;

// trunc(x) as a decimal integer of any size; no "-0".
std::string IntegerPart(Real x) {
  Real whole = std::trunc(x);
  // trunc(-0.3) is -0.0, which compares equal to 0 and is replaced by a plain 0 before formatting.
  if (whole == 0) whole = 0;
  return FixedText(whole, 0, 0);
}

// What a night gathers while its points are read.
struct Night {
  std::string Name;
  int Count = 0;
  Real FirstTime = 0, LastTime = 0;
  Real TimeSum = 0, Sum = 0;
  // Deviations from the first value and their squares: a large common offset (Julian dates,
  // counts) must not turn the sigma into rounding noise.
  Real Shift = 0, ShiftedSum = 0, ShiftedSquareSum = 0;
  Real Smallest = 0, Largest = 0;
  std::optional<Real> SmallestStep;  // none while the night has one point

  void Join(Real t, Real v) {
    if (Count == 0) {
      FirstTime = t;
      Smallest = Largest = v;
      Shift = v;
    }
    ++Count;
    LastTime = t;
    TimeSum += t;
    Sum += v;
    ShiftedSum += v - Shift;
    ShiftedSquareSum += (v - Shift) * (v - Shift);
    Smallest = std::min(Smallest, v);
    Largest = std::max(Largest, v);
  }
};

}  // namespace

std::string NightListFileName(int channel) {
  return "dir.3" + std::to_string(channel);
}

std::string NightTableFileName(const std::string& filter, const std::string& extension) {
  return "tab_" + filter + extension;
}

std::string DefaultFilterName(int channel) {
  switch (channel) {
    case 1:
      return "V";
    case 2:
      return "R";
    case 5:
      return "VR";
    default:
      return "_" + std::to_string(channel);
  }
}

std::string FilterFileName(const std::string& answer, int channel) {
  constexpr std::string_view Forbidden = "/\\:*?\"<>| \t";
  std::string name;
  for (char ch : answer) {
    // Without the cast, bytes above 127 could be negative where char is signed and would be
    // dropped as control characters. "B V/2" becomes "BV2".
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 32 || byte == 127 || Forbidden.find(ch) != std::string_view::npos) continue;
    name += ch;
  }
  return name.empty() ? "_" + std::to_string(channel) : name;
}

NightlySplit WriteNightlyMeans(const table::ObservationTable& table, int channel,
                               const std::string& filter, bool jdTrunc, base::Parallelism threads,
                               const std::vector<std::string>& loadedFiles) {
  NightlySplit split;
  for (const std::string& name :
       {NightListFileName(channel), NightTableFileName(filter, ".obs"),
        NightTableFileName(filter, ".dat"), std::string(NightDurationsFile)})
    table::RefuseLoadedFile(name, loadedFiles);
  base::ReplacingFile names(NightListFileName(channel));
  base::ReplacingFile statistics(NightTableFileName(filter, ".obs"));
  base::ReplacingFile means(NightTableFileName(filter, ".dat"));
  base::ReplacingFile durations(NightDurationsFile);
  std::unique_ptr<base::ReplacingFile> nightFile;
  // Each night file is synced before it replaces an old one; a thousand of them are synced
  // together, a batch at a time, so the split does not wait for every sync in turn.
  std::vector<std::unique_ptr<base::ReplacingFile>> closed;
  auto publish = [&closed, threads] {
    base::ParallelFor(static_cast<int>(closed.size()), threads.Threads,
                      [&closed](int i) { closed[i]->Finish(); });
    for (auto& file : closed) file->Commit();
    closed.clear();
  };
  Night night;

  auto finish = [&] {
    if (night.Count == 0) return;
    closed.push_back(std::move(nightFile));
    if (closed.size() == SyncBatch) publish();
    const Real n = night.Count;
    const Real mean = night.Sum / n;
    Real meanError = 0;
    if (night.Count > 1) {
      const Real deviation = night.ShiftedSum / n;
      const Real variance = (night.ShiftedSquareSum / n - deviation * deviation) / (n - 1);
      meanError = variance > 0 ? std::sqrt(variance) : 0;
    }
    const Real sigma = meanError * std::sqrt(n);
    const Real step = night.SmallestStep.value_or(0);
    const Real span = night.LastTime - night.FirstTime;
    statistics.WriteLine(night.Name + FixedText(n, 5, 0) + FixedText(night.FirstTime, 12, 5) +
                         FixedText(night.LastTime, 12, 5) + " " + FixedText(span, 8, 5) +
                         FixedText(night.Smallest, 7, 3) + FixedText(night.Largest, 7, 3) +
                         FixedText(mean, 7, 3) + FixedText(meanError, 7, 3) +
                         FixedText(sigma, 7, 3) +
                         FixedText(std::nearbyint(step * SecondsPerDay), 5, 0));
    means.WriteLine(FixedText(night.TimeSum / n, 12, 5) + FixedText(mean, 8, 4) +
                    FixedText(meanError, 8, 4));
    durations.WriteLine(night.Name + " " + FixedText(span, 7, 5));
    split.TotalDuration += span + step;
    night = Night();
  };

  const bool usable = channel >= 1 && channel <= MaxChannels;
  Real previous = -10000;
  std::string line;
  for (int r = 1; usable && r <= table.RowCount; ++r) {
    if (!table.Present(r, channel)) continue;
    const Real t = table.Time[r];
    if (!std::isfinite(t)) continue;  // a time that is no number belongs to no night
    const Real v = table.Channels[channel].Value[r];
    const bool opens = night.Count == 0 || std::fabs(t - previous) > NightGap;
    if (!opens)
      night.SmallestStep = std::min(night.SmallestStep.value_or(t - previous), t - previous);
    previous = t;
    if (opens) {
      finish();
      night.Name = filter + IntegerPart(jdTrunc ? t - 0.5L : t);
      table::RefuseLoadedFile(night.Name + ".dat", loadedFiles);
      nightFile = std::make_unique<base::ReplacingFile>(night.Name + ".dat");
      ++split.Nights;
      names.WriteLine(night.Name);
    }
    night.Join(t, v);
    line.clear();
    base::AppendFixed(line, t, 11, 5);
    base::AppendFixed(line, v, 8, 4);
    nightFile->WriteLine(line);
  }
  finish();
  publish();
  base::CommitAll({&names, &statistics, &means, &durations});
  split.Message = "Column " + std::to_string(channel) + " is splitted into " +
                  std::to_string(split.Nights) +
                  " nightly runs\nTotal duration=" + base::GeneralText(split.TotalDuration) +
                  " days=" + base::GeneralText(split.TotalDuration * 24) + " hours";
  return split;
}

std::string ChannelMeanFileName(const std::string& documentPath) {
  return PeriodogramStem(documentPath) + "_channel.dat";
}

std::vector<std::string> WriteChannelMeans(const std::string& fileName,
                                           const table::ObservationTable& table) {
  std::vector<std::string> notes;
  base::ReplacingFile file(fileName);
  const int channels = std::min(table.ShownChannels, MaxChannels);
  for (int c = 1; c <= channels; ++c) {
    int n = 0;
    double valueSum = 0, timeSum = 0;
    for (int r = 1; r <= table.RowCount; ++r) {
      if (!table.Present(r, c)) continue;
      ++n;
      valueSum += static_cast<double>(table.Channels[c].Value[r]);
      timeSum += static_cast<double>(table.Time[r]);
    }
    double mean = 0, meanTime = 0, sigma = 0, meanError = 0;
    if (n >= 2) {
      mean = valueSum / n;
      meanTime = timeSum / n;
      double squares = 0;
      for (int r = 1; r <= table.RowCount; ++r) {
        if (!table.Present(r, c)) continue;
        const double d = static_cast<double>(table.Channels[c].Value[r]) - mean;
        squares += d * d;
      }
      sigma = std::sqrt(squares / (n - 1));
      meanError = sigma / std::sqrt(static_cast<double>(n));
    }
    if (!std::isfinite(mean) || !std::isfinite(sigma) || !std::isfinite(meanTime)) {
      notes.push_back("channel " + std::to_string(c) +
                      ": its values overflow a double; no mean is written for it");
      continue;
    }
    file.WriteLine(FixedText(c, 2, 0) + " " + FixedText(mean, 8, 4) + " " +
                   FixedText(meanError, 7, 4) + " " + FixedText(sigma, 7, 4) + " " +
                   FixedText(meanTime, 11, 5) + " " + std::to_string(n));
  }
  file.Commit();
  return notes;
}

GeometricMeanResult AddGeometricMean(table::ObservationTable& table) {
  GeometricMeanResult result;
  const int shown = table.ShownChannels;
  if (shown > GeometricMeanMaxChannels) {
    result.Message = "geometric mean needs two free channels: show at most " +
                     std::to_string(GeometricMeanMaxChannels) + " channels";
    return result;
  }
  // Nothing to combine: Done stays false and there is no message.
  if (shown < 1 || table.RowCount < 1) return result;
  for (int c = 1; c <= shown + 2; ++c) table.UseChannel(c);
  auto& share = table.Channels[shown + 1];
  auto& root = table.Channels[shown + 2];
  const Real exponent = 1 / static_cast<Real>(shown);
  for (int r = 1; r <= table.RowCount; ++r) {
    Real product = 1;
    bool zero = false;
    for (int j = 1; j <= shown; ++j) {
      const Real p = table.Channels[j].Value[r];
      if (p >= 1) {
        zero = true;
        break;
      }
      // For 0.5 and 0.8 the factors are 1 and 4, the product is 4, the root g is 2 and the share
      // is 2 / 3. The test above keeps the divisor 1 - p positive.
      product *= p / (1 - p);
    }
    Real g = 0;
    // A zero product or a value of 1 or more leaves g at 0, and the row still counts as present.
    if (!zero && product != 0) {
      // A negative product (or one that is no number) has no real root: the row stays absent.
      if (!(product > 0)) {
        share.PointFlag[r] = root.PointFlag[r] = 0;
        ++result.NegativeRows;
        continue;
      }
      g = std::pow(product, exponent);
    }
    // An infinite g would give infinity over infinity, which is no number; 1 is the limit of g /
    // (1 + g).
    share.Value[r] = std::isinf(g) ? 1 : g / (1 + g);
    root.Value[r] = g;
    share.PointFlag[r] = root.PointFlag[r] = 1;
  }
  // The new channels now count as shown, so another call would take them as inputs and add two
  // more.
  table.ShownChannels = table.ChannelCount = shown + 2;
  result.Done = true;
  if (result.NegativeRows > 0)
    result.Message = std::to_string(result.NegativeRows) +
                     " rows have a negative product: their geometric mean is absent";
  return result;
}

}  // namespace zet::analysis
