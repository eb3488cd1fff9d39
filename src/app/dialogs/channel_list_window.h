#pragma once
// "list of file names": the captions of the channels; a click on one makes it the cursor
// channel. Not modal, so it can stay open beside the picture.
#include <QDialog>
#include <QListWidget>
#include <functional>
#include <string>
#include <vector>

namespace zet::app {

class ChannelListWindow : public QDialog {
 public:
  explicit ChannelListWindow(QWidget* parent);
  // Shows the captions; a click on a line runs `chosen` with its channel (from 1) for as long as
  // the window shows these captions.
  void Show(const std::vector<std::string>& captions, std::function<void(int)> chosen);

 private:
  QListWidget* list_;
  std::function<void(int)> chosen_;
};

}  // namespace zet::app
