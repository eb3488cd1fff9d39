#pragma once
// "Barycentric correction": the star's coordinates typed on one line, split by ">>" into six
// fields, or looked up by name with "Resolve" and kept in the stars list; the direction of the
// conversion and the precise mode. Created once; the fields and the list stay between openings.
// The lookup itself is the command's: the dialog calls what Ask is given.
// The computation is astro/barycentric; the shell's counterparts cli/barycentric_command and
// cli/resolve_command.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "session/astro.h"

namespace zet::app {

class Prompter;

class BarycentricDialog : public QDialog {
 public:
  static constexpr const char* Caption = "Barycentric correction";

  using Confirmed = session::BarycentricRequest;
  // Looks a name up (it passed astro::NameRefusal); may block.
  using Resolver = session::NameLookup;

  explicit BarycentricDialog(QWidget* parent);

  std::optional<Confirmed> Ask(const Resolver& resolve, Prompter& prompter);

  // The stars list: filled sorted once, then new items go to its end.
  void SetStarsList(const std::vector<std::string>& items);
  std::vector<std::string> StarsList() const;
  // A lookup of this run returned a reply: the list is to be written at each close.
  bool LookupMade() const { return lookupMade_; }

 private:
  void Resolve();
  void AddItem(const std::string& item);
  std::string TypedText() const;
  void Split();  // ">>"
  void PressOk();

  QComboBox* object_ = nullptr;  // cbObject
  QPushButton* resolve_ = nullptr;
  QLineEdit* coordinates_ = nullptr;  // coorded
  QLabel* status_ = nullptr;          // lbStatus
  QCheckBox* toGeocentric_ = nullptr;
  QCheckBox* precise_ = nullptr;
  std::array<QLineEdit*, 6> fields_{};
  bool lookupMade_ = false;

  // Valid while Ask runs.
  const Resolver* resolver_ = nullptr;
  Prompter* prompter_ = nullptr;
  std::optional<Confirmed> accepted_;
};

}  // namespace zet::app
