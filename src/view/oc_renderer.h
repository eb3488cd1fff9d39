#pragma once
// The O-C diagram: O-C against epoch, primaries as filled discs, secondaries as open circles and
// maxima as squares, each with its error bar, the fitted linear or quadratic ephemeris as a red
// line, and below it the residuals from that fit about a zero line. A function of a QPainter like
// the other pictures; the mapping is a plain value the tests read positions back through.
#include <QPainter>
#include <optional>
#include <string>
#include <vector>

#include "analysis/ephemeris_fit.h"
#include "analysis/timings.h"

namespace zet::view {

inline constexpr const char* OcValueTitle = "O-C (d)";
inline constexpr const char* OcResidualTitle = "residual (d)";
inline constexpr const char* OcEpochTitle = "Epoch E";

// The timings (with epochs) and the ephemeris fitted to their O-C: its line is the fitted O-C at
// each epoch, its residuals the lower panel.
struct OcDiagram {
  std::vector<analysis::Timing> Timings;
  std::optional<analysis::EphemerisFit> Fit;
};

struct OcMapping {
  int Left = 0, Right = 0;
  int Top = 0, Bottom = 0;                  // the O-C panel, ends included
  int ResidualTop = 0, ResidualBottom = 0;  // the residual panel
  base::Real EpochLow = 0, EpochHigh = 1;
  base::Real OcLow = 0, OcHigh = 1;
  base::Real ResidualLow = -1, ResidualHigh = 1;
};
// The panels of a `width` x `height` picture over the timings' epochs and O-C with their errors
// (and the fitted line), a twentieth to spare on every side.
OcMapping MapOcDiagram(const OcDiagram& diagram, int width, int height);
int XOfEpoch(const OcMapping& mapping, base::Real epoch);
int YOfOc(const OcMapping& mapping, base::Real oc);
int YOfResidual(const OcMapping& mapping, base::Real residual);

void DrawOcDiagram(QPainter& painter, const OcMapping& mapping, const OcDiagram& diagram, int width,
                   int height);

}  // namespace zet::view
