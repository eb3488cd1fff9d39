// "z(m)", "ex1" and "Compute ephemeris" through the real window, and the prediction dialog on a
// fixed day.
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QTimer>

#include "app/dialog_driver.h"
#include "app/dialogs/air_mass_dialog.h"
#include "app/dialogs/prediction_dialog.h"
#include "app/key_test_support.h"
#include "astro/air_mass.h"
#include "session/prediction.h"
#include "support/near.h"

namespace zet::app::testing {
namespace {

using zet::testing::Near;

class AirMassWindowTest : public KeyWindowTest {
 protected:
  void SetUp() override {
    KeyWindowTest::SetUp();
    Start();
    // A night in reduced Julian dates: a star, a comparison as a line of the air mass, and a
    // row at noon with the star below the horizon.
    const astro::AirMassModel model(star_);
    QByteArray text = "JD V C\n";
    for (int i = 0; i < 8; ++i) {
      const double t = 55785.30 + 0.03 * i;
      const double x = static_cast<double>(model.At(t).value_or(0));
      text += QByteArray::number(t, 'f', 5) + " " + QByteArray::number(12.0 + 0.01 * i, 'f', 4) +
              " " + QByteArray::number(10 + 0.25 * x, 'f', 8) + "\n";
    }
    text += "55785.95 12.0 10.0\nEND\n";
    OpenThroughMenu(Write("night.dat", text));
  }
  AirMassDialog& Dialog() { return window_->Dialog().AirMassSettings; }
  void RunAirMass(const std::function<void(AirMassDialog&)>& act) {
    QTimer::singleShot(0, [=, this] {
      act(Dialog());
      if (Dialog().isVisible()) Dialog().reject();
    });
    Trigger(ActionId::ZOfM);
  }

  // The night is computed from the same coordinates the dialog offers as defaults, so pressing OK
  // unchanged reproduces the X used in SetUp.
  const astro::AirMassCoordinates star_ = astro::DefaultAirMassCoordinates;
};

TEST_F(AirMassWindowTest, TheDialogWithGreekLabelsAndItsDefaults) {
  RunAirMass([](AirMassDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("\u03b1"));
    for (const char* label : {"\u03b1", "\u03b4", "\u03c6", "\u03bb", "h", "\u00b0"})
      EXPECT_NE(Label(dialog, QString::fromUtf8(label)), nullptr);
    QStringList headings;
    for (QGroupBox* box : dialog.findChildren<QGroupBox*>()) headings << box->title();
    // Comparing whole lists fixes the order and number of the group boxes as well as their titles.
    // The two blanks in the second title are part of the expected text.
    EXPECT_EQ(headings, QStringList({"coordinates of star", "coordinates of  telescope"}));
    EXPECT_EQ(Field(dialog, "right ascension")->text(), "19.2318333333333");
    EXPECT_EQ(Field(dialog, "declination")->text(), "12.3006388888889");
    EXPECT_EQ(Field(dialog, "longitude")->text(), "0.19772");
    EXPECT_EQ(Field(dialog, "latitude")->text(), "39.64388");
    // A field that is not a number keeps the dialog open, without a message box.
    Field(dialog, "latitude")->setText("north");
    Button(dialog, "OK")->click();
    EXPECT_TRUE(dialog.isVisible());
  });
  // The refused OK was followed by the reject in RunAirMass, so the table still has its two
  // channels.
  EXPECT_EQ(Work().Table.ShownChannels, 2);
  EXPECT_EQ(prompter_.Count("inform"), 0);
}

TEST_F(AirMassWindowTest, OkAppendsTheAirMassChannelAndEx1FitsIt) {
  RunAirMass([](AirMassDialog& dialog) {
    // A decimal comma is accepted here: the stored field is checked below as 39.64388.
    Field(dialog, "latitude")->setText("39,64388");
    Button(dialog, "OK")->click();
  });
  // A reference to the live table, so the last check of this test sees its state after ex1 as
  // well.
  const table::ObservationTable& table = Work().Table;
  ASSERT_EQ(table.ShownChannels, 3);
  EXPECT_EQ(table.ChannelCount, 3);
  EXPECT_EQ(window_->ChannelSpinner()->value(), 3);
  EXPECT_EQ(window_->ChannelSpinner()->maximum(), 3);
  // The fields as shown: the defaults to 15 digits.
  const auto& typed = Work().Settings.AirMass.Fields;
  // The expected values come from the stored fields, not from star_. The dialog shows 15 digits,
  // and that rounding would be visible at the 1e-15 tolerance used for the channel.
  const astro::AirMassModel model({typed[0], typed[1], typed[2], typed[3]});
  // 19.2318333333333 differs from the unrounded default by about 3e-14, which fits within 1e-13.
  EXPECT_TRUE(Near(typed[0], star_.RightAscension, 1e-13L));
  for (int r = 1; r <= 8; ++r) {
    ASSERT_TRUE(table.Present(r, 3)) << r;
    EXPECT_TRUE(Near(table.Channels[3].Value[r], *model.At(table.Time[r]), 1e-15L));
  }
  // A row without an air mass becomes a gap in the new channel, not a zero that a fit could take
  // for a measurement.
  EXPECT_FALSE(table.Present(9, 3));
  EXPECT_FALSE(Work().AirMass.Has(9));
  ASSERT_NE(prompter_.Last("inform"), nullptr);
  EXPECT_TRUE(prompter_.Last("inform")->Text.contains("1 row has the star at or below"));
  EXPECT_TRUE(Near(Work().Settings.AirMass.Fields[3], 39.64388L, 1e-15L));
  EXPECT_TRUE(QFile::exists(Path("zet.ini")));

  // The leading number matches the count of star lines after it, two numbers to a line.
  Write("stars.ini", "2\n11.0 0.5\n9.5 -0.2\n");
  // File dialogs are answered from these queues, so the answers have to be in place before Trigger
  // and no timer is needed.
  prompter_.OpenAnswers.push_back({Path("stars.ini")});
  // The name has no extension, and the result is read back from ext.dat.
  prompter_.SaveAnswers.push_back(Path("ext"));
  Trigger(ActionId::Ex1);
  const QList<QByteArray> lines = ReadAll(Path("ext.dat")).split('\n');
  ASSERT_EQ(lines.size(), 4);  // two stars, the mean, and the end of the last line
  const QList<QByteArray> second = lines[1].simplified().split(' ');
  ASSERT_EQ(second.size(), 6) << lines[1].toStdString();
  EXPECT_TRUE(Near(second[2].toDouble(), 10, 1e-6));    // zero point
  EXPECT_TRUE(Near(second[4].toDouble(), 0.25, 1e-6));  // extinction coefficient
  EXPECT_EQ(table.ShownChannels, 3);
}

TEST_F(AirMassWindowTest, FiftyTwoChannelsLeaveNoRoom) {
  QByteArray text;
  for (int r = 0; r < 3; ++r) {
    text += QByteArray::number(55785.3 + 0.01 * r, 'f', 5);
    // Channel c holds the value c, so an overwritten last channel would show.
    for (int c = 1; c <= base::MaxChannels; ++c) text += " " + QByteArray::number(c);
    text += "\n";
  }
  OpenThroughMenu(Write("wide.dat", text));
  ASSERT_EQ(Work().Table.ShownChannels, base::MaxChannels);
  RunAirMass([](AirMassDialog& dialog) { Button(dialog, "OK")->click(); });
  EXPECT_EQ(Work().Table.ShownChannels, base::MaxChannels);
  EXPECT_EQ(Work().Table.Channels[base::MaxChannels].Value[1], base::MaxChannels);
  // The refusal also leaves no computed air mass behind in the workspace.
  EXPECT_FALSE(Work().AirMass.Computed());
  ASSERT_NE(prompter_.Last("inform"), nullptr);
  EXPECT_TRUE(prompter_.Last("inform")->Text.contains("no room"));
}

TEST_F(AirMassWindowTest, Ex1BeforeZOfMSaysWhyInItsFile) {
  Write("stars.ini", "1\n11.0 0.5\n");
  prompter_.OpenAnswers.push_back({Path("stars.ini")});
  // A name that brings its own extension is used as typed, capitals included.
  prompter_.SaveAnswers.push_back(Path("none.DAT"));
  Trigger(ActionId::Ex1);
  const QByteArray text = ReadAll(Path("none.DAT"));
  EXPECT_TRUE(text.contains("channel 1: no air mass computed yet")) << text.toStdString();
  // Cancel at the save dialog writes nothing.
  prompter_.OpenAnswers.push_back({Path("stars.ini")});
  // Only an open answer is queued this time, so the save dialog returns no name. A file called
  // ".dat" would mean that the extension had been added to an empty name.
  Trigger(ActionId::Ex1);
  EXPECT_FALSE(QFile::exists(Path(".dat")));
}

// Returns the same date at each call, so the expected day numbers hold whenever the test runs.
class FixedClock : public Clock {
 public:
  explicit FixedClock(QDate date) : date_(date) {}
  QDate Today() const override { return date_; }

 private:
  QDate date_;
};

class PredictionDialogTest : public ::testing::Test {
 protected:
  // Declared before dialog_, because members are built in order and the dialog takes the clock in
  // its constructor.
  FixedClock clock_{QDate(2011, 8, 12)};
  PredictionDialog dialog_{nullptr, clock_};
  ScriptedPrompter prompter_;

  QDateEdit* Picker(const char* name) { return ShownAs<QDateEdit>(dialog_, name); }
  QString Output() { return ShownAs<QPlainTextEdit>(dialog_, "output")->toPlainText(); }
  void TypeDay(const char* box, const QString& text) {
    Field(dialog_, box)->setText(text);
    emit Field(dialog_, box)->textEdited(text);
  }
  // Runs the dialog with the command's listing; `act` works it.
  void RunDialog(const std::function<void()>& act) {
    const PredictionDialog::Predictor predict = [](const astro::PredictionFields& fields) {
      return session::PredictExtrema(fields, '.');
    };
    QTimer::singleShot(0, [=, this] {
      act();
      dialog_.reject();
    });
    dialog_.Run(predict, prompter_);
  }
};

TEST_F(PredictionDialogTest, TodayAndTomorrowWithTheirDayNumbers) {
  EXPECT_EQ(dialog_.windowTitle(), "Prediction of Extrema");
  EXPECT_EQ(dialog_.DateOffset(), 2415018);
  EXPECT_EQ(Picker("Start data")->date(), QDate(2011, 8, 12));
  EXPECT_EQ(Picker("End data")->date(), QDate(2011, 8, 13));
  // 12 August 2011 begins at JD 2455785.5, and the box shows the whole part.
  EXPECT_EQ(Field(dialog_, "JD start")->text(), "2455785");
  EXPECT_EQ(Field(dialog_, "JD end")->text(), "2455786");
  EXPECT_EQ(Field(dialog_, "T0")->text(), "0");
  EXPECT_EQ(Field(dialog_, "P")->text(), "1");
  EXPECT_EQ(Field(dialog_, "Q")->text(), "0");
  EXPECT_EQ(ShownAs<QComboBox>(dialog_, "UT+")->count(), 24);
  // Index and hour agree, so picking index 3 later means UT+3.
  EXPECT_EQ(ShownAs<QComboBox>(dialog_, "UT+")->itemText(23), "23");
  EXPECT_FALSE(Field(dialog_, "R.A. hhmmss")->isEnabled());
  Box(dialog_, "Geocentric correction")->click();
  EXPECT_TRUE(Field(dialog_, "R.A. hhmmss")->isEnabled());
  EXPECT_TRUE(Field(dialog_, "Dec ddmmss")->isEnabled());
  EXPECT_TRUE(ShownAs<QComboBox>(dialog_, "sign of the declination")->isEnabled());
  Box(dialog_, "Geocentric correction")->click();
  EXPECT_FALSE(Field(dialog_, "Dec ddmmss")->isEnabled());
}

TEST_F(PredictionDialogTest, PickersAndDayNumbersKeepInStep) {
  // The end moves from the 13th to the 14th only, so the start may stay later than the end.
  Picker("Start data")->setDate(QDate(2011, 8, 16));  // three days past the end
  EXPECT_EQ(Field(dialog_, "JD start")->text(), "2455789");
  EXPECT_EQ(Picker("End data")->date(), QDate(2011, 8, 14));  // one day later, once
  EXPECT_EQ(Field(dialog_, "JD end")->text(), "2455787");

  TypeDay("JD end", "2451544");
  EXPECT_EQ(Picker("End data")->date(), QDate(2000, 1, 1));
  EXPECT_EQ(Field(dialog_, "JD start")->text(), "2455789");  // a day box leaves the other alone
  // The number equals DateOffset(), the largest value still refused, and the picker keeps its
  // date.
  TypeDay("JD start", "2415018");                            // not above the offset
  EXPECT_EQ(Picker("Start data")->date(), QDate(2011, 8, 16));
  TypeDay("JD start", "24557x");
  EXPECT_EQ(Picker("Start data")->date(), QDate(2011, 8, 16));
}

TEST_F(PredictionDialogTest, OkListsTheExtremaOrSaysWhyNot) {
  RunDialog([this] {
    Field(dialog_, "T0")->setText("2451545.123456");
    TypeDay("JD start", "2451544");
    TypeDay("JD end", "2451545");
    ShownAs<QComboBox>(dialog_, "UT+")->setCurrentIndex(3);
    Button(dialog_, "Ok")->click();
    const QStringList lines = Output().split('\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].endsWith("time(UT+3)"));
    // 0.123456 of a day is 10666.6 seconds, or 2:57:46 after noon with the fraction cut off, hence
    // 14:57:46. Three hours later is the 17:57:46 of the last column.
    EXPECT_EQ(lines[2],
              "2451545.12346     2000,    1,      1    14:57:46\t    16:57:46    \t    "
              "17:57:46");
    // Unlike the air mass dialog, this one refuses a decimal comma.
    Field(dialog_, "P")->setText("1,5");
    Button(dialog_, "Ok")->click();
    ASSERT_NE(prompter_.Last("inform"), nullptr);
    EXPECT_EQ(prompter_.Last("inform")->Text, " input error");
    EXPECT_EQ(Output().split('\n').size(), 4);  // the output stays as it was
  });
}

TEST_F(AirMassWindowTest, ComputeEphemerisOpensThePrediction) {
  PredictionDialog& dialog = window_->Dialog().Prediction;
  QTimer::singleShot(0, [&] {
    EXPECT_TRUE(dialog.isVisible());
    Button(dialog, "Ok")->click();
    EXPECT_TRUE(ShownAs<QPlainTextEdit>(dialog, "output")->toPlainText().startsWith("   JD"));
    dialog.reject();
  });
  Trigger(ActionId::ComputeEphemeris);
}

}  // namespace
}  // namespace zet::app::testing
