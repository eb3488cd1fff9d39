#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPlatformSurfaceEvent>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <cstdlib>
#include <cstring>

#include "app/caption_label.h"
#include "app/key_help.h"
#include "app/main_window.h"
#include "app/plot_picture.h"
#include "base/errors.h"
#include "base/version.h"
#include "session/files.h"
#include "view/pictures_renderer.h"
#include "view/pointing.h"
#include "view/scaling.h"

namespace zet::app {

// The panels and labels, built once with the window: the tool-button row, the picture, the
// status line and the movable captions.
void MainWindow::BuildPanels() {
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* top = new QFrame(central);
  top->setFrameStyle(QFrame::Box | QFrame::Plain);
  top->setFixedHeight(TopPanelHeight);
  top->setContextMenuPolicy(Qt::ActionsContextMenu);
  top->addAction(new QAction("What's this?", top));  // offered, without action
  topPanel_ = top;

  spinner_ = new QSpinBox(top);
  spinner_->setGeometry(384, 1, 41 + 20, 22);
  spinner_->setRange(1, 1);
  spinner_->setFocusPolicy(Qt::NoFocus);
  if (auto* field = spinner_->findChild<QLineEdit*>()) field->setReadOnly(true);
  spinner_->setToolTip("Shown channels");
  connect(spinner_, &QSpinBox::valueChanged, this, [this](int value) {
    RunCommand([this, value] { view_.ShownChannelsChanged(value); }, Need::Data);
  });

  picture_ = new PlotPicture(central);
  picture_->SetResized([this] { PictureResized(); });
  picture_->SetMouse([this](const QMouseEvent& e) { mouse_.Press(e); },
                     [this](const QMouseEvent& e) { mouse_.Move(e); },
                     [this](const QMouseEvent& e) { mouse_.Release(e); });
  picture_->SetWheel([this](const QWheelEvent& e) { mouse_.Wheel(e); });

  auto* bottom = new QFrame(central);
  bottom->setFixedHeight(BottomPanelHeight);
  auto* bottomLayout = new QHBoxLayout(bottom);
  bottomLayout->setContentsMargins(2, 2, 2, 2);
  auto sunkenBox = [bottom](int texts, std::vector<QLabel*>& labels) {
    auto* box = new QFrame(bottom);
    box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    box->setMinimumSize(201, 25);
    auto* boxLayout = new QHBoxLayout(box);
    boxLayout->setContentsMargins(4, 0, 4, 0);
    for (int i = 0; i < texts; ++i) {
      auto* label = new QLabel(box);
      label->setTextInteractionFlags(Qt::TextSelectableByMouse);
      boxLayout->addWidget(label, i == 0 ? 1 : 0);
      labels.push_back(label);
    }
    return box;
  };
  std::vector<QLabel*> first, second;
  // The left box reads out the pointer; the second carries the status line and the rows.
  bottomLayout->addWidget(sunkenBox(2, first), 0);
  bottomLayout->addWidget(sunkenBox(3, second), 1);
  statusBoxTexts_[0] = first[0];
  statusBoxTexts_[1] = first[1];
  first[0]->setMinimumWidth(110);
  statusLine_ = second[0];
  statusSecond_ = second[1];
  rowsText_ = second[2];
  fileNameText_ = new QLabel("File name", bottom);
  bottomLayout->addWidget(fileNameText_);
  bottomPanel_ = bottom;

  layout->addWidget(top);
  layout->addWidget(picture_, 1);
  layout->addWidget(bottom);
  setCentralWidget(central);

  // The movable labels over the picture; the mouse drags them.
  auto dragged = [this](view::CaptionText& caption) {
    return [this, &caption](QPoint corner) {
      caption.X = corner.x();
      caption.Y = corner.y();
      caption.Moved = true;
      ShowCaptions();
    };
  };
  figureCaption_ = new CaptionLabel(picture_, dragged(work_.Captions.Figure));
  verticalTitle_ = new CaptionLabel(picture_, dragged(work_.Captions.Vertical));
  horizontalTitle_ = new CaptionLabel(picture_, dragged(work_.Captions.Horizontal));
  ShowCaptions();
  ShowAxisTitles(false);
}

}  // namespace zet::app
