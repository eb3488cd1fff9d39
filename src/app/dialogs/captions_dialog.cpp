/*
 * Edits three caption labels in place through three pages of the same layout, one per label. Index
 * 0, 1 or 2 ties a page to its label in pages_ and labels_. Data flows both ways: Fill copies the
 * labels into the controls, while the signal handlers made in BuildPage write user edits straight
 * back to the labels. The filling_ flag keeps the first direction from triggering the second.
 */
#include "app/dialogs/captions_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zet::app {
namespace {

QString U(const char* utf8) {
  return QString::fromUtf8(utf8);
}

}  // namespace

CaptionsDialog::CaptionsDialog(QWidget* parent, std::array<QLabel*, 3> labels, FontQuestion askFont)
    : QDialog(parent), labels_(labels), askFont_(std::move(askFont)) {
  setWindowTitle(U("Подписи"));
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  auto* pages = new QTabWidget(this);
  pages->addTab(BuildPage(0, "Координаты надписи по х", "Координаты надписи по y"),
                U("Подпись к рис."));
  auto* axes = new QTabWidget(pages);
  axes->addTab(BuildPage(1, "Коордиты надписи по х", "Коордиты надписи по y"), U("Подпись к  Y"));
  axes->addTab(BuildPage(2, "Коордиты надписи по х", "Коордиты надписи по y"), U("Подпись к  X"));
  pages->addTab(axes, U("Подписи к осям"));
  layout->addWidget(pages);
  auto* buttons = new QHBoxLayout();
  auto* ok = new QPushButton("OK", this);
  auto* cancel = new QPushButton(U("&Отмена"), this);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, [this] {
    for (std::size_t i = 0; i < labels_.size(); ++i) {
      labels_[i]->setText(pages_[i].Text->text());
      // The size is recomputed after each change of text or font; a label keeps its old size
      // otherwise and would cut off a longer caption.
      labels_[i]->adjustSize();
    }
    close();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::close);
}

QWidget* CaptionsDialog::BuildPage(int index, const char* xCaption, const char* yCaption) {
  static constexpr const char* Names[] = {"figure caption", "value-axis caption",
                                          "time-axis caption"};
  auto* page = new QWidget(this);
  auto* grid = new QGridLayout(page);
  Page& p = pages_[static_cast<std::size_t>(index)];
  p.Text = new QLineEdit(page);
  p.Text->setAccessibleName(Names[index]);
  p.X = new QSpinBox(page);
  p.Y = new QSpinBox(page);
  p.X->setAccessibleName(QString(Names[index]) + " x");
  p.Y->setAccessibleName(QString(Names[index]) + " y");
  // A spin box starts with the range 0 to 99, which would turn a label position of 350 into 99.
  // Negative values allow a label partly outside its parent's left or top edge.
  for (QSpinBox* spin : {p.X, p.Y}) spin->setRange(-20000, 20000);
  auto* font = new QPushButton(U("Шрифт"), page);
  font->setAccessibleName(QString(Names[index]) + " font");
  grid->addWidget(new QLabel(U("Текст надписи:"), page), 0, 0);
  grid->addWidget(p.Text, 1, 0, 1, 2);
  grid->addWidget(font, 1, 2);
  grid->addWidget(new QLabel(U(xCaption), page), 2, 0);
  grid->addWidget(p.X, 2, 1);
  grid->addWidget(new QLabel(U(yCaption), page), 3, 0);
  grid->addWidget(p.Y, 3, 1);
  QLabel* label = labels_[static_cast<std::size_t>(index)];
  // textEdited fires only for the user's typing, not for setText, so Fill can load this field
  // without writing to the label.
  connect(p.Text, &QLineEdit::textEdited, this, [label](const QString& text) {
    label->setText(text);
    label->adjustSize();
  });
  connect(p.X, &QSpinBox::valueChanged, this, [this, index] { Move(index); });
  connect(p.Y, &QSpinBox::valueChanged, this, [this, index] { Move(index); });
  connect(font, &QPushButton::clicked, this, [this, label, text = p.Text] {
    // An empty answer leaves the label's font alone. A chosen font is also applied to the text
    // field, so that the field previews the caption.
    if (const std::optional<QFont> chosen = askFont_(label->font())) {
      label->setFont(*chosen);
      label->adjustSize();
      text->setFont(*chosen);
    }
  });
  return page;
}

void CaptionsDialog::Move(int index) {
  // setValue emits valueChanged, so Fill would otherwise move the label halfway through. For a
  // label at (40, 25) with both boxes at 0, setting X would move it to (40, 0), and the next line
  // of Fill would then read 0 as its y.
  if (filling_) return;
  const Page& p = pages_[static_cast<std::size_t>(index)];
  labels_[static_cast<std::size_t>(index)]->move(p.X->value(), p.Y->value());
}

void CaptionsDialog::Fill() {
  filling_ = true;
  for (std::size_t i = 0; i < labels_.size(); ++i) {
    pages_[i].Text->setText(labels_[i]->text());
    pages_[i].Text->setFont(labels_[i]->font());
    pages_[i].X->setValue(labels_[i]->x());
    pages_[i].Y->setValue(labels_[i]->y());
  }
  filling_ = false;
}

void CaptionsDialog::showEvent(QShowEvent* event) {
  Fill();
  QDialog::showEvent(event);
}

void CaptionsDialog::Open() {
  // show() sends no show event to a window that is already visible, so filling here refreshes the
  // pages in that case too; showEvent covers the dialog being shown by other means.
  Fill();
  show();
  raise();
  activateWindow();
}

}  // namespace zet::app
