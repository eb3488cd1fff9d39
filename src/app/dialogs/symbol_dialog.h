#pragma once
// "Symbol": how points are shown and the radius of their discs, and whether the vertical axes
// carry values; its "Color" button sets the drawing colour at once. The list and the spin field
// keep their values between openings.
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QSpinBox>
#include <functional>
#include <optional>

#include "view/symbol_settings.h"

namespace zet::app {

class SymbolDialog : public QDialog {
 public:
  static constexpr const char* Caption = "Symbol";
  using ColourQuestion = std::function<std::optional<QColor>(const QColor&)>;

  explicit SymbolDialog(QWidget* parent);

  // Runs the dialog over `symbol`: "&OK" takes the list's symbol, the radius and the value-axis
  // switch and returns true (the picture is drawn again); "&Cancel" makes the symbol "point" and
  // returns false. "Color" changes the drawing colour whichever way the dialog ends.
  bool Ask(view::SymbolSettings& symbol, const ColourQuestion& askColour);

 private:
  void SymbolChosen(const QString& text);

  QComboBox* symbols_ = nullptr;
  QLabel* radiusCaption_ = nullptr;
  QSpinBox* radius_ = nullptr;
  QCheckBox* valueTicks_ = nullptr;
  view::SymbolSettings* symbol_ = nullptr;
  const ColourQuestion* askColour_ = nullptr;
};

}  // namespace zet::app
