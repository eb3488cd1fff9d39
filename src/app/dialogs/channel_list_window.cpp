/*
 * Lists captions in a modeless window and reports clicks through a callback. Show replaces the
 * lines and the callback together, so a click is never reported to the receiver of an earlier
 * list.
 */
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
  connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    // List rows count from 0 and channels from 1, so the top line reports channel 1.
    if (chosen_) chosen_(list_->row(item) + 1);
  });
}

void ChannelListWindow::Show(const std::vector<std::string>& captions,
                             std::function<void(int)> chosen) {
  list_->clear();
  for (const std::string& caption : captions) list_->addItem(QString::fromLocal8Bit(caption));
  chosen_ = std::move(chosen);
  show();
  raise();
}

}  // namespace zet::app
