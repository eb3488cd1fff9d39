/*
 * Runs two small modal dialogs, one for the coefficients and switches of a linear transform, one
 * for a single threshold. In both, Ask waits in exec while the "Ok" handler parses the boxes, and
 * the dialog closes with success only if the parse succeeds. The parsed values live in members,
 * which Ask copies out after acceptance.
 */
#include "app/dialogs/linear_transform_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/decimal_text.h"

namespace zet::app {

namespace {

QLineEdit* Box(QWidget* parent, const char* text, const char* name) {
  auto* box = new QLineEdit(text, parent);
  box->setAccessibleName(name);
  box->setMaximumWidth(90);
  return box;
}

// Blue marks a box whose text was parsed, red one whose text was not.
void Colour(QLineEdit* box, bool parsed) {
  QPalette palette = box->palette();
  palette.setColor(QPalette::Text, parsed ? Qt::blue : Qt::red);
  box->setPalette(palette);
}

}  // namespace

LinearTransformDialog::LinearTransformDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Linear Transform");
  auto* layout = new QVBoxLayout(this);
  auto* line = new QHBoxLayout;
  layout->addLayout(line);
  a_ = Box(this, "0", "a");
  b_ = Box(this, "1", "b");
  d_ = Box(this, "0", "d");
  k_ = Box(this, "1", "k");
  line->addWidget(new QLabel("y=", this));
  line->addWidget(a_);
  line->addWidget(new QLabel("+", this));
  line->addWidget(b_);
  line->addWidget(new QLabel("*y + ", this));
  line->addWidget(d_);
  line->addWidget(new QLabel("*y [ ", this));
  line->addWidget(k_);
  line->addWidget(new QLabel(" ] ", this));
  allPoints_ = new QCheckBox("for _all_ points   |   current point only", this);
  allPoints_->setChecked(true);
  currentChannel_ = new QCheckBox("for current channel  |   time (0)", this);
  currentChannel_->setChecked(true);
  layout->addWidget(allPoints_);
  layout->addWidget(currentChannel_);
  // Connected after both boxes were ticked, so they start ticked together. From then on, ticking
  // the channel box clears "all points", but the link is one-way: "all points" can be ticked again
  // afterwards, and unticking the channel box changes nothing.
  connect(currentChannel_, &QCheckBox::toggled, this, [this](bool on) {
    if (on) allPoints_->setChecked(false);
  });
  auto* ok = new QPushButton("Ok", this);
  ok->setDefault(true);
  layout->addWidget(ok);
  connect(ok, &QPushButton::clicked, this, &LinearTransformDialog::PressOk);
}

std::optional<transforms::LinearTransformSettings> LinearTransformDialog::Ask() {
  if (exec() != QDialog::Accepted) return std::nullopt;
  return settings_;
}

void LinearTransformDialog::PressOk() {
  // The settings of the last accepted "Ok" go into the parse along with the four texts.
  const transforms::LinearTransformParse parse =
      transforms::ParseLinearTransformFields({a_->text().toStdString(), b_->text().toStdString(),
                                              d_->text().toStdString(), k_->text().toStdString()},
                                             settings_);
  // The same order as the texts given to the parser, since Parsed is read by position.
  QLineEdit* boxes[4] = {a_, b_, d_, k_};
  for (int i = 0; i < 4; ++i) Colour(boxes[i], parse.Parsed[i]);
  // The colours are set before this return, so a refusal shows which boxes failed; settings_ keeps
  // its former values.
  if (!parse.Accepted) return;
  settings_ = parse.Settings;
  settings_.AllPoints = allPoints_->isChecked();
  settings_.CurrentChannel = currentChannel_->isChecked();
  accept();
}

ThresholdDialog::ThresholdDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Form35");
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(new QLabel("boundary of signal ", this));
  threshold_ = Box(this, "0", "boundary of signal");
  layout->addWidget(threshold_);
  auto* ok = new QPushButton("Ok", this);
  ok->setDefault(true);
  layout->addWidget(ok);
  connect(ok, &QPushButton::clicked, this, [this] {
    // A text that does not parse leaves the dialog open, without a message.
    if (base::ParseDecimal(threshold_->text().toStdString(), value_)) accept();
  });
}

std::optional<base::Real> ThresholdDialog::Ask() {
  if (exec() != QDialog::Accepted) return std::nullopt;
  return value_;
}

}  // namespace zet::app
