#pragma once
// The O-C diagram of the timings chosen, in a window of its own at the window's size; its
// buttons save the picture at the size of "Size of the pictures" and print it. It computes
// nothing: the command gives it the diagram and the handlers.
#include <QImage>
#include <QWidget>
#include <functional>

#include "view/oc_renderer.h"

namespace zet::app {

class OcWindow : public QWidget {
 public:
  static constexpr const char* Caption = "O-C diagram";
  struct Handlers {
    std::function<void()> Save;   // "Save Image As"
    std::function<void()> Print;  // "Print"
  };

  explicit OcWindow(QWidget* parent);

  // Shows the diagram (the window raised), `title` naming the timings.
  void Show(view::OcDiagram diagram, const QString& title, Handlers handlers);
  const view::OcDiagram& Diagram() const { return diagram_; }
  // The diagram drawn at `size`, for the print.
  QImage Rendered(QSize size) const;
  QWidget* Picture() const { return picture_; }
  const QImage& Image() const { return image_; }
  const view::OcMapping& Mapping() const { return mapping_; }

 private:
  void Draw();

  QWidget* picture_ = nullptr;
  view::OcDiagram diagram_;
  view::OcMapping mapping_;
  QImage image_;
  Handlers handlers_;
};

}  // namespace zet::app
