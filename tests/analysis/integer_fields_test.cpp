// The integer fields of the dialogs at the ends of int and around them: each is taken only
// within its range, and a refusal counts the parameters in a type wide enough for any degree.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <variant>

#include "analysis/binning.h"
#include "analysis/fit_settings.h"
#include "analysis/period_correction.h"
#include "analysis/periodogram_settings.h"

namespace zet::analysis {
namespace {

// INT_MAX, INT_MIN, 2^30, -1, 0.
const char* const Boundaries[] = {"2147483647", "-2147483648", "1073741824", "-1", "0"};

struct FieldCase {
  const char* Name;
  const char* Taken;  // one letter per boundary: 't' taken, 'r' refused
  // Whether the field's rule takes `text`, and why not when it says.
  std::function<bool(const std::string& text, std::string& refusal)> Take;
  // The refusal of each boundary, empty where the rule gives none.
  std::array<std::string, 5> Refusals;
};

std::string Many(const char* count) {
  return std::string("Decrease the number of parameters from ") + count + " to <=52";
}

TEST(IntegerFields, BoundaryValuesAreTakenOnlyWithinTheirRange) {
  auto polynomial = [](bool degree) {
    return [degree](const std::string& text, std::string& refusal) {
      PolynomialFields fields = FieldsOf(FitSettings());
      (degree ? fields.Degree : fields.Harmonics[1]) = text;
      const auto parsed = ParsePolynomialFields(fields, FitSettings(), '.');
      if (const auto* refused = std::get_if<PolynomialRefused>(&parsed)) refusal = refused->Caption;
      return std::holds_alternative<PolynomialAccepted>(parsed);
    };
  };
  auto periodogram = [](int field) {
    return [field](const std::string& text, std::string& refusal) {
      PeriodogramFields fields = FieldsOf(PeriodogramSettings());
      fields.FrequencyCount = "100000";
      (field == 0   ? fields.TrendDegree
       : field == 1 ? fields.HarmonicDegree
                    : fields.FrequencyCount) = text;
      const PeriodogramCheck check = CheckPeriodogramFields(fields, 1, '.');
      refusal = check.Refusal;
      return check.Stored;
    };
  };
  auto correction = [](bool degree) {
    return [degree](const std::string& text, std::string&) {
      PeriodCorrectionFields fields{"0.7", "1", "2"};
      (degree ? fields.Degree : fields.Harmonics) = text;
      return ParsePeriodCorrectionFields(fields, '.').has_value();
    };
  };
  const FieldCase cases[] = {
      {"polynomial degree",
       "rrrrt",
       polynomial(true),
       {Many("2147483650"), "", Many("1073741827"), "", ""}},
      {"polynomial harmonics of period 2",
       "rrrrt",
       polynomial(false),
       {Many("4294967297"), "", Many("2147483651"), "", ""}},
      {"periodogram trend",
       "rrrrt",
       periodogram(0),
       {Many("2147483650"), "the degrees must be integers >= 0", Many("1073741827"),
        "the degrees must be integers >= 0", ""}},
      {"periodogram harmonics",
       "rrrrt",
       periodogram(1),
       {Many("4294967295"), "the degrees must be integers >= 0", Many("2147483649"),
        "the degrees must be integers >= 0", ""}},
      {"periodogram frequencies",
       "rrrrr",
       periodogram(2),
       {"at most 10000000 test frequencies", "the number of test frequencies must be at least 1",
        "at most 10000000 test frequencies", "the number of test frequencies must be at least 1",
        "the number of test frequencies must be at least 1"}},
      {"period correction degree", "rrrrt", correction(true), {}},
      {"period correction harmonics", "rrrrr", correction(false), {}},
      {"running mean points",
       "trtrr",
       [](const std::string& text, std::string&) {
         return std::holds_alternative<RunningMeanAccepted>(
             ParseRunningMeanFields({text, "0.5"}, '.'));
       },
       {}},
      {"line intervals",
       "trtrr",
       [](const std::string& text, std::string&) {
         int count = 0;
         return ParseLineIntervalCount(text, count);
       },
       {}},
  };
  for (const FieldCase& c : cases)
    for (int b = 0; b < 5; ++b) {
      SCOPED_TRACE(std::string(c.Name) + " " + Boundaries[b]);
      std::string refusal;
      EXPECT_EQ(c.Take(Boundaries[b], refusal), c.Taken[b] == 't');
      EXPECT_EQ(refusal, c.Refusals[b]);
    }
}

}  // namespace
}  // namespace zet::analysis
