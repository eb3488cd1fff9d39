/*
 * Asks for the size and distribution of a random table and returns the answers as raw text plus an
 * enum value. The constructor builds the controls once, and Ask shows them and reads them after
 * exec returns. The counts are not checked here, so the caller has to cope with empty or
 * non-numeric text.
 */
#include "app/dialogs/random_dialog.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zet::app {

RandomDialog::RandomDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("ZET - Generate Random");
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  points_ = new QLineEdit("100", this);
  points_->setAccessibleName("Number of points");
  form->addRow("Number of points", points_);
  channels_ = new QLineEdit("10", this);
  channels_->setAccessibleName("Number of channels");
  form->addRow("Number of channels", channels_);
  auto* box = new QGroupBox("Choose Random Distribution", this);
  auto* boxLayout = new QVBoxLayout(box);
  distribution_ = new QButtonGroup(this);
  auto* homogeneous = new QRadioButton("Homogeneous", box);
  auto* gaussian = new QRadioButton("Gaussian", box);
  homogeneous->setChecked(true);
  // The ids link the buttons to Ask, which takes 1 for Gaussian and any other id for Homogeneous.
  distribution_->addButton(homogeneous, 0);
  distribution_->addButton(gaussian, 1);
  boxLayout->addWidget(homogeneous);
  boxLayout->addWidget(gaussian);
  layout->addWidget(box);
  auto* generate = new QPushButton("Generate", this);
  generate->setDefault(true);
  layout->addWidget(generate);
  connect(generate, &QPushButton::clicked, this, &QDialog::accept);
}

RandomFields RandomDialog::Ask() {
  // The result of exec is ignored, so a caller cannot tell Generate from closing the window.
  exec();
  RandomFields fields;
  fields.PointsText = points_->text().toStdString();
  fields.ChannelsText = channels_->text().toStdString();
  fields.Distribution = distribution_->checkedId() == 1
                            ? transforms::RandomDistribution::Gaussian
                            : transforms::RandomDistribution::Homogeneous;
  return fields;
}

}  // namespace zet::app
