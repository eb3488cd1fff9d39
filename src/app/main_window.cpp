#include "app/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPlatformSurfaceEvent>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <cstdlib>
#include <cstring>

#include "app/caption_label.h"
#include "app/key_help.h"
#include "app/plot_picture.h"
#include "base/errors.h"
#include "base/version.h"
#include "session/files.h"
#include "view/pictures_renderer.h"
#include "view/pointing.h"
#include "view/scaling.h"

namespace zet::app {

MainWindow::MainWindow(Prompter& prompter, QString commandLineFile,
                       std::function<void()> endProgram)
    : prompter_(prompter),
      commandLineFile_(std::move(commandLineFile)),
      endProgram_(std::move(endProgram)),
      file_(*this, reduction_, approximation_),
      view_(*this),
      form_(*this),
      keys_(*this),
      mouse_(*this),
      approximation_(*this),
      period_(*this, approximation_, phase_),
      binning_(*this),
      reduction_(*this),
      astro_(*this),
      phase_(*this, approximation_),
      extrema_(*this, approximation_),
      airMass_(*this, approximation_),
      pictureCommands_(*this, phase_),
      transforms_(*this, file_),
      longTask_(*this) {
  if (!commandLineFile_.isEmpty()) file_.PreloadCommandLineFile(commandLineFile_);
  setObjectName("MainWindow");
  setWindowTitle(base::ProgramTitle);
  setMinimumSize(400, 300);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);
  BuildPanels();
  // The window starts with the all-in-one picture.
  work_.View.AllInOne = true;
  BuildActions();
  resize(1047, 544 + menuBar()->sizeHint().height());
  setWindowState(Qt::WindowMaximized);

  // The dialogs exist from the start, hidden, in a fixed order, and live until exit.
  const auto caption = [this](ActionId id) {
    const auto row = actionRows_.find(id);
    return row == actionRows_.end() ? QString() : QString(row->second.Caption).remove('&');
  };
  dialogs_ = std::make_unique<Dialogs>(
      this, clock_, work_.Captions, [this] { ShowCaptions(); },
      [this](const QFont& font) { return prompter_.ChooseFont(font); }, keys_.HelpLines(caption),
      [this](base::Real frequency, bool phasePicture) {
        RunCommand([this, frequency, phasePicture] { period_.TakePeak(frequency, phasePicture); });
      });
  astro_.LoadStarsList();
  SyncSwitches();

  qApp->installEventFilter(this);
}

MainWindow::~MainWindow() {
  EndWithoutCloseRequest();
}

void MainWindow::EndWithoutCloseRequest() {
  if (ended_) return;
  // Nobody asked to close: the unsaved data are kept beside the document, and the program ends
  // rather than run on with no window.
  if (file_.DataUnsaved()) Guarded([this] { session::SaveRecovery(work_); });
  EndProgram();
}

void MainWindow::ShowKeyHints(QMenu* menu) {
  ShowMenuHints(menu, statusLine_, [this](QAction* action) {
    for (const auto& [id, shown] : actions_)
      if (shown == action) return KeyHint(id);
    return QString();
  });
}

QString MainWindow::KeyHint(ActionId id) const {
  const auto row = actionRows_.find(id);
  return row == actionRows_.end() ? QString() : MenuKeyHint(row->second, keys_.KeysOf(id));
}

void MainWindow::BuildActions() {
  std::vector<ActionRow> rows = ActionTable(*this);
  std::map<QString, QMenu*> menus;
  std::map<QString, QAction*> topActions;
  for (const ActionRow& row : rows)
    if (row.Menu.isEmpty() && row.ToolX < 0) topActions[row.Caption] = nullptr;

  auto makeAction = [this](const ActionRow& row) {
    auto* action = new QAction(row.Caption, this);
    if (!row.ShortcutShownOnly.isEmpty())
      action->setText(row.Caption + "\t" + row.ShortcutShownOnly);
    if (!row.Shortcut.isEmpty()) action->setShortcut(row.Shortcut);
    if (row.CheckState != Check::None) {
      action->setCheckable(true);
      action->setChecked(row.CheckState == Check::Checked);
    }
    const bool built = static_cast<bool>(row.Handler);
    action->setEnabled(built && row.Available.When == Enabled::Always);
    if (built && row.Available.When == Enabled::AfterPicture) pictureActions_.push_back(row.Id);
    if (built) {
      const ActionId id = row.Id;
      connect(action, &QAction::triggered, this, [this, action, id](bool checked) {
        // The command owns its check mark; undo the toggle the platform did on the click.
        if (action->isCheckable()) {
          QSignalBlocker block(action);
          action->setChecked(!checked);
        }
        RunAction(id);
      });
    }
    actionRows_[row.Id] = row;
    actions_[row.Id] = action;
    return action;
  };

  for (const MenuRow& menuRow : MenuTable()) {
    if (topActions.count(menuRow.Caption)) {
      for (const ActionRow& row : rows)
        if (row.Menu.isEmpty() && row.ToolX < 0 && row.Caption == menuRow.Caption)
          menuBar()->addAction(makeAction(row));
      continue;
    }
    QMenu* menu = menuBar()->addMenu(menuRow.Caption);
    menus[menuRow.Caption] = menu;
    ShowKeyHints(menu);
    if (!menuRow.OpenKey.isEmpty()) {
      auto* opener = new QAction(this);
      opener->setShortcut(menuRow.OpenKey);
      addAction(opener);
      connect(opener, &QAction::triggered, this,
              [this, menu] { menuBar()->setActiveAction(menu->menuAction()); });
    }
  }

  for (const ActionRow& row : rows) {
    if (row.Menu.isEmpty()) continue;
    QMenu*& menu = menus[row.Menu];
    if (!menu) {
      // A submenu, placed where its first item stands.
      const QString parent = row.Menu.section('/', 0, 0);
      menu = menus[parent]->addMenu(row.Menu.section('/', 1));
      ShowKeyHints(menu);
    }
    menu->addAction(makeAction(row));
  }

  for (const ActionRow& row : rows) {
    if (row.ToolX < 0) continue;
    QAction* action = makeAction(row);
    action->setIcon(DrawToolIcon(row.Icon));
    action->setToolTip(row.Caption);
    addAction(action);
    auto* button = new QToolButton(topPanel_);
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(row.ToolX, 1, 23, 22);
    toolButtons_[row.Id] = button;
  }
}

QAction* MainWindow::Action(ActionId id) const {
  return actions_.at(id);
}

bool MainWindow::Built(ActionId id) const {
  return static_cast<bool>(actionRows_.at(id).Handler);
}

QWidget* MainWindow::ToolButton(ActionId id) const {
  auto it = toolButtons_.find(id);
  return it == toolButtons_.end() ? nullptr : it->second;
}

bool MainWindow::Checked(ActionId id) const {
  return Action(id)->isChecked();
}

void MainWindow::SetChecked(ActionId id, bool checked) {
  QAction* action = Action(id);
  QSignalBlocker block(action);
  action->setChecked(checked);
}

void MainWindow::SetItemCaption(ActionId id, const QString& caption) {
  Action(id)->setText(caption);
}

QSize MainWindow::PictureSize() const {
  return picture_->size();
}

void MainWindow::SetPictureCommandsEnabled(bool enabled) {
  for (ActionId id : pictureActions_) Action(id)->setEnabled(enabled);
}

void MainWindow::SyncChannelSpinner() {
  QSignalBlocker block(spinner_);
  spinner_->setRange(1, std::max(1, work_.View.ShownChannelLimit));
  spinner_->setValue(std::max(1, work_.Table.ShownChannels));
}

void MainWindow::SyncSwitches() {
  for (const CheckRow& row : checkRows_) SetChecked(row.Id, row.Shows(work_));
  const bool pairs = work_.Table.ErrorPairsOn;
  Action(ActionId::ErrorBar)->setEnabled(pairs);
  Action(ActionId::ErrorBarSettings)->setEnabled(pairs);
  for (auto& [id, button] : toolButtons_) button->setVisible(work_.Switches.ToolsShown);
  topPanel_->setVisible(work_.Switches.FrontPanelShown);
  bottomPanel_->setVisible(work_.Switches.DownPanelShown);
}

void MainWindow::ShowAxisTitles(bool visible) {
  verticalTitle_->setVisible(visible);
  horizontalTitle_->setVisible(visible);
  figureCaption_->setVisible(visible);
}

void MainWindow::ShowCaptions() {
  view::Captions& captions = work_.Captions;
  // The spots of a fresh picture, for a caption not placed by the user: the value title at the
  // upper left, the time title centred at the bottom.
  const view::Captions fresh;
  if (!captions.Figure.Moved) {
    captions.Figure.X = fresh.Figure.X;
    captions.Figure.Y = fresh.Figure.Y;
  }
  if (!captions.Vertical.Moved) {
    captions.Vertical.X = fresh.Vertical.X;
    captions.Vertical.Y = fresh.Vertical.Y;
  }
  if (!captions.Horizontal.Moved) {
    captions.Horizontal.X = picture_->width() / 2 - 30;
    captions.Horizontal.Y = picture_->height() - 15;
  }
  for (auto [label, caption] :
       {std::pair{figureCaption_, &captions.Figure}, std::pair{verticalTitle_, &captions.Vertical},
        std::pair{horizontalTitle_, &captions.Horizontal}}) {
    label->setText(QString::fromStdString(caption->Text));
    if (!caption->Font.empty()) {
      QFont font;
      font.fromString(QString::fromStdString(caption->Font));
      label->setFont(font);
    }
    label->adjustSize();
    label->move(caption->X, caption->Y);
  }
}

void MainWindow::Rescale() {
  view::Rescale(work_.View, work_.Table);
}

void MainWindow::ClearPicture() {
  QImage blank(std::max(1, picture_->width()), std::max(1, picture_->height()),
               QImage::Format_RGB32);
  blank.fill(Qt::white);
  work_.Buffers.Picture = blank;
  work_.Buffers.CleanCopy = blank;
  picture_->Show(work_.Buffers.Picture);
}

void MainWindow::CleanPicture() {
  ClearPicture();
  SetPictureCommandsEnabled(false);
  cleaned_ = true;
}

void MainWindow::Redraw() {
  Present(Changes(session::View));
}

void MainWindow::Present(const session::Outcome& outcome) {
  if (running_.empty())
    EndCommand(outcome.Changed);
  else
    running_.back().Changed |= outcome.Changed;
  const QString caption = QString::fromStdString(outcome.Caption);
  for (const std::string& note : outcome.Notes)
    prompter_.Inform(caption, QString::fromStdString(note));
  for (const std::string& message : outcome.Messages)
    prompter_.Inform(caption, QString::fromStdString(message));
  if (outcome.Refused()) prompter_.Inform(caption, QString::fromStdString(outcome.Refusal));
}

void MainWindow::DrawPicture() {
  if (work_.DataLoaded) {
    view::PictureInputs inputs;
    inputs.Channel = ChannelInputs();
    inputs.DecimalSeparator = work_.DecimalPoint;
    inputs.Ephemeris = phase_.StatusEphemeris();
    inputs.AllInOne = phase_.AllInOneInputs();
    view::PicturesResult result =
        view::Pictures(work_.Buffers, work_.View, work_.Table, inputs, picture_->size());
    if (result.Drawn) {
      cleaned_ = false;
      picture_->Show(work_.Buffers.Picture);
      setWindowTitle(QString::fromStdString(result.Caption));
      statusLine_->setText(QString::fromStdString(result.StatusLine));
      rowsText_->setText(QString::fromStdString(result.RowsText));
      statusSecond_->setText(QString::fromStdString(result.Note));
      work_.PictureSaved = false;
      SetPictureCommandsEnabled(true);
      ShowAxisTitles(true);
      ShowCaptions();
    }
  }
  if (!pendingReport_.isEmpty()) {
    const QString report = pendingReport_;
    pendingReport_.clear();
    prompter_.Inform("Load report", report);
  }
}

void MainWindow::PictureResized() {
  ShowCaptions();
  if (!work_.DataLoaded || cleaned_) {
    ClearPicture();
    return;
  }
  // The same picture at another size: a saved picture stays saved.
  const bool saved = work_.PictureSaved;
  RunCommand([this] { Present(Changes(session::Data)); });
  work_.PictureSaved = saved;
}

void MainWindow::Guarded(const std::function<void()>& call) {
  try {
    call();
  } catch (const base::IoError& error) {
    prompter_.ShowError("ZET", QString::fromStdString(error.what()));
  } catch (const base::ConversionError& error) {
    prompter_.ShowError("ZET", QString::fromStdString(error.what()));
  } catch (const std::exception& error) {
    // Memory, threads, lengths: the command stops, the data and the window stay.
    prompter_.ShowError("ZET", QString::fromStdString(base::UnexpectedFailureText(error)));
  }
}

void MainWindow::RunCommand(const std::function<void()>& command, Need needs) {
  // A long task runs its own event loop; nothing else may change the records under it.
  if (longTask_.Running()) return;
  if (!NeedsMet(needs, work_)) return;
  const int loopLevel = QThread::currentThread()->loopLevel();
  const bool own = running_.empty() || running_.back().LoopLevel < loopLevel;
  if (own) running_.push_back({loopLevel});
  Guarded(command);
  if (!own) return;
  const unsigned changed = running_.back().Changed;
  running_.pop_back();
  // What the command changed before a failure stays changed, and is shown.
  Guarded([this, changed] { EndCommand(changed); });
}

void MainWindow::RunAction(ActionId id) {
  const ActionRow& row = actionRows_.at(id);
  if (row.Handler) RunCommand(row.Handler, row.Available.Needs);
}

void MainWindow::EndCommand(unsigned changed) {
  if (ended_) return;
  if (changed & session::Data) Rescale();
  if (changed & (session::Data | session::View | session::Selection))
    DrawPicture();
  else if (changed & session::Cursor)
    mouse_.RedrawCursor();
  if ((changed & session::Selection) && work_.DataLoaded) {
    view::SelectionPixelsFromBounds(work_.View, work_.Buffers.Layout);
    mouse_.DrawSelection();
    mouse_.ShowSelectionReadout();
  }
  SyncChannelSpinner();
  SyncSwitches();
  view::TitleTimeAxis(work_.Captions, work_.Table.Times);
  ShowCaptions();
  MarkUnsavedTitle();
}

void MainWindow::MarkUnsavedTitle() {
  QString title = windowTitle();
  const bool marked = title.startsWith(UnsavedMark);
  const bool unsaved = file_.DataUnsaved();
  if (marked == unsaved) return;
  setWindowTitle(unsaved ? UnsavedMark + title : title.mid(int(std::strlen(UnsavedMark))));
}

void MainWindow::Activate() {
  const bool first = !activatedOnce_;
  activatedOnce_ = true;
  char* end = nullptr;
  const double probe = std::strtod("1.2", &end);
  work_.DecimalPoint = (probe == 1.2 && end && *end == 0) ? '.' : ',';
  work_.Settings.DeletedPointToken = "r";
  if (work_.Symbol.Name.empty()) work_.Symbol.Name = "circle";
  // The plain title and the hidden axis titles stand only until a picture is drawn; once one
  // is shown it keeps its title, so the activation that follows a dialog does not blank it.
  if (!work_.DataLoaded) {
    setWindowTitle(base::ProgramTitle);
    ShowAxisTitles(false);
  }
  // Only start-up counts as saved: switching windows does not save a changed picture.
  if (first) work_.PictureSaved = true;
  // The captions the user set stay through activations; only an Open starts them afresh.
  ShowCaptions();
  if (!commandLineFile_.isEmpty() && !work_.CommandLineDone) {
    // The first drawing of the program's file is where the picture starts, not a change of it.
    const bool saved = work_.PictureSaved;
    RunCommand([this] { file_.OpenCommandLineFile(commandLineFile_); });
    work_.PictureSaved = saved;
  }
}

void MainWindow::EndProgram() {
  ended_ = true;
  if (endProgram_) endProgram_();
}

view::ChannelPictureInputs MainWindow::ChannelInputs() const {
  view::ChannelPictureInputs inputs;
  inputs.Symbol = work_.Symbol;
  inputs.PhaseOneColour = work_.PhaseColours.Choice == view::PhaseColourChoice::OneColor;
  approximation_.AddFitOverlay(inputs.Overlays);
  extrema_.AddExtremumMark(inputs.Overlays);
  binning_.AddOverlays(inputs.Overlays);
  return inputs;
}

QImage MainWindow::LabelledPicture() const {
  QImage image = work_.Buffers.Picture.isNull() ? picture_->Image() : work_.Buffers.Picture;
  image = image.copy();
  QPainter painter(&image);
  for (QLabel* label : {figureCaption_, verticalTitle_, horizontalTitle_}) {
    if (label->text().isEmpty()) continue;
    painter.setFont(label->font());
    painter.setPen(Qt::black);
    painter.drawText(label->geometry(), Qt::AlignLeft | Qt::AlignTop, label->text());
  }
  return image;
}

bool MainWindow::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) Activate();
  return QMainWindow::event(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // The native window going away, with no close request before it.
  if (event->type() == QEvent::PlatformSurface && watched == windowHandle() &&
      static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
          QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed)
    EndWithoutCloseRequest();
  // Every key press starts with its shortcut check and ends with its release: from there on a
  // press is a new one, even when the platform hands it over in the memory of the last.
  if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyRelease) {
    lastKey_ = nullptr;
    lastKeyReceiver_ = nullptr;
  }
  // A key of the table held with Alt is the table's, not a menu's mnemonic.
  if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->window() == this &&
      keys_.TakesAltKey(*static_cast<QKeyEvent*>(event))) {
    event->accept();
    return true;
  }
  if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
    auto* receiver = static_cast<QWidget*>(watched);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool passedUp =
        event == lastKey_ && lastKeyReceiver_ && lastKeyReceiver_->parentWidget() == receiver;
    lastKey_ = event;
    lastKeyReceiver_ = receiver;
    if (passedUp || receiver->window() != this) return QMainWindow::eventFilter(watched, event);
    // A lone Alt tap, or a menu closed with Esc, leaves the keyboard with the menu bar, which
    // would take a plain letter as a mnemonic. Letters are the picture's keys: the menu bar
    // lets go of the keyboard and the key goes to the table.
    if (receiver == menuBar() && !QApplication::activePopupWidget() &&
        !(key->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) &&
        KeyCommands::TypesALetterOrDigit(*key)) {
      menuBar()->clearFocus();
      keys_.Handle(*key);
      return true;
    }
    // While a menu or a dialog is open keys belong to it: Right and Left move between the
    // menus. Esc on the menu bar only lets go of the keyboard.
    if (QApplication::activePopupWidget() || QApplication::activeModalWidget() ||
        (receiver == menuBar() && key->key() == Qt::Key_Escape))
      return QMainWindow::eventFilter(watched, event);
    return keys_.Handle(*key);
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  bool close = ended_;
  // A failed save or a running long task keeps the window: `close` stays false then.
  if (!close) RunCommand([this, &close] { close = file_.MayEnd(); });
  if (!close) {
    event->ignore();
    return;
  }
  if (!ended_) EndProgram();
  QMainWindow::closeEvent(event);
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Without a window manager no activation may come; the start-up defaults must still apply.
  QTimer::singleShot(0, this, [this] {
    if (!activatedOnce_) Activate();
  });
}

}  // namespace zet::app
