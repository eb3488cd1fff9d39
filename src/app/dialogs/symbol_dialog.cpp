#include "app/dialogs/symbol_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace zet::app {

SymbolDialog::SymbolDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(Caption);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  symbols_ = new QComboBox(this);
  symbols_->setAccessibleName("How to show");
  symbols_->addItems({"point", "circle", "line", "circle and line"});
  symbols_->setCurrentText("circle");
  form->addRow("How to show", symbols_);
  radiusCaption_ = new QLabel("Radius X ", this);
  radius_ = new QSpinBox(this);
  radius_->setAccessibleName("Radius X ");
  radius_->setRange(view::MinSymbolRadius, view::MaxSymbolRadius);
  radius_->setValue(2);
  form->addRow(radiusCaption_, radius_);
  layout->addLayout(form);
  valueTicks_ = new QCheckBox("Values on the vertical axes", this);
  valueTicks_->setChecked(true);
  layout->addWidget(valueTicks_);
  auto* buttons = new QHBoxLayout();
  auto* colour = new QPushButton("Color", this);
  auto* ok = new QPushButton("&OK", this);
  auto* cancel = new QPushButton("&Cancel", this);
  for (QPushButton* button : {colour, ok, cancel}) buttons->addWidget(button);
  layout->addLayout(buttons);
  connect(symbols_, &QComboBox::currentTextChanged, this,
          [this](const QString& text) { SymbolChosen(text); });
  connect(colour, &QPushButton::clicked, this, [this] {
    const view::Rgb& c = symbol_->DrawingColour;
    if (const std::optional<QColor> chosen = (*askColour_)(QColor(c.R, c.G, c.B)))
      symbol_->DrawingColour = {chosen->red(), chosen->green(), chosen->blue()};
  });
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void SymbolDialog::SymbolChosen(const QString& text) {
  // "line" leaves the radius as it is shown.
  if (text.contains("circle")) {
    radiusCaption_->show();
    radius_->show();
  } else if (text == "point") {
    radiusCaption_->hide();
    radius_->hide();
  }
}

bool SymbolDialog::Ask(view::SymbolSettings& symbol, const ColourQuestion& askColour) {
  symbol_ = &symbol;
  askColour_ = &askColour;
  const view::SymbolSettings before = symbol;
  const bool confirmed = exec() == QDialog::Accepted;
  if (confirmed) {
    symbol.Name = symbols_->currentText().toStdString();
    symbol.Radius = radius_->value();
    symbol.ValueTicks = valueTicks_->isChecked();
  } else {
    symbol = before;  // Cancel changes nothing, a colour chosen meanwhile included
  }
  symbol_ = nullptr;
  askColour_ = nullptr;
  return confirmed;
}

}  // namespace zet::app
