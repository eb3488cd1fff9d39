#pragma once
// "ZET - Generate Random": the counts and the distribution of the random test table.
#include <QButtonGroup>
#include <QDialog>
#include <QLineEdit>
#include <string>

#include "transforms/random_table.h"

namespace zet::app {

struct RandomFields {
  std::string PointsText;
  std::string ChannelsText;
  transforms::RandomDistribution Distribution = transforms::RandomDistribution::Homogeneous;
};

class RandomDialog : public QDialog {
 public:
  explicit RandomDialog(QWidget* parent);

  // Shows the dialog; the fields as they stand when it closes, however it was closed. The
  // fields keep their texts between openings.
  RandomFields Ask();

 private:
  QLineEdit* points_;
  QLineEdit* channels_;
  QButtonGroup* distribution_;
};

}  // namespace zet::app
