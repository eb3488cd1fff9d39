#include "table/settings_fields.h"

#include "base/number_text.h"

namespace zet::table {
namespace {

using Comparison = SessionSettings::ComparisonStar;
using LightElements = SessionSettings::LightElementValues;
using RunningMeans = SessionSettings::RunningMeanValues;
using AirMass = SessionSettings::AirMassValues;
using Fit = SessionSettings::FitValues;
using Periodogram = SessionSettings::PeriodogramValues;

// The air-mass dialog's hours and degrees, from the radians the computations use.
template <int I>
Real AirMassWritten(const AirMass& v) {
  return v.Radians[I] * (I % 2 == 0 ? 24 : 360) / FileTwoPi;
}

const ComparisonField Comparisons[] = {
    {1, 1, [](Comparison& v) -> FieldValue { return &v.ComparisonChannel; }},
    {1, 2, [](Comparison& v) -> FieldValue { return &v.ComparisonMagnitude; }},
};

const LightElementsField LightElementRows[] = {
    {2, 1, [](LightElements& v) -> FieldValue { return &v.InitialEpoch; }},
    {2, 2, [](LightElements& v) -> FieldValue { return &v.Period; }},
    {11, 1, [](LightElements& v) -> FieldValue { return &v.QuadraticTerm; }},
};

// The line intervals have a dialog of their own, a single number.
const RunningMeansField RunningMeanRows[] = {
    {3, 1, [](RunningMeans& v) -> FieldValue { return &v.Points; }, nullptr, "Number of points",
     [](RunningMeanFields& t) -> std::string& { return t.Points; }},
    {3, 2, [](RunningMeans& v) -> FieldValue { return &v.Interval; }, nullptr, "Maximal interval",
     [](RunningMeanFields& t) -> std::string& { return t.Interval; }},
    {4, 1, [](RunningMeans& v) -> FieldValue { return &v.LineIntervals; }},
};

const AirMassField AirMassRows[] = {
    {5, 1, [](AirMass& v) -> FieldValue { return &v.Fields[0]; }, AirMassWritten<0>},
    {5, 2, [](AirMass& v) -> FieldValue { return &v.Fields[1]; }, AirMassWritten<1>},
    {5, 3, [](AirMass& v) -> FieldValue { return &v.Fields[2]; }, AirMassWritten<2>},
    {5, 4, [](AirMass& v) -> FieldValue { return &v.Fields[3]; }, AirMassWritten<3>},
};

const FitField FitRows[] = {
    {6, 1, [](Fit& v) -> FieldValue { return &v.PolynomialDegree; }, nullptr,
     "degree of the polynomial", [](PolynomialFields& t) -> std::string& { return t.Degree; }},
    {7, 1, [](Fit& v) -> FieldValue { return &v.Period[0]; }, nullptr, "period 1",
     [](PolynomialFields& t) -> std::string& { return t.Period[0]; }},
    {7, 2, [](Fit& v) -> FieldValue { return &v.TrigDegree[0]; }, nullptr,
     "degree of the trigonometrical polynomial 1",
     [](PolynomialFields& t) -> std::string& { return t.Harmonics[0]; }},
    {8, 1, [](Fit& v) -> FieldValue { return &v.Period[1]; }, nullptr, "period 2",
     [](PolynomialFields& t) -> std::string& { return t.Period[1]; }},
    {8, 2, [](Fit& v) -> FieldValue { return &v.TrigDegree[1]; }, nullptr,
     "degree of the trigonometrical polynomial 2",
     [](PolynomialFields& t) -> std::string& { return t.Harmonics[1]; }},
    {9, 1, [](Fit& v) -> FieldValue { return &v.Period[2]; }, nullptr, "period 3",
     [](PolynomialFields& t) -> std::string& { return t.Period[2]; }},
    {9, 2, [](Fit& v) -> FieldValue { return &v.TrigDegree[2]; }, nullptr,
     "degree of the trigonometrical polynomial 3",
     [](PolynomialFields& t) -> std::string& { return t.Harmonics[2]; }},
};

const PeriodogramField PeriodogramRows[] = {
    {10, 1, [](Periodogram& v) -> FieldValue { return &v.MinPeriod; }, nullptr, "Minimal period",
     [](PeriodogramFields& t) -> std::string& { return t.MinPeriod; }},
    {10, 2, [](Periodogram& v) -> FieldValue { return &v.MaxPeriod; }, nullptr, "Maximal period",
     [](PeriodogramFields& t) -> std::string& { return t.MaxPeriod; }},
    {10, 3, [](Periodogram& v) -> FieldValue { return &v.TrendDegree; }, nullptr,
     "degree of the polynomial trend",
     [](PeriodogramFields& t) -> std::string& { return t.TrendDegree; }},
    {10, 4, [](Periodogram& v) -> FieldValue { return &v.HarmonicDegree; }, nullptr,
     "degree of the trigonometric polynomial",
     [](PeriodogramFields& t) -> std::string& { return t.HarmonicDegree; }},
    {10, 5, [](Periodogram& v) -> FieldValue { return &v.FrequencyCount; }, nullptr,
     "Number of test frequences",
     [](PeriodogramFields& t) -> std::string& { return t.FrequencyCount; }},
};

}  // namespace

std::span<const ComparisonField> ComparisonFieldTable() {
  return Comparisons;
}
std::span<const LightElementsField> LightElementsFieldTable() {
  return LightElementRows;
}
std::span<const RunningMeansField> RunningMeansFieldTable() {
  return RunningMeanRows;
}
std::span<const AirMassField> AirMassFieldTable() {
  return AirMassRows;
}
std::span<const FitField> FitFieldTable() {
  return FitRows;
}
std::span<const PeriodogramField> PeriodogramFieldTable() {
  return PeriodogramRows;
}

std::string FieldText(FieldValue value) {
  if (const auto* integer = std::get_if<int*>(&value)) return std::to_string(**integer);
  return base::GeneralText(*std::get<Real*>(value));
}

}  // namespace zet::table
