#pragma once
// "Size of the pictures": the presets, the five numeric fields, "size of lines", "color", and
// the figure for print: "paper style" with its "binned means" over a phase curve.
// The fields keep what was typed between openings; "OK" is accepted by view::ParseExportFields,
// and a refused field turns red while the dialog stays open.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <array>
#include <optional>

#include "view/export_settings.h"

namespace zet::app {

class PictureSizeDialog : public QDialog {
 public:
  static constexpr const char* Caption = "Size of the pictures";

  explicit PictureSizeDialog(QWidget* parent);

  struct Confirmed {
    view::ExportSettings Settings;
    bool DisplaySize = false;  // "use display's property": the screen picture's size
  };
  // Runs the dialog over the settings in force; nullopt when cancelled. The fields a refused
  // "OK" had already read stay in `current`.
  std::optional<Confirmed> Ask(view::ExportSettings& current);

 private:
  void PresetChosen(int index);
  view::ExportFields Fields() const;
  void SetFields(const view::ExportFields& fields);
  void PressOk();

  QComboBox* presets_ = nullptr;
  // height, width, radius, pen width, symbol size: the order "OK" reads them.
  std::array<QLineEdit*, 5> numbers_{};
  QLineEdit* lines_ = nullptr;
  QCheckBox* colour_ = nullptr;
  QCheckBox* paper_ = nullptr;
  QLineEdit* bins_ = nullptr;
  view::ExportSettings* current_ = nullptr;
  std::optional<Confirmed> accepted_;
};

}  // namespace zet::app
