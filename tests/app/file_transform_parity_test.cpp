// The window and zet-batch run the same transform and save operations: the same input through
// the menu and "&Save Data As", and through `zet-batch transform`, gives the same files.
#include <QFile>
#include <functional>
#include <sstream>

#include "cli/commands.h"
#include "dialog_driver.h"
#include "window_fixture.h"

namespace zet::app::testing {
namespace {

// Two channels that take turns: rows 3, 5 and 7 hold a value in the last channel only, the
// rows that a channel split must not lose.
const QByteArray Turns =
    "JD A B\n"
    "10.1 4.0 r\n"
    "10.2 7.5 r\n"
    "10.3 r 2.25\n"
    "10.4 6.0 3.5\n"
    "10.5 r 1.75\n"
    "10.6 0 r\n"
    "10.7 r 9.0\n";

QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

class ParityTest : public WindowTest {
 protected:
  struct Case {
    const char* Name;
    std::vector<std::string> Flags;  // of `zet-batch transform`
    std::function<void()> InWindow;
  };

  std::function<void()> Item(ActionId id) {
    return [this, id] { Trigger(id); };
  }

  // "Split channel by signal" of the cursor channel with the boundary typed in its dialog.
  std::function<void()> Split(const QString& boundary) {
    return [this, boundary] {
      WhenShown(window_.get(), "Form35", [boundary](QDialog& dialog) {
        Field(dialog, "boundary of signal")->setText(boundary);
        Button(dialog, "Ok")->click();
      });
      Trigger(ActionId::SplitChannel);
    };
  }

  // The case through the window and through zet-batch; every file the two wrote compared.
  void ExpectSameFiles(const Case& c, const QString& input) {
    OpenThroughMenu(input);
    c.InWindow();
    const QString window = Path(QString("window_%1.dat").arg(c.Name));
    prompter_.SaveAnswers.push_back(window);
    Trigger(ActionId::SaveDataAs);

    const QString batch = Path(QString("batch_%1.dat").arg(c.Name));
    std::vector<std::string> args{"transform", input.toStdString()};
    args.insert(args.end(), c.Flags.begin(), c.Flags.end());
    args.insert(args.end(), {"-o", batch.toStdString()});
    std::ostringstream out, err;
    ASSERT_EQ(cli::RunBatch(args, out, err), 0) << c.Name << ": " << err.str();

    for (const char* suffix : {"", ".log", ".lov"}) {
      const QByteArray written = Bytes(window + suffix);
      EXPECT_NE(written, "(missing)") << c.Name << suffix;
      EXPECT_EQ(written, Bytes(batch + suffix)) << c.Name << suffix;
    }
  }
};

TEST_F(ParityTest, EveryTransformThenSaveDataAsWritesWhatZetBatchWrites) {
  Start();
  const QString input = Write("turns.dat", Turns);
  const std::vector<Case> cases = {
      {"split", {"--split", "1", "5"}, Split("5")},
      {"negate", {"--negate-time"}, Item(ActionId::XMinusX)},
      {"reciprocal", {"--reciprocal-time"}, Item(ActionId::Day2Cycle)},
      {"lg_time", {"--lg-time"}, Item(ActionId::LgT)},
      {"lg_all", {"--lg", "all"}, Item(ActionId::LgAllChannels)},
      {"pow10", {"--pow10", "1"}, Item(ActionId::TenPowerCurrent)},
      {"mag_to_flux", {"--mag-to-flux", "1"}, Item(ActionId::MagToIntensity)},
      {"flux_to_mag", {"--flux-to-mag", "1"}, Item(ActionId::IntensityToMag)},
      {"time_to_channel", {"--time-to-channel"}, Item(ActionId::TimeToFirstChannel)},
      {"channel_to_time", {"--channel-to-time"}, Item(ActionId::FirstChannelToTime)},
      {"zero_is_bad", {"--zero-is-bad"}, Item(ActionId::ZeroIsBadPoint)},
      {"nsvs", {"--nsvs"}, Item(ActionId::Nsvs)},
      {"clean", {"--clean"}, Item(ActionId::Cleaning)},
      {"interpolate", {"--interpolate"}, Item(ActionId::Interpolation25)},
      {"interpolate_replace", {"--interpolate-replace"}, Item(ActionId::InterpolationReplace)},
      {"colours", {"--colors"}, Item(ActionId::AddColors)},
      {"replace_colours", {"--replace-with-colors"}, Item(ActionId::ReplaceWithColors)},
  };
  for (const Case& c : cases) ExpectSameFiles(c, input);
  // The swap needs every cell of channel 1 present.
  ExpectSameFiles({"swap", {"--swap"}, Item(ActionId::SwapXT)},
                  Write("full.dat", "JD A B\n10.1 4.0 r\n10.2 7.5 1\n10.3 -2 2.25\n"));
}

// Every save form of the File menu against `zet-batch save` on the same files.
TEST_F(ParityTest, SaveFormsWriteWhatZetBatchSaveWrites) {
  Start();
  const QString turns = Write("turns.dat", Turns);
  const QString more = Write("more.dat", "10.15 1.5\n10.4 2.5\n10.9 3.5\n");
  struct SaveCase {
    const char* Name;
    QStringList Files;
    std::vector<std::string> Flags;  // of `zet-batch save`
    std::function<void()> Prepare;   // the window's state before the item
    ActionId Item;
  };
  const std::vector<SaveCase> cases = {
      {"two_files", {turns, more}, {}, [] {}, ActionId::SaveDataAs},
      {"visible",
       {turns},
       {"--visible", "10.2", "10.5"},
       [this] {
         Work().View.FirstRow = 2;
         Work().View.LastRow = 5;
       },
       ActionId::SaveVisibleDataAs},
      {"channel",
       {turns},
       {"--channel", "2"},
       [this] { Work().View.CursorChannel = 2; },
       ActionId::SaveCurrentChannel},
  };
  for (const SaveCase& c : cases) {
    prompter_.OpenAnswers.push_back(c.Files);
    Trigger(ActionId::Open);
    c.Prepare();
    const QString window = Path(QString("window_%1.dat").arg(c.Name));
    prompter_.SaveAnswers.push_back(window);
    Trigger(c.Item);

    const QString batch = Path(QString("batch_%1.dat").arg(c.Name));
    std::vector<std::string> args{"save"};
    for (const QString& file : c.Files) args.push_back(file.toStdString());
    args.insert(args.end(), c.Flags.begin(), c.Flags.end());
    args.insert(args.end(), {"-o", batch.toStdString()});
    std::ostringstream out, err;
    ASSERT_EQ(cli::RunBatch(args, out, err), 0) << c.Name << ": " << err.str();
    for (const char* suffix : {"", ".log", ".lov"}) {
      const QByteArray written = Bytes(window + suffix);
      EXPECT_NE(written, "(missing)") << c.Name << suffix;
      EXPECT_EQ(written, Bytes(batch + suffix)) << c.Name << suffix;
    }
  }
}

// "Save in separate files" names its files from the captions: both front ends write the same
// names, so the window's files are read before zet-batch writes them again.
TEST_F(ParityTest, SeparateFilesAreWhatZetBatchWrites) {
  Start();
  OpenThroughMenu(Write("turns.dat", Turns));
  Trigger(ActionId::SaveSeparateFiles);
  const QStringList names = {"turns1.dat", "turns1.log", "turns2.dat", "turns2.log"};
  std::vector<QByteArray> window;
  for (const QString& name : names) {
    window.push_back(Bytes(Path(name)));
    EXPECT_NE(window.back(), "(missing)") << name.toStdString();
    QFile::remove(Path(name));
  }
  std::ostringstream out, err;
  ASSERT_EQ(cli::RunBatch({"save", Path("turns.dat").toStdString(), "--separate"}, out, err), 0)
      << err.str();
  for (int i = 0; i < names.size(); ++i)
    EXPECT_EQ(window[i], Bytes(Path(names[i]))) << names[i].toStdString();
}

// The split leaves every row in memory too: the new last channel is a channel of the table.
TEST_F(ParityTest, SplitThenSaveKeepsTheRowsOfTheLastChannel) {
  Start();
  OpenThroughMenu(Write("turns.dat", Turns));
  Split("5")();
  EXPECT_EQ(Work().Table.ShownChannels, 3);
  EXPECT_EQ(Work().Table.ChannelCount, 3);
  EXPECT_EQ(window_->ChannelSpinner()->maximum(), 3);
  prompter_.SaveAnswers.push_back(Path("split.dat"));
  Trigger(ActionId::SaveDataAs);
  EXPECT_EQ(Work().Table.RowCount, 7);
  EXPECT_EQ(Bytes(Path("split.dat")).count("\r\n"), 7);
  for (int row : {3, 5, 7}) EXPECT_TRUE(Work().Table.Present(row, 3)) << row;
}

}  // namespace
}  // namespace zet::app::testing
