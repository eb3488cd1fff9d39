#pragma once
// The artificial comparison star: its per-channel means and weights, and the rules every
// reduction command shares (the comparison channel, the report names, the menu caption, the
// "Choose comparison star" fields).
//
// Folder reduction/: the artificial comparison star and the comparison-star statistics. Includes
// table/ and base/ only; no Qt. Run by session/comparison for both front ends.
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "base/real.h"
#include "table/observation_table.h"
#include "table/settings_file.h"
#include "table/weights_file.h"

namespace zet::reduction {

using base::MaxChannels;
using base::Real;

// Filled by the weight determination, read by the light curve and "Save ini File"; the
// multi-star run uses its arrays as working store. Indexed by channel 1..52.
struct ComparisonSolution {
  std::array<Real, MaxChannels + 1> ChannelMean{};
  std::array<Real, MaxChannels + 1> Weight{};
  std::array<Real, MaxChannels + 1> ChannelSigma{};
  std::array<Real, MaxChannels + 1> MeanSigmaFromChannel{};
  std::array<Real, MaxChannels + 1> ZeroPointedMean{};
  int ComparisonCount = 0;
  int CompleteRowCount = 0;
  Real sig_0 = 0;
};

// The comparison star of the session settings: ComparisonChannel and ComparisonMagnitude.
using ComparisonStar = table::SessionSettings::ComparisonStar;

// Asked between pieces of a long computation: false stops it.
using Progress = std::function<bool(int done, int total)>;

// "&Set Comparison (m_2=11.25)".
std::string ComparisonCaption(int comparisonChannel, Real comparisonMagnitude);

// A report beside the data file: `suffix` goes before the last "." of the file's name (not of a
// folder above it, and not a leading "."), or at the end of a name without one.
std::string ReportFileName(const std::string& dataFile, const std::string& suffix);
// The data file's name without its extension, by the same rule.
std::string WithoutExtension(const std::string& dataFile);

// A comparison channel below 1 becomes 2 with the magnitude 0. A channel above `limit` (the
// active channels, or stars) is refused: the message names it.
std::optional<std::string> CheckComparisonChannel(ComparisonStar& settings, int limit,
                                                  const char* unit = "channels");

// The fields of "Choose comparison star" and what "OK" makes of them.
struct ComparisonFields {
  int Channel = 2;
  std::string MagnitudeText = "0";
  bool Reversed = false;  // "Reversed magnitude (Varnek)"
};
struct ComparisonChoice {
  bool Valid = false;  // false: "!!! Bad magnitude !!!", the star stays as it was
  int Channel = 2;
  Real Magnitude = 0;
  bool Reversed = false;
};
inline constexpr const char* ComparisonDialogCaption = "Choose comparison star";
inline constexpr const char* ComparisonAcceptedCaption = "Comparison star";
inline constexpr const char* BadMagnitudeCaption = "!!! Bad magnitude !!!";

// The magnitude as the field first shows it: the general form with "." as its point.
std::string MagnitudeFieldText(Real magnitude);
// "," and "." are both the decimal point; the channel must be one of 1..`shownChannels`.
ComparisonChoice ParseComparisonFields(const ComparisonFields& fields, int shownChannels);
// What "OK" changes: a valid choice becomes the comparison star with the means and weights
// cleared and the weight of its channel 1; "Reversed magnitude" negates channels 1..n whether or
// not the choice was valid.
void ApplyComparisonChoice(const ComparisonChoice& choice, table::ObservationTable& table,
                           ComparisonStar& settings, ComparisonSolution& solution);

// The weights file of "Save ini File" from the solution, and "Open ini File" into it.
table::WeightsTable WeightsTableOf(const ComparisonSolution& solution,
                                   const table::ObservationTable& table,
                                   const ComparisonStar& settings);
void TakeWeightsFile(const table::WeightsTable& read, ComparisonSolution& solution,
                     ComparisonStar& settings);

}  // namespace zet::reduction
