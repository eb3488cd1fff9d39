#include "reduction/comparison_solution.h"

#include <cmath>

#include "base/decimal_text.h"
#include "base/number_text.h"

namespace zet::reduction {

std::string ComparisonCaption(int comparisonChannel, Real comparisonMagnitude) {
  return "&Set Comparison (m_" + std::to_string(comparisonChannel) + "=" +
         base::FixedText(comparisonMagnitude, 0, 2) + ")";
}

namespace {

// The position of the extension's "." in the file's own name, or npos. A "." in a folder name
// or at the start of the name (".hidden") is not one.
std::size_t ExtensionDot(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = path.find_last_of('.');
  // The one comparison covers both exclusions. In "/a.b/data" the last dot is at 2 and the name
  // starts at 5, so it belongs to a folder; in "/x/.hidden" both are at 3, so it is a leading dot.
  if (dot == std::string::npos || dot <= nameStart) return std::string::npos;
  return dot;
}

}  // namespace

std::string ReportFileName(const std::string& dataFile, const std::string& suffix) {
  const std::size_t dot = ExtensionDot(dataFile);
  if (dot == std::string::npos) return dataFile + suffix;
  // With the suffix "_w", "run/v1.dat" becomes "run/v1_w.dat", while "run/v1" takes the branch
  // above and becomes "run/v1_w".
  return dataFile.substr(0, dot) + suffix + dataFile.substr(dot);
}

std::string WithoutExtension(const std::string& dataFile) {
  const std::size_t dot = ExtensionDot(dataFile);
  return dot == std::string::npos ? dataFile : dataFile.substr(0, dot);
}

std::optional<std::string> CheckComparisonChannel(ComparisonStar& settings, int limit,
                                                  const char* unit) {
  // The default is stored before the limit is tested, so with a limit of 1 a channel of 0 becomes
  // 2 and is then refused, and the settings keep the 2.
  if (settings.ComparisonChannel < 1) {
    settings.ComparisonChannel = 2;
    settings.ComparisonMagnitude = 0;
  }
  if (settings.ComparisonChannel <= limit) return std::nullopt;
  return "The comparison star " + std::to_string(settings.ComparisonChannel) +
         " is not among the " + std::to_string(limit) + " active " + unit +
         ".\nChoose it again with \"&Set comparison\".";
}

std::string MagnitudeFieldText(Real magnitude) {
  return base::WithDecimalSeparator(base::GeneralText(magnitude), '.');
}

ComparisonChoice ParseComparisonFields(const ComparisonFields& fields, int shownChannels) {
  ComparisonChoice choice;
  choice.Reversed = fields.Reversed;
  Real magnitude = 0;
  // Finite in the type the field holds: 1e309 is a long double but no double.
  if (!base::ParseDecimal(fields.MagnitudeText, magnitude) ||
      !std::isfinite(static_cast<double>(magnitude)) || fields.Channel < 1 ||
      fields.Channel > shownChannels)
    return choice;
  choice.Valid = true;
  choice.Channel = fields.Channel;
  choice.Magnitude = static_cast<double>(magnitude);  // the field holds a double
  return choice;
}

void ApplyComparisonChoice(const ComparisonChoice& choice, table::ObservationTable& table,
                           ComparisonStar& settings, ComparisonSolution& solution) {
  const int n = table.ShownChannels;
  if (choice.Valid) {
    settings.ComparisonMagnitude = choice.Magnitude;
    settings.ComparisonChannel = choice.Channel;
    // Only the shown channels are cleared, and the sigmas and row counts of an earlier solution
    // stay as they are.
    for (int j = 1; j <= n; ++j) {
      solution.ChannelMean[j] = 0;
      solution.Weight[j] = 0;
    }
    // Follows the clearing loop, which would otherwise wipe it. With weight 1 here and 0 in the
    // other shown channels, the chosen star alone represents the comparison.
    solution.Weight[choice.Channel] = 1;
  }
  // The table's values are negated in place, so applying the same reversed choice twice restores
  // the original signs. Channels without stored values are skipped.
  if (choice.Reversed)
    for (int j = 1; j <= n; ++j)
      for (int r = 1; r <= table.RowCount && !table.Channels[j].Value.empty(); ++r)
        table.Channels[j].Value[r] = -table.Channels[j].Value[r];
}

// Gathers the file's content from three owners: the solution, the table's channel marks and the
// session's comparison star. The means handed over are the zero-pointed ones; ChannelMean is not
// set here.
table::WeightsTable WeightsTableOf(const ComparisonSolution& solution,
                                   const table::ObservationTable& table,
                                   const ComparisonStar& settings) {
  table::WeightsTable w;
  w.ShownChannels = table.ShownChannels;
  w.ZeroPointedMean = solution.ZeroPointedMean;
  w.Weight = solution.Weight;
  w.ChannelSigma = solution.ChannelSigma;
  w.MeanSigmaFromChannel = solution.MeanSigmaFromChannel;
  w.Marked = table.ChannelMark;
  w.sig_0 = solution.sig_0;
  w.CompleteRowCount = solution.CompleteRowCount;
  w.ComparisonChannel = settings.ComparisonChannel;
  w.ComparisonMagnitude = settings.ComparisonMagnitude;
  return w;
}

void TakeWeightsFile(const table::WeightsTable& read, ComparisonSolution& solution,
                     ComparisonStar& settings) {
  // The second bound protects the fixed arrays, whose last index is MaxChannels, from a larger
  // channel count in `read`. Channels beyond that count keep their earlier means and weights.
  for (int c = 1; c <= read.ShownChannels && c <= MaxChannels; ++c) {
    solution.ChannelMean[c] = read.ChannelMean[c];
    solution.Weight[c] = read.Weight[c];
  }
  // Taken over without a range check; CheckComparisonChannel is what compares the channel with the
  // active ones.
  settings.ComparisonChannel = read.ComparisonChannel;
  settings.ComparisonMagnitude = read.ComparisonMagnitude;
}

}  // namespace zet::reduction
