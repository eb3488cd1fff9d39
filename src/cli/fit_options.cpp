#include "cli/fit_options.h"

#include <array>
#include <ostream>
#include <variant>

#include "base/text_file.h"

namespace zet::cli {

const char* const FitModelOptionsHelp =
    "  --degree S         the algebraic trend's degree\n"
    "  --period P         a period (up to three), with --harmonics M harmonics (1 without)\n"
    "  --symmetric        only cosine terms (\"use symmetric trigonometric polynomial\")\n"
    "  --no-mean-time     the time origin is 0 (\"Auto mean time subtraction\" off)\n"
    "  --round-mean-time  the mean time rounded to an integer\n"
    "Options not given keep the values of \"zet.ini\" beside FILE; periods given replace periods\n"
    "1.., the periods after them keep their values and get no harmonics.\n";

FitModelOptions TakeFitModelOptions(Arguments& arguments) {
  FitModelOptions options;
  options.Degree = arguments.TakeValue("--degree");
  options.Periods = arguments.TakeRepeated("--period");
  options.Harmonics = arguments.TakeRepeated("--harmonics");
  options.Symmetric = arguments.TakeFlag("--symmetric");
  options.NoMeanTime = arguments.TakeFlag("--no-mean-time");
  options.RoundMeanTime = arguments.TakeFlag("--round-mean-time");
  if (options.Periods.size() > 3) throw UsageError("at most three periods");
  // The pairing is by position: the second --harmonics belongs to the second --period. Two periods
  // with one --harmonics are refused, since nothing tells which period it is meant for.
  if (!options.Harmonics.empty() && options.Harmonics.size() != options.Periods.size())
    throw UsageError("give --harmonics once for every --period, or not at all");
  return options;
}

analysis::FitSettings FitSettingsOf(const FitModelOptions& options,
                                    const analysis::FitSettings& current) {
  // The numbers are read as numbers; the dialog's field normalisation is for what is typed into
  // the dialog.
  analysis::FitSettings settings = current;
  const int degree = options.Degree ? IntegerArgument("--degree", *options.Degree, ModelDegreeRange)
                                    : settings.PolynomialDegree;
  if (options.Periods.empty()) {
    const std::string refusal = analysis::ModelRefusal(degree, settings.TrigDegree);
    if (!refusal.empty()) throw UsageError(refusal);
    settings.PolynomialDegree = degree;
  } else {
    // As the dialog's fields: the periods not given stay, without harmonics.
    std::array<base::Real, 3> periods = settings.Period;
    std::array<int, 3> harmonics{0, 0, 0};
    for (std::size_t p = 0; p < options.Periods.size(); ++p) {
      periods[p] = NumberArgument("--period", options.Periods[p]);
      harmonics[p] = options.Harmonics.empty()
                         ? 1
                         : IntegerArgument("--harmonics", options.Harmonics[p], ModelDegreeRange);
    }
    auto model = analysis::FitModelOf(settings, degree, periods, harmonics);
    if (auto* refusal = std::get_if<std::string>(&model)) throw UsageError(*refusal);
    settings = std::get<analysis::FitSettings>(model);
  }
  settings.Symmetric = options.Symmetric;
  settings.AutoMeanTime = !options.NoMeanTime;
  settings.RoundMeanTime = options.RoundMeanTime;
  return settings;
}

analysis::FitSettings FitSettingsOf(const FitModelOptions& options,
                                    const table::DocumentState& document,
                                    const table::SessionSettings& session, std::ostream& err) {
  analysis::FitSettings current;
  if (base::FileCanBeRead(document.SessionSettingsFile))
    for (const std::string& note : analysis::LoadFitSettings(session, current)) err << note << "\n";
  return FitSettingsOf(options, current);
}

}  // namespace zet::cli
