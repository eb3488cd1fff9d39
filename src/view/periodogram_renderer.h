#pragma once
// The periodogram picture: theta upwards against frequency in cycles per day, both axes with
// values and titled, the highest peaks marked. A function of a QPainter like the other pictures;
// the mapping is a plain value the window reads the pointer back through.
#include <QPainter>
#include <vector>

#include "analysis/periodogram_peaks.h"
#include "base/real.h"

namespace zet::view {

inline constexpr const char* PeriodogramValueTitle = "theta";
inline constexpr const char* PeriodogramFrequencyTitle = "Frequency (c/d)";
inline constexpr const char* SpectrumValueTitle = "Amplitude";
inline constexpr const char* PeriodogramPeriodTitle = "Period (d)";
inline constexpr const char* SpectralWindowTitle = "spectral window";

struct PeriodogramMapping {
  int Left = 0, Right = 0, Top = 0, Bottom = 0;  // the data area, ends included
  base::Real FrequencyLow = 0, FrequencyHigh = 1;
  base::Real ThetaLow = 0, ThetaHigh = 1;
  int MarkRadius = 3;  // the peaks' marks
  int PenWidth = 1;    // the curve's
};
// The data area of a `width` x `height` picture over the curve's extent (theta from its least
// value, or 0 when that is higher, to its highest with a twentieth to spare). With a text
// height, the margins, marks and pen grow with the texts of a figure for print.
PeriodogramMapping MapPeriodogram(const analysis::PeriodogramCurve& curve, int width, int height,
                                  int textPixels = 0);
int XOfFrequency(const PeriodogramMapping& mapping, base::Real frequency);
int YOfTheta(const PeriodogramMapping& mapping, base::Real theta);
base::Real FrequencyAtPixel(const PeriodogramMapping& mapping, int x);

// Frame, axes with values and titles, the curve as a polyline, a red mark on each peak given;
// an amplitude spectrum or spectral window is drawn the same with its own value title, a curve
// by period (analysis::CurveByPeriod) with the period's axis title.
void DrawPeriodogram(QPainter& painter, const PeriodogramMapping& mapping,
                     const analysis::PeriodogramCurve& curve,
                     const std::vector<analysis::PeriodogramPeak>& peaks, int width, int height,
                     const char* valueTitle = PeriodogramValueTitle,
                     const char* axisTitle = PeriodogramFrequencyTitle);

}  // namespace zet::view
