// The periodogram view through the real window: a finished scan and "Open periodogram" show it
// with the highest peaks of the written file; a chosen peak sets the period and, when asked,
// opens the phase picture.
#include "session/periodogram_view.h"

#include <QCheckBox>
#include <QTimer>
#include <cmath>

#include "analysis/channel_points.h"
#include "app/dialog_driver.h"
#include "app/dialogs/periodogram_dialog.h"
#include "app/dialogs/periodogram_window.h"
#include "app/key_test_support.h"
#include "support/near.h"

namespace zet::app::testing {
namespace {

using zet::testing::Near;

class PeriodogramViewTest : public KeyWindowTest {
 protected:
  void Scan() {
    QTimer::singleShot(0, [this] {
      PeriodogramDialog& dialog = window_->Dialog().PeriodogramParameters;
      Field(dialog, "Minimal period")->setText("0,2");
      Field(dialog, "Number of test frequences")->setText("200");
      Button(dialog, "OK")->click();
    });
    Trigger(ActionId::Periodogram);
  }
  PeriodogramWindow* View() { return &window_->Dialog().PeriodogramView; }
  base::Real Period() { return Work().Settings.LightElements.Period; }
};

TEST_F(PeriodogramViewTest, AScanShowsItsPeaksAndAChosenPeakSetsThePeriod) {
  OpenStar();
  ASSERT_FALSE(View()->isVisible());
  Scan();
  EXPECT_TRUE(View()->isVisible());
  const std::optional<analysis::PeriodogramCurve> written =
      session::ReadPeriodogramCurve(LocalName(Path("starp0t1.dat")));
  ASSERT_TRUE(written);
  ASSERT_EQ(written->Frequency.size(), 201u);
  const std::vector<analysis::PeriodogramPeak> peaks = analysis::HighestPeaks(*written, 10);
  ASSERT_FALSE(peaks.empty());
  ASSERT_EQ(View()->Peaks().size(), peaks.size());
  ASSERT_EQ(View()->PeakList()->count(), static_cast<int>(peaks.size()));
  EXPECT_EQ(View()->Peaks()[0].Frequency, peaks[0].Frequency);

  // The second peak from the list, then the first from the picture, with the phase picture.
  const std::size_t second = peaks.size() > 1 ? 1 : 0;
  QListWidget* list = View()->PeakList();
  emit list->itemClicked(list->item(static_cast<int>(second)));
  EXPECT_TRUE(Near(Period(), 1 / peaks[second].Frequency, 1e-12));
  EXPECT_FALSE(Work().View.PhaseCurveOn);
  View()->findChild<QCheckBox*>()->setChecked(true);
  const int x = view::XOfFrequency(View()->Mapping(), peaks[0].Frequency);
  QTest::mouseClick(View()->Picture(), Qt::LeftButton, {}, QPoint(x + 2, 50));
  EXPECT_TRUE(Near(Period(), 1 / peaks[0].Frequency, 1e-12));
  EXPECT_TRUE(Work().View.PhaseCurveOn);
}

// Below the periodogram, the spectral window of the document's times over the same frequencies,
// with its highest peaks beyond the central one listed.
TEST_F(PeriodogramViewTest, TheSpectralWindowIsShownBesideThePeriodogram) {
  OpenStar();
  Scan();
  ASSERT_TRUE(View()->isVisible());
  EXPECT_TRUE(View()->WindowPicture()->isVisible());
  const std::optional<analysis::PeriodogramCurve> written =
      session::ReadPeriodogramCurve(LocalName(Path("starp0t1.dat")));
  ASSERT_TRUE(written);
  const std::optional<session::SpectralWindowView> window =
      session::SpectralWindowCurve(Work(), *written, PeriodogramWindow::PeakCount);
  ASSERT_TRUE(window);
  ASSERT_FALSE(window->Peaks.empty());
  ASSERT_EQ(View()->WindowPeaks().size(), window->Peaks.size());
  EXPECT_EQ(View()->WindowPeaks()[0].Frequency, window->Peaks[0].Frequency);
  EXPECT_EQ(View()->WindowPeakList()->count(), static_cast<int>(window->Peaks.size()));
  // The window's own value at a listed peak is what the direct sum gives there.
  const analysis::ChannelPoints points = analysis::GatherChannelPoints(
      Work().Table, {1, Work().Table.RowCount}, 1, false, base::Parallelism{1});
  double re = 0, im = 0;
  const double f = window->Peaks[0].Frequency;
  for (int i = 0; i < points.Count; ++i) {
    const double x = 2 * M_PI * f * static_cast<double>(points.Time[i] - points.Time[0]);
    re += std::cos(x);
    im += std::sin(x);
  }
  EXPECT_TRUE(Near(window->Peaks[0].Amplitude, std::hypot(re, im) / points.Count, 1e-9));
  EXPECT_GE(std::fabs(f),
            1.5 / static_cast<double>(points.Time[points.Count - 1] - points.Time[0]));
}

TEST_F(PeriodogramViewTest, OpenPeriodogramShowsTheLastScan) {
  OpenStar();
  Scan();
  View()->hide();
  Trigger(ActionId::OpenPeriodogram);
  EXPECT_TRUE(View()->isVisible());
  EXPECT_EQ(Work().Table.RowCount, 201);  // and it is the document, as before
}

}  // namespace
}  // namespace zet::app::testing
