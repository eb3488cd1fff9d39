#pragma once
// The commands that take the picture out of the program or shape how it is drawn: "Save Image
// As", "Save plt file", "&Print", "Symbol" and "Color".
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPrinter>
#include <functional>
#include <optional>

#include "session/picture_export.h"
#include "view/export_renderer.h"

namespace zet::app {

class MainWindow;
class CaptionsDialog;
class PictureSizeDialog;
class SymbolDialog;

inline constexpr const char* JpegSaveFilter = "jpeg|*.jpg";

// The picture scaled to the device's area (a printer's printable area), its aspect kept, at the
// area's top left.
void PrintImage(QPaintDevice& device, const QImage& image);

class PictureCommands {
 public:
  explicit PictureCommands(MainWindow& window);
  ~PictureCommands();

  void SaveImageAs();
  void SavePltFile();
  void Print();
  void Symbol();
  void Color();
  void Captions();

  // The export as the window would draw it now with `settings`: the all-in-one export while "All
  // in one" is checked, else the stacked one.
  QImage ExportPicture(const view::ExportSettings& settings);

  PictureSizeDialog& SizeDialog();
  SymbolDialog& SymbolSettings();
  CaptionsDialog& CaptionTexts();

  // The platform's print dialog and colour dialog; tests put in their own answers.
  using PrintQuestion = std::function<bool(QPrinter&)>;
  using ColourQuestion = std::function<std::optional<QColor>(const QColor&)>;
  using FontQuestion = std::function<std::optional<QFont>(const QFont&)>;
  void SetPrintQuestion(PrintQuestion question) { askPrint_ = std::move(question); }
  void SetColourQuestion(ColourQuestion question) { askColour_ = std::move(question); }
  void SetFontQuestion(FontQuestion question) { askFont_ = std::move(question); }
  const ColourQuestion& AskColour() const { return askColour_; }

 private:
  MainWindow& window_;
  PictureSizeDialog* size_ = nullptr;
  SymbolDialog* symbol_ = nullptr;
  CaptionsDialog* captions_ = nullptr;
  session::WindowPictureInputs WindowInputs();

  PrintQuestion askPrint_;
  ColourQuestion askColour_;
  FontQuestion askFont_;
};

}  // namespace zet::app
