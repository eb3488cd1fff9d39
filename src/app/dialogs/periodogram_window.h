#pragma once
// The periodogram view: theta against frequency, the highest peaks listed beside it. Clicking a
// peak in the picture or the list hands its frequency to the window's command, which takes its
// period for the light elements; the box asks for the phase picture at once. Below, when given,
// the spectral window over the same frequencies with its highest peaks beyond the central one:
// the aliases a peak of the periodogram may be.
#include <QCheckBox>
#include <QImage>
#include <QListWidget>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "analysis/periodogram_peaks.h"
#include "analysis/periodogram_spectra.h"
#include "view/periodogram_renderer.h"

namespace zet::app {

class PeriodogramWindow : public QWidget {
 public:
  static constexpr const char* Caption = "periodogram";
  static constexpr int PeakCount = 10;
  using PeakChosen = std::function<void(base::Real frequency, bool phasePicture)>;

  PeriodogramWindow(QWidget* parent, PeakChosen chosen);

  // Shows the curve (the window raised), `title` naming its file, and the spectral window with
  // its peaks when given (hidden otherwise).
  void Show(analysis::PeriodogramCurve curve, const QString& title,
            std::optional<analysis::PeriodogramCurve> window = std::nullopt,
            std::vector<analysis::WindowPeak> windowPeaks = {});

  const std::vector<analysis::PeriodogramPeak>& Peaks() const { return peaks_; }
  QListWidget* PeakList() const { return list_; }
  QWidget* Picture() const { return picture_; }
  QWidget* WindowPicture() const { return windowPicture_; }
  QListWidget* WindowPeakList() const { return windowList_; }
  const std::vector<analysis::WindowPeak>& WindowPeaks() const { return windowPeaks_; }
  const QImage& Image() const { return image_; }
  const view::PeriodogramMapping& Mapping() const { return mapping_; }

 private:
  void Draw();
  void PictureClicked(int x);

  PeakChosen chosen_;
  QWidget* picture_ = nullptr;
  QListWidget* list_ = nullptr;
  QCheckBox* phase_ = nullptr;
  QWidget* windowPicture_ = nullptr;
  QListWidget* windowList_ = nullptr;
  QImage windowImage_;
  std::optional<analysis::PeriodogramCurve> window_;
  std::vector<analysis::WindowPeak> windowPeaks_;
  analysis::PeriodogramCurve curve_;
  std::vector<analysis::PeriodogramPeak> peaks_;
  view::PeriodogramMapping mapping_;
  QImage image_;
};

}  // namespace zet::app
