#pragma once
// The weights file of "Save ini File" and "Open ini File": the result of the weight determination
// of the artificial comparison star, per channel.
#include <array>
#include <string>

#include "base/real.h"

namespace zet::table {

using base::MaxChannels;
using base::Real;

// Per-channel arrays are indexed by channel 1..52; index 0 is unused.
struct WeightsTable {
  int ShownChannels = 0;  // n, the channel lines of the file
  std::array<Real, MaxChannels + 1> ZeroPointedMean{};  // written
  std::array<Real, MaxChannels + 1> ChannelMean{};      // read: the zero-pointed mean of the file
  std::array<Real, MaxChannels + 1> Weight{};
  std::array<bool, MaxChannels + 1> Marked{};
  std::array<Real, MaxChannels + 1> ChannelSigma{};
  std::array<Real, MaxChannels + 1> MeanSigmaFromChannel{};
  Real sig_0 = 0;
  int ComparisonChannel = 2;
  Real ComparisonMagnitude = 0;
  int CompleteRowCount = 0;  // K
};

// The file written for a chosen name: the name with ".ini" after it.
std::string WeightsFileName(const std::string& chosenName);
// Writes the weights file under WeightsFileName(chosenName) and returns that name. Throws
// base::IoError and then leaves an earlier file as it was.
std::string WriteWeightsFile(const std::string& chosenName, const WeightsTable& weights);

// Reads n, the mean and weight of each channel line, and the comparison star. Of more than 52
// channel lines the first 52 are taken and the others stepped over; the return value is the
// number stepped over. Throws base::IoError, or base::ConversionError naming the line when a
// number is wrong or missing; what was read before stays.
int ReadWeightsFile(const std::string& fileName, WeightsTable& weights);

}  // namespace zet::table
