#pragma once
// Every dialog and tool window of the program, created hidden in one fixed order when the main
// window is built, alive until exit (the main window owns them as their parent). The commands
// reach every dialog here, through the context.
#include <QStringList>
#include <QWidget>
#include <functional>

#include "app/clock.h"
#include "app/dialogs/captions_dialog.h"
#include "app/dialogs/periodogram_window.h"
#include "view/captions.h"

namespace zet::app {

class AavsoDialog;
class AirMassDialog;
class AllInOneSettingsDialog;
class BarycentricDialog;
class ChannelListWindow;
class CoefficientsWindow;
class ComparisonDialog;
class DataDialog;
class ErrorBarSettingsDialog;
class HelpWindow;
class ImageViewer;
class ImportDialog;
class IntervalDialog;
class LightElementsDialog;
class LineCatalogueDialog;
class LineIntervalDialog;
class LinearTransformDialog;
class LocalFitDialog;
class OcWindow;
class PeriodCorrectionDialog;
class PeriodogramDialog;
class PhaseColourDialog;
class PictureSizeDialog;
class PolynomialDialog;
class PredictionDialog;
class RandomDialog;
class ReportOnFileDialog;
class RunningMeanDialog;
class SaveDataSettingsDialog;
class ScaleAxesDialog;
class SymbolDialog;
class ThresholdDialog;
class TimeScaleDialog;

struct Dialogs {
  // The Captions dialog edits `captions` and tells `captionsChanged`; `askFont` chooses its fonts.
  // The help lists `keyHelpLines`, the key table's lines; the periodogram view hands a chosen
  // peak to `peakChosen`.
  Dialogs(QWidget* parent, const Clock& clock, view::Captions& captions,
          std::function<void()> captionsChanged, CaptionsDialog::FontQuestion askFont,
          const QStringList& keyHelpLines, PeriodogramWindow::PeakChosen peakChosen);
  Dialogs(const Dialogs&) = delete;
  Dialogs& operator=(const Dialogs&) = delete;

  ReportOnFileDialog& ReportOnFile;
  HelpWindow& GeneralHelp;
  HelpWindow& Rules;
  ImageViewer& Images;
  DataDialog& DataWindow;
  LightElementsDialog& LightElements;
  SaveDataSettingsDialog& SaveDataSettings;
  ErrorBarSettingsDialog& ErrorBarSettings;
  ScaleAxesDialog& ScaleAxes;
  ChannelListWindow& ChannelList;
  LineCatalogueDialog& LineCatalogue;
  RunningMeanDialog& RunningMeanSettings;
  LineIntervalDialog& LineIntervalSettings;
  PolynomialDialog& PolynomialSettings;
  PeriodogramDialog& PeriodogramParameters;
  PeriodogramWindow& PeriodogramView;
  PeriodCorrectionDialog& PeriodCorrectionSettings;
  LocalFitDialog& LocalFit;
  CoefficientsWindow& CoefficientsOfTheFit;
  ComparisonDialog& ComparisonStar;
  BarycentricDialog& BarycentricSettings;
  AirMassDialog& AirMassSettings;
  PredictionDialog& Prediction;
  RandomDialog& RandomSettings;
  LinearTransformDialog& LinearTransform;
  ThresholdDialog& Threshold;
  IntervalDialog& IntervalSetting;
  AllInOneSettingsDialog& AllInOneSettingsWindow;
  PhaseColourDialog& PhaseColours;
  PictureSizeDialog& SizeDialog;
  AavsoDialog& AavsoReport;
  SymbolDialog& SymbolSettings;
  CaptionsDialog& CaptionTexts;
  OcWindow& OcView;
  ImportDialog& ImportChoices;
  TimeScaleDialog& TimeScaleChoice;
};

}  // namespace zet::app
