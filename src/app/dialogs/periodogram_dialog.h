#pragma once
// "ZET: Periodogram parameters": the scan's fields, the time span and the D_phi line with its red
// hint, "for all channels" shared with the Polynomial dialog, and the list of nights for the
// batch mode, and the method of the search with its own fields (analysis/method_scan). Every change
// runs analysis::CheckPeriodogramFields and analysis::CheckMethodFields and shows the outcome.
// The computation is analysis/periodogram; the shell's counterpart cli/periodogram_command.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <optional>
#include <string>
#include <vector>

#include "analysis/method_scan.h"
#include "analysis/periodogram_settings.h"
#include "app/dialogs/shared_switches.h"
#include "app/prompter.h"

namespace zet::app {

class PeriodogramDialog : public QDialog {
 public:
  static constexpr const char* Caption = "ZET: Periodogram parameters";

  struct Context {
    analysis::PeriodogramSettings Current;  // shown again when the dialog is cancelled
    base::Real DocumentSpan = 0;            // the time span outside the batch mode
    char DecimalPoint = '.';
    bool ErrorPairsOn = false;  // "used sigma" is offered, and checked, only then
    bool FitAllChannels = false;
    std::optional<std::vector<std::string>> NightList;  // "table.obs" when there is one
    bool ValuesAreFluxes = false;                       // for the dips of box least squares
  };
  struct Confirmed {
    analysis::PeriodogramSettings Settings;
    bool UseSigma = false;
    bool AllChannels = false;
    std::vector<std::string> Nights;  // the list as shown
    analysis::MethodSettings Method;  // the search; least squares unless another is chosen
  };

  explicit PeriodogramDialog(QWidget* parent);

  // Runs the dialog; nullopt when cancelled. "for all channels" opens as the fit has it and is
  // left in `shared` as the user leaves it. The check's messages and the answer to
  // "Lafler-Kinman-Kholopov" go to `prompter`.
  std::optional<Confirmed> Ask(const Context& context, SharedSwitches& shared, Prompter& prompter);
  // These settings in the fields, in place of what was typed (a settings file was read, a scan
  // was cancelled).
  void Show(const analysis::PeriodogramSettings& settings);

 private:
  analysis::PeriodogramFields Fields() const;
  void SetFields(const analysis::PeriodogramFields& fields);
  std::vector<std::string> ListLines() const;
  // The check of the fields as they stand, shown; its messages only with `showMessages`.
  analysis::PeriodogramCheck Check(bool showMessages);
  // The method chosen, nullopt and `refusal` set when its fields do not fit the grid.
  std::optional<analysis::MethodSettings> Method(const analysis::PeriodogramCheck& check,
                                                 std::string& refusal) const;
  void Changed(bool batchToggled);

  // One per row of table::PeriodogramFieldTable, in its order.
  std::vector<QLineEdit*> edits_;
  QComboBox* method_ = nullptr;
  QLineEdit* bins_ = nullptr;
  QLineEdit* covers_ = nullptr;
  QLineEdit* durations_ = nullptr;
  QCheckBox* batchMode_ = nullptr;
  QCheckBox* usedSigma_ = nullptr;
  QCheckBox* allChannels_ = nullptr;
  QCheckBox* laflerKinmanKholopov_ = nullptr;
  QLabel* deltaT_ = nullptr;
  QLabel* dPhi_ = nullptr;
  QLabel* hint_ = nullptr;
  QPushButton* ok_ = nullptr;
  QListWidget* list_ = nullptr;
  bool showing_ = false;  // the dialog is writing its own fields: no change to report

  // Valid while Ask runs.
  const Context* context_ = nullptr;
  Prompter* prompter_ = nullptr;
};

}  // namespace zet::app
