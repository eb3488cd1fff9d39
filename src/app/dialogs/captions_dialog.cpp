#include "app/dialogs/captions_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zet::app {
namespace {

QString U(const char* utf8) {
  return QString::fromUtf8(utf8);
}

QFont FontOf(const view::CaptionText& caption) {
  QFont font;
  if (!caption.Font.empty()) font.fromString(QString::fromStdString(caption.Font));
  return font;
}

}  // namespace

CaptionsDialog::CaptionsDialog(QWidget* parent, view::Captions& captions,
                               std::function<void()> changed, FontQuestion askFont)
    : QDialog(parent),
      captions_(captions),
      changed_(std::move(changed)),
      askFont_(std::move(askFont)) {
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
    for (std::size_t i = 0; i < pages_.size(); ++i)
      Caption(static_cast<int>(i)).Text = pages_[i].Text->text().toStdString();
    changed_();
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
  connect(p.Text, &QLineEdit::textEdited, this, [this, index](const QString& text) {
    Caption(index).Text = text.toStdString();
    changed_();
  });
  connect(p.X, &QSpinBox::valueChanged, this, [this, index] { Move(index); });
  connect(p.Y, &QSpinBox::valueChanged, this, [this, index] { Move(index); });
  connect(font, &QPushButton::clicked, this, [this, index, text = p.Text] {
    if (const std::optional<QFont> chosen = askFont_(FontOf(Caption(index)))) {
      Caption(index).Font = chosen->toString().toStdString();
      text->setFont(*chosen);
      changed_();
    }
  });
  return page;
}

view::CaptionText& CaptionsDialog::Caption(int index) const {
  view::CaptionText* const captions[] = {&captions_.Figure, &captions_.Vertical,
                                         &captions_.Horizontal};
  return *captions[index];
}

void CaptionsDialog::Move(int index) {
  if (filling_) return;
  const Page& p = pages_[static_cast<std::size_t>(index)];
  view::CaptionText& caption = Caption(index);
  caption.X = p.X->value();
  caption.Y = p.Y->value();
  caption.Moved = true;
  changed_();
}

void CaptionsDialog::Fill() {
  filling_ = true;
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    const view::CaptionText& caption = Caption(static_cast<int>(i));
    pages_[i].Text->setText(QString::fromStdString(caption.Text));
    pages_[i].Text->setFont(FontOf(caption));
    pages_[i].X->setValue(caption.X);
    pages_[i].Y->setValue(caption.Y);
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
