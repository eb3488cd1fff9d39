// The one epilogue of every command: what a command presents is drawn at its end, mouse moves and
// releases end through it too, and the captions it shows are the workspace's, kept through
// activations until an Open.
#include <QSpinBox>
#include <QTest>
#include <algorithm>

#include "app/command_context.h"
#include "app/dialog_driver.h"
#include "app/dialogs/captions_dialog.h"
#include "app/key_test_support.h"

namespace zet::app::testing {
namespace {

struct EpilogueCase {
  const char* Name;
  unsigned Changed;
  bool Rescaled;      // the value range follows the changed data
  bool PictureDrawn;  // the picture and its title are drawn again
};

const EpilogueCase EpilogueCases[] = {
    {"data", session::Data, true, true},
    {"view", session::View, false, true},
    {"cursor", session::Cursor, false, false},
    {"nothing", session::Nothing, false, false},
};

TEST_F(KeyWindowTest, TheEpilogueDrawsWhatACommandPresentsAndNothingBefore) {
  OpenStar();
  for (const EpilogueCase& c : EpilogueCases) {
    SCOPED_TRACE(c.Name);
    const QString title = window_->windowTitle();
    const base::Real maxBefore = Work().View.ValueMax[1];
    window_->setWindowTitle("before");
    bool drawnInside = true;
    window_->RunCommand([&] {
      // A change of the data with no drawing call of its own.
      for (int r = 1; r <= Work().Table.RowCount; ++r) Work().Table.Channels[1].Value[r] += 100;
      window_->Present(Changes(c.Changed));
      drawnInside = window_->windowTitle() != "before" || Work().View.ValueMax[1] != maxBefore;
    });
    EXPECT_FALSE(drawnInside);
    EXPECT_EQ(Work().View.ValueMax[1] != maxBefore, c.Rescaled);
    if (c.Rescaled) {
      EXPECT_GT(Work().View.ValueMax[1], maxBefore + 99);
    }
    // The data changed in every case: the title is marked unsaved.
    const QString mark = MainWindow::UnsavedMark;
    const QString plain = title.startsWith(mark) ? title.mid(mark.size()) : title;
    EXPECT_EQ(window_->windowTitle(), mark + (c.PictureDrawn ? plain : QString("before")));
  }
}

TEST_F(KeyWindowTest, MouseMovesAndReleasesEndThroughTheCommandBoundary) {
  OpenStar();
  const QPoint at = PointAt(4, 1) + QPoint(0, 20);
  // A switch changed outside any command shows only when a command ends.
  Work().Switches.ToolsShown = false;
  ASSERT_TRUE(window_->Checked(ActionId::Tools));
  Hover(at);
  EXPECT_FALSE(window_->Checked(ActionId::Tools));
  EXPECT_FALSE(window_->ToolButton(ActionId::ToolOpen)->isVisible());
  EXPECT_FALSE(window_->PointerValueLabel()->text().isEmpty());

  Work().Switches.ToolsShown = true;
  Release(at, Qt::NoModifier);
  EXPECT_TRUE(window_->Checked(ActionId::Tools));
  EXPECT_TRUE(window_->ToolButton(ActionId::ToolOpen)->isVisible());
}

TEST_F(KeyWindowTest, CaptionsStayThroughActivationsAndOpenStartsThemAfresh) {
  OpenStar();
  window_->PictureMenu().Captions();
  CaptionsDialog& dialog = window_->Dialog().CaptionTexts;
  ASSERT_TRUE(dialog.isVisible());
  QLineEdit* figure = Field(dialog, "figure caption");
  figure->setFocus();
  QTest::keyClicks(figure, "V1");
  ShownAs<QSpinBox>(dialog, "value-axis caption x")->setValue(100);
  ShownAs<QSpinBox>(dialog, "value-axis caption y")->setValue(50);
  Field(dialog, "time-axis caption")->setText("HJD");
  Button(dialog, "OK")->click();
  ASSERT_FALSE(dialog.isVisible());

  // The window becomes active again as the dialog closes.
  QEvent activation(QEvent::WindowActivate);
  QApplication::sendEvent(window_.get(), &activation);
  Key(Qt::Key_7);  // a redraw
  EXPECT_EQ(Work().Captions.Figure.Text, "V1");
  EXPECT_EQ(window_->FigureCaptionLabel()->text(), "V1");
  EXPECT_EQ(window_->VerticalTitleLabel()->text(), "m");
  EXPECT_EQ(window_->VerticalTitleLabel()->pos(), QPoint(100, 50));
  EXPECT_EQ(window_->HorizontalTitleLabel()->text(), "HJD");
  EXPECT_EQ(Work().Captions.Horizontal.Text, "HJD");

  OpenThroughMenu(WriteStar("other.dat"));
  EXPECT_TRUE(Work().Captions.Figure.Text.empty());
  EXPECT_TRUE(window_->FigureCaptionLabel()->text().isEmpty());
  EXPECT_EQ(window_->VerticalTitleLabel()->pos(), QPoint(8, 15));
  EXPECT_EQ(window_->HorizontalTitleLabel()->text(), "Time");
  EXPECT_EQ(window_->HorizontalTitleLabel()->pos(),
            QPoint(Picture()->width() / 2 - 30, Picture()->height() - 15));
}

TEST_F(WindowTest, EveryCheckMarkShowsAWorkspaceFieldThatStartsAsTheMenuShowsIt) {
  startAllInOne_ = true;
  Start();
  const std::vector<CheckRow> checks = CheckTable();
  int checkable = 0;
  for (const ActionRow& row : ActionTable(*window_)) {
    if (row.CheckState == Check::None) continue;
    ++checkable;
    SCOPED_TRACE(row.Caption.toStdString());
    const auto shown = std::find_if(checks.begin(), checks.end(),
                                    [&row](const CheckRow& check) { return check.Id == row.Id; });
    ASSERT_NE(shown, checks.end());
    EXPECT_EQ(shown->Shows(Work()), row.CheckState == Check::Checked);
    EXPECT_EQ(window_->Checked(row.Id), row.CheckState == Check::Checked);
  }
  EXPECT_EQ(checkable, static_cast<int>(checks.size()));
}

// The status line is refreshed by every command's end: what it shows after a command is what a
// fresh drawing shows.
TEST_F(KeyWindowTest, TheStatusLineIsNeverStaleAfterACommand) {
  const std::pair<const char*, ActionId> commands[] = {{"NSVS", ActionId::Nsvs},
                                                       {"cleaning", ActionId::Cleaning}};
  for (const auto& [name, id] : commands) {
    OpenStar();
    Key(Qt::Key_Right);
    const QString before = window_->StatusLineLabel()->text();
    Trigger(id);
    const QString after = window_->StatusLineLabel()->text();
    window_->Redraw();
    EXPECT_EQ(after, window_->StatusLineLabel()->text()) << name;
    if (id == ActionId::Nsvs) {
      EXPECT_NE(after, before) << name;
    }
  }
}

}  // namespace
}  // namespace zet::app::testing
