#pragma once
// The field tables of the settings records, one row per field: its place in "zet.ini", and where a
// dialog of this table shows it, its label and its text in the dialog's fields. The file's reader
// and writer, the dialogs' fields and their text forms walk these rows; the rules that accept a
// dialog stay with the records (analysis::ParsePolynomialFields, CheckPeriodogramFields).
#include <array>
#include <span>
#include <string>
#include <type_traits>
#include <variant>

#include "table/settings_file.h"

namespace zet::table {

// The fields of "ZET: Polynomial" as typed; the dialog opens with FieldsOf the record's defaults.
struct PolynomialFields {
  std::string Degree;
  std::array<std::string, 3> Period;
  std::array<std::string, 3> Harmonics;
};

// The fields of "ZET: Periodogram parameters" as typed.
struct PeriodogramFields {
  std::string MinPeriod;
  std::string MaxPeriod;
  std::string TrendDegree;
  std::string HarmonicDegree;
  std::string FrequencyCount;
  bool BatchMode = false;
};

// The fields of "Running mean" as typed.
struct RunningMeanFields {
  std::string Points;
  std::string Interval;
};

// 2 pi as the settings file converts with it: fewer digits than TwoPi, kept so that what a file
// gives stays what it always gave.
constexpr Real FileTwoPi = 6.283185307179586L;

// A field's value in its record: an integer or a number.
using FieldValue = std::variant<int*, Real*>;

// The texts of a record that no dialog of this table shows.
struct NoTexts {};

template <class Values, class Texts = NoTexts>
struct SettingsField {
  int Line = 0;      // of zet.ini, from 1
  int Position = 0;  // on its line, from 1
  FieldValue (*Of)(Values&) = nullptr;
  // What the file holds when it is not the value itself (the air-mass coordinates are written
  // from their radians).
  Real (*Written)(const Values&) = nullptr;
  const char* Label = nullptr;             // the dialog's label, where a dialog shows the field
  std::string& (*Text)(Texts&) = nullptr;  // its text in the dialog's fields
};

using ComparisonField = SettingsField<SessionSettings::ComparisonStar>;
using LightElementsField = SettingsField<SessionSettings::LightElementValues>;
using RunningMeansField = SettingsField<SessionSettings::RunningMeanValues, RunningMeanFields>;
using AirMassField = SettingsField<SessionSettings::AirMassValues>;
using FitField = SettingsField<SessionSettings::FitValues, PolynomialFields>;
using PeriodogramField = SettingsField<SessionSettings::PeriodogramValues, PeriodogramFields>;

std::span<const ComparisonField> ComparisonFieldTable();
std::span<const LightElementsField> LightElementsFieldTable();
std::span<const RunningMeansField> RunningMeansFieldTable();
std::span<const AirMassField> AirMassFieldTable();
std::span<const FitField> FitFieldTable();
std::span<const PeriodogramField> PeriodogramFieldTable();

// A value in the dialogs' text form: an integer in decimal, a number in the shortest general
// form.
std::string FieldText(FieldValue value);

// The dialog texts of `values`, the other texts as in `texts`.
template <class Values, class Texts>
Texts TextsOf(std::span<const SettingsField<Values, Texts>> table,
              std::type_identity_t<Values> values, std::type_identity_t<Texts> texts = {}) {
  for (const auto& field : table)
    if (field.Text) field.Text(texts) = FieldText(field.Of(values));
  return texts;
}

}  // namespace zet::table
