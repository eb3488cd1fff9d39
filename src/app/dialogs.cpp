#include "app/dialogs.h"

#include "app/dialogs/aavso_dialog.h"
#include "app/dialogs/air_mass_dialog.h"
#include "app/dialogs/all_in_one_settings_dialog.h"
#include "app/dialogs/barycentric_dialog.h"
#include "app/dialogs/channel_list_window.h"
#include "app/dialogs/coefficients_window.h"
#include "app/dialogs/comparison_dialog.h"
#include "app/dialogs/data_dialog.h"
#include "app/dialogs/error_bar_settings_dialog.h"
#include "app/dialogs/help_window.h"
#include "app/dialogs/image_viewer.h"
#include "app/dialogs/import_dialog.h"
#include "app/dialogs/interval_dialog.h"
#include "app/dialogs/light_elements_dialog.h"
#include "app/dialogs/line_catalogue_dialog.h"
#include "app/dialogs/line_interval_dialog.h"
#include "app/dialogs/linear_transform_dialog.h"
#include "app/dialogs/local_fit_dialog.h"
#include "app/dialogs/oc_window.h"
#include "app/dialogs/period_correction_dialog.h"
#include "app/dialogs/periodogram_dialog.h"
#include "app/dialogs/phase_colour_dialog.h"
#include "app/dialogs/picture_size_dialog.h"
#include "app/dialogs/polynomial_dialog.h"
#include "app/dialogs/prediction_dialog.h"
#include "app/dialogs/random_dialog.h"
#include "app/dialogs/report_on_file_dialog.h"
#include "app/dialogs/running_mean_dialog.h"
#include "app/dialogs/save_data_settings_dialog.h"
#include "app/dialogs/scale_axes_dialog.h"
#include "app/dialogs/symbol_dialog.h"
#include "app/dialogs/time_scale_dialog.h"
#include "app/help_text.h"
#include "app/key_help.h"

namespace zet::app {

// The members are built in their declared order, each owned by `parent`.
Dialogs::Dialogs(QWidget* parent, const Clock& clock, view::Captions& captions,
                 std::function<void()> captionsChanged, CaptionsDialog::FontQuestion askFont,
                 const QStringList& keyHelpLines, PeriodogramWindow::PeakChosen peakChosen)
    : ReportOnFile(*new ReportOnFileDialog(parent)),
      GeneralHelp(*new HelpWindow("ZET Help", GeneralHelpText(keyHelpLines, MouseHelpLines()),
                                  "Close", parent)),
      Rules(*new HelpWindow(QString::fromUtf8("Правила пользования"), RulesText(),
                            QString::fromUtf8("Закрыть"), parent)),
      Images(*new ImageViewer(parent)),
      DataWindow(*new DataDialog(parent)),
      LightElements(*new LightElementsDialog(parent)),
      SaveDataSettings(*new SaveDataSettingsDialog(parent)),
      ErrorBarSettings(*new ErrorBarSettingsDialog(parent)),
      ScaleAxes(*new ScaleAxesDialog(parent)),
      ChannelList(*new ChannelListWindow(parent)),
      LineCatalogue(*new LineCatalogueDialog(parent)),
      RunningMeanSettings(*new RunningMeanDialog(parent)),
      LineIntervalSettings(*new LineIntervalDialog(parent)),
      PolynomialSettings(*new PolynomialDialog(parent)),
      PeriodogramParameters(*new PeriodogramDialog(parent)),
      PeriodogramView(*new PeriodogramWindow(parent, std::move(peakChosen))),
      PeriodCorrectionSettings(*new PeriodCorrectionDialog(parent)),
      LocalFit(*new LocalFitDialog(parent)),
      CoefficientsOfTheFit(*new CoefficientsWindow(parent)),
      ComparisonStar(*new ComparisonDialog(parent)),
      BarycentricSettings(*new BarycentricDialog(parent)),
      AirMassSettings(*new AirMassDialog(parent)),
      Prediction(*new PredictionDialog(parent, clock)),
      RandomSettings(*new RandomDialog(parent)),
      LinearTransform(*new LinearTransformDialog(parent)),
      Threshold(*new ThresholdDialog(parent)),
      IntervalSetting(*new IntervalDialog(parent)),
      AllInOneSettingsWindow(*new AllInOneSettingsDialog(parent)),
      PhaseColours(*new PhaseColourDialog(parent)),
      SizeDialog(*new PictureSizeDialog(parent)),
      AavsoReport(*new AavsoDialog(parent)),
      SymbolSettings(*new SymbolDialog(parent)),
      CaptionTexts(
          *new CaptionsDialog(parent, captions, std::move(captionsChanged), std::move(askFont))),
      OcView(*new OcWindow(parent)),
      ImportChoices(*new ImportDialog(parent)),
      TimeScaleChoice(*new TimeScaleDialog(parent)) {}

}  // namespace zet::app
