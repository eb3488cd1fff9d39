// The numbers of zet.ini reach the fit and periodogram records of the real window when a load
// changed them, and only then.
#include "app/dialog_driver.h"
#include "app/dialogs/periodogram_dialog.h"
#include "app/dialogs/polynomial_dialog.h"
#include "app/key_test_support.h"
#include "table/settings_file.h"

namespace zet::app::testing {
namespace {

class SettingsChangeTest : public KeyWindowTest {
 protected:
  void WriteSettings(int degree, int frequencies) {
    table::SessionSettings saved;
    saved.Fit = {degree, {0.5L, 3, 7}, {1, 0, 0}, {}};
    saved.Periodogram = {0.2L, 2, 0, 1, frequencies};
    table::saveini(LocalName(Path("zet.ini")), saved);
  }
  QString ShownFrequencies() {
    return Field(window_->Dialog().PeriodogramParameters, "Number of test frequences")->text();
  }
};

TEST_F(SettingsChangeTest, ALoadThatChangesZetIniHandsItsNumbersToTheRecords) {
  WriteSettings(2, 5000);
  OpenStar();
  EXPECT_EQ(Work().Fit.PolynomialDegree, 2);
  EXPECT_EQ(Work().Periodogram.FrequencyCount, 5000);
  EXPECT_EQ(ShownFrequencies(), "5000");

  // The records changed since; a reload of the same numbers leaves them so.
  Work().Fit.PolynomialDegree = 4;
  Work().Periodogram.FrequencyCount = 300;
  Trigger(ActionId::Reload);
  EXPECT_EQ(Work().Fit.PolynomialDegree, 4);
  EXPECT_EQ(Work().Periodogram.FrequencyCount, 300);

  // Other periodogram numbers in the file: that record takes them, the fit keeps its own.
  WriteSettings(2, 4000);
  Trigger(ActionId::Reload);
  EXPECT_EQ(Work().Fit.PolynomialDegree, 4);
  EXPECT_EQ(Work().Periodogram.FrequencyCount, 4000);
  EXPECT_EQ(ShownFrequencies(), "4000");
  WriteSettings(1, 4000);
  Trigger(ActionId::Reload);
  EXPECT_EQ(Work().Fit.PolynomialDegree, 1);
  EXPECT_EQ(Field(window_->Dialog().PolynomialSettings, "degree of the polynomial")->text(), "1");
}

}  // namespace
}  // namespace zet::app::testing
