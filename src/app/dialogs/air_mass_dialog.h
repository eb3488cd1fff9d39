#pragma once
// "z(m)": the star's right ascension and declination and the telescope's longitude and latitude,
// with Greek labels. The fields keep what was typed between openings; an empty pair gets its
// defaults before the dialog is shown.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <array>
#include <optional>

#include "astro/air_mass.h"

namespace zet::app {

class AirMassDialog : public QDialog {
 public:
  static constexpr const char* Caption = "\u03b1";

  explicit AirMassDialog(QWidget* parent);

  // The four numbers on "OK" (decimal point "." or ","); nullopt on "Cancel". A field that is not
  // a coordinate keeps the dialog open with the reason in its status line.
  std::optional<astro::AirMassCoordinates> Ask();

 private:
  void PressOk();

  std::array<QLineEdit*, 4> fields_{};
  QLabel* status_ = nullptr;
  std::optional<astro::AirMassCoordinates> accepted_;
};

}  // namespace zet::app
