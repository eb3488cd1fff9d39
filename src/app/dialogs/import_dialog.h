#pragma once
// "Import choices": how Open, reLoad, Add Data and Add Fig read files from elsewhere (the time
// and value columns, a long table's band and object, the flux of a light curve, its quality mask,
// the time scale where the file does not say it, the errors, a ".dat" read as a delimited
// table). "OK" is accepted by formats::ParseImportFields, the shell's check of its import
// options; its refusal shows under the fields while the dialog stays open.
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <array>
#include <optional>

#include "formats/import_request.h"

namespace zet::app {

class ImportDialog : public QDialog {
 public:
  static constexpr const char* Caption = "Import choices";

  explicit ImportDialog(QWidget* parent);

  // The fields opened on `current`; the accepted request, nullopt when cancelled.
  std::optional<formats::ImportRequest> Ask(const formats::ImportRequest& current);

 private:
  formats::ImportFields Fields() const;
  void PressOk();

  // time, columns, band, object, flux, quality mask, time scale
  std::array<QLineEdit*, 7> fields_{};
  QCheckBox* errors_ = nullptr;
  QCheckBox* delimited_ = nullptr;
  QLabel* refusal_ = nullptr;
  std::optional<formats::ImportRequest> accepted_;
};

}  // namespace zet::app
