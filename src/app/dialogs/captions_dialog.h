#pragma once
// "Подписи": the texts, fonts and places of the three caption labels over the picture. Not
// modal: typing and the position fields change the labels at once. The labels stand on the
// picture itself, so their places are already picture coordinates and are shown as they are.
#include <QDialog>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <array>
#include <functional>
#include <optional>

namespace zet::app {

class CaptionsDialog : public QDialog {
 public:
  using FontQuestion = std::function<std::optional<QFont>(const QFont&)>;

  // `labels`: the free caption, the value-axis caption, the time-axis caption.
  CaptionsDialog(QWidget* parent, std::array<QLabel*, 3> labels, FontQuestion askFont);

  // Fills the pages from the labels and shows the dialog without waiting.
  void Open();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  struct Page {
    QLineEdit* Text = nullptr;
    QSpinBox* X = nullptr;
    QSpinBox* Y = nullptr;
  };
  QWidget* BuildPage(int index, const char* xCaption, const char* yCaption);
  void Fill();
  void Move(int index);

  std::array<QLabel*, 3> labels_;
  std::array<Page, 3> pages_;
  FontQuestion askFont_;
  bool filling_ = false;
};

}  // namespace zet::app
