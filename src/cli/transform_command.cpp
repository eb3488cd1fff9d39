// The Data Transform, cleaning and Color commands from a shell: the window's transform operation,
// then the table written as "&Save Data As" writes it.
#include <ostream>

#include "cli/arguments.h"
#include "cli/batch_workspace.h"
#include "cli/fit_options.h"
#include "cli/import_options.h"
#include "cli/present.h"
#include "cli/subcommands.h"
#include "cli/table_output.h"
#include "session/files.h"
#include "session/transforms.h"
#include "transforms/colour_channels.h"
#include "transforms/linear_transform.h"

namespace zet::cli {

namespace {

constexpr const char* TransformUsage =
    "Usage: zet-batch transform FILE... TRANSFORM -o OUT [--threads N]\n"
    "Rewrites the times or values of the table with one TRANSFORM and writes it as \"&Save\n"
    "Data As\" does (OUT, OUT.log, OUT.lov). TRANSFORM is one of:\n"
    "  --linear A B D K      \"y=y+ const\" for all points: y = B y + A + D s_K (s_0 the\n"
    "                        time, s_K channel K); y is channel 1, CH with --channel CH,\n"
    "                        or the time with --time\n"
    "  --negate-time         \"x=-x\" (sorted again)\n"
    "  --reciprocal-time     \"day2cycle (x=1/x)\": 1/t for every t other than 0 (sorted\n"
    "                        again)\n"
    "  --lg-time             \"lg t\": lg of every time above 0; the others stay\n"
    "  --lg CH|all           decimal logarithm of channel CH or of every channel\n"
    "  --pow10 CH|all        ten to the power of channel CH or of every channel\n"
    "  --mag-to-flux CH      \"mag -> intensity\": 10^(-0.4 value)\n"
    "  --flux-to-mag CH      \"intensity -> mag\": -2.5 lg(value)\n"
    "  --swap                \"swap x, t\": the times and channel 1 exchanged (sorted again)\n"
    "  --split CH B          \"Split channel by signal\": values above B to a new channel\n"
    "                        CH+1\n"
    "  --time-to-channel     \"time to first channel, 1..n to time\"\n"
    "  --channel-to-time     \"first channel to time\"\n"
    "  --zero-is-bad         \"Zero is bad point\": values of exactly 0 become absent\n"
    "  --nsvs                \"NSVS t+50000.5\"\n"
    "  --clean               \"cleaning\": outliers of intensities removed, gaps filled\n"
    "  --interpolate         \"Interpolation 2->5\": channels 1, 2, both interpolated, 3 - 4\n"
    "  --interpolate-replace \"Interpolation (replace original)\": every absent cell filled\n"
    "  --colors              \"Add colors as channels\": channel j-1 minus j as new channels\n"
    "  --colors --from-fit   \"Add colors as channels, use aproximations\": the same from the\n"
    "                        fits of every channel (the model options below)\n"
    "  --replace-with-colors \"Replace channels 2.. with colors\"\n"
    "With --interpolate and --interpolate-replace, --interval D is the interval of\n"
    "\"Set interval for interpolations\"; without it the smallest time step decides.\n"
    "--threads N is the number of threads for the sorts, the transforms over many cells and\n"
    "the write, 1 to 1024 (default: every core).\n"
    "Model options of --from-fit:\n";

constexpr const char* TransformNotes =
    "A value without a result (lg of a value <= 0, a power that overflows) leaves its cell\n"
    "absent; the count is printed. A transform that would need more than 52 channels changes\n"
    "nothing and fails, as do the colours from a fit when a channel could not be fitted.\n"
    "Prints the names of the files written.\n"
    "--format ecsv|csv|fits (or OUT ending in .ecsv or .csv): the table for other programs,\n"
    "every digit kept (see the README, \"Writing\").\n";

const std::string TransformHelpText =
    std::string(TransformUsage) + FitModelOptionsHelp + TransformNotes + ImportOptionsHelp +
    "Here --time is the flag of --linear: a file's time column is found from its names.\n";

namespace tf = transforms;
using session::TransformKind;

int ChannelOf(const table::ObservationTable& table, const std::string& option,
              const std::string& text) {
  return IntegerArgument(option, text,
                         {1, table.ShownChannels,
                          option + ": there is no channel " + text + "; the files give " +
                              std::to_string(table.ShownChannels)});
}

// The channel range of "CH|all".
void ChannelsOf(const table::ObservationTable& table, const std::string& option,
                const std::string& text, session::TransformRequest& request) {
  if (text == "all") {
    request.FirstChannel = 1;
    request.LastChannel = table.ShownChannels;
    return;
  }
  request.FirstChannel = request.LastChannel = ChannelOf(table, option, text);
}

}  // namespace

// Must stay below TransformHelpText: globals of one file are initialised from top to bottom, and
// c_str() needs the finished string. The pointer stays valid because that string is const and
// lives as long as the program.
const char* const TransformHelp = TransformHelpText.c_str();

int RunTransform(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
  Arguments arguments(std::move(args));
  const std::optional<std::string> output = arguments.TakeValue("-o");
  const base::Parallelism threads = TakeThreads(arguments);
  const std::optional<formats::TableFormat> format = TakeTableFormat(arguments);
  const std::vector<std::string> linear = arguments.TakeValues("--linear", 4);
  const bool linearTime = arguments.TakeFlag("--time");
  const std::optional<std::string> linearChannel = arguments.TakeValue("--channel");
  const bool negate = arguments.TakeFlag("--negate-time");
  const bool reciprocal = arguments.TakeFlag("--reciprocal-time");
  const bool lgTime = arguments.TakeFlag("--lg-time");
  const std::optional<std::string> lg = arguments.TakeValue("--lg");
  const std::optional<std::string> pow10 = arguments.TakeValue("--pow10");
  const std::optional<std::string> magToFlux = arguments.TakeValue("--mag-to-flux");
  const std::optional<std::string> fluxToMag = arguments.TakeValue("--flux-to-mag");
  const bool swap = arguments.TakeFlag("--swap");
  const std::vector<std::string> split = arguments.TakeValues("--split", 2);
  const bool timeToChannel = arguments.TakeFlag("--time-to-channel");
  const bool channelToTime = arguments.TakeFlag("--channel-to-time");
  const bool zeroIsBad = arguments.TakeFlag("--zero-is-bad");
  const bool nsvs = arguments.TakeFlag("--nsvs");
  const bool clean = arguments.TakeFlag("--clean");
  const bool interpolate = arguments.TakeFlag("--interpolate");
  const bool interpolateReplace = arguments.TakeFlag("--interpolate-replace");
  const std::optional<std::string> interval = arguments.TakeValue("--interval");
  const bool colours = arguments.TakeFlag("--colors");
  const bool fromFit = arguments.TakeFlag("--from-fit");
  // The model options exist only for --from-fit; elsewhere they are unknown options.
  const std::optional<FitModelOptions> model =
      fromFit ? std::optional(TakeFitModelOptions(arguments)) : std::nullopt;
  const bool replaceColours = arguments.TakeFlag("--replace-with-colors");
  // "--time" is the transform's own flag here; the time column of an import is the first.
  const formats::ImportRequest import = TakeImportOptions(arguments);
  const std::vector<std::string> files = arguments.Operands();

  if (files.empty()) throw UsageError("no data file given");
  if (!output || output->empty()) throw UsageError("no output file given (-o OUT)");
  const int chosen = !linear.empty() + negate + reciprocal + lgTime + lg.has_value() +
                     pow10.has_value() + magToFlux.has_value() + fluxToMag.has_value() + swap +
                     !split.empty() + timeToChannel + channelToTime + zeroIsBad + nsvs + clean +
                     interpolate + interpolateReplace + colours + replaceColours;
  if (chosen != 1) throw UsageError("give exactly one transform");
  if ((linearTime || linearChannel) && linear.empty())
    throw UsageError("--time and --channel go with --linear");
  if (linearTime && linearChannel) throw UsageError("give --time or --channel, not both");
  if (interval && !interpolate && !interpolateReplace)
    throw UsageError("--interval goes with --interpolate or --interpolate-replace");
  if (fromFit && !colours) throw UsageError("--from-fit goes with --colors");
  const long double threshold = split.empty() ? 0 : NumberArgument("--split", split[1]);
  std::optional<base::Real> intervalValue;
  // The dialogs' own field rules, so that the shell takes exactly what they take.
  if (interval) {
    intervalValue = tf::ParseIntervalField(*interval);
    if (!intervalValue)
      throw UsageError("--interval: \"" + *interval + "\" is not a number above 0");
  }
  tf::LinearTransformSettings linearSettings;
  if (!linear.empty()) {
    const tf::LinearTransformParse parse =
        tf::ParseLinearTransformFields({linear[0], linear[1], linear[2], linear[3]}, {});
    if (!parse.Accepted)
      throw UsageError("--linear " + linear[0] + " " + linear[1] + " " + linear[2] + " " +
                       linear[3] + ": A, B and D are numbers, K a whole number 0.." +
                       std::to_string(base::MaxChannels));
    linearSettings = parse.Settings;
    linearSettings.CurrentChannel = !linearTime;
  }

  BatchWorkspace work;
  work.Threads = threads;
  UseImport(work, import, files);
  if (const int status =
          Present(session::Open(work, files, session::LoadKind::Fresh), "transform", out, err))
    return status;
  const table::ObservationTable& table = work.Table;

  session::TransformRequest request;
  // The whole table is in the window and the cursor on row 1 and channel 1, as after "&Open".
  if (!linear.empty()) {
    if (linearSettings.K < 0 || linearSettings.K > table.ChannelCount)
      throw UsageError("--linear: K is 0 (the time) or a channel 1.." +
                       std::to_string(table.ChannelCount));
    request.Kind = TransformKind::Linear;
    request.Linear = linearSettings;
    request.FirstChannel = linearChannel ? ChannelOf(table, "--channel", *linearChannel) : 1;
  } else if (negate) {
    request.Kind = TransformKind::NegateTime;
  } else if (reciprocal) {
    request.Kind = TransformKind::ReciprocalTime;
  } else if (lgTime) {
    request.Kind = TransformKind::LgTime;
  } else if (lg) {
    request.Kind = TransformKind::Lg;
    ChannelsOf(table, "--lg", *lg, request);
  } else if (pow10) {
    request.Kind = TransformKind::Pow10;
    ChannelsOf(table, "--pow10", *pow10, request);
  } else if (magToFlux) {
    request.Kind = TransformKind::MagToIntensity;
    request.FirstChannel = ChannelOf(table, "--mag-to-flux", *magToFlux);
  } else if (fluxToMag) {
    request.Kind = TransformKind::IntensityToMag;
    request.FirstChannel = ChannelOf(table, "--flux-to-mag", *fluxToMag);
  } else if (swap) {
    request.Kind = TransformKind::Swap;
  } else if (!split.empty()) {
    request.Kind = TransformKind::Split;
    request.FirstChannel = ChannelOf(table, "--split", split[0]);
    request.Threshold = threshold;
  } else if (timeToChannel) {
    request.Kind = TransformKind::TimeToFirstChannel;
  } else if (channelToTime) {
    request.Kind = TransformKind::FirstChannelToTime;
  } else if (zeroIsBad) {
    request.Kind = TransformKind::ZeroIsBadPoint;
  } else if (nsvs) {
    request.Kind = TransformKind::Nsvs;
  } else if (clean) {
    request.Kind = TransformKind::Clean;
  } else if (interpolate || interpolateReplace) {
    request.Kind =
        interpolate ? TransformKind::InterpolateTwoColours : TransformKind::InterpolateAllChannels;
    request.Interval = intervalValue;
  } else if (colours && model) {
    request.Kind = TransformKind::AddFittedColours;
    request.Fit = FitSettingsOf(*model, work.Document, work.Settings, err);
  } else if (colours) {
    request.Kind = TransformKind::AddColours;
  } else {
    request.Kind = TransformKind::ReplaceWithColours;
  }

  if (const int status = Present(session::Transform(work, request), "transform", out, err))
    return status;
  return Present(session::SaveTable(work, TableOutput(*output, format)), "transform", out, err);
}

}  // namespace zet::cli
