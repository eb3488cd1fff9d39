#pragma once
// The one table of commands: every menu item and every tool button, with its caption, shortcut,
// check state and handler. Menus and the tool panel are built from it.
#include <QAction>
#include <QKeySequence>
#include <QString>
#include <functional>
#include <map>
#include <vector>

#include "app/tool_icons.h"

namespace zet::app {

enum class ActionId {
  // File
  Open,
  Reload,
  AddData,
  ImportChoices,
  TimeScale,
  SaveDataAs,
  SaveAavsoReport,
  SaveVisibleDataAs,
  SaveCurrentChannel,
  SaveSeparateFiles,
  SaveDataAsSettings,
  OpenImage,
  OpenPeriodogram,
  GenerateRandom,
  SaveImageAs,
  AddFig,
  SavePltFile,
  OpenIniFile,
  SaveIniFile,
  OpenText,
  Print,
  Exit,
  // Approximation
  Polynomial,
  SaveApproximation,
  SaveOriginalAndApproximation,
  DeTrending,
  DeTrendingPolynomial,
  PolynomialCoefficients,
  NightlyMean,
  ChannelMean,
  JdTrunc,
  Phase0To2,
  PhaseMinusHalf,
  Extrema,
  // Form
  Tools,
  FrontPanel,
  DownPanel,
  Clean,
  Initial,
  Data,
  ReportOnFile,
  // Options
  Captions,
  Columns,
  Color,
  Symbol,
  // View
  OriginalData,
  Differencies,
  SingleChanel,
  NonReverseYAxis,
  LeftEdgeOnCursor,
  RightEdgeOnCursor,
  CenterOnCursor,
  ScaleAxes,
  InverseYCurrentChannel,
  AllInOne,
  AllInOneSettings,
  PhaseColorSettings,
  ChannelChannel,
  PhaseCurve,
  PhaseShiftDelta,
  PhasePlusToStart,
  PhasePlusToEnd,
  PhaseMinusToStart,
  PhaseMinusToEnd,
  YPlusConst,
  XMinusX,
  Day2Cycle,
  LgT,
  LgCurrentChannel,
  LgAllChannels,
  TenPowerCurrent,
  TenPowerAll,
  MagToIntensity,
  IntensityToMag,
  SwapXT,
  SplitChannel,
  TimeToFirstChannel,
  FirstChannelToTime,
  EvenChannelIsError,
  ErrorBar,
  ErrorBarSettings,
  MeanHistogram,
  SaveHistogram,
  LineInterval,
  SaveLine,
  MarkAll,
  UnmarkAll,
  InvertMarkAll,
  LinesForUnmark,
  SearchExtremum,
  OcDiagram,
  EphemerisFit,
  ZeroIsBadPoint,
  // Reduction
  WeightDetermination,
  LightCurve,
  SetComparison,
  CorrectForComparison,
  Run,
  UseAllSimultaneous,
  RunDifferences,
  RunMStar,
  RemoveLinesWithZero,
  InverseSign,
  LeaveCompleteSets,
  Nsvs,
  Cleaning,
  BarycentricCorrection,
  ZOfM,
  Ex1,
  // Period
  Periodogram,
  Frequencies,
  PeriodCorrection,
  GeometricMean,
  ComputeEphemeris,
  // Color
  AddNewChannel,
  Interpolation25,
  InterpolationReplace,
  SetInterpolationInterval,
  AddColors,
  AddColorsApproximations,
  ReplaceWithColors,
  // Help
  GeneralInfo,
  RulesRus,
  RulesEng,
  // Tool buttons of their own
  ToolOpen,
  ToolAddFig,
  ToolSave,
  ToolPrint,
  ToolCaptions,
  ToolColor,
  ToolHelp,
  ToolRules,
  ToolZoom,
  ToolUnzoom,
  ToolExit,
  ToolApproximation,
  ToolShiftLeft,
  ToolShiftRight,
};

// When an item is enabled.
enum class Enabled {
  Always,        // from the start
  AfterPicture,  // once a picture is drawn; "Clean" disables it again
  Never,         // present but never enabled
};

// What a command needs before it runs; without it the command does nothing (its item stays
// enabled, as the menus show it). Keys use the same needs.
enum class Need : unsigned {
  Nothing = 0,
  Document = 1u << 0,       // a document has been opened
  Data = 1u << 1,           // data are loaded, at least one row
  Selection = 1u << 2,      // the mouse selection is valid
  SelectionList = 1u << 3,  // a selection list is loaded
};
constexpr Need operator|(Need a, Need b) {
  return static_cast<Need>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

struct Workspace;
// Whether `work` gives everything `needs` asks for.
bool NeedsMet(Need needs, const Workspace& work);

struct Availability {
  Enabled When = Enabled::Always;
  Need Needs = Need::Nothing;
};

enum class Check { None, Unchecked, Checked };

struct ActionRow {
  ActionId Id;
  QString Menu;     // "&File", "&View/Data Transform"; empty: a tool button only
  QString Caption;  // the menu caption, or the hint of a tool button
  QKeySequence Shortcut;
  // A shortcut declared on two items is bound to one of them; the other shows it only.
  QString ShortcutShownOnly;
  Check CheckState = Check::None;
  Availability Available;
  std::function<void()> Handler;  // empty: the command is not built, the item stays disabled
  int ToolX = -1;                 // x of the tool button; -1: no tool button
  ToolIcon Icon = ToolIcon::Open;
};

// The top-level menus in their order, with the keys that open them.
struct MenuRow {
  QString Caption;
  QKeySequence OpenKey;
};

// What a check mark shows: the workspace field it stands for. The window's epilogue sets every
// mark from its row; no command reads or holds a mark.
struct CheckRow {
  ActionId Id;
  bool (*Shows)(const Workspace& work);
};

class MainWindow;
std::vector<MenuRow> MenuTable();
std::vector<ActionRow> ActionTable(MainWindow& window);
std::vector<CheckRow> CheckTable();

}  // namespace zet::app
