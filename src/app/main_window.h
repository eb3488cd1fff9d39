#pragma once
// The one top-level window: menus and tool buttons built from the action table, the plot
// picture, the status panels, the dialogs, start-up activation and the exit paths. The commands
// themselves live in the *_commands files, grouped by menu.
//
// Folder app/: the only place that uses QtWidgets; includes every layer below it.
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QSpinBox>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "app/actions.h"
#include "app/airmass_commands.h"
#include "app/approximation_commands.h"
#include "app/astro_commands.h"
#include "app/binning_commands.h"
#include "app/clock.h"
#include "app/command_context.h"
#include "app/dialogs.h"
#include "app/extrema_commands.h"
#include "app/file_commands.h"
#include "app/form_commands.h"
#include "app/key_commands.h"
#include "app/long_task.h"
#include "app/mouse_commands.h"
#include "app/period_commands.h"
#include "app/phase_commands.h"
#include "app/picture_commands.h"
#include "app/prompter.h"
#include "app/reduction_commands.h"
#include "app/transform_commands.h"
#include "app/view_commands.h"
#include "app/workspace.h"
#include "session/outcome.h"

namespace zet::app {

class PlotPicture;

class MainWindow : public QMainWindow, public CommandContext {
 public:
  static constexpr int TopPanelHeight = 25;
  static constexpr int BottomPanelHeight = 38;

  // `commandLineFile`: the first program parameter, empty when there is none. `endProgram` is
  // what ending the program does (the real program quits the event loop).
  MainWindow(Prompter& prompter, QString commandLineFile, std::function<void()> endProgram);
  ~MainWindow() override;
  // The window destroyed without a close request: an emergency save, then the end.
  void EndWithoutCloseRequest();
  // The title begins with this while the table differs from the file it was loaded from or
  // saved to.
  static constexpr const char* UnsavedMark = "* ";
  void MarkUnsavedTitle();

  Workspace& Work() override { return work_; }
  Prompter& Ask() override { return prompter_; }
  Dialogs& Dialog() override { return *dialogs_; }
  FileCommands& File() { return file_; }
  ViewCommands& ViewMenu() { return view_; }
  FormCommands& Form() { return form_; }
  ApproximationCommands& Approximation() { return approximation_; }
  PeriodCommands& Period() { return period_; }
  BinningCommands& Binning() { return binning_; }
  ReductionCommands& Reduction() { return reduction_; }
  AstroCommands& Astro() { return astro_; }
  PhaseCommands& Phase() { return phase_; }
  ExtremaCommands& Extrema() { return extrema_; }
  AirMassCommands& AirMassMenu() { return airMass_; }
  PictureCommands& PictureMenu() { return pictureCommands_; }
  TransformCommands& Transforms() { return transforms_; }
  MouseCommands& Mouse() { return mouse_; }
  LongTask& LongWork() override { return longTask_; }

  // Outside a command: the picture drawn again at once. A command presents its changes instead.
  void Redraw();
  void ClearPicture() override;  // the blank picture, nothing else changes
  // "Clean": the blank picture stays, also through a resize, until a command draws again.
  void CleanPicture() override;
  // The window's presentation of an operation's outcome: its messages, notes and refusal in
  // message boxes now; its changes are drawn by the command's end (at once outside a command).
  void Present(const session::Outcome& outcome) override;
  // A message shown after the next picture is drawn (what a load left out).
  void ReportAfterDrawing(const QString& text) override { pendingReport_ = text; }

  // The one boundary of every command, menu, key, mouse or spinner: runs `command` when the
  // workspace gives what it needs; any failure ends it with a message and the window stays
  // usable; while a long task runs, no command runs. The outermost command ends through one
  // epilogue that derives from the changes presented the rescale, the picture or the cursor, the
  // selection rectangle, the channel spinner and the title.
  void RunCommand(const std::function<void()>& command, Need needs = Need::Nothing);
  // The handler of an item of the action table, as choosing the item runs it.
  void RunAction(ActionId id) override;

  // The defaults of every activation, and the command-line file on the first one.
  void Activate();

  void EndProgram() override;
  bool Ended() const { return ended_; }

  QAction* Action(ActionId id) const;
  bool Built(ActionId id) const;  // the item has a handler
  bool Checked(ActionId id) const;
  void SetChecked(ActionId id, bool checked);
  QSize PictureSize() const override;
  void ShowTitle(const QString& title) override { setWindowTitle(title); }
  void SetItemCaption(ActionId id, const QString& caption) override;

  PlotPicture* Picture() const { return picture_; }
  QSpinBox* ChannelSpinner() const { return spinner_; }
  QWidget* TopPanel() const { return topPanel_; }
  QWidget* BottomPanel() const { return bottomPanel_; }
  QWidget* ToolButton(ActionId id) const;
  QLabel* StatusLineLabel() const { return statusLine_; }
  // "Open: key Ctrl+N", the item's caption and every key that runs it; ": no key" without one.
  QString KeyHint(ActionId id) const;
  QLabel* RowsLabel() const { return rowsText_; }
  QLabel* NoteLabel() const { return statusSecond_; }
  // The pointer read-out: time and value under the pointer.
  QLabel* PointerTimeLabel() const { return statusBoxTexts_[0]; }
  QLabel* PointerValueLabel() const { return statusBoxTexts_[1]; }
  QLabel* FigureCaptionLabel() const { return figureCaption_; }
  QLabel* VerticalTitleLabel() const { return verticalTitle_; }
  QLabel* HorizontalTitleLabel() const { return horizontalTitle_; }

  const KeyCommands& Keys() const { return keys_; }

  // What the picture draws besides the table: the symbol, the drawing colour, the overlays.
  view::ChannelPictureInputs ChannelInputs() const override;
  // The picture with the three movable labels' texts burnt in where they are shown.
  QImage LabelledPicture() const override;

 protected:
  bool event(QEvent* event) override;
  // Keys reach the key table before the controls of the window.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // A close from the window manager is an exit too: unsaved data are asked about first.
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildPanels();
  void BuildActions();
  // The status line names the key of the menu item under the pointer.
  void ShowKeyHints(QMenu* menu);
  void EndCommand(unsigned changed);
  void Rescale();
  // Pictures now, then the title, status texts and enabled commands.
  void DrawPicture();
  // Runs `call`; a failure that escapes it is shown as a message.
  void Guarded(const std::function<void()>& call);
  void PictureResized();
  void SetPictureCommandsEnabled(bool enabled);
  void ShowAxisTitles(bool visible);
  // The three labels show the workspace's captions: texts, fonts, places.
  void ShowCaptions();
  void SyncChannelSpinner();  // the spinner shows ShownChannels and its limit
  // The check marks, the panels and the error-bar items show the workspace's switches; the
  // error-bar items work only while "even channel is error" is on.
  void SyncSwitches();

  Workspace work_;
  Prompter& prompter_;
  QString commandLineFile_;
  std::function<void()> endProgram_;
  bool ended_ = false;
  bool activatedOnce_ = false;
  bool cleaned_ = false;
  // The commands running, one for each event loop they started in: a command called by another
  // belongs to it, one run from a dialog's own loop (a resize, a button) is a command of its own.
  struct RunningCommand {
    int LoopLevel;
    unsigned Changed = session::Nothing;  // what its end draws, from the outcomes presented
  };
  std::vector<RunningCommand> running_;
  // A key that no control takes travels up to the parents; the key table sees it only once.
  const QEvent* lastKey_ = nullptr;
  QPointer<QWidget> lastKeyReceiver_;
  QString pendingReport_;

  FileCommands file_;
  ViewCommands view_;
  FormCommands form_;
  KeyCommands keys_;
  MouseCommands mouse_;
  ApproximationCommands approximation_;
  PeriodCommands period_;
  BinningCommands binning_;
  ReductionCommands reduction_;
  AstroCommands astro_;
  PhaseCommands phase_;
  ExtremaCommands extrema_;
  SystemClock clock_;
  AirMassCommands airMass_;
  PictureCommands pictureCommands_;
  TransformCommands transforms_;
  LongTask longTask_;

  std::map<ActionId, ActionRow> actionRows_;
  std::vector<CheckRow> checkRows_ = CheckTable();
  std::map<ActionId, QAction*> actions_;
  std::map<ActionId, QWidget*> toolButtons_;
  std::vector<ActionId> pictureActions_;

  QWidget* topPanel_ = nullptr;
  QWidget* bottomPanel_ = nullptr;
  PlotPicture* picture_ = nullptr;
  QSpinBox* spinner_ = nullptr;
  QLabel* statusLine_ = nullptr;
  QLabel* statusSecond_ = nullptr;
  QLabel* statusBoxTexts_[2] = {nullptr, nullptr};
  QLabel* rowsText_ = nullptr;
  QLabel* fileNameText_ = nullptr;
  QLabel* figureCaption_ = nullptr;
  QLabel* verticalTitle_ = nullptr;
  QLabel* horizontalTitle_ = nullptr;

  std::unique_ptr<Dialogs> dialogs_;
};

}  // namespace zet::app
