// "even channel is error" and the error-bar items in the window.
#include <QTimer>

#include "app/dialog_driver.h"
#include "app/dialogs/error_bar_settings_dialog.h"
#include "app/file_commands.h"
#include "app/window_fixture.h"
#include "support/near.h"
#include "view/error_bar_settings.h"

namespace zet::app::testing {
namespace {

using zet::testing::Near;

using ErrorPairsTest = WindowTest;

TEST_F(ErrorPairsTest, SwitchPairsTheChannelsAndBack) {
  Start();
  EXPECT_FALSE(window_->Action(ActionId::ErrorBar)->isEnabled());
  OpenThroughMenu(WritePairs());
  // A copy is needed because the switch rearranges the channels in place.
  const auto original = Work().Table.Channels;

  Trigger(ActionId::EvenChannelIsError);
  EXPECT_TRUE(window_->Checked(ActionId::EvenChannelIsError));
  EXPECT_TRUE(window_->Action(ActionId::ErrorBar)->isEnabled());
  EXPECT_TRUE(window_->Action(ActionId::ErrorBarSettings)->isEnabled());
  EXPECT_EQ(Work().Table.ChannelCount, 2);
  EXPECT_EQ(Work().Table.ShownChannels, 2);
  EXPECT_EQ(window_->ChannelSpinner()->maximum(), 2);
  // Channel 3 of the file becomes channel 2 of the table, and channel 4 turns into its errors: the
  // pair c takes the file's channels 2c - 1 and 2c.
  EXPECT_EQ(Work().Table.Channels[2].Value[3], original[3].Value[3]);
  EXPECT_TRUE(
      Near(Work().Table.ErrorValues[2][3], static_cast<double>(original[4].Value[3]), 1e-12));
  // The ranges take the errors in: channel 1 spans its values plus and minus their errors.
  EXPECT_TRUE(Near(Work().View.ValueMax[1], 12.5L + 0.06L, 1e-6));

  Trigger(ActionId::EvenChannelIsError);
  EXPECT_FALSE(window_->Checked(ActionId::EvenChannelIsError));
  EXPECT_FALSE(window_->Action(ActionId::ErrorBar)->isEnabled());
  EXPECT_EQ(Work().Table.ChannelCount, 4);
  // The errors come back through double precision.
  for (int c = 1; c <= 4; ++c)
    for (int r = 1; r <= 6; ++r)
      EXPECT_TRUE(Near(Work().Table.Channels[c].Value[r], original[c].Value[r], 1e-15)) << c;
}

// Channels of magnitudes are not errors: the switch says so and pairs nothing.
TEST_F(ErrorPairsTest, NoChannelHoldingErrorsIsSaidAndNothingIsPaired) {
  Start();
  QByteArray text;
  for (int i = 0; i < 6; ++i)
    text += QByteArray::number(2455000.1 + 0.1 * i, 'f', 5) + " " +
            QByteArray::number(12.0 + 0.1 * i, 'f', 4) + " " +
            QByteArray::number(11.0 + 0.01 * i, 'f', 4) + "\n";
  OpenThroughMenu(Write("two_stars.dat", text));
  Trigger(ActionId::EvenChannelIsError);
  bool told = false;
  for (const Asked& asked : prompter_.Log) told = told || asked.Text == view::NoErrorChannelsText;
  EXPECT_TRUE(told);
  EXPECT_FALSE(Work().Table.ErrorPairsOn);
  EXPECT_FALSE(window_->Checked(ActionId::EvenChannelIsError));
  EXPECT_EQ(Work().Table.ChannelCount, 2);
}

TEST_F(ErrorPairsTest, SavingWritesTheInterleavedChannels) {
  Start();
  OpenThroughMenu(WritePairs());
  Trigger(ActionId::EvenChannelIsError);
  prompter_.SaveAnswers = {Path("saved.dat")};
  Trigger(ActionId::SaveDataAs);
  QFile saved(Path("saved.dat"));
  // The file has to hold the errors as columns of their own, or opening it again would lose them.
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QList<QByteArray> fields = saved.readLine().simplified().split(' ');
  EXPECT_EQ(fields.size(), 5);  // time and four channels
  // Saving must not undo the pairing in the window: the file gets four channels while the table
  // still has two.
  EXPECT_TRUE(window_->Checked(ActionId::EvenChannelIsError));
  EXPECT_EQ(Work().Table.ChannelCount, 2);
}

TEST_F(ErrorPairsTest, ErrorLimitRemovesLargeErrorsAndKeepsTheDialogOpen) {
  Start();
  OpenThroughMenu(WritePairs());
  Trigger(ActionId::EvenChannelIsError);
  ErrorBarSettingsDialog& dialog = window_->Dialog().ErrorBarSettings;
  bool openAfterOk = false;
  QTimer::singleShot(0, [&] {
    EXPECT_EQ(Field(dialog, "limit")->text(), "1");
    Field(dialog, "limit")->setText("x");
    Button(dialog, "Ok")->click();  // does not parse: nothing happens
    for (int r = 1; r <= 6; ++r) EXPECT_TRUE(Work().Table.Present(r, 1));
    Field(dialog, "limit")->setText("0,035");
    Button(dialog, "Ok")->click();
    openAfterOk = dialog.isVisible();
    dialog.reject();
  });
  Trigger(ActionId::ErrorBarSettings);
  EXPECT_TRUE(openAfterOk);
  // Channel 1 errors are 0.01 .. 0.06: rows 4-6 go. Channel 2 errors are 0.12 .. 0.02: all
  // but row 6.
  for (int r = 1; r <= 6; ++r) {
    EXPECT_EQ(Work().Table.Present(r, 1), r <= 3) << r;
    EXPECT_EQ(Work().Table.Present(r, 2), r == 6) << r;
  }
}

TEST_F(ErrorPairsTest, ErrorBarAndLinesSwitchesToggleTheView) {
  Start();
  OpenThroughMenu(WritePairs());
  Trigger(ActionId::EvenChannelIsError);
  EXPECT_TRUE(window_->Checked(ActionId::ErrorBar));
  Trigger(ActionId::ErrorBar);
  EXPECT_FALSE(Work().View.ErrorBarElsePoint);
  EXPECT_FALSE(window_->Checked(ActionId::ErrorBar));
  Trigger(ActionId::LinesForUnmark);
  EXPECT_TRUE(Work().View.LinesForUnmarkChannel);
  EXPECT_TRUE(window_->Checked(ActionId::LinesForUnmark));

  // A new Open through the menu leaves the pairing.
  prompter_.QuestionAnswers = {Answer::No};
  OpenThroughMenu(Path("pairs.dat"));
  EXPECT_FALSE(window_->Checked(ActionId::EvenChannelIsError));
  EXPECT_FALSE(Work().Table.ErrorPairsOn);
  EXPECT_EQ(Work().Table.ChannelCount, 4);
}

}  // namespace
}  // namespace zet::app::testing
