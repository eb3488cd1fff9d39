#pragma once
// The time sources of the program, behind an interface so date-dependent output can be tested.
#include <QDate>
#include <QElapsedTimer>

namespace zet::app {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual long long Milliseconds() = 0;  // a monotonic millisecond count
  virtual QDate Today() = 0;
};

class SystemClock : public Clock {
 public:
  SystemClock() { timer_.start(); }
  long long Milliseconds() override { return timer_.elapsed(); }
  QDate Today() override { return QDate::currentDate(); }

 private:
  QElapsedTimer timer_;
};

}  // namespace zet::app
