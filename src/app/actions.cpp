#include "app/actions.h"

#include "app/main_window.h"

namespace zet::app {

// The needs are combined with "and": they are tested in turn and the first unmet one gives false.
// Only the Need part of an Availability is judged here; the Enabled part is not an argument, so a
// caller has to weigh that separately. Nothing in the workspace is changed.
bool NeedsMet(Need needs, const Workspace& work) {
  // The flags are used as bits, so each needs a bit of its own. If a new flag had the value 3
  // beside existing flags 1 and 2, a command asking for 1 alone would also seem to ask for the new
  // one, because 1 & 3 is not zero.
  auto has = [needs](Need one) {
    // The casts make this a plain bit test on unsigned numbers. For example, needs of 5 tested
    // against a flag of 4 give 4, so the flag is asked for; against a flag of 2 they give 0, and
    // that condition is skipped.
    return (static_cast<unsigned>(needs) & static_cast<unsigned>(one)) != 0;
  };
  // An opened document is enough here, even if its table is empty. Commands that ask only for
  // Document, such as "reLoad" and "Add new channel", therefore do not depend on there being rows.
  if (has(Need::Document) && !work.Document.Opened) return false;
  // The loaded flag alone is not enough: a table that was loaded but has no rows left also fails.
  // Rows are numbered from 1, so passing this test means that row 1 exists.
  if (has(Need::Data) && !(work.DataLoaded && work.Table.RowCount >= 1)) return false;
  // This looks at the selection held by the view, which can exist in the workspace and still be
  // marked as not valid.
  if (has(Need::Selection) && !work.View.Selection.Valid) return false;
  // The list under Keys is separate from the view's selection, and either can be present without
  // the other. A command that uses both has to ask for both flags.
  if (has(Need::SelectionList) && work.Keys.SelectionList.empty()) return false;
  // Reached when every requested condition holds, and also when none was requested. A new Need
  // flag must get a test of its own above, otherwise it would be ignored and the answer would
  // still be true.
  return true;
}

namespace {

// Used for the one caption that is not plain ASCII, the Russian hint of the rules button. It names
// the encoding at the point of use, so the text does not depend on a default conversion; the
// literal itself has to reach the program as UTF-8 bytes.
QString U(const char* utf8) {
  // The returned QString holds its own converted text, so the literal is not referred to
  // afterwards.
  return QString::fromUtf8(utf8);
}

}  // namespace

// The titles are in menu bar order and serve as the first part of the paths in ActionTable.
// Renaming one, or moving its ampersand, means changing the same text in every row placed under
// it. Submenus such as "&View/Data Transform" are not listed here: they appear only as the part
// after the slash in a row's path.
std::vector<MenuRow> MenuTable() {
  // An empty {} stands for a menu without a key of its own. F3 to F7 are taken by menus here, so
  // no row of ActionTable may use them alone; the rows use F1, F2, F9 and F10. "&Extrema" has a
  // title here but no rows beneath it, because its command is a row with an empty path.
  return {
      {"&File", QKeySequence(Qt::Key_F3)},
      {"&Approximation", QKeySequence(Qt::Key_F4)},
      {"&Extrema", {}},
      {"For&m", QKeySequence(Qt::Key_F5)},
      {"&Options", QKeySequence(Qt::Key_F6)},
      {"&View", {}},
      {"&Reduction", {}},
      {"&Period", {}},
      {"Color", {}},
      {"&Help", QKeySequence(Qt::Key_F7)},
  };
}

std::vector<CheckRow> CheckTable() {
  using A = ActionId;
  using W = const Workspace&;
  return {
      {A::SaveSeparateFiles, [](W w) { return w.Switches.SeparateFilesOffered; }},
      {A::JdTrunc, [](W w) { return w.Binning.JdTrunc; }},
      {A::Phase0To2, [](W w) { return w.PhaseRanges.Phase0To2; }},
      {A::PhaseMinusHalf, [](W w) { return w.PhaseRanges.PhaseMinusHalf; }},
      {A::Tools, [](W w) { return w.Switches.ToolsShown; }},
      {A::FrontPanel, [](W w) { return w.Switches.FrontPanelShown; }},
      {A::DownPanel, [](W w) { return w.Switches.DownPanelShown; }},
      {A::NonReverseYAxis, [](W w) { return w.View.NonReverseYAxis; }},
      {A::AllInOne, [](W w) { return w.View.AllInOne; }},
      {A::PhaseCurve, [](W w) { return w.View.PhaseCurveOn; }},
      {A::EvenChannelIsError, [](W w) { return w.Table.ErrorPairsOn; }},
      {A::ErrorBar, [](W w) { return w.View.ErrorBarElsePoint; }},
      {A::LinesForUnmark, [](W w) { return w.View.LinesForUnmarkChannel; }},
      {A::WeightDetermination, [](W w) { return w.Switches.WeightsDetermined; }},
      {A::UseAllSimultaneous, [](W w) { return w.Switches.UseAllSimultaneous; }},
      {A::SetInterpolationInterval, [](W w) { return w.Switches.FixedIntervalOn; }},
  };
}

std::vector<ActionRow> ActionTable(MainWindow& w) {
  using A = ActionId;
  using K = QKeySequence;
  const Availability always{Enabled::Always};
  const Availability picture{Enabled::AfterPicture};
  const Availability never{Enabled::Never};
  const Availability document{Enabled::Always, Need::Document};
  const Availability data{Enabled::Always, Need::Data};
  const Availability pictureData{Enabled::AfterPicture, Need::Data};
  FileCommands& file = w.File();
  ViewCommands& view = w.ViewMenu();
  FormCommands& form = w.Form();
  ApproximationCommands& fit = w.Approximation();
  PeriodCommands& period = w.Period();
  BinningCommands& binning = w.Binning();
  ReductionCommands& reduction = w.Reduction();
  AstroCommands& astro = w.Astro();
  PhaseCommands& phase = w.Phase();
  ExtremaCommands& extrema = w.Extrema();
  AirMassCommands& airMass = w.AirMassMenu();
  PictureCommands& pictures = w.PictureMenu();
  TransformCommands& transforms = w.Transforms();

  // Two items declare the same shortcut twice. Ctrl+A runs "Mark All" (selecting everything is
  // what the key means elsewhere); Ctrl+R runs "Initial", a harmless redraw, rather than the
  // long reduction "&RUN". The other item shows the key but is chosen from the menu.
  const K markAllKey(Qt::CTRL | Qt::Key_A);
  const K initialKey(Qt::CTRL | Qt::Key_R);
  const QString allInOneKeyShown = "Ctrl+A";
  const QString runKeyShown = "Ctrl+R";

  // clang-format off
  return {
      // File
      {A::Open, "&File", "&Open", K(Qt::CTRL | Qt::Key_N), {}, Check::None, always,
       [&file] { file.Open(false); }},
      {A::Reload, "&File", "reLoad", {}, {}, Check::None, document, [&file] { file.Reload(); }},
      {A::AddData, "&File", "Add Data", {}, {}, Check::None, always, [&file] { file.AddData(); }},
      {A::ImportChoices, "&File", "Import choices...", {}, {}, Check::None, always,
       [&file] { file.ImportChoices(); }},
      {A::TimeScale, "&File", "Time scale...", {}, {}, Check::None, data,
       [&file] { file.TimeScale(); }},
      {A::SaveDataAs, "&File", "&Save Data As", K(Qt::Key_F2), {}, Check::None, always,
       [&file] { file.SaveDataAs(); }},
      {A::SaveAavsoReport, "&File", "Save AAVSO Report As", {}, {}, Check::None, data,
       [&file] { file.SaveAavsoReport(); }},
      {A::SaveVisibleDataAs, "&File", "Save &Visible Data As", K(Qt::SHIFT | Qt::Key_F2), {},
       Check::None, always, [&file] { file.SaveVisibleDataAs(); }},
      {A::SaveCurrentChannel, "&File", "Save current channel ", {}, {}, Check::None, always,
       [&file] { file.SaveCurrentChannel(); }},
      {A::SaveSeparateFiles, "&File", "Save in separate files", {}, {}, Check::Unchecked, always,
       [&file] { file.SaveSeparateFiles(); }},
      {A::SaveDataAsSettings, "&File", "Save Data As Setings", {}, {}, Check::None, always,
       [&file] { file.SaveDataAsSettings(); }},
      {A::OpenImage, "&File", "Open Image", {}, {}, Check::None, always,
       [&file] { file.OpenImage(); }},
      {A::OpenPeriodogram, "&File", "Open periodogram", {}, {}, Check::None, always,
       [&file, &period] {
         if (file.MayEnd("Open periodogram") && period.OpenPeriodogram()) file.LoadDocumentAgain();
       }},
      {A::GenerateRandom, "&File", "Generate Random", {}, {}, Check::None, always,
       [&transforms] { transforms.GenerateRandom(); }},
      {A::SaveImageAs, "&File", "Save Image As", K(Qt::CTRL | Qt::Key_S), {}, Check::None,
       picture, [&pictures] { pictures.SaveImageAs(); }},
      {A::AddFig, "&File", "Add Fig", {}, {}, Check::None, picture, [&file] { file.AddFig(); }},
      {A::SavePltFile, "&File", "Save plt file", {}, {}, Check::None, always,
       [&pictures] { pictures.SavePltFile(); }},
      {A::OpenIniFile, "&File", "Open ini File", {}, {}, Check::None, always,
       [&file] { file.OpenIniFile(); }},
      {A::SaveIniFile, "&File", "Save ini File", {}, {}, Check::None, always,
       [&file] { file.SaveIniFile(); }},
      {A::OpenText, "&File", "Open Text", {}, {}, Check::None, never, {}},
      {A::Print, "&File", "&Print", K(Qt::CTRL | Qt::Key_P), {}, Check::None, picture,
       [&pictures] { pictures.Print(); }},
      {A::Exit, "&File", "E&xit", K(Qt::Key_F10), {}, Check::None, always, [&file] { file.Exit(); }},

      // Approximation
      {A::Polynomial, "&Approximation", "Polynomial", {}, {}, Check::None, pictureData,
       [&fit] { fit.Polynomial(); }},
      {A::SaveApproximation, "&Approximation", "save approximation", {}, {}, Check::None, always,
       [&fit] { fit.SaveApproximation(); }},
      {A::SaveOriginalAndApproximation, "&Approximation", "save original data+approximation", {},
       {}, Check::None, always, [&fit] { fit.SaveOriginalAndApproximation(); }},
      {A::DeTrending, "&Approximation", "&De-trending", {}, {}, Check::None, data,
       [&fit] { fit.DeTrending(); }},
      {A::DeTrendingPolynomial, "&Approximation", "De-trending (only polynomial trend)", {}, {},
       Check::None, data, [&fit] { fit.DeTrendingPolynomial(); }},
      {A::PolynomialCoefficients, "&Approximation", "coefficients of a polynomial", {}, {},
       Check::None, always, [&fit] { fit.Coefficients(); }},
      {A::NightlyMean, "&Approximation", "&Nightly mean", {}, {}, Check::None, data,
       [&binning] { binning.NightlyMean(); }},
      {A::ChannelMean, "&Approximation", "Channel Mean", {}, {}, Check::None, data,
       [&binning] { binning.ChannelMean(); }},
      {A::JdTrunc, "&Approximation", "jd=trunc(T0-0.5)", {}, {}, Check::Unchecked, always,
       [&binning] { binning.JdTrunc(); }},
      {A::Phase0To2, "&Approximation", "Phase 0..2", {}, {}, Check::Unchecked, always,
       [&fit] { fit.Phase0To2(); }},
      {A::PhaseMinusHalf, "&Approximation", "Phase -0.5..1.5", {}, {}, Check::Unchecked, always,
       [&fit] { fit.PhaseMinusHalf(); }},

      // A top-level item that runs its command itself.
      {A::Extrema, "", "&Extrema", {}, {}, Check::None, data, [&extrema] { extrema.Extrema(); }},

      // Form
      {A::Tools, "For&m", "Tools", K(Qt::CTRL | Qt::Key_I), {}, Check::Checked, always,
       [&form] { form.Tools(); }},
      {A::FrontPanel, "For&m", "Front Panel", K(Qt::CTRL | Qt::Key_U), {}, Check::Checked, always,
       [&form] { form.FrontPanel(); }},
      {A::DownPanel, "For&m", "Down Panel", K(Qt::CTRL | Qt::Key_D), {}, Check::Checked, always,
       [&form] { form.DownPanel(); }},
      {A::Clean, "For&m", "Clean", {}, {}, Check::None, always, [&form] { form.Clean(); }},
      {A::Initial, "For&m", "Initial", initialKey, {}, Check::None, pictureData,
       [&form] { form.Initial(); }},
      {A::Data, "For&m", "Data", {}, {}, Check::None, picture, [&form] { form.Data(); }},
      {A::ReportOnFile, "For&m", "Report on file", K(Qt::CTRL | Qt::Key_O), {}, Check::None,
       picture, [&form] { form.ReportOnFile(); }},

      // Options
      {A::Captions, "&Options", "Captions", {}, {}, Check::None, always,
       [&pictures] { pictures.Captions(); }},
      {A::Columns, "&Options", "Columns", {}, {}, Check::None, never, {}},
      {A::Color, "&Options", "Color", K(Qt::CTRL | Qt::ALT | Qt::Key_P), {}, Check::None, always,
       [&pictures] { pictures.Color(); }},
      {A::Symbol, "&Options", "Symbol", K(Qt::CTRL | Qt::Key_Y), {}, Check::None, always,
       [&pictures] { pictures.Symbol(); }},

      // View
      {A::OriginalData, "&View", "Original &Data", {}, {}, Check::None, data,
       [&view] { view.OriginalData(); }},
      {A::Differencies, "&View", "D&ifferencies", {}, {}, Check::None, data,
       [&view] { view.Differencies(); }},
      {A::SingleChanel, "&View", "Single chanel", {}, {}, Check::None, data,
       [&view] { view.SingleChanel(); }},
      {A::NonReverseYAxis, "&View", "Non-Reverse Y &Axis", K(Qt::CTRL | Qt::Key_M), {},
       Check::Unchecked, data, [&view] { view.NonReverseYAxis(); }},
      {A::LeftEdgeOnCursor, "&View", "left  edge on cursor  ([)", {}, {}, Check::None, data,
       [&view] { view.LeftEdgeOnCursor(); }},
      {A::RightEdgeOnCursor, "&View", "right edge on cursor (])", {}, {}, Check::None, data,
       [&view] { view.RightEdgeOnCursor(); }},
      {A::CenterOnCursor, "&View", "Center on Cursor      (E)", {}, {}, Check::None, data,
       [&view] { view.CenterOnCursor(); }},
      {A::ScaleAxes, "&View", "Scale axes", {}, {}, Check::None, data,
       [&view] { view.ScaleAxes(); }},
      {A::InverseYCurrentChannel, "&View", "Inverse Y-axis for current channel",
       K(Qt::CTRL | Qt::ALT | Qt::Key_M), {}, Check::None, data,
       [&view] { view.InverseYForCurrentChannel(); }},
      {A::AllInOne, "&View", "All in one", {}, allInOneKeyShown, Check::Checked, always,
       [&phase] { phase.AllInOne(); }},
      {A::AllInOneSettings, "&View", "All in one setings", {}, {}, Check::None, always,
       [&phase] { phase.AllInOneSettings(); }},
      {A::PhaseColorSettings, "&View", "phase color setings", {}, {}, Check::None, always,
       [&phase] { phase.PhaseColourSettings(); }},
      {A::ChannelChannel, "&View", "Channel-Channel", {}, {}, Check::None, never, {}},
      {A::PhaseCurve, "&View", "Phase Curve     (F)", {}, {}, Check::Unchecked, data,
       [&phase] { phase.PhaseCurve(); }},
      {A::PhaseShiftDelta, "&View/Phase Correction", "Shift phases |Delta|<0.5", {}, {},
       Check::None, data, [&phase] { phase.ShiftPhases(); }},
      {A::PhasePlusToStart, "&View/Phase Correction", "+1 from current point to the start", {},
       {}, Check::None, data, [&phase] { phase.ShiftCycles(analysis::CycleShift::PlusToStart); }},
      {A::PhasePlusToEnd, "&View/Phase Correction", "+1 from current point to the end", {}, {},
       Check::None, data, [&phase] { phase.ShiftCycles(analysis::CycleShift::PlusToEnd); }},
      {A::PhaseMinusToStart, "&View/Phase Correction", "-1 from current point to the start", {},
       {}, Check::None, data,
       [&phase] { phase.ShiftCycles(analysis::CycleShift::MinusToStart); }},
      {A::PhaseMinusToEnd, "&View/Phase Correction", "-1 from current point to the end", {}, {},
       Check::None, data, [&phase] { phase.ShiftCycles(analysis::CycleShift::MinusToEnd); }},
      {A::YPlusConst, "&View/Data Transform", "y=y+ const", {}, {}, Check::None, data,
       [&transforms] { transforms.LinearTransform(); }},
      {A::XMinusX, "&View/Data Transform", "x=-x", {}, {}, Check::None, data,
       [&transforms] { transforms.NegateTime(); }},
      {A::Day2Cycle, "&View/Data Transform", "day2cycle (x=1/x)", {}, {}, Check::None, data,
       [&transforms] { transforms.Day2Cycle(); }},
      {A::LgT, "&View/Data Transform", "lg t", {}, {}, Check::None, data,
       [&transforms] { transforms.LgTime(); }},
      {A::LgCurrentChannel, "&View/Data Transform", "lg (current channel)", {}, {}, Check::None,
       data, [&transforms] { transforms.LgCurrentChannel(); }},
      {A::LgAllChannels, "&View/Data Transform", "lg (all channels)", {}, {}, Check::None, data,
       [&transforms] { transforms.LgAllChannels(); }},
      {A::TenPowerCurrent, "&View/Data Transform", "10^(current channel)", {}, {}, Check::None,
       data, [&transforms] { transforms.TenPowerCurrent(); }},
      {A::TenPowerAll, "&View/Data Transform", "10^(all channels)", {}, {}, Check::None, data,
       [&transforms] { transforms.TenPowerAll(); }},
      {A::MagToIntensity, "&View/Data Transform", "mag -> intensity", {}, {}, Check::None, data,
       [&transforms] { transforms.MagToIntensity(); }},
      {A::IntensityToMag, "&View/Data Transform", "intensity -> mag", {}, {}, Check::None, data,
       [&transforms] { transforms.IntensityToMag(); }},
      {A::SwapXT, "&View/Data Transform", "swap x, t", {}, {}, Check::None, data,
       [&transforms] { transforms.SwapXT(); }},
      {A::SplitChannel, "&View/Data Transform", "Split channel by signal", {}, {}, Check::None,
       document, [&transforms] { transforms.SplitChannel(); }},
      {A::TimeToFirstChannel, "&View/Data Transform", "time to first channel, 1..n to time", {},
       {}, Check::None, data, [&transforms] { transforms.TimeToFirstChannel(); }},
      {A::FirstChannelToTime, "&View/Data Transform", "first channel to time", {}, {},
       Check::None, data, [&transforms] { transforms.FirstChannelToTime(); }},
      {A::EvenChannelIsError, "&View", "even channel is error", {}, {}, Check::Unchecked, data,
       [&view] { view.EvenChannelIsError(); }},
      {A::ErrorBar, "&View", "error bar (else point)", {}, {}, Check::Checked, always,
       [&view] { view.ErrorBarElsePoint(); }},
      {A::ErrorBarSettings, "&View", "error bar setings", {}, {}, Check::None, always,
       [&view] { view.ErrorBarSettings(); }},
      {A::MeanHistogram, "&View/SubIntervals", "Mean(histogram)", {}, {}, Check::None, always,
       [&binning] { binning.MeanHistogram(); }},
      {A::SaveHistogram, "&View/SubIntervals", "save histogram", {}, {}, Check::None, data,
       [&binning] { binning.SaveHistogram(); }},
      {A::LineInterval, "&View/SubIntervals", "line interval", {}, {}, Check::None, always,
       [&binning] { binning.LineInterval(); }},
      {A::SaveLine, "&View/SubIntervals", "save line", {}, {}, Check::None, data,
       [&binning] { binning.SaveLine(); }},
      {A::MarkAll, "&View", "Mark All", markAllKey, {}, Check::None, data,
       [&view] { view.MarkAll(); }},
      {A::UnmarkAll, "&View", "UnMark All", K(Qt::CTRL | Qt::ALT | Qt::Key_A), {}, Check::None,
       data, [&view] { view.UnmarkAll(); }},
      {A::InvertMarkAll, "&View", "invert Mark All", {}, {}, Check::None, data,
       [&view] { view.InvertMarkAll(); }},
      {A::LinesForUnmark, "&View", "Lines for UnMark channel ", {}, {}, Check::Unchecked, always,
       [&view] { view.LinesForUnmarkChannel(); }},
      {A::SearchExtremum, "&View", "search extremum", {}, {}, Check::None, data,
       [&extrema] { extrema.SearchExtremum(); }},
      {A::OcDiagram, "&View", "O-C diagram", {}, {}, Check::None, always,
       [&extrema] { extrema.OcDiagram(); }},
      {A::EphemerisFit, "&View", "Ephemeris fit", {}, {}, Check::None, always,
       [&extrema] { extrema.EphemerisFit(); }},
      {A::ZeroIsBadPoint, "&View", "Zero is bad point", {}, {}, Check::None, data,
       [&transforms] { transforms.ZeroIsBadPoint(); }},

      // Reduction
      {A::WeightDetermination, "&Reduction", "&Weight Determination", {}, {}, Check::Unchecked,
       data, [&reduction] { reduction.WeightDetermination(); }},
      {A::LightCurve, "&Reduction", "&Light curve", {}, {}, Check::None, data,
       [&reduction] { reduction.LightCurve(); }},
      {A::SetComparison, "&Reduction", "&Set comparison", {}, {}, Check::None, always,
       [&reduction] { reduction.SetComparison(); }},
      {A::CorrectForComparison, "&Reduction", "&Correct for comparison", {}, {}, Check::None,
       data, [&reduction] { reduction.CorrectForComparison(); }},
      {A::Run, "&Reduction", "&RUN", {}, runKeyShown, Check::None, data,
       [&reduction] { reduction.Run(); }},
      {A::UseAllSimultaneous, "&Reduction", "Use All Simultaneous", {}, {}, Check::Checked, always,
       [&reduction] { reduction.UseAllSimultaneous(); }},
      {A::RunDifferences, "&Reduction", "Run (V-C1,+-,V-C2,+-,c1-C2,+-)", K(Qt::Key_F9), {},
       Check::None, data, [&reduction] { reduction.RunDifferences(); }},
      {A::RunMStar, "&Reduction", "Run    m*(x,+-)", {}, {}, Check::None, data,
       [&reduction] { reduction.RunMStar(); }},
      {A::RemoveLinesWithZero, "&Reduction", "&Remove lines with zero", {}, {}, Check::None,
       data, [&reduction] { reduction.RemoveLinesWithZero(); }},
      {A::InverseSign, "&Reduction", "&Inverse Sign", {}, {}, Check::None, data,
       [&reduction] { reduction.InverseSign(); }},
      {A::LeaveCompleteSets, "&Reduction", "leave only complete sets", {}, {}, Check::None, data,
       [&reduction] { reduction.LeaveCompleteSets(); }},
      {A::Nsvs, "&Reduction", "NSVS t+50000.5", {}, {}, Check::None, data,
       [&transforms] { transforms.Nsvs(); }},
      {A::Cleaning, "&Reduction", "cleaning", {}, {}, Check::None, data,
       [&transforms] { transforms.Cleaning(); }},
      {A::BarycentricCorrection, "&Reduction", "Barycentric correction", {}, {}, Check::None,
       always, [&astro] { astro.BarycentricCorrection(); }},
      {A::ZOfM, "&Reduction", "z(m)", {}, {}, Check::None, data,
       [&airMass] { airMass.AirMassOfRows(); }},
      {A::Ex1, "&Reduction", "ex1", {}, {}, Check::None, data, [&airMass] { airMass.Extinction(); }},

      // Period
      {A::Periodogram, "&Period", "periodogram", {}, {}, Check::None, document,
       [&period] { period.Periodogram(); }},
      {A::Frequencies, "&Period", "frequencies (prewhitening)", {}, {}, Check::None, data,
       [&period] { period.Frequencies(); }},
      {A::PeriodCorrection, "&Period", "period correction", {}, {}, Check::None, always,
       [&extrema] { extrema.PeriodCorrection(); }},
      {A::GeometricMean, "&Period", "geometric mean", {}, {}, Check::None, data,
       [&binning] { binning.GeometricMean(); }},
      {A::ComputeEphemeris, "&Period", "Compute ephemeris", {}, {}, Check::None, always,
       [&airMass] { airMass.PredictExtrema(); }},

      // Color
      {A::AddNewChannel, "Color", "Add new channel", {}, {}, Check::None, document,
       [&file] { file.AddNewChannel(); }},
      {A::Interpolation25, "Color", "Interpolation 2->5", {}, {}, Check::None, data,
       [&transforms] { transforms.InterpolateTwoColours(); }},
      {A::InterpolationReplace, "Color", "Interpolation (replace original)", {}, {}, Check::None,
       data, [&transforms] { transforms.InterpolateAllChannels(); }},
      {A::SetInterpolationInterval, "Color", "Set interval for interpolations", {}, {},
       Check::Unchecked, always, [&transforms] { transforms.SetInterval(); }},
      {A::AddColors, "Color", "Add colors as channels", {}, {}, Check::None, data,
       [&transforms] { transforms.AddColours(); }},
      {A::AddColorsApproximations, "Color", "Add colors as channels, use aproximations", {}, {},
       Check::None, data, [&transforms] { transforms.AddFittedColours(); }},
      {A::ReplaceWithColors, "Color", "Replace channels 2.. with colors", {}, {}, Check::None,
       data, [&transforms] { transforms.ReplaceWithColours(); }},

      // Help
      {A::GeneralInfo, "&Help", "General info", K(Qt::Key_F1), {}, Check::None, always,
       [&form] { form.GeneralInfo(); }},
      {A::RulesRus, "&Help", "Rules(Rus)", K(Qt::CTRL | Qt::Key_F1), {}, Check::None, always,
       [&form] { form.Rules(); }},
      {A::RulesEng, "&Help", "Rules(Eng)", {}, {}, Check::None, never, {}},

      // The tool buttons, left to right. Where no hint is given by the system, the hint names
      // the command in the menu's words.
      {A::ToolOpen, "", "Open", {}, {}, Check::None, always, [&file] { file.Open(true); }, 0,
       ToolIcon::Open},
      {A::ToolAddFig, "", "Add Fig", {}, {}, Check::None, picture, [&file] { file.AddFig(); }, 24,
       ToolIcon::AddFigure},
      {A::ToolSave, "", "Save", {}, {}, Check::None, picture,
       [&pictures] { pictures.SaveImageAs(); }, 48, ToolIcon::Save},
      {A::ToolPrint, "", "Print Figure", {}, {}, Check::None, picture,
       [&pictures] { pictures.Print(); }, 72,
       ToolIcon::Print},
      {A::ToolCaptions, "", "Captions", {}, {}, Check::None, picture,
       [&pictures] { pictures.Captions(); }, 104, ToolIcon::Captions},
      {A::ToolColor, "", "Color", {}, {}, Check::None, always, [&pictures] { pictures.Color(); },
       128, ToolIcon::Color},
      {A::ToolHelp, "", "ZET Help", {}, {}, Check::None, always, [&form] { form.GeneralInfo(); },
       160, ToolIcon::Help},
      {A::ToolRules, "", U("Правила пользования"), {}, {}, Check::None, always,
       [&form] { form.Rules(); }, 184, ToolIcon::Rules},
      {A::ToolZoom, "", "Zoom", {}, {}, Check::None, pictureData, [&view] { view.Zoom(); }, 216,
       ToolIcon::Zoom},
      {A::ToolUnzoom, "", "Unzoom", {}, {}, Check::None, pictureData, [&view] { view.Unzoom(); }, 240,
       ToolIcon::Unzoom},
      {A::ToolExit, "", "Exit", {}, {}, Check::None, always, [&file] { file.Exit(); }, 272,
       ToolIcon::Exit},
      {A::ToolApproximation, "", "Approximation", {}, {}, Check::None, pictureData,
       [&fit] { fit.ToolApproximation(); }, 296, ToolIcon::Approximation},
      {A::ToolShiftLeft, "", "Shift view screen left", {}, {}, Check::None, pictureData,
       [&view] { view.ShiftLeft(); }, 336, ToolIcon::ShiftLeft},
      {A::ToolShiftRight, "", "Shift view screen right", {}, {}, Check::None, pictureData,
       [&view] { view.ShiftRight(); }, 360, ToolIcon::ShiftRight},
  };
  // clang-format on
}

}  // namespace zet::app
