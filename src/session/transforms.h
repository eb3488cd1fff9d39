#pragma once
// The commands that rewrite the table in place as operations: the "Data Transform" submenu,
// "Zero is bad point", "NSVS t+50000.5", "cleaning", the interpolations and colours of the Color
// menu; and "Generate Random". The window and zet-batch build the same requests and run the same
// function; the captions and header words follow the columns each transform moves, and the view
// follows the table as the window shows it.
#include <optional>
#include <string>

#include "analysis/fit_settings.h"
#include "session/outcome.h"
#include "session/workspace.h"
#include "transforms/linear_transform.h"
#include "transforms/random_table.h"

namespace zet::session {

enum class TransformKind {
  Linear,                  // "y=y+ const"
  NegateTime,              // "x=-x"
  ReciprocalTime,          // "day2cycle (x=1/x)"
  LgTime,                  // "lg t"
  Lg,                      // decimal logarithm of channels First..Last
  Pow10,                   // ten to the power of channels First..Last
  MagToIntensity,          // "mag -> intensity" of channel First
  IntensityToMag,          // "intensity -> mag" of channel First
  Swap,                    // "swap x, t"
  Split,                   // "Split channel by signal" of channel First at Threshold
  TimeToFirstChannel,      // "time to first channel, 1..n to time"
  FirstChannelToTime,      // "first channel to time"
  ZeroIsBadPoint,          // "Zero is bad point"
  Nsvs,                    // "NSVS t+50000.5"
  Clean,                   // "cleaning"
  InterpolateTwoColours,   // "Interpolation 2->5"
  InterpolateAllChannels,  // "Interpolation (replace original)"
  AddColours,              // "Add colors as channels"
  AddFittedColours,        // "Add colors as channels, use aproximations"
  ReplaceWithColours,      // "Replace channels 2.. with colors"
};

// The rows a transform acts on come from the view: the cursor row, and the window's rows for the
// time transforms that reverse it and for the fits of the fitted colours.
struct TransformRequest {
  TransformKind Kind = TransformKind::Nsvs;
  int FirstChannel = 1;  // the channel, or the first of the channels, a transform acts on
  int LastChannel = 1;
  transforms::LinearTransformSettings Linear;
  base::Real Threshold = 0;
  // The interval of "Set interval for interpolations" while it is checked; else the data decide.
  std::optional<base::Real> Interval;
  // The model of the fitted colours; they fit every shown channel with it.
  analysis::FitSettings Fit;
};

// Runs one transform. A refusal changes nothing. What a value without a result did (the counts
// of cells that became absent, times kept) is a note.
Outcome Transform(Workspace& work, const TransformRequest& request);

// "Generate Random": the table written to `file` (empty: "Random_0.dat" or "Random_1.dat" in the
// current folder), the message of the command.
Outcome GenerateRandom(const transforms::RandomRequest& request,
                       transforms::RandomGenerator& generator, const std::string& file);

}  // namespace zet::session
