// The edit journal over the window's commands: whatever a command changes in the table, Ctrl+Z
// gives back the table as it was and Shift+Ctrl+Z the table as the command left it.
#include <QComboBox>
#include <QSpinBox>
#include <QTimer>
#include <functional>

#include "app/dialog_driver.h"
#include "app/dialogs/air_mass_dialog.h"
#include "app/dialogs/barycentric_dialog.h"
#include "app/dialogs/comparison_dialog.h"
#include "app/dialogs/error_bar_settings_dialog.h"
#include "app/dialogs/symbol_dialog.h"
#include "app/key_test_support.h"
#include "app/table_cells.h"

namespace zet::app::testing {
namespace {

class JournalCommandsTest : public KeyWindowTest {
 protected:
  void Undo() { Key(Qt::Key_Z, Qt::ControlModifier); }
  void Redo() { Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }
  bool Marked() { return window_->windowTitle().startsWith(MainWindow::UnsavedMark); }

  // `act` works the dialog once the command has opened it; the dialog is closed after.
  template <typename Dialog>
  void WithDialog(Dialog& dialog, const std::function<void(Dialog&)>& act, ActionId id) {
    QTimer::singleShot(0, [&dialog, act] {
      act(dialog);
      if (dialog.isVisible()) dialog.reject();
    });
    Trigger(id);
  }

  // Answers the next "Choose comparison star" with channel 2 at magnitude 10.
  void AnswerComparison(bool reversed) {
    QTimer::singleShot(0, window_.get(), [this, reversed] {
      ComparisonDialog& dialog = window_->Dialog().ComparisonStar;
      if (!dialog.isVisible()) return;
      ShownAs<QSpinBox>(dialog, "Number of comparison star")->setValue(2);
      Field(dialog, "Magnitude of the comparison star")->setText("10");
      dialog.findChild<QComboBox*>()->setCurrentIndex(reversed ? 1 : 0);
      Button(dialog, "OK")->click();
      if (dialog.isVisible()) dialog.reject();
    });
  }
};

TEST_F(JournalCommandsTest, EveryCommandThatChangesTheTableIsUndoneAndRedone) {
  struct Case {
    const char* Name;
    // Run after the star is open, before the table is taken as it was: may open another file
    // or make an edit of its own (then the title is not checked).
    std::function<void()> Prepare;
    std::function<void()> Run;
  };
  const auto none = [] {};
  const auto trigger = [this](ActionId id) { return [this, id] { Trigger(id); }; };
  const Case cases[] = {
      {"Inverse Sign", none, trigger(ActionId::InverseSign)},
      {"Remove lines with zero", [this] { Key(Qt::Key_Delete); },
       trigger(ActionId::RemoveLinesWithZero)},
      {"leave only complete sets", [this] { Key(Qt::Key_Delete); },
       trigger(ActionId::LeaveCompleteSets)},
      {"geometric mean", none, trigger(ActionId::GeometricMean)},
      {"Correct for comparison", none, trigger(ActionId::CorrectForComparison)},
      {"NSVS t+50000.5", none, trigger(ActionId::Nsvs)},
      {"cleaning", [this] { Key(Qt::Key_Delete); }, trigger(ActionId::Cleaning)},
      {"Add Data", none,
       [this] {
         prompter_.OpenAnswers.push_back({Write("more.dat", "2455001.5 12.5 11.6 13.1\n")});
         Trigger(ActionId::AddData);
       }},
      {"Add new channel", none,
       [this] {
         QByteArray text;
         for (int i = 0; i < 10; ++i)
           text += QByteArray::number(2455000.1 + 0.1 * i, 'f', 5) + " " +
                   QByteArray::number(9.0 + 0.1 * i, 'f', 4) + "\n";
         prompter_.OpenAnswers.push_back({Write("colour.dat", text)});
         Trigger(ActionId::AddNewChannel);
       }},
      {"Barycentric correction", none,
       [this] {
         WithDialog<BarycentricDialog>(
             window_->Dialog().BarycentricSettings,
             [](BarycentricDialog& dialog) {
               Field(dialog, "Coordinates:")->setText("06 00 00.00+23 26 24.0");
               Button(dialog, ">>")->click();
               Button(dialog, "OK")->click();
             },
             ActionId::BarycentricCorrection);
       }},
      {"z(m)", none,
       [this] {
         WithDialog<AirMassDialog>(
             window_->Dialog().AirMassSettings,
             [](AirMassDialog& dialog) { Button(dialog, "OK")->click(); }, ActionId::ZOfM);
       }},
      {"Ctrl+click on another channel (rows)",
       [this] {
         Key(Qt::Key_Right);
         Key(Qt::Key_Right);
       },
       [this] { Click(PointAt(6, 3) + QPoint(2, 0), Qt::ControlModifier); }},
      {"&De-trending", [this] { Key(Qt::Key_P); }, trigger(ActionId::DeTrending)},
      {"&Set comparison, reversed", none,
       [this] {
         AnswerComparison(true);
         Trigger(ActionId::SetComparison);
       }},
      {"Run    m*(x,+-)", [this] { OpenThroughMenu(WritePairs()); },
       [this] {
         AnswerComparison(false);
         Trigger(ActionId::RunMStar);
       }},
      {"&Save Data As merging equal times",
       [this] {
         // The first channel's values become the times: two rows share one.
         OpenThroughMenu(Write("twins.dat", "1 5 10 r\n2 5 r 20\n3 6 11 21\n4 7 12 22\n"));
         Trigger(ActionId::FirstChannelToTime);
       },
       [this] {
         prompter_.SaveAnswers = {Path("merged.dat")};
         Trigger(ActionId::SaveDataAs);
       }},
      {"error bar setings",
       [this] {
         OpenThroughMenu(WritePairs());
         Trigger(ActionId::EvenChannelIsError);
       },
       [this] {
         WithDialog<ErrorBarSettingsDialog>(
             window_->Dialog().ErrorBarSettings,
             [](ErrorBarSettingsDialog& dialog) {
               Field(dialog, "limit")->setText("0.035");
               Button(dialog, "Ok")->click();
             },
             ActionId::ErrorBarSettings);
       }},
  };
  for (const Case& c : cases) {
    OpenStar();
    c.Prepare();
    const bool fromFile = !Marked();
    const TableCells before = CellsOf(Work().Table);
    c.Run();
    const TableCells after = CellsOf(Work().Table);
    ASSERT_NE(after, before) << c.Name << " changes nothing";
    Undo();
    EXPECT_EQ(CellsOf(Work().Table), before) << c.Name << " undone";
    if (fromFile) {
      EXPECT_FALSE(Marked()) << c.Name << " undone to the file's data";
    }
    Redo();
    EXPECT_EQ(CellsOf(Work().Table), after) << c.Name << " redone";
    if (fromFile) {
      EXPECT_TRUE(Marked()) << c.Name << " redone, unlike the file";
    }
    Undo();
    EXPECT_EQ(CellsOf(Work().Table), before) << c.Name << " undone again";
  }
}

// Ctrl+Y stays the key of "Symbol"; the redo is Shift+Ctrl+Z alone.
TEST_F(JournalCommandsTest, CtrlYOpensSymbolAndRedoesNothing) {
  OpenStar();
  Key(Qt::Key_D);
  const TableCells edited = CellsOf(Work().Table);
  Undo();
  const TableCells undone = CellsOf(Work().Table);
  ASSERT_NE(undone, edited);
  bool symbolShown = false;
  QTimer::singleShot(0, [&] {
    SymbolDialog& dialog = window_->Dialog().SymbolSettings;
    symbolShown = dialog.isVisible();
    dialog.reject();
  });
  Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_TRUE(symbolShown);
  EXPECT_EQ(CellsOf(Work().Table), undone);
  Redo();
  EXPECT_EQ(CellsOf(Work().Table), edited);
}

// A command that changes nothing leaves no step: Ctrl+Z then undoes the edit before it, and a
// step undone before it can still be done again.
TEST_F(JournalCommandsTest, ACommandThatChangesNothingLeavesTheStepsAsTheyWere) {
  OpenStar();
  const TableCells before = CellsOf(Work().Table);
  Key(Qt::Key_D);
  const TableCells edited = CellsOf(Work().Table);
  Undo();
  const std::size_t steps = Work().Journal.Undo.size();
  Trigger(ActionId::RemoveLinesWithZero);  // every row is complete
  EXPECT_EQ(Work().Journal.Undo.size(), steps);
  Redo();
  EXPECT_EQ(CellsOf(Work().Table), edited);
  Undo();
  EXPECT_EQ(CellsOf(Work().Table), before);
}

// A step keeps only what its command changed: NSVS moves the times, and their offset with them;
// a row deleted moves the times and the three channels and changes the counts, no caption and no
// error.
TEST_F(JournalCommandsTest, AStepHoldsWhatTheCommandChanged) {
  OpenStar();
  const table::TimeScale times = Work().Table.Times;
  Trigger(ActionId::Nsvs);
  ASSERT_EQ(Work().Journal.Undo.size(), 1u);
  const session::JournalStep& step = Work().Journal.Undo.back();
  ASSERT_EQ(step.Columns.size(), 1u);
  EXPECT_EQ(step.Columns.front().Id, session::TimeColumn);
  EXPECT_FALSE(step.Shape || step.Errors);
  Undo();
  EXPECT_EQ(Work().Table.Times, times);
  Redo();

  Key(Qt::Key_Delete, Qt::ControlModifier);
  ASSERT_EQ(Work().Journal.Undo.size(), 2u);
  const session::JournalStep& row = Work().Journal.Undo.back();
  std::vector<int> ids;
  for (const session::JournalColumn& column : row.Columns) ids.push_back(column.Id);
  EXPECT_EQ(ids, (std::vector<int>{session::TimeColumn, session::SavedTimeColumn, 1, 2, 3}));
  EXPECT_TRUE(row.Shape);
  EXPECT_FALSE(row.Labels || row.Errors);
}

// A data mode arranges other rows in the table: what was recorded before it is not undone into
// them, and the switch back gives the data as they were.
TEST_F(JournalCommandsTest, ADataModeSwitchLeavesNothingToUndoIntoOtherRows) {
  struct Case {
    const char* Name;
    std::function<void()> Switch;
  };
  const Case cases[] = {
      {"D&ifferencies", [this] { Trigger(ActionId::Differencies); }},
      {"Single chanel", [this] { Trigger(ActionId::SingleChanel); }},
      {"Single chanel, then Ctrl+Down",
       [this] {
         Trigger(ActionId::SingleChanel);
         Key(Qt::Key_Right);
         Key(Qt::Key_Delete);
         Key(Qt::Key_Down, Qt::ControlModifier);
       }},
  };
  for (const Case& c : cases) {
    OpenStar();
    Key(Qt::Key_Right);
    Key(Qt::Key_U);
    c.Switch();
    const TableCells shown = CellsOf(Work().Table);
    Undo();
    EXPECT_EQ(CellsOf(Work().Table), shown) << c.Name;
    Trigger(ActionId::OriginalData);
    Undo();
    EXPECT_EQ(Work().Journal.Undo.size(), 0u) << c.Name;
  }
}

}  // namespace
}  // namespace zet::app::testing
