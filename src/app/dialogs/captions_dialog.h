#pragma once
// "Подписи": the texts, fonts and places of the three captions over the picture. Not modal:
// typing and the position fields change the captions record at once, and the window shows the
// labels from it. The places are picture coordinates and are shown as they are.
#include <QDialog>
#include <QFont>
#include <QLineEdit>
#include <QSpinBox>
#include <array>
#include <functional>
#include <optional>

#include "view/captions.h"

namespace zet::app {

class CaptionsDialog : public QDialog {
 public:
  using FontQuestion = std::function<std::optional<QFont>(const QFont&)>;

  // `changed` runs after every change of `captions`, which outlives the dialog.
  CaptionsDialog(QWidget* parent, view::Captions& captions, std::function<void()> changed,
                 FontQuestion askFont);

  // Fills the pages from the captions and shows the dialog without waiting.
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
  // The free caption, the value-axis caption, the time-axis caption.
  view::CaptionText& Caption(int index) const;

  view::Captions& captions_;
  std::function<void()> changed_;
  std::array<Page, 3> pages_;
  FontQuestion askFont_;
  bool filling_ = false;
};

}  // namespace zet::app
