#include "astro/extinction.h"

#include <cmath>

#include "analysis/channel_points.h"
#include "base/decimal_text.h"
#include "base/errors.h"
#include "base/number_text.h"
#include "base/text_file.h"

namespace zet::astro {

namespace {

const char* SkipBlanks(const char* p, const char* end) {
  while (p < end && (*p == ' ' || *p == '\t')) ++p;
  return p;
}

// Reads the next number after blanks and moves p behind it, so that calls in a row take the
// numbers of a line one after another. On failure p stays where it was.
bool TakeNumber(const char*& p, const char* end, Real& value) {
  const char* next = nullptr;
  if (base::ScanNumber(SkipBlanks(p, end), end, value, next) != base::ScanResult::Number)
    return false;
  p = next;
  return true;
}

}  // namespace

std::vector<CatalogueStar> ReadExtinctionCatalogue(const std::string& fileName) {
  base::LineReader reader(fileName);
  std::string_view line;
  auto fail = [&](const std::string& what) {
    throw base::ConversionError(fileName + ", line " + std::to_string(reader.LineNumber()) + ": " +
                                what);
  };
  Real count = 0;
  if (!reader.Next(line)) fail("no number of stars");
  const char* p = line.data();
  // The count is read as a Real, so "12.0" passes while "12.5" and negative numbers are refused.
  // These checks and the channel limit below must come before the cast to an unsigned size and the
  // allocation.
  if (!TakeNumber(p, line.data() + line.size(), count) || count != std::trunc(count) || count < 0)
    fail("the number of stars is not a whole number");
  if (count > base::MaxChannels)
    fail("more stars than the " + std::to_string(base::MaxChannels) + " channels");
  std::vector<CatalogueStar> stars(static_cast<std::size_t>(count));
  for (CatalogueStar& star : stars) {
    if (!reader.Next(line)) fail("the file ends before the last star");
    p = line.data();
    const char* end = line.data() + line.size();
    if (!TakeNumber(p, end, star.Magnitude) || !TakeNumber(p, end, star.ColourIndex))
      fail("not a magnitude and a colour index");
  }
  return stars;
}

std::optional<std::string> CatalogueRefusal(std::size_t stars, const table::ObservationTable& table,
                                            const AirMass& airMass) {
  const int data = airMass.Computed() ? airMass.Channel - 1 : table.ChannelCount;
  if (stars <= static_cast<std::size_t>(data)) return std::nullopt;
  return "The catalogue lists " + std::to_string(stars) + " stars, but the table has " +
         std::to_string(data) + " data channel" + (data == 1 ? "" : "s") +
         (airMass.Computed() ? " before the air mass in channel " + std::to_string(airMass.Channel)
                             : std::string()) +
         ": one star per channel.";
}

ExtinctionResult FitExtinction(const table::ObservationTable& table, const AirMass& airMass,
                               const std::vector<CatalogueStar>& catalogue,
                               analysis::NormalSystem& system) {
  ExtinctionResult result;
  // Overwritten by each star, so after the loop it holds the last star's count, the row limit of
  // the mean below. With an empty catalogue it stays 0 and no mean exists.
  int lastPoints = 0;
  for (std::size_t j = 1; j <= catalogue.size(); ++j) {
    const int channel = static_cast<int>(j);
    ExtinctionLine line;
    Real n11 = 0, n12 = 0, n22 = 0, b1 = 0, b2 = 0;
    int points = 0;
    for (int r = 1; r <= table.RowCount; ++r) {
      // The same test guards the residual loop further down; both must pick the same rows, or the
      // errors would not belong to the fitted points.
      if (!table.Present(r, channel) || !airMass.Has(r)) continue;
      const Real x = airMass.Value[r], y = table.Channels[channel].Value[r];
      n11 += 1;
      n12 += x;
      n22 += x * x;
      b1 += y;
      b2 += x * y;
      ++points;
    }
    line.Points = points;
    lastPoints = points;
    if (!airMass.Computed()) {
      line.Reason = "no air mass computed yet";
    } else if (points <= 2) {
      // Two points fix a line exactly and leave nothing to estimate errors from; the limit also
      // keeps the divisor points - 2 at 1 or more.
      line.Reason = std::to_string(points) + " points with an air mass: a line needs 3";
    } else {
      analysis::SquareMatrix inverse{};
      inverse[1][1] = n11;
      inverse[1][2] = inverse[2][1] = n12;
      inverse[2][2] = n22;
      // Taken before the inversion, which overwrites the matrix in place. The ratio determinant /
      // diagonal measures how far the air mass varies: for X = 1, 2, 3 the sums are n11 = 3, n12 =
      // 6, n22 = 14, so it is (42 - 36) / 42 = 1/7, while equal air masses give 0.
      const Real diagonal = n11 * n22;
      const Real determinant = analysis::InvertNormalMatrix(inverse, 2);
      if (!analysis::UsableConditionRatio(determinant / diagonal)) {
        line.Reason = "singular system: the air mass hardly changes";
      } else {
        // The inverse times the right-hand side. With X = 1, 2, 3 and y = 10.2, 10.4, 10.6, b1 =
        // 31.2 and b2 = 62.8, which gives a zero point of 10 and a coefficient of 0.2.
        line.ZeroPoint = inverse[1][1] * b1 + inverse[1][2] * b2;
        line.Coefficient = inverse[2][1] * b1 + inverse[2][2] * b2;
        Real q = 0;
        for (int r = 1; r <= table.RowCount; ++r) {
          if (!table.Present(r, channel) || !airMass.Has(r)) continue;
          const Real residual = table.Channels[channel].Value[r] - line.ZeroPoint -
                                line.Coefficient * airMass.Value[r];
          q += residual * residual;
        }
        // The variance of the residuals, q over the points less the two fitted parameters, scaled
        // by the parameter's diagonal element of the inverse.
        line.ZeroPointError = std::sqrt(inverse[1][1] * q / (points - 2));
        line.CoefficientError = std::sqrt(inverse[2][2] * q / (points - 2));
        line.Fitted = true;
        // Reached only after a successful fit; a star without one leaves its channel's stored
        // system as it was. The arrays are cleared first so that no higher coefficients of an
        // earlier, longer fit remain beside these two.
        analysis::ChannelSystem& stored = analysis::ChannelOf(system, channel);
        stored.Matrix = inverse;
        stored.Coefficient = {};
        stored.Coefficient[1] = line.ZeroPoint;
        stored.Coefficient[2] = line.Coefficient;
        stored.CoefficientError = {};
        stored.CoefficientError[1] = line.ZeroPointError;
        stored.CoefficientError[2] = line.CoefficientError;
      }
    }
    result.Lines.push_back(line);
  }
  // The mean over rows 1..p, p the last star's point count, of the rows that have an air mass.
  Real sum = 0;
  int counted = 0;
  for (int r = 1; r <= lastPoints; ++r)
    if (airMass.Has(r)) {
      sum += airMass.Value[r];
      ++counted;
    }
  if (counted > 0) {
    result.MeanExists = true;
    result.MeanAirMass = sum / counted;
  }
  return result;
}

std::string ExtinctionOutputName(const std::string& chosen) {
  // A name shorter than three characters is compared whole, since size() - 3 would wrap around.
  // The dot is not part of the test: "ab" becomes "ab.dat", "mydat" stays as it is.
  const std::string tail = chosen.size() >= 3 ? chosen.substr(chosen.size() - 3) : chosen;
  return tail == "dat" || tail == "DAT" ? chosen : chosen + ".dat";
}

std::vector<std::string> ExtinctionLines(const std::vector<CatalogueStar>& catalogue,
                                         const ExtinctionResult& result) {
  std::vector<std::string> lines;
  for (std::size_t j = 0; j < catalogue.size(); ++j) {
    // Relies on `result` coming from a fit of this same catalogue, with one line per star in the
    // same order.
    const ExtinctionLine& fit = result.Lines[j];
    std::string text = base::ExponentialText(catalogue[j].ColourIndex) + " " +
                       base::ExponentialText(catalogue[j].Magnitude);
    if (fit.Fitted) {
      for (Real x : {fit.ZeroPoint, fit.ZeroPointError, fit.Coefficient, fit.CoefficientError})
        text += " " + base::ExponentialText(x);
    } else {
      text += " channel " + std::to_string(j + 1) + ": " + fit.Reason;
    }
    lines.push_back(text);
  }
  lines.push_back(result.MeanExists ? base::ExponentialText(result.MeanAirMass)
                                    : std::string("no air mass to average"));
  return lines;
}

}  // namespace zet::astro
