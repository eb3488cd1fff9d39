// The help generated from the key table and the action table, and the status-line hint that
// names the key of the menu item under the pointer.
#include "app/key_help.h"

#include <QMenuBar>
#include <QTest>

#include "app/dialogs/help_window.h"
#include "app/window_fixture.h"

namespace zet::app::testing {
namespace {

TEST_F(WindowTest, TheHelpListsEveryKeyOfTheTableAndTheMouse) {
  Start();
  const QString help = window_->Dialog().GeneralHelp.Text();
  const QStringList lines = window_->Keys().HelpLines([](ActionId) { return QString("item"); });
  // Esc, the arrows, Delete, the digits, the letters, the keypad: some fifty rows.
  EXPECT_GE(lines.size(), 50);
  for (const QString& line : lines) {
    const QString text = line.mid(30).trimmed();
    EXPECT_FALSE(text.isEmpty()) << line.toStdString();  // a key without its description
    EXPECT_FALSE(line.contains('?')) << line.toStdString();
  }
  const struct {
    const char* Line;
  } expected[] = {
      {"Alt+K                       zoom to the selection rectangle"},
      {"Num +                       zoom the time window in about the cursor"},
      {"Ctrl+Z                      undo the last edit"},
      {"Ctrl+Shift+Z                redo the last edit undone"},
      {"Symbol (Ctrl+Y)           the plot symbol; Ctrl+Y is no redo here: the"},
      {"Q                           +1 from current point to the start"},
      {"wheel                       zoom the time axis about the pointer"},
      {"middle-button drag          move the window with the pointer"},
  };
  for (const auto& e : expected) EXPECT_TRUE(help.contains(e.Line)) << e.Line;
  EXPECT_EQ(KeyText(view::KeyId::Numpad7, {}), "Num 7");
  EXPECT_EQ(KeyText(view::KeyId::Down, Qt::ControlModifier), "Ctrl+Down");
}

TEST_F(WindowTest, AMenuItemUnderThePointerNamesItsKeyInTheStatusLine) {
  Start();
  EXPECT_EQ(window_->KeyHint(ActionId::Open), "Open: key Ctrl+N");
  EXPECT_EQ(window_->KeyHint(ActionId::PhasePlusToStart),
            "+1 from current point to the start: key Q");
  EXPECT_TRUE(window_->KeyHint(ActionId::Reload).endsWith(": no key"));
  // Hovering an item shows its hint; closing the menu gives the status line back.
  window_->StatusLineLabel()->setText("before");
  QMenu* file = window_->menuBar()->findChildren<QMenu*>().front();
  QAction* open = nullptr;
  for (QAction* action : file->actions())
    if (action->text().remove('&') == "Open") open = action;
  ASSERT_NE(open, nullptr);
  emit file->hovered(open);
  EXPECT_EQ(window_->StatusLineLabel()->text(), "Open: key Ctrl+N");
  emit file->aboutToHide();
  EXPECT_EQ(window_->StatusLineLabel()->text(), "before");
}

}  // namespace
}  // namespace zet::app::testing
