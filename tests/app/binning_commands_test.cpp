// Running means, line fits and the means over nights and channels through the real window: the
// two dialogs, the keys G and L, the files and the messages.
#include <QTimer>

#include "analysis/binning.h"
#include "app/dialog_driver.h"
#include "app/dialogs/line_interval_dialog.h"
#include "app/dialogs/running_mean_dialog.h"
#include "app/file_commands.h"
#include "app/key_test_support.h"
#include "table/settings_file.h"
#include "view/channel_renderer.h"
#include "view/picture_layout.h"

namespace zet::app::testing {
namespace {

class BinningWindowTest : public KeyWindowTest {
 protected:
  void OpenStarFile() {
    Start();
    OpenThroughMenu(WriteStar());
  }
  // Types the fields of "Running mean" and presses "OK" once the menu shows it; `closes` tells
  // whether "OK" took them (else the dialog is cancelled).
  void RunningMeanThroughDialog(const QString& points, const QString& interval, bool& closes,
                                QString& intervalShown) {
    QTimer::singleShot(0, [=, this, &closes, &intervalShown] {
      RunningMeanDialog& dialog = window_->Dialog().RunningMeanSettings;
      Field(dialog, "Number of points")->setText(points);
      Field(dialog, "Maximal interval")->setText(interval);
      Button(dialog, "OK")->click();
      closes = !dialog.isVisible();
      intervalShown = Field(dialog, "Maximal interval")->text();
      if (dialog.isVisible()) Button(dialog, "Cancel")->click();
    });
    Trigger(ActionId::MeanHistogram);
  }
  int CountInDataArea(const QColor& colour) {
    const QImage& image = Work().Buffers.CleanCopy;
    const view::PictureLayout& layout = Work().Buffers.Layout;
    int n = 0;
    for (int c = 1; c <= layout.Shown; ++c) {
      const view::PixelArea area = view::PanelArea(layout, c);
      for (int y = area.Top; y <= area.Bottom; ++y)
        for (int x = layout.PlotLeft; x <= layout.PlotRight; ++x)
          n += QColor(image.pixel(x, y)) == colour;
    }
    return n;
  }
};

TEST_F(BinningWindowTest, MeanHistogramAsksThenShowsAndHidesTheRunningMeans) {
  OpenStarFile();
  // Yellow may occur in the plot before any overlay is on, so later counts are measured against
  // this one.
  const int yellowBefore = CountInDataArea(view::YellowColour);
  bool closes = false;
  QString shown;
  RunningMeanThroughDialog("1", "0,5", closes, shown);
  EXPECT_FALSE(closes) << "one point per group is refused";
  EXPECT_EQ(shown, "0.5");  // the decimal points become the separator in use
  EXPECT_FALSE(Work().Binning.RunningMeanOn);
  EXPECT_TRUE(QFile::exists(Path("zet.ini"))) << "zet.ini is written after a cancel too";

  RunningMeanThroughDialog("4", "0,15", closes, shown);
  EXPECT_TRUE(closes);
  ASSERT_TRUE(Work().Binning.RunningMeanOn);
  EXPECT_EQ(Work().Settings.RunningMeans.Points, 4);
  // The expected value is the double 0.15 converted to Real. Where Real has more precision than
  // double, 0.15L would be a different number and this exact comparison would not hold.
  EXPECT_EQ(Work().Settings.RunningMeans.Interval, static_cast<base::Real>(0.15));
  EXPECT_TRUE(ReadAll(Path("zet.ini")).contains("4 "));
  // The margin of 50 pixels asks for a drawn overlay, not just a stray dot or two.
  EXPECT_GT(CountInDataArea(view::YellowColour), yellowBefore + 50);

  // On: the item hides them without the dialog.
  Trigger(ActionId::MeanHistogram);
  EXPECT_FALSE(Work().Binning.RunningMeanOn);
  EXPECT_EQ(CountInDataArea(view::YellowColour), yellowBefore);
}

TEST_F(BinningWindowTest, KeysGAndLToggleTheOverlaysWithTheNumbersInForce) {
  OpenStarFile();
  const int yellow = CountInDataArea(view::YellowColour);
  // No timer is set here, because the key switches the overlay at once with the settings in force
  // and opens no dialog.
  Key(Qt::Key_G);
  EXPECT_TRUE(Work().Binning.RunningMeanOn);
  EXPECT_GT(CountInDataArea(view::YellowColour), yellow);
  Key(Qt::Key_G);
  // Taken with the running means hidden again, so that the red counts below differ only by the
  // line fits.
  const int red = CountInDataArea(view::RedColour);
  // Without zet.ini 90 intervals cut the ten rows: none holds two points, no line is drawn.
  Key(Qt::Key_L);
  // The switch goes on even when there is nothing to draw; the flag and the picture are therefore
  // checked apart.
  EXPECT_TRUE(Work().Binning.LineIntervalOn);
  EXPECT_EQ(CountInDataArea(view::RedColour), red);
  Key(Qt::Key_L);
  // Set while the overlay is hidden, so the next L has to fit the lines with the new number. Ten
  // rows over three intervals put at least four rows into one of them, enough for a line.
  Work().Settings.RunningMeans.LineIntervals = 3;
  Key(Qt::Key_L);
  EXPECT_TRUE(Work().Binning.LineIntervalOn);
  EXPECT_GT(CountInDataArea(view::RedColour), red);
  Key(Qt::Key_L);
  EXPECT_FALSE(Work().Binning.RunningMeanOn);
  EXPECT_FALSE(Work().Binning.LineIntervalOn);
  EXPECT_EQ(CountInDataArea(view::RedColour), red);
  EXPECT_EQ(CountInDataArea(view::YellowColour), yellow);
}

TEST_F(BinningWindowTest, SaveHistogramAndSaveLineWriteOnlyWhileShown) {
  OpenStarFile();
  Trigger(ActionId::SaveHistogram);
  Trigger(ActionId::SaveLine);
  EXPECT_EQ(prompter_.Count("save"), 0);

  Key(Qt::Key_G);
  prompter_.SaveAnswers.push_back(Path("h.txt"));
  Trigger(ActionId::SaveHistogram);
  const QByteArray histogram = ReadAll(Path("h.txt"));
  const auto& settings = Work().Settings.RunningMeans;
  const auto groups =
      analysis::RunningMeanGroups(Work().Table, 1, settings.Points, settings.Interval);
  ASSERT_FALSE(groups.empty());
  EXPECT_EQ(histogram.count("\r\n"), static_cast<int>(groups.size()));

  // The dialog shows "90" at first and keeps what was typed.
  QTimer::singleShot(0, [this] {
    LineIntervalDialog& dialog = window_->Dialog().LineIntervalSettings;
    EXPECT_EQ(Field(dialog, "number of intervals")->text(), "90");
    Field(dialog, "number of intervals")->setText("0");
    Button(dialog, "OK")->click();
    EXPECT_TRUE(dialog.isVisible()) << "0 intervals are refused";
    Field(dialog, "number of intervals")->setText("3");
    Button(dialog, "OK")->click();
  });
  Trigger(ActionId::LineInterval);
  ASSERT_TRUE(Work().Binning.LineIntervalOn);
  EXPECT_EQ(Work().Settings.RunningMeans.LineIntervals, 3);
  prompter_.SaveAnswers.push_back(Path("l.txt"));
  Trigger(ActionId::SaveLine);
  EXPECT_EQ(ReadAll(Path("l.txt")).count("\r\n"),
            static_cast<int>(analysis::LineIntervalFits(Work().Table, 1, 3, false).size()));
  Trigger(ActionId::LineInterval);  // hides
  QTimer::singleShot(0, [this] {
    LineIntervalDialog& dialog = window_->Dialog().LineIntervalSettings;
    EXPECT_EQ(Field(dialog, "number of intervals")->text(), "3");
    Button(dialog, "Cancel")->click();
  });
  Trigger(ActionId::LineInterval);
  EXPECT_FALSE(Work().Binning.LineIntervalOn);
}

TEST_F(BinningWindowTest, TheIntervalsOfZetIniAreWhatTheDialogShows) {
  table::SessionSettings stored;
  stored.RunningMeans.Points = 5;
  stored.RunningMeans.Interval = 0.25L;
  stored.RunningMeans.LineIntervals = 7;
  table::saveini(LocalName(Path("zet.ini")), stored);
  OpenStarFile();
  EXPECT_EQ(Work().Settings.RunningMeans.LineIntervals, 7);
  QString shown, points;
  QTimer::singleShot(0, [this, &shown] {
    LineIntervalDialog& dialog = window_->Dialog().LineIntervalSettings;
    shown = Field(dialog, "number of intervals")->text();
    Button(dialog, "Cancel")->click();
  });
  Trigger(ActionId::LineInterval);
  EXPECT_EQ(shown, "7");
  QTimer::singleShot(0, [this, &shown, &points] {
    RunningMeanDialog& dialog = window_->Dialog().RunningMeanSettings;
    points = Field(dialog, "Number of points")->text();
    shown = Field(dialog, "Maximal interval")->text();
    Button(dialog, "Cancel")->click();
  });
  Trigger(ActionId::MeanHistogram);
  EXPECT_EQ(points, "5");
  EXPECT_EQ(shown, "0.25");
}

TEST_F(BinningWindowTest, NightlyMeanAsksForTheFilterAndKeepsTheFilesHere) {
  OpenStarFile();
  Trigger(ActionId::NightlyMean);  // the box is cancelled: the offered "V" stands
  const Asked* asked = prompter_.Last("text");
  ASSERT_NE(asked, nullptr);
  EXPECT_EQ(asked->Title, "Insert filter or Caption");
  EXPECT_EQ(asked->Text, "Filter:");
  EXPECT_EQ(asked->Initial, "V");
  EXPECT_TRUE(QFile::exists(Path("V2455000.dat")));
  // Nine characters are the caption "V", the seven digits of the day and the space after them: the
  // name of the nightly file without its extension.
  EXPECT_EQ(ReadAll(Path("table.obs")).left(9), "V2455000 ");
  EXPECT_TRUE(
      prompter_.Last("inform")->Text.startsWith("Column 1 is splitted into 1 nightly runs\n"));

  Trigger(ActionId::JdTrunc);
  EXPECT_TRUE(window_->Checked(ActionId::JdTrunc));
  // The slash is dropped from the typed caption and the dots stay, so "../up" becomes "..up", a
  // plain name in the data folder and not a path out of it. A typed caption also goes into the
  // name of the table file.
  prompter_.TextAnswers.push_back("../up");
  Trigger(ActionId::NightlyMean);
  EXPECT_TRUE(QFile::exists(Path("..up2454999.dat")));
  EXPECT_TRUE(QFile::exists(Path("tab_..up.obs")));
}

TEST_F(BinningWindowTest, ChannelMeanNeverReplacesAFileOfTheDocument) {
  OpenStarFile();
  const QByteArray added = "2455000.15 7.5\n2455000.25 7.6\n";
  // This is the name the channel mean gives its own output for star.dat, so the command would
  // write over a file that is part of the document.
  Write("star_channel.dat", added);
  prompter_.OpenAnswers.push_back({Path("star_channel.dat")});
  Trigger(ActionId::AddData);
  // The case only arises when the second file really was added to the document.
  ASSERT_EQ(Work().Document.LoadedFiles.size(), 2u);
  Trigger(ActionId::ChannelMean);
  EXPECT_EQ(prompter_.Count("error"), 1);
  EXPECT_EQ(ReadAll(Path("star_channel.dat")), added);
}

TEST_F(BinningWindowTest, ChannelMeanAndGeometricMean) {
  OpenStarFile();
  Trigger(ActionId::ChannelMean);
  EXPECT_EQ(ReadAll(Path("star_channel.dat")).count("\r\n"), 3);
  Trigger(ActionId::GeometricMean);
  EXPECT_EQ(Work().Table.ShownChannels, 5);
  EXPECT_EQ(Work().Table.ChannelCount, 5);
  // The spinner has to follow the table: with its old maximum the new channels could not be
  // chosen.
  EXPECT_EQ(window_->ChannelSpinner()->maximum(), 5);
  EXPECT_EQ(window_->ChannelSpinner()->value(), 5);
  // Magnitudes above 1 make every product 0.
  EXPECT_TRUE(Present(1, 5));
  // Presence is checked apart from the value, because a 0 alone would not show that the point
  // exists.
  EXPECT_EQ(Value(1, 5), 0);
}

}  // namespace
}  // namespace zet::app::testing
