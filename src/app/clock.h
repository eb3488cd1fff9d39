#pragma once
// Today's date comes through this, so that what depends on it can be tested on a fixed day.
#include <QDate>

namespace zet::app {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual QDate Today() const = 0;  // the local date
};

class SystemClock : public Clock {
 public:
  QDate Today() const override { return QDate::currentDate(); }
};

}  // namespace zet::app
