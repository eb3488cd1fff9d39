// The runner of long commands through the real window: progress dialog, Cancel, failures, and no
// other command while it runs.
#include <QApplication>
#include <QProgressDialog>
#include <QStringList>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "app/plot_picture.h"
#include "app/window_fixture.h"
#include "base/errors.h"

namespace zet::app::testing {
namespace {

class LongTaskTest : public WindowTest {
 protected:
  LongTask& Runner() { return window_->LongWork(); }
};

TEST_F(LongTaskTest, CancelStopsTheWorkAndNoCommandRunsMeanwhile) {
  Start();
  bool commandRan = false, runningWhenShown = false, modal = false;
  QString label;
  // The callback is set before Run because Run returns only when the work has ended; what holds
  // during the work has to be recorded here and checked afterwards.
  Runner().SetProgressShown([&](QProgressDialog& progress) {
    runningWhenShown = Runner().Running();
    label = progress.labelText();
    modal = progress.isModal() || progress.windowModality() == Qt::WindowModal;
    // Sent while the runner is busy, so it has to be dropped, not queued: commandRan is still
    // false after Run.
    window_->RunCommand([&] { commandRan = true; });
    progress.cancel();
  });
  int asked = 0;
  bool stoppedByCancel = false;
  // The loop ends only when goOn returns false, so reaching stoppedByCancel proves that the
  // dialog's cancel got through to the work.
  Runner().Run("scan", [&](const LongTask::Progress& goOn) {
    // Without the cancel this would never end.
    while (goOn(asked, 1000)) {
      ++asked;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    stoppedByCancel = true;
  });
  EXPECT_TRUE(runningWhenShown);
  EXPECT_EQ(label, "scan");
  EXPECT_TRUE(modal);
  EXPECT_FALSE(commandRan);
  EXPECT_TRUE(stoppedByCancel);
  EXPECT_FALSE(Runner().Running());
  // Qt keeps override cursors on a stack; null means that each one set for the run was taken off
  // again.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // Once it has ended, commands run again.
  window_->RunCommand([&] { commandRan = true; });
  EXPECT_TRUE(commandRan);
}

TEST_F(LongTaskTest, AWorkThatEndsByItselfRunsOnAnotherThreadToItsEnd) {
  Start();
  const std::thread::id caller = std::this_thread::get_id();
  // Starts equal to the caller, so the check below also fails if the work never ran.
  std::thread::id worker = caller;
  int pieces = 0;
  bool goOnAtEnd = false;
  Runner().Run("work", [&](const LongTask::Progress& goOn) {
    worker = std::this_thread::get_id();
    for (pieces = 0; pieces < 5; ++pieces) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      // Reports 1 of 5 up to 5 of 5; the last answer is kept and must still be true, as nobody
      // cancelled.
      goOnAtEnd = goOn(pieces + 1, 5);
    }
  });
  EXPECT_NE(worker, caller);
  EXPECT_EQ(pieces, 5);
  EXPECT_TRUE(goOnAtEnd);
  EXPECT_FALSE(Runner().Running());
}

// Under the command's name the dialog shows how far the work is and the time left at its pace.
TEST_F(LongTaskTest, TheDialogShowsThePartsDoneAndTheTimeLeft) {
  Start();
  QStringList labels;
  std::atomic<bool> estimated{false};
  Runner().SetProgressShown([&](QProgressDialog& progress) {
    auto* watch = new QTimer(&progress);
    QObject::connect(watch, &QTimer::timeout, [&labels, &estimated, &progress] {
      labels << progress.labelText();
      if (progress.labelText().contains("left")) estimated = true;
    });
    watch->start(1);
  });
  Runner().Run("search extremum", [&](const LongTask::Progress& goOn) {
    goOn(1, 4);
    // Waits for the dialog to have shown it (bounded, should the dialog never show it).
    for (int wait = 0; !estimated && wait < 20000; ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  Runner().SetProgressShown({});
  ASSERT_TRUE(estimated);
  const QString shown = labels.filter("left").front();
  EXPECT_TRUE(shown.startsWith("search extremum\n1/4 parts, 0:00:")) << shown.toStdString();
  EXPECT_TRUE(shown.contains(" elapsed, about ")) << shown.toStdString();
  EXPECT_EQ(labels.front(), "search extremum");
}

TEST_F(LongTaskTest, WhatTheWorkThrowsReachesTheCallerAndTheWindowStaysUsable) {
  Start();
  struct Case {
    const char* Name;
    std::function<void()> Throw;
  };
  const Case cases[] = {
      {"io", [] { throw base::IoError("night.dat", "No such file or directory"); }},
      {"other", [] { throw std::runtime_error("out of memory"); }},
  };
  // Both cases use one window, so the second Run also shows that the first failure left the runner
  // ready for more work.
  for (const Case& c : cases) {
    bool caught = false;
    try {
      Runner().Run("work", [&](const LongTask::Progress&) { c.Throw(); });
    } catch (const std::exception&) {
      // Catching the common base checks that an exception arrives, not its type or message.
      caught = true;
    }
    EXPECT_TRUE(caught) << c.Name;
    EXPECT_FALSE(Runner().Running()) << c.Name;
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << c.Name;
  }
  bool ran = false;
  window_->RunCommand([&] { ran = true; });
  EXPECT_TRUE(ran);
}

TEST_F(LongTaskTest, APictureResizedWhileTheWorkRunsIsLaidOutForItsNewSizeAfterwards) {
  Start();
  OpenThroughMenu(WriteStar());
  const int before = window_->Picture()->height();
  // The resize finds the work running: no command rescales for it.
  Runner().SetProgressShown([&](QProgressDialog& progress) {
    window_->resize(window_->width(), window_->height() - 300);
    QApplication::processEvents();
    progress.cancel();
  });
  Runner().Run("scan", [&](const LongTask::Progress& goOn) {
    while (goOn(0, 1)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  const int height = window_->Picture()->height();
  ASSERT_LT(height, before - 200);
  window_->Redraw();
  // The stack fills the smaller picture and ends inside it.
  const view::PictureLayout& layout = Work().Buffers.Layout;
  EXPECT_EQ(layout.Height, height);
  EXPECT_LE(layout.PlotBottom, height - 22);
  EXPECT_GT(layout.PlotBottom, height - 22 - layout.Panels);
}

}  // namespace
}  // namespace zet::app::testing
