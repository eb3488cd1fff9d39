#pragma once
// What a command group needs of the window, and nothing more: the workspace, the prompter, the
// dialogs, the presenter of outcomes, the menu's handlers and the few things of the picture on
// screen that a command may ask for. MainWindow implements it; a group holds a CommandContext&
// and the sibling groups it calls, never the window.
#include <QImage>
#include <QSize>
#include <QString>

#include "app/actions.h"
#include "app/workspace.h"
#include "session/outcome.h"
#include "view/channel_renderer.h"

namespace zet::app {

class LongTask;
class Prompter;
struct Dialogs;

class CommandContext {
 public:
  virtual Workspace& Work() = 0;
  virtual Prompter& Ask() = 0;
  virtual Dialogs& Dialog() = 0;
  virtual LongTask& LongWork() = 0;
  // The outcome's messages, notes and refusal now; its changes are drawn at the command's end.
  virtual void Present(const session::Outcome& outcome) = 0;
  // The handler of a menu item, as choosing the item runs it.
  virtual void RunAction(ActionId id) = 0;

  // The blank picture; "Clean" keeps it until a command draws again.
  virtual void ClearPicture() = 0;
  virtual void CleanPicture() = 0;
  // A message shown after the next picture is drawn.
  virtual void ReportAfterDrawing(const QString& text) = 0;
  // The picture with the captions burnt in, and what the picture draws besides the table.
  virtual QImage LabelledPicture() const = 0;
  virtual view::ChannelPictureInputs ChannelInputs() const = 0;
  virtual QSize PictureSize() const = 0;
  // The window title until the next drawing; the caption of a menu item.
  virtual void ShowTitle(const QString& title) = 0;
  virtual void SetItemCaption(ActionId id, const QString& caption) = 0;
  virtual void EndProgram() = 0;

 protected:
  ~CommandContext() = default;
};

// An outcome that only says what changed: a switch or a key that the epilogue draws.
inline session::Outcome Changes(unsigned changed) {
  session::Outcome outcome;
  outcome.Add(changed);
  return outcome;
}

}  // namespace zet::app
