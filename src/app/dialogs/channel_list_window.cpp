#include "app/dialogs/channel_list_window.h"

#include <QVBoxLayout>

namespace zet::app {

ChannelListWindow::ChannelListWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle("list of file names");
  setModal(false);
  list_ = new QListWidget(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(list_);
  resize(480, 260);
  connect(list_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { Choose(list_->row(item)); });
}

void ChannelListWindow::SetCaptions(const std::vector<std::string>& captions) {
  list_->clear();
  for (const std::string& caption : captions) list_->addItem(QString::fromLocal8Bit(caption));
}

void ChannelListWindow::Choose(int row) {
  if (row >= 0 && row < list_->count() && chosen_) chosen_(row + 1);
}

}  // namespace zet::app
