#include "table/weights_file.h"

#include <algorithm>
#include <cmath>

#include "base/errors.h"
#include "base/number_text.h"
#include "base/text_file.h"
#include "table/settings_tokens.h"

namespace zet::table {
namespace {

// 52 channel lines and four more, with room for comments after the numbers.
constexpr std::size_t WeightsReadLimit = 1 << 20;

[[noreturn]] void EndsEarly(const std::string& fileName, const detail::SettingsTokens& in) {
  throw base::ConversionError(fileName + ", line " + std::to_string(in.Line()) +
                              ": the file ends before all numbers are read");
}

}  // namespace

std::string WeightsFileName(const std::string& chosenName) {
  return chosenName + ".ini";
}

std::string WriteWeightsFile(const std::string& chosenName, const WeightsTable& w) {
  using base::AppendFixed;
  const std::string name = WeightsFileName(chosenName);
  const int n = std::clamp(w.ShownChannels, 0, MaxChannels);
  base::ReplacingFile file(name);
  file.WriteLine(std::to_string(n));
  std::string line;
  for (int c = 1; c <= n; ++c) {
    line.clear();
    AppendFixed(line, w.ZeroPointedMean[c], 10, 7);
    line += ' ';
    AppendFixed(line, w.Weight[c], 9, 6);
    line += ' ';
    const Real sigma = w.ChannelSigma[c];
    if (!w.Marked[c])
      line.append(9, ' ');
    else if (sigma <= w.sig_0)
      line += "   0    ";
    else
      AppendFixed(line, std::sqrt(sigma * sigma - w.sig_0 * w.sig_0), 9, 6);
    AppendFixed(line, sigma, 9, 6);
    const int k = w.CompleteRowCount;
    AppendFixed(line, k < 2 ? Real(0) : sigma / std::sqrt(Real(k - 1)), 9, 6);
    line += ' ';
    file.WriteLine(line);
  }
  // A magnitude that fills its 8 characters would run into the channel number and read back
  // as one number; a blank keeps them apart then.
  std::string magnitude = base::FixedText(w.ComparisonMagnitude, 8, 4);
  line = std::to_string(w.ComparisonChannel);
  if (magnitude.front() != ' ') line += ' ';
  file.WriteLine(line + magnitude + " =mcomp, xmcomp");
  file.WriteLine(base::FixedText(w.sig_0, 10, 6) + " =sig_0");
  for (int c = 1; c <= n; ++c) file.WriteLine(base::FixedText(w.MeanSigmaFromChannel[c], 8, 4));
  file.Commit();
  return name;
}

int ReadWeightsFile(const std::string& fileName, WeightsTable& w) {
  detail::SettingsTokens in(fileName, base::ReadFileText(fileName, WeightsReadLimit));
  int n = 0;
  if (!in.TryInteger(n)) EndsEarly(fileName, in);
  const int lines = std::max(n, 0);
  w.ShownChannels = std::min(lines, MaxChannels);
  int skipped = 0;
  for (int c = 1; c <= lines; ++c) {
    Real mean = 0, weight = 0;
    if (!in.TryReal(mean) || !in.TryReal(weight)) EndsEarly(fileName, in);
    // Channels past MaxChannels are still parsed, so the comparison line is found after them, but
    // they are only counted in the result.
    if (c <= MaxChannels) {
      w.ChannelMean[c] = mean;
      w.Weight[c] = weight;
    } else {
      ++skipped;
    }
    in.SkipLine();
  }
  if (!in.TryInteger(w.ComparisonChannel) || !in.TryReal(w.ComparisonMagnitude))
    EndsEarly(fileName, in);
  return skipped;
}

}  // namespace zet::table
