/*
 * Checks the requested size, names the output file and writes rows of numbers drawn from one
 * generator, whose state moves on with each draw and so shapes the next table too.
 */
#include "transforms/random_table.h"

#include "base/decimal_text.h"
#include "base/number_text.h"
#include "base/real.h"
#include "base/text_file.h"

namespace zet::transforms {

double RandomGenerator::Gaussian() {
  double sum = 0;
  for (int k = 0; k < 6; ++k) {
    // The first draw is stored on its own because the operands of a subtraction may be evaluated
    // in either order, which could flip the sign.
    const double a = Uniform();
    sum += a - Uniform();
  }
  return sum;
}

std::optional<std::string> RandomRefusal(const std::string& pointsText,
                                         const std::string& channelsText, RandomRequest& request) {
  int points = 0, channels = 0;
  if (!base::ParseInteger(pointsText, points) || points < 1 || points > base::MaxRows)
    return "Enter a valid integer number of points from 1 to " + std::to_string(base::MaxRows);
  if (!base::ParseInteger(channelsText, channels) || channels < 1 || channels > base::MaxChannels)
    return "Enter a valid integer number of channels from 1 to " +
           std::to_string(base::MaxChannels);
  // Written only once both texts have passed, so a refusal leaves the request as it was.
  request.Points = points;
  request.Channels = channels;
  return std::nullopt;
}

std::string RandomFileName(RandomDistribution distribution) {
  return "Random_" + std::to_string(static_cast<int>(distribution)) + ".dat";
}

void WriteRandomTable(const std::string& fileName, const RandomRequest& request,
                      RandomGenerator& generator) {
  base::ReplacingFile file(fileName);
  generator.Uniform();
  std::string line;
  for (int i = 1; i <= request.Points; ++i) {
    line.clear();
    base::AppendFixed(line, i, 4, 0);
    for (int c = 0; c < request.Channels; ++c) {
      line += ' ';
      // Draws run across a row, then down: from a fresh generator with 10 uniform channels, row 2
      // starts with the 12th draw, after one discarded and ten used by row 1.
      base::AppendFixed(line, generator.Draw(request.Distribution), 8, 5);
    }
    file.WriteLine(line);
  }
  file.Commit();
}

std::string RandomMessage(const RandomRequest& request) {
  return "Random array generated:" + std::to_string(request.Points) + " points in " +
         std::to_string(request.Channels) + " channels";
}

}  // namespace zet::transforms
