#include "analysis/fit_settings.h"

#include <gtest/gtest.h>

#include <limits>

#include "analysis/periodogram_settings.h"
#include "support/near.h"
#include "support/temp_dir.h"

namespace zet::analysis {
namespace {

using testing::Near;

// Caption is compared only when the fields are refused; ShownPeriods is compared in both outcomes,
// because the text is cleaned either way.
struct FieldsCase {
  const char* Name;
  PolynomialFields Fields;
  bool Accepted;
  const char* Caption;
  std::array<const char*, 3> ShownPeriods;
};

// Cleaning drops the minus sign and letters of a period and turns the comma into the separator in
// use, so "-3,5" shows as "3.5" and "abc" as an empty, refused field. The parameter count is 1 +
// degree + 2 per harmonic: degree 4 with 8 harmonics three times gives 1 + 4 + 48 = 53, one too
// many. Refusals for other reasons have an empty caption.
const FieldsCase FieldsCases[] = {
    {"defaults", {"0", {"1", "3", "7"}, {"1", "0", "0"}}, true, "", {"1", "3", "7"}},
    {"minus and decimal comma",
     {"0", {"-3,5", "3", "7"}, {"1", "0", "0"}},
     true,
     "",
     {"3.5", "3", "7"}},
    {"letters dropped", {"1", {"0.2d", "x3", "7"}, {"2", "0", "0"}}, true, "", {"0.2", "3", "7"}},
    {"53 parameters",
     {"4", {"1", "3", "7"}, {"8", "8", "8"}},
     false,
     "Decrease the number of parameters from 53 to <=52",
     {"1", "3", "7"}},
    {"52 parameters", {"3", {"1", "3", "7"}, {"8", "8", "8"}}, true, "", {"1", "3", "7"}},
    {"degree not a number", {"a", {"1", "3", "7"}, {"1", "0", "0"}}, false, "", {"1", "3", "7"}},
    {"negative harmonic count",
     {"0", {"1", "3", "7"}, {"-1", "0", "0"}},
     false,
     "",
     {"1", "3", "7"}},
    {"empty period", {"0", {"abc", "3", "7"}, {"1", "0", "0"}}, false, "", {"", "3", "7"}},
    {"two decimal points",
     {"0", {"1.2.3", "3", "7"}, {"1", "0", "0"}},
     false,
     "",
     {"1.2.3", "3", "7"}},
};

TEST(ParsePolynomialFields, AcceptsOrRefuses) {
  for (const FieldsCase& c : FieldsCases) {
    SCOPED_TRACE(c.Name);
    auto result = ParsePolynomialFields(c.Fields, FitSettings{}, '.');
    const PolynomialFields* shown = nullptr;
    if (auto* accepted = std::get_if<PolynomialAccepted>(&result)) {
      EXPECT_TRUE(c.Accepted);
      // shown points into result, so result must stay alive and unassigned until the loop below
      // has read it.
      shown = &accepted->Shown;
    } else {
      const auto& refused = std::get<PolynomialRefused>(result);
      EXPECT_FALSE(c.Accepted);
      EXPECT_EQ(refused.Caption, c.Caption);
      shown = &refused.Shown;
    }
    for (int p = 0; p < 3; ++p) EXPECT_EQ(shown->Period[p], c.ShownPeriods[p]);
  }
}

TEST(ParsePolynomialFields, ValuesAndAngularFrequencies) {
  FitSettings current;
  current.UseSigma = true;
  // With ',' as separator the cleaned text keeps its comma, while the value is still read as 3.5.
  auto result = ParsePolynomialFields({"2", {"-3,5", "0", "7"}, {"3", "4", "1"}}, current, ',');
  ASSERT_TRUE(std::holds_alternative<PolynomialAccepted>(result));
  const auto& accepted = std::get<PolynomialAccepted>(result);
  EXPECT_EQ(accepted.Shown.Period[0], "3,5");
  const FitSettings& s = accepted.Settings;
  EXPECT_EQ(s.PolynomialDegree, 2);
  EXPECT_EQ(s.Period[0], 3.5L);
  // A period 0 becomes 1 with no harmonics.
  EXPECT_EQ(s.Period[1], 1);
  EXPECT_EQ(s.TrigDegree[1], 0);
  EXPECT_EQ(accepted.Shown.Period[1], "1");
  EXPECT_EQ(accepted.Shown.Harmonics[1], "0");
  EXPECT_EQ(s.TrigDegree[0], 3);
  EXPECT_TRUE(Near(s.AngularFrequency[0], TwoPi / 3.5L, 1e-18L));
  EXPECT_TRUE(Near(s.AngularFrequency[2], TwoPi / 7, 1e-18L));
  EXPECT_TRUE(s.UseSigma);  // the switches are the dialog's check boxes, kept as they were
}

TEST(PreparePolynomialFields, ZeroPeriodBecomesOneWithoutHarmonics) {
  // Replacing a period must also zero its harmonics, or the stand-by period 1 would enter the
  // model.
  PolynomialFields f = PreparePolynomialFields({"0", {"0", "0.0", "7"}, {"2", "3", "1"}});
  EXPECT_EQ(f.Period[0], "1");
  EXPECT_EQ(f.Harmonics[0], "0");
  EXPECT_EQ(f.Period[1], "0.0");  // only the exact text "0"
  EXPECT_EQ(f.Harmonics[1], "3");
}

TEST(ParameterCount, SymmetricAndNot) {
  FitSettings s;
  s.PolynomialDegree = 0;
  s.TrigDegree = {1, 0, 0};
  EXPECT_EQ(ParameterCount(s), 3);
  s.Symmetric = true;
  EXPECT_EQ(ParameterCount(s), 2);
  // Degrees of any size: beyond the store, one more than it holds, without overflow.
  s.Symmetric = false;
  for (const std::array<int, 3>& harmonics :
       {std::array<int, 3>{2147483647, 0, 0}, {1073741824, 1073741824, 1}, {0, 0, 30}}) {
    s.TrigDegree = harmonics;
    EXPECT_EQ(ParameterCount(s), MaxParameters + 1);
  }
  s.TrigDegree = {0, 0, 0};
  s.PolynomialDegree = 2147483647;
  EXPECT_EQ(ParameterCount(s), MaxParameters + 1);
  s.PolynomialDegree = -2147483647 - 1;
  EXPECT_EQ(ParameterCount(s), -1);
}

TEST(FitSettings, SessionSettingsRoundTrip) {
  FitSettings s;
  s.PolynomialDegree = 3;
  s.Period = {0.5L, 2, 9};
  s.TrigDegree = {2, 1, 0};
  s.AngularFrequency = {TwoPi / 0.5L, TwoPi / 2, TwoPi / 9};
  table::SessionSettings session;
  StoreFitSettings(s, session);
  FitSettings back;
  LoadFitSettings(session, back);
  EXPECT_EQ(back.PolynomialDegree, 3);
  EXPECT_EQ(back.Period, s.Period);
  EXPECT_EQ(back.TrigDegree, s.TrigDegree);
  EXPECT_EQ(back.AngularFrequency, s.AngularFrequency);
  EXPECT_EQ(FieldsOf(back).Period[0], "0.5");
}

TEST(ModelRefusal, TheRealParameterCount) {
  // An empty refusal means that the model is accepted. Three harmonic counts of 2147483647 give 1
  // + 6 * 2147483647 = 12884901883, which needs a sum wider than 32 bits. Negative degrees have
  // their own wording.
  const struct {
    int Trend;
    std::array<int, 3> Harmonics;
    const char* Refusal;
  } cases[] = {
      {51, {0, 0, 0}, ""},
      {52, {0, 0, 0}, "Decrease the number of parameters from 53 to <=52"},
      {1, {25, 0, 0}, ""},
      {0, {26, 0, 0}, "Decrease the number of parameters from 53 to <=52"},
      {3, {8, 8, 8}, ""},
      {4, {8, 8, 8}, "Decrease the number of parameters from 53 to <=52"},
      {99, {1, 0, 0}, "Decrease the number of parameters from 102 to <=52"},
      {0,
       {2147483647, 2147483647, 2147483647},
       "Decrease the number of parameters from 12884901883 to <=52"},
      {-1, {1, 0, 0}, "the degrees must be integers >= 0"},
      {0, {1, -1, 0}, "the degrees must be integers >= 0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ModelRefusal(c.Trend, c.Harmonics), c.Refusal) << c.Trend << " " << c.Harmonics[0];
}

TEST(FitModelOf, NumbersAsTheyAre) {
  FitSettings current;
  current.UseSigma = true;
  // Numbers keep their sign here: -0.05 stays negative, where a typed period would lose its minus.
  auto model = FitModelOf(current, 2, {1e1L, -0.05L, 0}, {1, 2, 3});
  ASSERT_TRUE(std::holds_alternative<FitSettings>(model));
  const FitSettings& s = std::get<FitSettings>(model);
  EXPECT_EQ(s.PolynomialDegree, 2);
  EXPECT_EQ(s.Period, (std::array<Real, 3>{10, -0.05L, 1}));
  EXPECT_EQ(s.TrigDegree, (std::array<int, 3>{1, 2, 0}));  // a period 0 becomes 1 with degree 0
  EXPECT_EQ(s.AngularFrequency[0], TwoPi / 10);
  EXPECT_TRUE(s.UseSigma);
  // Assigning the refusal destroys the FitSettings that s refers to, so s must not be read from
  // here on.
  model = FitModelOf(current, 4, {1, 2, 3}, {8, 8, 8});
  ASSERT_TRUE(std::holds_alternative<std::string>(model));
  EXPECT_EQ(std::get<std::string>(model), "Decrease the number of parameters from 53 to <=52");
}

TEST(LoadFitSettings, AModelTheDialogWouldRefuseIsANoteAndTheFitStays) {
  FitSettings s;
  s.PolynomialDegree = 2;
  s.TrigDegree = {1, 0, 0};
  // The first element spells out the pair type so that the later brace pairs can convert to it.
  // The models have 1 + 99 + 2 = 102 parameters, 1 + 52 = 53 parameters and a negative degree.
  for (auto [degree, harmonics] :
       {std::pair<int, std::array<int, 3>>{99, {1, 0, 0}}, {0, {26, 0, 0}}, {-3, {1, 0, 0}}}) {
    table::SessionSettings session;
    session.Fit.PolynomialDegree = degree;
    session.Fit.TrigDegree = harmonics;
    const std::vector<std::string> notes = LoadFitSettings(session, s);
    ASSERT_EQ(notes.size(), 1u) << degree;
    EXPECT_EQ(notes[0].rfind("zet.ini: the fit of degree " + std::to_string(degree), 0), 0u);
    EXPECT_NE(notes[0].find(ModelRefusal(degree, harmonics)), std::string::npos) << notes[0];
    // s is shared by all passes of the loop, so a refused load that changed the degree or the
    // harmonics would show here.
    EXPECT_EQ(s.PolynomialDegree, 2);
    EXPECT_EQ(s.TrigDegree, (std::array<int, 3>{1, 0, 0}));
  }
  table::SessionSettings fine;
  fine.Fit.PolynomialDegree = 3;
  EXPECT_TRUE(LoadFitSettings(fine, s).empty());
  EXPECT_EQ(s.PolynomialDegree, 3);
}

// The fit's periods on every path: the model's builder (dialog, keys, shell) refuses what the
// computations cannot honour, and "zet.ini" leaves such a period with a note.
TEST(PeriodRefusal, TheRangeOnEveryPath) {
  const struct {
    Real Period;
    bool Taken;
  } cases[] = {
      {0, true},
      {1e-6L, true},
      {-1e-6L, true},
      {1e9L, true},
      {-1e9L, true},
      {0.3L, true},
      {9.99e-7L, false},
      {1.0001e9L, false},
      {1e-4000L, false},
      {7e-4555L, false},
      {-1e300L, false},
      {std::numeric_limits<Real>::infinity(), false},
      {std::numeric_limits<Real>::quiet_NaN(), false},
      {std::numeric_limits<Real>::denorm_min(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.Period));
    EXPECT_EQ(PeriodRefusal(c.Period).empty(), c.Taken);
    const auto model = FitModelOf(FitSettings{}, 1, {1, c.Period, 3}, {1, 1, 1});
    EXPECT_EQ(std::holds_alternative<FitSettings>(model), c.Taken);
    if (!c.Taken) {
      EXPECT_EQ(std::get<std::string>(model), PeriodRefusal(c.Period));
    }
    table::SessionSettings session;
    session.Fit.PolynomialDegree = 1;
    session.Fit.TrigDegree = {1, 1, 1};
    session.Fit.Period = {2, 3, c.Period};
    FitSettings loaded;
    const std::vector<std::string> notes = LoadFitSettings(session, loaded);
    EXPECT_EQ(notes.empty(), c.Taken);
    if (!c.Taken) {
      ASSERT_EQ(notes.size(), 1u);
      EXPECT_EQ(notes[0], "zet.ini: the fit's period 3 was not taken (" + PeriodRefusal(c.Period) +
                              "); the fit stays as it was.");
      EXPECT_EQ(loaded.Period, FitSettings{}.Period);
    }
  }
  EXPECT_EQ(PeriodRefusal(1e-4000L),
            "a period must be 0 or of size 1E-6 to 1000000000, not 1E-4000");
}

TEST(LoadPeriodogramSettings, ValuesTheCheckWouldRefuseAreANoteAndStay) {
  PeriodogramSettings p;
  p.FrequencyCount = 500;
  table::SessionSettings session;
  // Degree 0 with 26 harmonics gives 1 + 0 + 52 = 53 parameters. The set is taken or refused as a
  // whole, so the count 1000 is not taken either.
  session.Periodogram = {0.1L, 1, 0, 26, 1000};
  std::vector<std::string> notes = LoadPeriodogramSettings(session, p);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0],
            "zet.ini: the periodogram parameters were not taken (Decrease the number of parameters "
            "from 53 to <=52); they stay as they were.");
  EXPECT_EQ(p.HarmonicDegree, 1);
  EXPECT_EQ(p.FrequencyCount, 500);
  // With one harmonic the model has 3 parameters, so it is not the parameter limit that refuses
  // this set.
  session.Periodogram = {0.1L, 1, 0, 1, 2000000000};
  EXPECT_EQ(LoadPeriodogramSettings(session, p).size(), 1u);
  EXPECT_EQ(p.FrequencyCount, 500);
  session.Periodogram = {0.2L, 3, 1, 2, 4000};
  EXPECT_TRUE(LoadPeriodogramSettings(session, p).empty());
  EXPECT_EQ(p.FrequencyCount, 4000);
  EXPECT_EQ(p.MaxPeriod, 3);
}

// The text a dialog field gets in the round trips: an integer or a number other than every
// default.
std::string TypedText(const table::FieldValue& value) {
  return std::holds_alternative<int*>(value) ? "2" : "0.375";
}

// Each field of the fit's table typed into the dialog's fields, accepted, stored, written to
// zet.ini, read and taken again shows the same text and holds the same value.
TEST(FitFieldTable, EveryFieldGoesFromItsTextThroughZetIniBack) {
  zet::testing::TempDir temp;
  const std::string file = (temp.Path() / "zet.ini").string();
  const auto table = table::FitFieldTable();
  for (std::size_t i = 0; i < table.size(); ++i) {
    FitSettings typed;
    const std::string text = TypedText(table[i].Of(typed));
    PolynomialFields fields = FieldsOf(FitSettings{});
    table[i].Text(fields) = text;
    auto parsed = ParsePolynomialFields(fields, FitSettings{}, '.');
    ASSERT_TRUE(std::holds_alternative<PolynomialAccepted>(parsed)) << table[i].Label;
    FitSettings record = std::get<PolynomialAccepted>(parsed).Settings;
    table::SessionSettings session;
    StoreFitSettings(record, session);
    table::saveini(file, session);
    table::SessionSettings read;
    table::loadini(file, read);
    FitSettings back;
    EXPECT_TRUE(LoadFitSettings(read, back).empty()) << table[i].Label;
    PolynomialFields shown = FieldsOf(back);
    EXPECT_EQ(table[i].Text(shown), text) << table[i].Label;
    EXPECT_EQ(back.PolynomialDegree, record.PolynomialDegree) << table[i].Label;
    EXPECT_EQ(back.Period, record.Period) << table[i].Label;
    EXPECT_EQ(back.TrigDegree, record.TrigDegree) << table[i].Label;
    // The file's reader computes w = 2 pi / P with a 2 pi of fewer digits.
    for (int p = 0; p < 3; ++p)
      EXPECT_TRUE(Near(back.AngularFrequency[p], record.AngularFrequency[p],
                       1e-15L * record.AngularFrequency[p]))
          << table[i].Label << " " << p;
  }
}

TEST(PeriodogramFieldTable, EveryFieldGoesFromItsTextThroughZetIniBack) {
  zet::testing::TempDir temp;
  const std::string file = (temp.Path() / "zet.ini").string();
  const auto table = table::PeriodogramFieldTable();
  for (std::size_t i = 0; i < table.size(); ++i) {
    PeriodogramSettings typed;
    const std::string text = TypedText(table[i].Of(typed));
    PeriodogramFields fields = FieldsOf(PeriodogramSettings{});
    table[i].Text(fields) = text;
    const PeriodogramCheck check = CheckPeriodogramFields(fields, 1, '.');
    ASSERT_TRUE(check.Stored) << table[i].Label << ": " << check.Refusal;
    table::SessionSettings session;
    StorePeriodogramSettings(check.Values, session);
    table::saveini(file, session);
    table::SessionSettings read;
    table::loadini(file, read);
    PeriodogramSettings back;
    EXPECT_TRUE(LoadPeriodogramSettings(read, back).empty()) << table[i].Label;
    PeriodogramFields shown = FieldsOf(back);
    EXPECT_EQ(table[i].Text(shown), text) << table[i].Label;
    EXPECT_TRUE(static_cast<const table::SessionSettings::PeriodogramValues&>(back) == check.Values)
        << table[i].Label;
  }
}

// What the window does before a fit or a scan: take what a load of zet.ini changed.
void TakeChanged(table::SessionSettings& session, FitSettings& fit,
                 PeriodogramSettings& periodogram) {
  if (table::TakeChange(session, table::FitGroup)) LoadFitSettings(session, fit);
  if (table::TakeChange(session, table::PeriodogramGroup))
    LoadPeriodogramSettings(session, periodogram);
}

TEST(SettingsChangeMark, AZetIniChangeReachesTheFitAndPeriodogramRecords) {
  zet::testing::TempDir temp;
  const std::string file = (temp.Path() / "zet.ini").string();
  table::SessionSettings written;
  written.Fit = {2, {0.5L, 3, 7}, {1, 0, 0}, {}};
  written.Periodogram = {0.2L, 2, 0, 1, 5000};
  table::saveini(file, written);

  table::SessionSettings session;
  FitSettings fit;
  PeriodogramSettings periodogram;
  table::loadini(file, session);
  TakeChanged(session, fit, periodogram);
  EXPECT_EQ(fit.PolynomialDegree, 2);
  EXPECT_EQ(fit.Period[0], 0.5L);
  EXPECT_EQ(periodogram.FrequencyCount, 5000);

  // The dialogs changed both records; a load that changes nothing leaves them so.
  fit.PolynomialDegree = 4;
  periodogram.FrequencyCount = 300;
  table::loadini(file, session);
  TakeChanged(session, fit, periodogram);
  EXPECT_EQ(fit.PolynomialDegree, 4);
  EXPECT_EQ(periodogram.FrequencyCount, 300);

  // A file with other periodogram numbers: only that record takes the file again.
  written.Periodogram.MaxPeriod = 3;
  table::saveini(file, written);
  table::loadini(file, session);
  TakeChanged(session, fit, periodogram);
  EXPECT_EQ(fit.PolynomialDegree, 4);
  EXPECT_EQ(periodogram.MaxPeriod, 3);
  EXPECT_EQ(periodogram.FrequencyCount, 5000);

  // A store makes the file's numbers the record's: nothing of it is left to take.
  session.Changed = table::FitGroup | table::PeriodogramGroup;
  StoreFitSettings(fit, session);
  EXPECT_EQ(session.Changed, unsigned(table::PeriodogramGroup));
  StorePeriodogramSettings(periodogram, session);
  EXPECT_EQ(session.Changed, 0u);
}

}  // namespace
}  // namespace zet::analysis
