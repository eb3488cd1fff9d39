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
  void SetCaptions(const std::vector<std::string>& captions);
  // Runs with the channel (from 1) of the clicked line.
  void SetChosen(std::function<void(int)> chosen) { chosen_ = std::move(chosen); }
  QListWidget* List() const { return list_; }
  void Choose(int row);  // what a click on the line `row` (from 0) does

 private:
  QListWidget* list_;
  std::function<void(int)> chosen_;
};

}  // namespace zet::app
