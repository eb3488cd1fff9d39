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

class BarycentricDialog;
class AllInOneSettingsDialog;
class ChannelListWindow;
class CoefficientsWindow;
class ComparisonDialog;
class DataDialog;
class ErrorBarSettingsDialog;
class HelpWindow;
class ImageViewer;
class LightElementsDialog;
class LineCatalogueDialog;
class PeriodogramDialog;
class PhaseColourDialog;
class PeriodCorrectionDialog;
class LocalFitDialog;
class PolynomialDialog;
class PlotPicture;
class ReportOnFileDialog;
class SaveDataSettingsDialog;
class ScaleAxesDialog;

class MainWindow : public QMainWindow {
 public:
  static constexpr int TopPanelHeight = 25;
  static constexpr int BottomPanelHeight = 38;

  // `commandLineFile`: the first program parameter, empty when there is none. `endProgram` is
  // what ending the program does (the real program quits the event loop).
  MainWindow(Prompter& prompter, QString commandLineFile, std::function<void()> endProgram);
  ~MainWindow() override;

  Workspace& Work() { return work_; }
  Prompter& Ask() { return prompter_; }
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
  LongTask& LongWork() { return longTask_; }

  // The pipeline every command that changes the data ends with.
  void Rescale();
  // Inside a command: the command's end draws the picture again, once. Outside one: at once.
  void Redraw();
  // Inside a command: its end draws the cursor and the status line again (unless it redraws).
  void RedrawCursor();
  // Pictures now, then the title, status texts and enabled commands; for a command that draws
  // over the fresh picture.
  void DrawPicture();
  void ClearPicture();  // the blank picture, nothing else changes
  // "Clean": the blank picture stays, also through a resize, until a command draws again.
  void CleanPicture();
  // The window's presentation of an operation's outcome: the rescale and drawing its changes ask
  // for (at the command's end), its messages, notes and refusal in message boxes.
  void Present(const session::Outcome& outcome);
  // A message shown after the next picture is drawn (what a load left out).
  void ReportAfterDrawing(const QString& text) { pendingReport_ = text; }

  // The one boundary of every command, menu, key, mouse or spinner: runs `command` when the
  // workspace gives what it needs; any failure ends it with a message and the window stays
  // usable; while a long task runs, no command runs. The outermost command ends through one
  // epilogue: the drawing it asked for, the channel spinner, the title.
  void RunCommand(const std::function<void()>& command, Need needs = Need::Nothing);
  // The handler of an item of the action table, as choosing the item runs it.
  void RunAction(ActionId id);

  // The defaults of every activation, and the command-line file on the first one.
  void Activate();

  void EndProgram();
  bool Ended() const { return ended_; }

  QAction* Action(ActionId id) const;
  bool Built(ActionId id) const;  // the item has a handler
  bool Checked(ActionId id) const;
  void SetChecked(ActionId id, bool checked);
  void SetPictureCommandsEnabled(bool enabled);
  void SyncChannelSpinner();  // the spinner shows ShownChannels and its limit
  // "even channel is error" shows the pairing; the error-bar items work only while it is on.
  void SyncErrorPairItems();
  void ShowAxisTitles(bool visible);
  void SetToolButtonsVisible(bool visible);
  void SetTopPanelVisible(bool visible);
  void SetBottomPanelVisible(bool visible);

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

  HelpWindow& GeneralHelp() const { return *generalHelp_; }
  const KeyCommands& Keys() const { return keys_; }
  HelpWindow& Rules() const { return *rules_; }
  DataDialog& DataWindow() const { return *data_; }
  ReportOnFileDialog& ReportOnFile() const { return *reportOnFile_; }
  ScaleAxesDialog& ScaleAxes() const { return *scaleAxes_; }
  ErrorBarSettingsDialog& ErrorBarSettings() const { return *errorBarSettings_; }
  SaveDataSettingsDialog& SaveDataSettings() const { return *saveDataSettings_; }
  ImageViewer& Images() const { return *imageViewer_; }
  ChannelListWindow& ChannelList() const { return *channelList_; }
  LineCatalogueDialog& LineCatalogue() const { return *lineCatalogue_; }
  PolynomialDialog& PolynomialSettings() const { return *polynomial_; }
  PeriodogramDialog& PeriodogramParameters() const { return *periodogram_; }
  PeriodCorrectionDialog& PeriodCorrectionSettings() const { return *periodCorrection_; }
  LocalFitDialog& LocalFit() const { return *localFit_; }
  CoefficientsWindow& CoefficientsOfTheFit() const { return *coefficients_; }
  ComparisonDialog& ComparisonStar() const { return *comparison_; }
  BarycentricDialog& BarycentricSettings() const { return *barycentric_; }
  LightElementsDialog& LightElements() const { return *lightElements_; }
  AllInOneSettingsDialog& AllInOneSettingsWindow() const { return *allInOneSettings_; }
  PhaseColourDialog& PhaseColours() const { return *phaseColours_; }

  // What the picture draws besides the table: the symbol, the drawing colour, the overlays.
  view::ChannelPictureInputs ChannelInputs() const;
  // The picture with the three movable labels' texts burnt in where they are shown.
  QImage LabelledPicture() const;

 protected:
  bool event(QEvent* event) override;
  // Keys reach the key table before the controls of the window.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // A close from the window manager is an exit too: unsaved data are asked about first.
  void closeEvent(QCloseEvent* event) override;

 private:
  enum class Ending { Nothing, CursorRedraw, Redraw };
  void BuildPanels();
  void BuildActions();
  // The status line names the key of the menu item under the pointer.
  void ShowKeyHints(QMenu* menu);
  void EndCommand(Ending ending);
  // Runs `call`; a failure that escapes it is shown as a message.
  void Guarded(const std::function<void()>& call);
  void PictureResized();
  void PlaceAxisTitles();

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
    Ending End = Ending::Nothing;  // what its end draws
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

  ReportOnFileDialog* reportOnFile_ = nullptr;
  HelpWindow* generalHelp_ = nullptr;
  HelpWindow* rules_ = nullptr;
  ImageViewer* imageViewer_ = nullptr;
  DataDialog* data_ = nullptr;
  SaveDataSettingsDialog* saveDataSettings_ = nullptr;
  ScaleAxesDialog* scaleAxes_ = nullptr;
  ChannelListWindow* channelList_ = nullptr;
  LineCatalogueDialog* lineCatalogue_ = nullptr;
  PolynomialDialog* polynomial_ = nullptr;
  PeriodogramDialog* periodogram_ = nullptr;
  PeriodCorrectionDialog* periodCorrection_ = nullptr;
  LocalFitDialog* localFit_ = nullptr;
  CoefficientsWindow* coefficients_ = nullptr;
  ComparisonDialog* comparison_ = nullptr;
  ErrorBarSettingsDialog* errorBarSettings_ = nullptr;
  BarycentricDialog* barycentric_ = nullptr;
  LightElementsDialog* lightElements_ = nullptr;
  AllInOneSettingsDialog* allInOneSettings_ = nullptr;
  PhaseColourDialog* phaseColours_ = nullptr;
};

}  // namespace zet::app
