#include "app/long_task.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <exception>
#include <thread>

#include "session/many_files.h"

namespace zet::app {

namespace {

// The busy cursor and the running flag for as long as the work runs, whatever way it ends.
class RunningScope {
 public:
  explicit RunningScope(bool& running) : running_(running) {
    running_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~RunningScope() {
    QApplication::restoreOverrideCursor();
    running_ = false;
  }
  RunningScope(const RunningScope&) = delete;
  RunningScope& operator=(const RunningScope&) = delete;

 private:
  bool& running_;
};

}  // namespace

void LongTask::Run(const QString& label, const std::function<void(const Progress&)>& work) {
  RunningScope scope(running_);
  QProgressDialog progress(label, "Cancel", 0, 0, &parent_);
  progress.setWindowTitle("ZET");
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(0);
  progress.setAutoClose(false);
  progress.setAutoReset(false);
  std::atomic<bool> stop{false};
  std::atomic<int> done{0}, total{0};
  QObject::connect(&progress, &QProgressDialog::canceled, [&stop] { stop = true; });
  progress.show();
  if (progressShown_) progressShown_(progress);
  if (progress.wasCanceled()) stop = true;

  std::atomic<bool> finished{false};
  std::exception_ptr failure;
  // Asked from the work's threads, several at once: the count only grows.
  auto goOn = [&](int piecesDone, int pieces) {
    total = pieces;
    int seen = done;
    while (piecesDone > seen && !done.compare_exchange_weak(seen, piecesDone)) {
    }
    return !stop.load();
  };
  std::thread worker([&] {
    try {
      work(goOn);
    } catch (...) {
      failure = std::current_exception();
    }
    finished = true;
  });
  const auto start = std::chrono::steady_clock::now();
  QEventLoop loop;
  QTimer poll;
  poll.setInterval(25);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (total > 0) {
      progress.setMaximum(total);
      progress.setValue(done);
      // The time left as the pace so far gives it, under the command's name.
      if (done > 0) {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const std::string left = session::ProgressText(done, total, "parts", seconds);
        progress.setLabelText(label + "\n" + QString::fromStdString(left));
      }
    }
    if (progress.wasCanceled()) stop = true;
    if (finished) loop.quit();
  });
  poll.start();
  if (!finished) loop.exec();
  worker.join();
  progress.hide();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace zet::app
