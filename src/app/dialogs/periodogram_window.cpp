#include "app/dialogs/periodogram_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

#include "app/dialogs/image_picture.h"
#include "base/number_text.h"

namespace zet::app {
namespace {

// Short enough to read beside the picture: the period to the digits a period field takes.
QString PeakLine(const analysis::PeriodogramPeak& peak) {
  return QString::fromStdString("P " + base::FixedPrecisionText(peak.Period(), 9, 7) + "  f " +
                                base::FixedPrecisionText(peak.Frequency, 9, 4) + "  theta " +
                                base::FixedPrecisionText(peak.Theta, 9, 3));
}

}  // namespace

PeriodogramWindow::PeriodogramWindow(QWidget* parent, PeakChosen chosen)
    : QWidget(parent, Qt::Window), chosen_(std::move(chosen)) {
  setWindowTitle(Caption);
  auto* layout = new QHBoxLayout(this);
  auto* pictures = new QVBoxLayout();
  picture_ = new ImagePicture(
      this, image_, [this] { Draw(); }, [this](int x) { PictureClicked(x); });
  picture_->setMinimumSize(320, 200);
  pictures->addWidget(picture_, 2);
  windowPicture_ = new ImagePicture(this, windowImage_, [this] { Draw(); });
  windowPicture_->setMinimumSize(320, 120);
  pictures->addWidget(windowPicture_, 1);
  layout->addLayout(pictures, 1);
  auto* side = new QVBoxLayout();
  side->addWidget(new QLabel("highest peaks (click: period)", this));
  list_ = new QListWidget(this);
  list_->setAccessibleName("highest peaks");
  list_->setMinimumWidth(
      list_->fontMetrics().horizontalAdvance("P 0.0000000  f 00.0000  theta 0.000") + 30);
  side->addWidget(list_, 1);
  phase_ = new QCheckBox("open the phase picture", this);
  side->addWidget(phase_);
  side->addWidget(new QLabel("spectral window peaks (aliases)", this));
  windowList_ = new QListWidget(this);
  windowList_->setAccessibleName("spectral window peaks");
  side->addWidget(windowList_);
  layout->addLayout(side);
  connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    const int row = list_->row(item);
    if (row >= 0 && row < static_cast<int>(peaks_.size()))
      chosen_(peaks_[row].Frequency, phase_->isChecked());
  });
  resize(900, 420);
}

void PeriodogramWindow::Show(analysis::PeriodogramCurve curve, const QString& title,
                             std::optional<analysis::PeriodogramCurve> window,
                             std::vector<analysis::WindowPeak> windowPeaks) {
  curve_ = std::move(curve);
  peaks_ = analysis::HighestPeaks(curve_, PeakCount);
  list_->clear();
  for (const analysis::PeriodogramPeak& peak : peaks_) list_->addItem(PeakLine(peak));
  window_ = std::move(window);
  windowPeaks_ = std::move(windowPeaks);
  windowList_->clear();
  for (const analysis::WindowPeak& peak : windowPeaks_)
    windowList_->addItem(QString::fromStdString(
        "f " + base::FixedPrecisionText(peak.Frequency, 9, 4) + "  P " +
        base::FixedPrecisionText(peak.Frequency != 0 ? 1 / peak.Frequency : 0, 9, 7) + "  " +
        base::FixedPrecisionText(peak.Amplitude, 9, 3)));
  windowPicture_->setVisible(window_.has_value());
  windowList_->setVisible(window_.has_value());
  setWindowTitle(QString(Caption) + "  " + title);
  Draw();
  show();
  raise();
}

void PeriodogramWindow::Draw() {
  const QSize size = picture_->size();
  if (size.isEmpty()) return;
  mapping_ = view::MapPeriodogram(curve_, size.width(), size.height());
  image_ = QImage(size, QImage::Format_RGB32);
  QPainter painter(&image_);
  painter.setFont(picture_->font());
  view::DrawPeriodogram(painter, mapping_, curve_, peaks_, size.width(), size.height());
  picture_->update();
  const QSize windowSize = windowPicture_->size();
  if (!window_ || windowSize.isEmpty()) return;
  const view::PeriodogramMapping windowMapping =
      view::MapPeriodogram(*window_, windowSize.width(), windowSize.height());
  windowImage_ = QImage(windowSize, QImage::Format_RGB32);
  QPainter windowPainter(&windowImage_);
  windowPainter.setFont(windowPicture_->font());
  std::vector<analysis::PeriodogramPeak> marks;
  for (const analysis::WindowPeak& peak : windowPeaks_)
    marks.push_back({peak.Frequency, peak.Amplitude});
  view::DrawPeriodogram(windowPainter, windowMapping, *window_, marks, windowSize.width(),
                        windowSize.height(), view::SpectralWindowTitle);
  windowPicture_->update();
}

void PeriodogramWindow::PictureClicked(int x) {
  // The listed peak nearest to the click, within a few pixels.
  constexpr int Reach = 6;
  int best = -1;
  int bestDistance = Reach + 1;
  for (std::size_t i = 0; i < peaks_.size(); ++i) {
    const int distance = std::abs(view::XOfFrequency(mapping_, peaks_[i].Frequency) - x);
    if (distance < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = distance;
    }
  }
  if (best < 0) return;
  list_->setCurrentRow(best);
  chosen_(peaks_[best].Frequency, phase_->isChecked());
}

}  // namespace zet::app
