#include "app/picture_commands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProgressDialog>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <sstream>

#include "app/dialog_driver.h"
#include "app/dialogs/captions_dialog.h"
#include "app/dialogs/picture_size_dialog.h"
#include "app/dialogs/symbol_dialog.h"
#include "app/window_fixture.h"
#include "cli/commands.h"
#include "view/export_layout.h"
#include "view/plot_file.h"

namespace zet::app::testing {
namespace {

class PictureCommandsTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    Start();
    OpenThroughMenu(WriteStar());
  }
  PictureCommands& Pictures() { return window_->PictureMenu(); }

  // Chooses a preset in the size dialog, optionally types a height, and presses "OK"; cancels
  // when "OK" left the dialog open, after noting the height field's colour.
  void SizeThroughDialog(int preset, const QString& height = QString()) {
    QTimer::singleShot(0, [=, this] {
      PictureSizeDialog& dialog = window_->Dialog().SizeDialog;
      dialog.findChild<QComboBox*>()->setCurrentIndex(preset);
      if (!height.isNull()) Field(dialog, "height")->setText(height);
      Button(dialog, "OK")->click();
      refusedRed_ = Field(dialog, "height")->styleSheet().contains("red");
      if (dialog.isVisible()) dialog.reject();
    });
  }

  QByteArray Read(const QString& name) {
    QFile file(Path(name));
    // An unreadable file gives an empty array, so a comparison with expected content fails instead
    // of stopping the test.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
  }

  // Chooses a preset and "paper style" with `bins` binned means, and presses "OK".
  void PaperThroughDialog(int preset, const QString& bins = "0") {
    QTimer::singleShot(0, [=, this] {
      PictureSizeDialog& dialog = window_->Dialog().SizeDialog;
      dialog.findChild<QComboBox*>()->setCurrentIndex(preset);
      for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
        if (box->text() == "paper style") box->setChecked(true);
      Field(dialog, "binned means")->setText(bins);
      Button(dialog, "OK")->click();
    });
  }

  bool refusedRed_ = false;
};

// The window's "paper style" writes the figure zet-batch's plot draws, in the format its name
// asks for, and the window's direction goes with it.
TEST_F(PictureCommandsTest, PaperStyleSavesWhatPlotDrawsInTheFormatOfItsName) {
  const struct {
    const char* Name;
    bool NonReversed;
    std::vector<std::string> Options;
  } cases[] = {
      {"paper.png", false, {}},
      {"paper.svg", false, {}},
      {"upwards.png", true, {"--no-reverse"}},
      {"paper", false, {}},  // no format named: a JPEG, as the export's
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    if (Work().View.NonReverseYAxis != c.NonReversed) Trigger(ActionId::NonReverseYAxis);
    prompter_.SaveAnswers.push_back(Path(c.Name));
    PaperThroughDialog(1);  // 800 * 600
    Trigger(ActionId::SaveImageAs);
    const QString written = Path(c.Name) + (QString(c.Name).contains('.') ? "" : ".jpg");
    ASSERT_TRUE(QFile::exists(written));
    const std::string cli =
        Path(QString("cli-") + c.Name + (QString(c.Name).contains('.') ? "" : ".jpg"))
            .toStdString();
    std::vector<std::string> args{
        "plot", Path("star.dat").toStdString(), "-o", cli, "--style", "paper", "--preset", "1"};
    args.insert(args.end(), c.Options.begin(), c.Options.end());
    std::ostringstream out, err;
    ASSERT_EQ(cli::RunBatch(args, out, err), 0) << err.str();
    const QByteArray window = Read(QFileInfo(written).fileName());
    EXPECT_GT(window.size(), 1000);
    EXPECT_EQ(window, Read(QFileInfo(QString::fromStdString(cli)).fileName()));
  }
  EXPECT_TRUE(Work().Export.PaperStyle);
}

TEST_F(PictureCommandsTest, SaveImageAsWritesThePresetSizeAndLeavesTheScreenAsItWas) {
  struct Case {
    bool AllInOne;
    const char* Name;
    const char* DisplayName;
  };
  // Each pass saves twice: a bare name gains ".jpg", as in "curve.jpg", while "screen.jpeg" is
  // kept as given.
  for (const Case& c : {Case{false, "curve", "screen.jpeg"}, Case{true, "all", "all.jpeg"}}) {
    SCOPED_TRACE(c.Name);
    if (Work().View.AllInOne != c.AllInOne) Trigger(ActionId::AllInOne);
    ASSERT_EQ(Work().View.AllInOne, c.AllInOne);
    const QImage screen = Work().Buffers.Picture.copy();
    const view::PictureLayout layout = Work().Buffers.Layout;
    prompter_.SaveAnswers.push_back(Path(c.Name));
    SizeThroughDialog(1);  // 800 * 600
    Trigger(ActionId::SaveImageAs);
    QImageReader reader(Path(c.Name) + ".jpg");
    EXPECT_EQ(QString(reader.format()), "jpeg");
    EXPECT_EQ(reader.size(), QSize(800, 600));
    EXPECT_TRUE(Work().PictureSaved);
    EXPECT_EQ(Work().Export.ExportRadius, 2);
    EXPECT_EQ(Work().Buffers.Picture, screen);
    // Drawn again, the screen is what it was: the export laid out on its own.
    window_->Redraw();
    EXPECT_EQ(Work().Buffers.Picture, screen);
    EXPECT_EQ(Work().Buffers.Layout.Kind, layout.Kind);
    EXPECT_EQ(Work().Buffers.Layout.PixelsPerValue, layout.PixelsPerValue);
    EXPECT_EQ(Work().Buffers.Layout.PanelTop, layout.PanelTop);
    EXPECT_EQ(Work().Buffers.Layout.AxisMax, layout.AxisMax);
    // "use display's property": the screen picture's size.
    prompter_.SaveAnswers.push_back(Path(c.DisplayName));
    SizeThroughDialog(0);
    Trigger(ActionId::SaveImageAs);
    EXPECT_EQ(QImageReader(Path(c.DisplayName)).size(), screen.size());
  }
}

// Dark pixels of row y between x0 and x1 (JPEG keeps black lines far below the threshold).
int DarkPixels(const QImage& image, int y, int x0, int x1) {
  // Both ends count, and each comparison adds 0 or 1. The coordinates are not checked, so the row
  // and both ends must lie inside the image.
  int n = 0;
  for (int x = x0; x <= x1; ++x) n += qGray(image.pixel(x, y)) < 128;
  return n;
}

TEST_F(PictureCommandsTest, TheAllInOnePictureIsWhatIsSavedWhileAllInOneIsChecked) {
  prompter_.SaveAnswers.push_back(Path("stacked"));
  SizeThroughDialog(1);
  Trigger(ActionId::SaveImageAs);
  const view::PictureLayout stacked =
      view::LayOutExport(Work().View, Work().Table, Work().Export, view::PictureKind::Stacked);
  Trigger(ActionId::AllInOne);
  ASSERT_TRUE(Work().View.AllInOne);
  prompter_.SaveAnswers.push_back(Path("all"));
  SizeThroughDialog(1);
  Trigger(ActionId::SaveImageAs);
  const QImage stackedFile(Path("stacked.jpg"));
  const QImage allFile(Path("all.jpg"));
  ASSERT_EQ(allFile.size(), QSize(800, 600));
  // The stack's separator bands run across the picture; the one panel has none where the stack of
  // this view would have them, and its bottom band lies below the panel's data.
  const view::PictureLayout stackedNow =
      view::LayOutExport(Work().View, Work().Table, Work().Export, view::PictureKind::Stacked);
  const view::PictureLayout one =
      view::LayOutExport(Work().View, Work().Table, Work().Export, view::PictureKind::AllInOne);
  const int left = stacked.PlotLeft, right = stacked.PlotRight;
  const int width = right - left + 1;
  // With a single panel the loop below would run no check at all.
  ASSERT_GT(stacked.Shown, 1);
  for (int i = 1; i < stacked.Shown; ++i) {
    // The row two pixels above a lower panel's top must be over nine tenths dark in the stack and
    // under one tenth in the single panel: with a width of 700, more than 630 against fewer than
    // 70.
    EXPECT_GT(DarkPixels(stackedFile, stacked.PanelTop[i] - 2, left, right), width * 9 / 10);
    EXPECT_LT(DarkPixels(allFile, stackedNow.PanelTop[i] - 2, left, right), width / 10);
  }
  // The 800 x 600 preset sets the radius to 2, which cancels the final - 2, so the row read is
  // PlotBottom + ExportSymbolSize / 4.
  const int bottomBand =
      one.PlotBottom + Work().Export.ExportRadius + Work().Export.ExportSymbolSize / 4 - 2;
  EXPECT_GT(DarkPixels(allFile, bottomBand, left, right), width * 9 / 10);
  // And what is saved is the all-in-one export, pixel for pixel up to the JPEG's error.
  const QImage expected = Pictures().ExportPicture(Work().Export);
  ASSERT_EQ(expected.size(), allFile.size());
  // A grey difference of up to 96 out of 255 passes as JPEG loss, but not one pixel may exceed it.
  int differing = 0;
  for (int y = 0; y < expected.height(); ++y)
    for (int x = 0; x < expected.width(); ++x)
      differing += std::abs(qGray(expected.pixel(x, y)) - qGray(allFile.pixel(x, y))) > 96;
  EXPECT_EQ(differing, 0);
}

// The export runs as the scans do: the runner's progress with "Cancel", which writes nothing and
// keeps the file that was there.
TEST_F(PictureCommandsTest, SaveImageAsShowsProgressAndCancelWritesNothing) {
  Write("kept.jpg", "old picture");
  QStringList labels;
  bool cancel = true;
  window_->LongWork().SetProgressShown([&](QProgressDialog& progress) {
    labels << progress.labelText();
    if (cancel) progress.cancel();
  });
  prompter_.SaveAnswers.push_back(Path("kept"));
  SizeThroughDialog(1);
  Trigger(ActionId::SaveImageAs);
  EXPECT_EQ(labels, QStringList{"Save Image As"});
  EXPECT_EQ(Read("kept.jpg"), "old picture");
  EXPECT_FALSE(Work().PictureSaved);
  cancel = false;
  prompter_.SaveAnswers.push_back(Path("kept"));
  SizeThroughDialog(1);
  Trigger(ActionId::SaveImageAs);
  EXPECT_EQ(labels.size(), 2);
  EXPECT_EQ(QImageReader(Path("kept.jpg")).size(), QSize(800, 600));
  EXPECT_TRUE(Work().PictureSaved);
}

TEST_F(PictureCommandsTest, ARefusedSizeKeepsTheDialogOpenAndWritesNothing) {
  // The queued name rules out another cause for the missing file: with an empty queue the prompter
  // would cancel the save.
  prompter_.SaveAnswers.push_back(Path("big"));
  SizeThroughDialog(view::UserPreset, "20001");
  Trigger(ActionId::SaveImageAs);
  EXPECT_TRUE(refusedRed_);
  EXPECT_FALSE(QFile::exists(Path("big.jpg")));
  EXPECT_EQ(Work().Export.ExportHeight, 1400);
}

TEST_F(PictureCommandsTest, AnUnwritableNameIsReportedAndNothingIsLeft) {
  // The folder "missing" does not exist, so the file cannot be created; the message must name the
  // path with the added extension.
  prompter_.SaveAnswers.push_back(Path("missing/x"));
  SizeThroughDialog(1);
  Trigger(ActionId::SaveImageAs);
  ASSERT_FALSE(prompter_.Log.empty());
  EXPECT_EQ(prompter_.Log.back().Kind, "error");
  EXPECT_TRUE(prompter_.Log.back().Text.contains("missing/x.jpg"));
  EXPECT_FALSE(Work().PictureSaved);
}

TEST_F(PictureCommandsTest, SavePltFileAppendsDatAndWritesTheTable) {
  prompter_.SaveAnswers.push_back(Path("result.dat"));
  Trigger(ActionId::SavePltFile);
  const QByteArray text = Read("result.dat.dat");
  EXPECT_EQ(text.toStdString(), view::PlotFileText(Work().Table));
  // 37 line ends: one for each of ten rows in three channels, plus seven more.
  EXPECT_EQ(text.count("\r\n"), 7 + 3 * 10);
}

TEST_F(PictureCommandsTest, PrintGoesToAPdfWithTheLabelsAndTheScreenStaysClean) {
  const QImage screen = Work().Buffers.Picture.copy();
  const QString pdf = Path("print.pdf");
  prompter_.PrintAnswers.push_back(pdf);
  Trigger(ActionId::Print);
  EXPECT_EQ(prompter_.Count("print"), 1);
  EXPECT_TRUE(Read("print.pdf").startsWith("%PDF"));
  EXPECT_EQ(Work().Buffers.Picture, screen);
  // A cancelled print dialog prints nothing.
  QFile::remove(pdf);
  prompter_.PrintAnswers.push_back(QString());
  Trigger(ActionId::Print);
  EXPECT_FALSE(QFile::exists(pdf));
}

TEST(PrintImage, ScaledToTheAreaWithItsAspectKept) {
  QImage picture(400, 100, QImage::Format_RGB32);
  picture.fill(Qt::black);
  QImage page(200, 300, QImage::Format_RGB32);
  page.fill(Qt::white);
  PrintImage(page, picture);
  // 400 x 100 into 200 x 300: the width fills the page, the height is 50, at the top.
  EXPECT_EQ(page.pixelColor(199, 0), QColor(Qt::black));
  // Rows 48 and 52 lie on either side of the edge at 50, leaving room for a blended row there.
  EXPECT_EQ(page.pixelColor(0, 48), QColor(Qt::black));
  EXPECT_EQ(page.pixelColor(100, 52), QColor(Qt::white));
  EXPECT_EQ(page.pixelColor(100, 299), QColor(Qt::white));
}

TEST_F(PictureCommandsTest, SymbolOkTakesTheListCancelChangesNothing) {
  QTimer::singleShot(0, [this] {
    SymbolDialog& dialog = window_->Dialog().SymbolSettings;
    dialog.findChild<QComboBox*>()->setCurrentText("circle and line");
    dialog.findChild<QSpinBox*>()->setValue(5);
    Button(dialog, "&OK")->click();
  });
  Trigger(ActionId::Symbol);
  EXPECT_EQ(Work().Symbol.Name, "circle and line");
  EXPECT_EQ(Work().Symbol.Radius, 5);
  const view::Rgb colour = Work().Symbol.DrawingColour;
  prompter_.ColourAnswers.push_back(QColor(10, 20, 30));
  QTimer::singleShot(0, [this] {
    SymbolDialog& dialog = window_->Dialog().SymbolSettings;
    dialog.findChild<QComboBox*>()->setCurrentText("point");
    EXPECT_FALSE(dialog.findChild<QSpinBox*>()->isVisible());
    Button(dialog, "Color")->click();
    Button(dialog, "&Cancel")->click();
  });
  Trigger(ActionId::Symbol);
  EXPECT_EQ(prompter_.Count("colour"), 1);
  EXPECT_EQ(Work().Symbol.Name, "circle and line");
  EXPECT_EQ(Work().Symbol.Radius, 5);
  EXPECT_EQ(Work().Symbol.DrawingColour, colour);
}

// The value ticks are on by default; "OK" with the box cleared brings back the range labels.
TEST_F(PictureCommandsTest, SymbolSwitchesTheValueTicks) {
  EXPECT_TRUE(Work().Symbol.ValueTicks);
  for (const bool on : {false, true}) {
    QTimer::singleShot(0, [this, on] {
      SymbolDialog& dialog = window_->Dialog().SymbolSettings;
      QCheckBox* box = dialog.findChild<QCheckBox*>();
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->text(), "Values on the vertical axes");
      box->setChecked(on);
      Button(dialog, "&OK")->click();
    });
    Trigger(ActionId::Symbol);
    EXPECT_EQ(Work().Symbol.ValueTicks, on);
  }
}

TEST_F(PictureCommandsTest, ColorSetsTheDrawingColourAndACancelKeepsIt) {
  prompter_.ColourAnswers.push_back(QColor(10, 20, 30));
  Trigger(ActionId::Color);
  EXPECT_EQ(Work().Symbol.DrawingColour, (view::Rgb{10, 20, 30}));
  prompter_.ColourAnswers.push_back(std::nullopt);
  Trigger(ActionId::ToolColor);
  EXPECT_EQ(Work().Symbol.DrawingColour, (view::Rgb{10, 20, 30}));
  // The chooser starts from the colour in use.
  ASSERT_EQ(prompter_.Count("colour"), 2);
  EXPECT_EQ(prompter_.Last("colour")->Initial, QColor(10, 20, 30).name());
}

TEST_F(PictureCommandsTest, CaptionsMoveAndRenameTheLabelsAtOnceAndOkKeepsThemInPlace) {
  QLabel* vertical = window_->VerticalTitleLabel();
  QLabel* figure = window_->FigureCaptionLabel();
  const QPoint verticalAt = vertical->pos();
  Trigger(ActionId::Captions);
  CaptionsDialog& dialog = window_->Dialog().CaptionTexts;
  ASSERT_TRUE(dialog.isVisible());
  EXPECT_FALSE(dialog.isModal());
  EXPECT_EQ(Field(dialog, "value-axis caption")->text(), "m");
  EXPECT_EQ(ShownAs<QSpinBox>(dialog, "value-axis caption x")->value(), verticalAt.x());
  EXPECT_EQ(ShownAs<QSpinBox>(dialog, "value-axis caption y")->value(), verticalAt.y());
  // "OK" straight away leaves every label where it was.
  Button(dialog, "OK")->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(vertical->pos(), verticalAt);

  Trigger(ActionId::ToolCaptions);
  QLineEdit* text = Field(dialog, "figure caption");
  text->setFocus();
  QTest::keyClicks(text, "V1");
  EXPECT_EQ(figure->text(), "V1");
  ShownAs<QSpinBox>(dialog, "figure caption x")->setValue(120);
  ShownAs<QSpinBox>(dialog, "figure caption y")->setValue(40);
  EXPECT_EQ(figure->pos(), QPoint(120, 40));
  QFont chosen("Times New Roman", 21);
  prompter_.FontAnswers.push_back(chosen);
  Button(dialog, "figure caption font")->click();
  EXPECT_EQ(figure->font().pointSize(), 21);
  EXPECT_EQ(text->font().pointSize(), 21);
  Button(dialog, QString::fromUtf8("&Отмена"))->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(figure->text(), "V1");
}

}  // namespace
}  // namespace zet::app::testing
