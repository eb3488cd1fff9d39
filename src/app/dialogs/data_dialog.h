#pragma once
// "Данные": fixed texts about extrema counts and mean values; nothing fills it.
#include <QDialog>

namespace zet::app {

class DataDialog : public QDialog {
 public:
  explicit DataDialog(QWidget* parent);
};

}  // namespace zet::app
