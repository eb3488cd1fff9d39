#pragma once
// The runner of long commands (the periodogram scans, the extremum search, the weight iteration
// and the figure export): the work runs on a worker thread while a window-modal progress dialog
// shows how far it is and offers "Cancel", and the window runs no other command until it ends.
#include <QProgressDialog>
#include <QString>
#include <QWidget>
#include <functional>

namespace zet::app {

class LongTask {
 public:
  // Asked by the work, from any of its threads: `done` of `total` pieces so far; false once
  // "Cancel" was pressed, and the work should then stop.
  using Progress = std::function<bool(int done, int total)>;

  explicit LongTask(QWidget& parent) : parent_(parent) {}

  // Runs `work` to its end; whatever it throws is thrown here, on the caller's thread.
  void Run(const QString& label, const std::function<void(const Progress&)>& work);
  bool Running() const { return running_; }

  // Called with the progress dialog once it is shown, before the work starts (tests cancel it).
  void SetProgressShown(std::function<void(QProgressDialog&)> shown) {
    progressShown_ = std::move(shown);
  }

 private:
  QWidget& parent_;
  bool running_ = false;
  std::function<void(QProgressDialog&)> progressShown_;
};

}  // namespace zet::app
