// "Barycentric correction" through the real window: the six fields from one line, the
// conversion both ways and in the precise mode, the lookup by name against a server on
// 127.0.0.1, and the stars list written at close.
#include <QComboBox>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

#include "app/dialog_driver.h"
#include "app/dialogs/barycentric_dialog.h"
#include "app/key_test_support.h"
#include "astro/barycentric.h"
#include "astro/precise_barycentric.h"
#include "support/loopback_server.h"
#include "support/near.h"

namespace zet::app::testing {
namespace {

using zet::testing::LoopbackServer;
using zet::testing::Near;

// Checks the barycentric conversion of observation times and the lookup of star coordinates by
// name. The dialog is worked from a queued timer while the command blocks, and the table or the
// stars list is read once it has closed. Lookups go to a small local server that sends a canned
// reply, with its address handed over through the application settings. The last test calls the
// dialog directly with its own resolver, to see the state during a lookup.
const std::string Page =
    "HTTP/1.0 200 OK\r\n\r\n"
    "<INPUT TYPE=\"hidden\" NAME=\"ident\" ID=\"ident\" VALUE=\"V* R Leo\" />"
    "<INPUT TYPE=\"hidden\" NAME=\"Coord\" ID=\"Coord\" VALUE=\"09 47 33.48 +11 25 43.6\" />";

class BarycentricWindowTest : public KeyWindowTest {
 protected:
  void SetUp() override {
    KeyWindowTest::SetUp();
    // The per-user configuration of a test run, not the user's.
    QStandardPaths::setTestModeEnabled(true);
    OpenStar();
    window_->Astro().LoadStarsList({List().toStdString(), List().toStdString()});
  }
  void TearDown() override {
    QSettings(QSettings::UserScope, "zet", "zet").remove(AstroCommands::ResolverHostKey);
    QStandardPaths::setTestModeEnabled(false);
    KeyWindowTest::TearDown();
  }
  QString List() const { return Path("zet_stars.ini"); }
  void UseHost(const std::string& host) {
    QSettings(QSettings::UserScope, "zet", "zet")
        .setValue(AstroCommands::ResolverHostKey, QString::fromStdString(host));
  }
  BarycentricDialog& Dialog() { return window_->Dialog().BarycentricSettings; }
  QComboBox* Object() { return Dialog().findChild<QComboBox*>("cbObject"); }
  QString Status() { return Label(Dialog(), "status")->text(); }

  // Runs the command; `act` works the shown dialog and closes it.
  void RunCorrection(const std::function<void(BarycentricDialog&)>& act) {
    QTimer::singleShot(0, [=, this] {
      act(Dialog());
      // Cleans up after an `act` that left the dialog open, whether by design or through a failed
      // check; otherwise Trigger would not return.
      if (Dialog().isVisible()) Dialog().reject();
    });
    Trigger(ActionId::BarycentricCorrection);
  }
  // Typing alone fills just the one line. The ">>" button spreads it over the six separate fields.
  static void TypeCoordinates(BarycentricDialog& dialog, const QString& text) {
    Field(dialog, "Coordinates:")->setText(text);
    Button(dialog, ">>")->click();
  }
};

TEST_F(BarycentricWindowTest, TheDialogAsItIsShown) {
  RunCorrection([this](BarycentricDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Barycentric correction");
    EXPECT_EQ(dialog.toolTip(), "Input coordinates for the barycentric correction");
    EXPECT_EQ(Field(dialog, "Coordinates:")->text(), "00 00 00.00+00 00 00.0");
    EXPECT_EQ(Label(dialog, "hh mm ss.ss+dd mm ss.ss")->text(), "hh mm ss.ss+dd mm ss.ss");
    EXPECT_EQ(Field(dialog, "Dec. degrees")->text(), "+00");
    EXPECT_FALSE(Box(dialog, "Bary => Geocentric")->isChecked());
    EXPECT_FALSE(Box(dialog, "precise (BJD_TDB)")->isChecked());
    // With Cancel as the default, a bare Enter leaves the times as they are.
    EXPECT_TRUE(Button(dialog, "Cancel")->isDefault());
    EXPECT_EQ(Label(dialog, "status")->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_TRUE(Status().isEmpty());
  });
}

TEST_F(BarycentricWindowTest, OkConvertsEveryTimeToTheBarycentreCancelNothing) {
  const base::Real first = Work().Table.Time[1];
  RunCorrection([](BarycentricDialog& dialog) {
    // The same coordinates are typed as in the OK run below, so the button is the only difference
    // between the two.
    TypeCoordinates(dialog, "06 00 00.00+23 26 24.0");
    Button(dialog, "Cancel")->click();
  });
  EXPECT_EQ(Work().Table.Time[1], first);

  RunCorrection([](BarycentricDialog& dialog) {
    TypeCoordinates(dialog, "06 00 00.00+23 26 24.0");
    EXPECT_EQ(Field(dialog, "R.A. hours")->text(), "06");
    EXPECT_EQ(Field(dialog, "Dec. degrees")->text(), "+23");
    EXPECT_EQ(Field(dialog, "Dec. seconds")->text(), "24.0");
    Button(dialog, "OK")->click();
  });
  // 26 minutes 24 seconds are 26.4 minutes, so the declination is 23.44 degrees. The L suffix
  // keeps the sum in long double.
  const base::Real dec = 23 + 26.4L / 60;
  for (int r : {1, 10}) {
    // The rows are 0.1 day apart, so row 10 is at 55001.0. The first and last rows stand for the
    // whole table.
    const base::Real reduced = 55000.1L + 0.1L * (r - 1);
    EXPECT_TRUE(
        Near(Work().Table.Time[r], reduced + astro::EarthBarycentricDelay(reduced, 6, dec), 1e-9L))
        << r;
  }
}

TEST_F(BarycentricWindowTest, BackToTheEarthAFullDateStaysFullAndTheFieldsAreKept) {
  RunCorrection([](BarycentricDialog& dialog) {
    // There is no blank before the minus, so the sign both parts the two coordinates and makes the
    // declination negative.
    TypeCoordinates(dialog, "20 00 00-60 00 00");
    Box(dialog, "Bary => Geocentric")->setChecked(true);
    Button(dialog, "OK")->click();
  });
  // The delay is taken at the reduced date 55000.1 and subtracted, while the result keeps the full
  // date 2455000.1. The conversion to the barycentre above is expected in reduced dates instead.
  EXPECT_TRUE(Near(Work().Table.Time[1],
                   2455000.1L - astro::EarthBarycentricDelay(55000.1L, 20, -60), 1e-8L));
  RunCorrection([](BarycentricDialog& dialog) {
    // Read from a newly opened dialog: the sign and the direction chosen last time are still there
    // after OK.
    EXPECT_EQ(Field(dialog, "Dec. degrees")->text(), "-60");
    EXPECT_TRUE(Box(dialog, "Bary => Geocentric")->isChecked());
  });
}

TEST_F(BarycentricWindowTest, ThePreciseModeGivesBarycentricDynamicalTime) {
  RunCorrection([](BarycentricDialog& dialog) {
    TypeCoordinates(dialog, "06 00 00+23 26 24");
    Box(dialog, "precise (BJD_TDB)")->setChecked(true);
    Button(dialog, "OK")->click();
  });
  // The expected offset comes from the precise routine for the same star, so this checks that the
  // check box selects it, not the astronomy itself.
  const astro::StarCoordinates star{6, 23 + 26.4L / 60};
  EXPECT_TRUE(Near(Work().Table.Time[1], 55000.1L + astro::PreciseBarycentricOffset(55000.1L, star),
                   1e-9L));
}

TEST_F(BarycentricWindowTest, BadCoordinatesAreShownAndTheDialogStays) {
  const base::Real first = Work().Table.Time[1];
  RunCorrection([](BarycentricDialog& dialog) {
    TypeCoordinates(dialog, "06 xx 00+23 26 24");
    Button(dialog, "OK")->click();
    // Checked inside the lambda, because RunCorrection rejects the dialog straight afterwards.
    EXPECT_TRUE(dialog.isVisible());
  });
  ASSERT_NE(prompter_.Last("inform"), nullptr);
  EXPECT_EQ(prompter_.Last("inform")->Text, "Invalid input in coordinates:\nhh mm ss\ndd mm ss");
  EXPECT_EQ(Work().Table.Time[1], first);
}

TEST_F(BarycentricWindowTest, ResolveFillsTheFieldsAndTheListIsWrittenAtClose) {
  LoopbackServer server(Page);
  UseHost(server.Host());
  RunCorrection([this](BarycentricDialog& dialog) {
    Object()->setEditText("R Leo");
    Button(dialog, "Resolve")->click();
    EXPECT_TRUE(Status().isEmpty()) << Status().toStdString();
    EXPECT_EQ(Field(dialog, "Coordinates:")->text(), "09 47 33.48 +11 25 43.6");
    EXPECT_EQ(Field(dialog, "R.A. minutes")->text(), "47");
    EXPECT_EQ(Field(dialog, "Dec. degrees")->text(), "+11");
    // An ASSERT, since the next lines read item 0 and there has to be one.
    ASSERT_EQ(Object()->count(), 1);
    EXPECT_EQ(Object()->itemText(0), "R Leo\t09 47 33.48 +11 25 43.6");
    EXPECT_EQ(Object()->currentIndex(), 0);
  });
  // The blank in the name travels as a plus sign in the query.
  EXPECT_NE(server.Request().find("GET /simbad/sim-id?Ident=R+Leo&NbIdent=1"), std::string::npos);
  // The file is read after the dialog has closed. Each line is the name, a tab and the
  // coordinates, ended by CR LF.
  EXPECT_EQ(ReadAll(List()), "R Leo\t09 47 33.48 +11 25 43.6\r\n");

  // Chosen from the list, the stored item answers without a server.
  UseHost("127.0.0.1:1");
  RunCorrection([this](BarycentricDialog& dialog) {
    // Emptied first, so that the text seen afterwards cannot be left over from an earlier lookup.
    Field(dialog, "Coordinates:")->setText("");
    Object()->setCurrentIndex(0);
    Button(dialog, "Resolve")->click();
    EXPECT_EQ(Field(dialog, "Coordinates:")->text(), "09 47 33.48 +11 25 43.6");
    EXPECT_EQ(Field(dialog, "Dec. minutes")->text(), "25");
    EXPECT_TRUE(Status().isEmpty());
  });
}

TEST_F(BarycentricWindowTest, FailedLookupsSayWhyAndChangeNothing) {
  struct Case {
    const char* Name;
    std::string Reply;
    const char* Status;
    // Whether the server should have been contacted: the two bad names are turned down before any
    // connection is made.
    bool Connects;
  };
  const Case cases[] = {
      {"R Le", Page, "Name is too short", false},
      {"R Leo\n", Page, "Invalid name", false},
      {"R Leo", "HTTP/1.0 200 OK\r\n\r\nno such object", "Wrong reply", true},
      {"R Leo", "HTTP/1.0 200 OK\r\n\r\nTYPE=\"hidden\" NAME=\"Coord\" ID=\"Coord\" VALUE=\"1 2",
       "Not found", true},
      // The https address is followed with Qt's TLS; nothing answers there.
      {"R Leo", "HTTP/1.1 301 Moved\r\nLocation: https://127.0.0.1:1/simbad\r\n\r\n", "Wrong reply",
       true},
  };
  for (const Case& c : cases) {
    // A new server for each case, so the host setting has to be written again each time.
    LoopbackServer server(c.Reply);
    UseHost(server.Host());
    RunCorrection([&](BarycentricDialog& dialog) {
      Field(dialog, "Coordinates:")->setText("01 02 03+04 05 06");
      Object()->setEditText(c.Name);
      Button(dialog, "Resolve")->click();
      EXPECT_EQ(Status(), c.Status) << c.Name;
      EXPECT_EQ(Field(dialog, "Coordinates:")->text(), "01 02 03+04 05 06") << c.Status;
      // A failed lookup must not enter the list, and the coordinates typed before it stay.
      EXPECT_EQ(Object()->count(), 0) << c.Status;
    });
    EXPECT_EQ(server.Connected(), c.Connects) << c.Status;
  }
}

// An untouched list is not saved, so merely opening and cancelling the dialog creates no file.
TEST_F(BarycentricWindowTest, ClosingBeforeAnyLookupLeavesTheListFileAlone) {
  RunCorrection([](BarycentricDialog& dialog) { Button(dialog, "Cancel")->click(); });
  EXPECT_FALSE(QFile::exists(List()));
}

TEST_F(BarycentricWindowTest, TheListIsReadSortedAndNewItemsGoToItsEnd) {
  Write("zet_stars.ini", "zeta\t1 2 3+4 5 6\r\nAlpha\t6 5 4-3 2 1\r\n");
  // SetUp loaded the list before this file existed, so it has to be loaded again.
  window_->Astro().LoadStarsList({List().toStdString(), List().toStdString()});
  LoopbackServer server(Page);
  UseHost(server.Host());
  RunCorrection([this](BarycentricDialog& dialog) {
    ASSERT_EQ(Object()->count(), 2);
    EXPECT_EQ(Object()->itemText(0), "Alpha\t6 5 4-3 2 1");
    Object()->setEditText("R Leo");
    Button(dialog, "Resolve")->click();
    ASSERT_EQ(Object()->count(), 3);
    // In the open dialog a new star goes to the end, at index 2 after the two that were read.
    EXPECT_EQ(Object()->itemText(2), "R Leo\t09 47 33.48 +11 25 43.6");
  });
  // The written file is in sorted order again, so "R Leo" stands between the other two although
  // the box showed it last.
  EXPECT_EQ(ReadAll(List()),
            "Alpha\t6 5 4-3 2 1\r\nR Leo\t09 47 33.48 +11 25 43.6\r\nzeta\t1 2 3+4 5 6\r\n");
}

// The list is 8-bit text (Windows-1251, Latin-1): a lookup adds its line and leaves every other
// byte as it was, and an 8-bit item chosen from the list answers from the list.
TEST_F(BarycentricWindowTest, EightBitNamesStayByteForByte) {
  const QByteArray cyrillic = "\xC0\xEB\xFC\xF4\xE0 \xCB\xE5\xE2\t1 2 3+4 5 6\r\n";
  const QByteArray latin = "\xC9ta Car\t10 45 03.6-59 41 04\r\n";
  Write("zet_stars.ini", cyrillic + latin);
  window_->Astro().LoadStarsList({List().toStdString(), List().toStdString()});
  LoopbackServer server(Page);
  UseHost(server.Host());
  RunCorrection([this](BarycentricDialog& dialog) {
    Object()->setEditText("R Leo");
    Button(dialog, "Resolve")->click();
    EXPECT_TRUE(Status().isEmpty()) << Status().toStdString();
  });
  EXPECT_EQ(ReadAll(List()), "R Leo\t09 47 33.48 +11 25 43.6\r\n" + cyrillic + latin);

  UseHost("127.0.0.1:1");
  RunCorrection([&](BarycentricDialog& dialog) {
    const int item = Object()->findData(latin.chopped(2));
    ASSERT_GE(item, 0);
    Object()->setCurrentIndex(item);
    Button(dialog, "Resolve")->click();
    EXPECT_EQ(Field(dialog, "Coordinates:")->text(), "10 45 03.6-59 41 04");
    EXPECT_TRUE(Status().isEmpty()) << Status().toStdString();
  });
  EXPECT_EQ(ReadAll(List()), "R Leo\t09 47 33.48 +11 25 43.6\r\n" + cyrillic + latin);
}

TEST_F(BarycentricWindowTest, TheBusyStateIsShownWhileTheLookupBlocks) {
  QString statusDuring;
  bool resolveEnabledDuring = true;
  std::string asked;
  // Stands in for the lookup and notes what the dialog shows at the moment it is called. It then
  // reports a reply that names no object, so the dialog has to show that text when it returns.
  const BarycentricDialog::Resolver resolver = [&](const std::string& name) {
    statusDuring = Status();
    resolveEnabledDuring = Button(Dialog(), "Resolve")->isEnabled();
    asked = name;
    astro::LookupResult result;
    result.ReplyReceived = true;
    result.Outcome.Status = astro::NotFoundText;
    return result;
  };
  QTimer::singleShot(0, [this] {
    Object()->setEditText("HD 12345");
    // The click returns only after the resolver has finished, so the next two checks see the state
    // restored after the busy one.
    Button(Dialog(), "Resolve")->click();
    EXPECT_EQ(Status(), "Not found");
    EXPECT_TRUE(Button(Dialog(), "Resolve")->isEnabled());
    Dialog().reject();
  });
  // Asked directly and not through the window, since the command would bring its own resolver. The
  // rejected dialog returns no value.
  EXPECT_FALSE(Dialog().Ask(resolver, prompter_).has_value());
  EXPECT_EQ(asked, "HD 12345");
  EXPECT_EQ(statusDuring, "Resolving...");
  EXPECT_FALSE(resolveEnabledDuring);
  // A lookup that found nothing still counts as made.
  EXPECT_TRUE(Dialog().LookupMade());
}

}  // namespace
}  // namespace zet::app::testing
