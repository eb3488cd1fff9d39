#pragma once
// "Prediction of Extrema": an ephemeris, a start and an end date (pickers and day numbers kept in
// step), the phase, the optional geocentric correction and the extra time zone; "Ok" lists the
// extrema in the output box. Created once; its fields stay between openings. The listing itself
// is the command's: "Ok" calls what Run is given.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>
#include <string>
#include <vector>

#include "app/clock.h"
#include "astro/prediction.h"
#include "session/outcome.h"

namespace zet::app {

class Prompter;

class PredictionDialog : public QDialog {
 public:
  static constexpr const char* Caption = "Prediction of Extrema";
  // The lines to show as messages, the notes for the line under them, or a refusal.
  using Predictor = std::function<session::Outcome(const astro::PredictionFields& fields)>;

  PredictionDialog(QWidget* parent, const Clock& clock);

  // Shows the dialog until it is closed.
  void Run(const Predictor& predict, Prompter& prompter);

  // Today's day number minus today's serial (days from 30 December 1899): 2415018.
  long long DateOffset() const { return dateOffset_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  astro::PredictionFields Fields() const;
  void PickerChanged();
  void DayNumberEdited();
  void PressOk();
  QDate DateOf(long long dayNumber) const;
  static long long DayNumberOf(const QDate& date);
  void WriteDayNumbers();

  const Clock& clock_;
  long long dateOffset_ = 0;
  QDateEdit* start_ = nullptr;
  QDateEdit* end_ = nullptr;
  QLineEdit* startDay_ = nullptr;
  QLineEdit* endDay_ = nullptr;
  QLineEdit* epoch_ = nullptr;
  QLineEdit* period_ = nullptr;
  QLineEdit* quadratic_ = nullptr;
  QLineEdit* phase_ = nullptr;
  QCheckBox* geocentric_ = nullptr;
  QCheckBox* precise_ = nullptr;
  QLineEdit* rightAscension_ = nullptr;
  QComboBox* sign_ = nullptr;
  QLineEdit* declination_ = nullptr;
  QComboBox* extraHours_ = nullptr;
  QPlainTextEdit* output_ = nullptr;
  QLabel* note_ = nullptr;       // the listing's notes (the form the epoch was taken in)
  bool settingPickers_ = false;  // a picker set from a day number does not rewrite the boxes

  // Valid while Run runs.
  const Predictor* predict_ = nullptr;
  Prompter* prompter_ = nullptr;
};

}  // namespace zet::app
