#include <QDialog>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <sstream>

#include "analysis/polynomial_fit.h"
#include "cli/commands.h"
#include "dialog_driver.h"
#include "support/near.h"
#include "window_fixture.h"

namespace zet::app::testing {
namespace {

// The transforms act on the loaded table through the menu rows and end with the view following.
TEST_F(WindowTest, DataTransformItemsChangeTheTableAndTheWindow) {
  Start();
  OpenThroughMenu(WriteStar());
  Workspace& work = Work();
  const long double first = work.Table.Time[1];
  const long double last = work.Table.Time[10];

  Trigger(ActionId::XMinusX);
  // Negation reverses the order, so after sorting the former last row comes first.
  EXPECT_EQ(work.Table.Time[1], -last);  // sorted again
  EXPECT_EQ(work.View.TimeStart, -last);
  EXPECT_EQ(work.View.TimeEnd, -first);
  Trigger(ActionId::XMinusX);
  EXPECT_EQ(work.Table.Time[1], first);

  work.FitShown.On = true;
  // An intensity of zero has no logarithm, so this cell cannot get a magnitude.
  work.Table.Channels[1].Value[2] = 0;
  Trigger(ActionId::IntensityToMag);  // the cursor sits on channel 1
  EXPECT_FALSE(work.FitShown.On);
  // Present takes the row first, whereas Channels is indexed by channel first.
  EXPECT_FALSE(work.Table.Present(2, 1));
  EXPECT_EQ(prompter_.Last("inform")->Text, "1 cell has no result and became absent");

  // Time moves into a new first channel and the row number takes its place, hence 10 in row 10;
  // the reverse command below brings the times back.
  Trigger(ActionId::TimeToFirstChannel);
  EXPECT_EQ(work.Table.ChannelCount, 4);
  EXPECT_EQ(work.View.ShownChannelLimit, 4);
  EXPECT_EQ(work.Table.Time[10], 10);
  EXPECT_EQ(work.View.TimeEnd, 10);
  Trigger(ActionId::FirstChannelToTime);
  EXPECT_EQ(work.Table.ChannelCount, 3);
  EXPECT_EQ(work.Table.Time[10], last);

  work.Table.Channels[3].Value[4] = 0;
  Trigger(ActionId::ZeroIsBadPoint);
  EXPECT_FALSE(work.Table.Present(4, 3));

  Trigger(ActionId::Nsvs);
  EXPECT_EQ(work.Table.Time[1], first + 50000.5L);

  // Cleaning fills the absent cell and leaves every cell present.
  work.Table.Channels[2].PointFlag[5] = 0;
  Trigger(ActionId::Cleaning);
  for (int r = 1; r <= work.Table.RowCount; ++r) EXPECT_TRUE(work.Table.Present(r, 2)) << r;
}

TEST_F(WindowTest, ColourItemsInterpolateAndFormColours) {
  Start();
  OpenThroughMenu(WriteStar());
  Workspace& work = Work();
  const long double v = work.Table.Channels[1].Value[4];
  const long double c1 = work.Table.Channels[2].Value[4];
  work.Table.Channels[1].PointFlag[5] = 0;
  Trigger(ActionId::InterpolationReplace);
  EXPECT_TRUE(work.Table.Present(5, 1));
  EXPECT_NEAR(static_cast<double>(work.Table.Channels[1].Value[5]), 12.2, 1e-9);  // on the line

  // Three channels give two neighbour differences, V-C1 and C1-C2, so the table grows from 3 to 5.
  Trigger(ActionId::AddColors);
  EXPECT_EQ(work.Table.ShownChannels, 5);
  EXPECT_EQ(work.View.ShownChannelLimit, 5);
  EXPECT_EQ(window_->ChannelSpinner()->value(), 5);
  EXPECT_EQ(work.Table.Channels[4].Value[4], v - c1);

  Trigger(ActionId::ReplaceWithColors);
  EXPECT_EQ(work.Table.Channels[2].Value[4], v - c1);
  EXPECT_EQ(work.Table.Channels[1].Value[4], v);
}

TEST_F(WindowTest, LinearTransformStaysOpenOnABadBoxThenTransformsTheChannel) {
  Start();
  OpenThroughMenu(WriteStar());
  Workspace& work = Work();
  const long double v = work.Table.Channels[1].Value[3];
  const long double other = work.Table.Channels[2].Value[3];
  bool stayedOpen = false;
  // The callback writes a local by reference, which works because Trigger does not return until
  // the dialog has closed.
  QTimer::singleShot(0, window_.get(), [&] {
    for (QDialog* dialog : window_->findChildren<QDialog*>()) {
      if (!dialog->isVisible() || dialog->windowTitle() != "Linear Transform") continue;
      Field(*dialog, "a")->setText("1,5");
      Field(*dialog, "b")->setText("two");
      Button(*dialog, "Ok")->click();
      stayedOpen = dialog->isVisible();
      Field(*dialog, "b")->setText("2");
      Button(*dialog, "Ok")->click();
    }
  });
  Trigger(ActionId::YPlusConst);
  EXPECT_TRUE(stayedOpen);
  // a is added and b multiplies: with a = 1.5 and b = 2, a value of 12 would become 25.5.
  EXPECT_EQ(work.Table.Channels[1].Value[3], 2 * v + 1.5L);
  EXPECT_EQ(work.Table.Channels[2].Value[3], other);  // only the cursor channel
}

// The shown "ZET - Generate Random" dialog gets the counts and "Generate"; `then` answers the
// opening after this one.
void AnswerRandom(QWidget* window, QString points, QString channels, bool gaussian,
                  std::function<void()> then = {}) {
  // The arguments are copied, since this function has returned before the timer fires.
  QTimer::singleShot(0, window, [=] {
    for (QDialog* dialog : window->findChildren<QDialog*>()) {
      if (!dialog->isVisible() || dialog->windowTitle() != "ZET - Generate Random") continue;
      // Queued before "Generate" so that the next answer is already waiting when the command opens
      // its dialog again.
      if (then) then();
      Field(*dialog, "Number of points")->setText(points);
      Field(*dialog, "Number of channels")->setText(channels);
      ShownAs<QRadioButton>(*dialog, gaussian ? "Gaussian" : "Homogeneous")->setChecked(true);
      Button(*dialog, "Generate")->click();
    }
  });
}

// The window's first table of a run is what zet-batch draws from the same start.
TEST_F(WindowTest, GenerateRandomWritesWhatZetBatchRandomWrites) {
  Start();
  AnswerRandom(window_.get(), "9", "4", false);
  Trigger(ActionId::GenerateRandom);
  std::ostringstream out, err;
  const std::string batch = Path("batch.dat").toStdString();
  ASSERT_EQ(cli::RunBatch({"random", "--points", "9", "--channels", "4", "-o", batch}, out, err),
            0);
  QFile window(Path("Random_0.dat")), shell(QString::fromStdString(batch));
  ASSERT_TRUE(window.open(QIODevice::ReadOnly));
  ASSERT_TRUE(shell.open(QIODevice::ReadOnly));
  EXPECT_EQ(window.readAll(), shell.readAll());
  EXPECT_EQ(out.str(), batch + "\nRandom array generated:9 points in 4 channels\n");
}

TEST_F(WindowTest, GenerateRandomRepeatsItsDialogUntilTheCountsFitThenOpensTheTable) {
  Start();
  QWidget* window = window_.get();
  // 53 points are no problem, but 0 channels lies outside 1 to 52, so the dialog comes a second
  // time and gets 7 and 3.
  AnswerRandom(window, "53", "0", false, [window] { AnswerRandom(window, "7", "3", true); });
  Trigger(ActionId::GenerateRandom);
  ASSERT_GE(prompter_.Log.size(), 2u);
  EXPECT_EQ(prompter_.Log[0].Text, "Enter a valid integer number of channels from 1 to 52");
  EXPECT_EQ(prompter_.Last("inform")->Text, "Random array generated:7 points in 3 channels");
  EXPECT_TRUE(QFile::exists(Path("Random_1.dat")));
  EXPECT_EQ(Work().Table.RowCount, 7);
  EXPECT_EQ(Work().Table.ChannelCount, 3);
  EXPECT_EQ(Work().Table.Time[7], 7);
}

QDialog* DialogTitled(QWidget* window, const QString& title) {
  // Unlike WhenShown this also finds a closed dialog; without a match the result is null.
  for (QDialog* dialog : window->findChildren<QDialog*>())
    if (dialog->windowTitle() == title) return dialog;
  return nullptr;
}

TEST_F(WindowTest, SetIntervalFixesTheInterpolationIntervalWhileItIsChecked) {
  Start();
  OpenThroughMenu(WriteStar());  // a row every 0.1 days
  Workspace& work = Work();
  QWidget* window = window_.get();
  QAction* item = window_->Action(ActionId::SetInterpolationInterval);
  ASSERT_TRUE(item->isEnabled());
  bool stayedOpen = false;
  WhenShown(window, "Set interval", [&](QDialog& dialog) {
    Field(dialog, "interval")->setText("0");
    Button(dialog, "Ok")->click();
    stayedOpen = dialog.isVisible();
    // Without this the refused dialog would stay up and Trigger would not return.
    dialog.reject();
  });
  Trigger(ActionId::SetInterpolationInterval);
  EXPECT_TRUE(stayedOpen);
  EXPECT_FALSE(item->isChecked());  // no "Ok": the mark is cleared again

  WhenShown(window, "Set interval", [](QDialog& dialog) {
    Field(dialog, "interval")->setText("0,05");
    Button(dialog, "Ok")->click();
  });
  Trigger(ActionId::SetInterpolationInterval);
  EXPECT_TRUE(item->isChecked());
  work.Table.Channels[1].PointFlag[5] = 0;
  Trigger(ActionId::InterpolationReplace);
  EXPECT_FALSE(work.Table.Present(5, 1));  // both neighbours lie 0.1 away
  QLineEdit* box = Field(*DialogTitled(window, "Set interval"), "interval");
  EXPECT_EQ(box->text(), "0.05");

  bool shown = false;
  WhenShown(window, "Set interval", [&](QDialog& dialog) {
    shown = true;
    dialog.reject();
  });
  Trigger(ActionId::SetInterpolationInterval);
  EXPECT_FALSE(item->isChecked());
  EXPECT_FALSE(shown);  // clearing the mark asks nothing
  Trigger(ActionId::InterpolationReplace);
  EXPECT_TRUE(work.Table.Present(5, 1));  // (2 x 3 + 1) x 0.1 days reach them
  // With the mark cleared the interval follows the data again, and the hidden box holds it: 7 x
  // 0.1 = 0.7.
  EXPECT_TRUE(zet::testing::Near(box->text().toDouble(), 0.7, 1e-9));
}

// Channels on exact lines, one with a gap: V = 12 + 0.5 x, C1 = 11.5 + 0.2 x, C2 = 13, x = t - t1.
QByteArray LinesTable() {
  QByteArray text = "JD V C1 C2\n";
  for (int i = 0; i < 10; ++i) {
    const double x = 0.1 * i;
    // Fixed notation is needed: the default of six significant digits would turn 2455000.1 into
    // 2.455e+06 and make all times equal. At i = 4 a letter replaces V's number, which leaves row
    // 5 without a value there.
    text += QByteArray::number(2455000.1 + x, 'f', 5) + " " +
            (i == 4 ? QByteArray("r") : QByteArray::number(12 + 0.5 * x, 'f', 4)) + " " +
            QByteArray::number(11.5 + 0.2 * x, 'f', 4) + " 13\n";
  }
  return text;
}

TEST_F(WindowTest, ColoursFromTheApproximationsFitEveryChannelAndSwitchTheFitOff) {
  Start();
  OpenThroughMenu(Write("lines.dat", LinesTable()));
  Workspace& work = Work();
  ASSERT_TRUE(window_->Action(ActionId::AddColorsApproximations)->isEnabled());
  // A straight line with no trigonometric terms reproduces these columns, so the fitted colours
  // can be checked closely.
  work.Fit.PolynomialDegree = 1;
  work.Fit.TrigDegree = {0, 0, 0};
  work.FitShown.On = true;
  work.DialogSwitches.AllChannels = true;
  Trigger(ActionId::AddColorsApproximations);
  EXPECT_EQ(work.Table.ShownChannels, 5);
  EXPECT_EQ(window_->ChannelSpinner()->value(), 5);
  for (int r = 1; r <= 10; ++r) {
    const long double x = work.Table.Time[r] - work.Table.Time[1];
    ASSERT_TRUE(work.Table.Present(r, 4)) << r;  // the gap of V too
    // V - C1 = (12 + 0.5 x) - (11.5 + 0.2 x) = 0.5 + 0.3 x. Row 5 has x = 0.4, where the fits give
    // 12.2 - 11.58 = 0.62 although V has no value there.
    EXPECT_TRUE(zet::testing::Near(work.Table.Channels[4].Value[r], 0.5L + 0.3L * x, 1e-9L)) << r;
    EXPECT_TRUE(zet::testing::Near(work.Table.Channels[5].Value[r], 0.2L * x - 1.5L, 1e-9L)) << r;
  }
  EXPECT_FALSE(work.FitShown.On);
  EXPECT_FALSE(work.Fit.AllChannels);
  EXPECT_FALSE(work.DialogSwitches.AllChannels);
  EXPECT_EQ(work.Table.Word(4), "V-C1");
  EXPECT_EQ(work.Table.Word(5), "C1-C2");
}

TEST_F(WindowTest, ColoursFromTheApproximationsRefuseAChannelWithoutAFit) {
  Start();
  OpenThroughMenu(Write("lines.dat", LinesTable()));
  Workspace& work = Work();
  // A fit of channel 1 over its first five rows is shown; row 8 lies off the line, so a fit of
  // all rows differs from it.
  work.Table.Channels[1].Value[8] += 1;
  work.Fit.PolynomialDegree = 1;
  work.Fit.TrigDegree = {0, 0, 0};
  // Fits channel 1 alone over rows 1 to 5, the state the refused command has to leave alone.
  analysis::RunFit(work.Table, {1, 5}, 1, work.Fit, work.Normal);
  work.FitShown.On = true;
  const long double shownAtEnd = analysis::FitValue(work.Fit, work.Normal, 1, work.Table.Time[10]);
  // A channel without points cannot be fitted, which must stop the command for all channels.
  for (int r = 1; r <= 10; ++r) work.Table.Channels[3].PointFlag[r] = 0;
  Trigger(ActionId::AddColorsApproximations);
  ASSERT_NE(prompter_.Last("inform"), nullptr);
  EXPECT_TRUE(prompter_.Last("inform")->Text.contains("channel 3: no present point"))
      << prompter_.Last("inform")->Text.toStdString();
  EXPECT_EQ(work.Table.ShownChannels, 3);
  EXPECT_TRUE(work.FitShown.On);
  EXPECT_FALSE(work.Fit.AllChannels);
  EXPECT_EQ(work.Fit.Status[3], analysis::ChannelFitStatus::NotRun);
  // The attempt fitted all ten rows; the shown curve must not have changed with it.
  EXPECT_EQ(analysis::FitValue(work.Fit, work.Normal, 1, work.Table.Time[10]), shownAtEnd);
}

// The captions and header words go where their columns go.
TEST_F(WindowTest, CaptionsAndWordsFollowTheirChannels) {
  Start();
  OpenThroughMenu(WriteStar());  // words V, C1, C2
  Workspace& work = Work();
  work.Table.ChannelCaption = {"a", "b", "c"};
  using Labels = std::vector<std::string>;
  const auto expect = [&](const Labels& captions, const Labels& words, const char* after) {
    EXPECT_EQ(work.Table.ChannelCaption, captions) << after;
    EXPECT_EQ(work.Table.HeaderWord, words) << after;
  };
  Trigger(ActionId::TimeToFirstChannel);
  expect({"a", "a", "b", "c"}, {"", "V", "C1", "C2"}, "time to first channel");
  EXPECT_EQ(window_->windowTitle().toStdString(), std::string(MainWindow::UnsavedMark) +
                                                      base::ProgramTitle + std::string("a") +
                                                      " original data magnitude ");
  Trigger(ActionId::FirstChannelToTime);
  expect({"a", "b", "c"}, {"V", "C1", "C2"}, "first channel to time");

  work.View.CursorChannel = 2;
  WhenShown(window_.get(), "Form35", [](QDialog& dialog) {
    Field(dialog, "boundary of signal")->setText("11.505");
    Button(dialog, "Ok")->click();
  });
  Trigger(ActionId::SplitChannel);
  ASSERT_EQ(work.Table.ShownChannels, 4);
  expect({"a", "b", "b", "c"}, {"V", "C1", "C1", "C2"}, "split");

  Trigger(ActionId::ReplaceWithColors);
  expect({"a", "a", "b", "b"}, {"V", "V-C1", "C1-C1", "C1-C2"}, "replace with colours");
}

TEST_F(WindowTest, ColourChannelsAreLabelledByTheirTwoChannels) {
  Start();
  OpenThroughMenu(WriteStar());
  Workspace& work = Work();
  work.Table.ChannelCaption = {"a", "b", "c"};
  Trigger(ActionId::AddColors);
  EXPECT_EQ(work.Table.ChannelCaption, (std::vector<std::string>{"a", "b", "c", "a", "b"}));
  EXPECT_EQ(work.Table.HeaderWord, (std::vector<std::string>{"V", "C1", "C2", "V-C1", "C1-C2"}));
  Trigger(ActionId::Interpolation25);
  EXPECT_EQ(work.Table.ChannelCaption, (std::vector<std::string>{"a", "b", "a", "b", "a"}));
  EXPECT_EQ(work.Table.HeaderWord, (std::vector<std::string>{"V", "C1", "V", "C1", "V-C1"}));

  // Seven channels become five: the labels of the two left over go with them.
  prompter_.QuestionAnswers = {Answer::No};
  OpenThroughMenu(Write("seven.dat", "JD V B c d e f g\n1 1 2 3 4 5 6 7\n2 1 2 3 4 5 6 7\n"));
  Trigger(ActionId::Interpolation25);
  EXPECT_EQ(work.Table.ChannelCount, 5);
  EXPECT_EQ(work.Table.HeaderWord, (std::vector<std::string>{"V", "B", "V", "B", "V-B"}));
  EXPECT_EQ(work.Table.ChannelCaption.size(), 5u);
}

}  // namespace
}  // namespace zet::app::testing
