#include "table/settings_file.h"

#include <climits>
#include <cmath>

#include "base/decimal_text.h"
#include "base/errors.h"
#include "base/number_text.h"
#include "base/text_file.h"
#include "table/settings_tokens.h"

namespace zet::table {
namespace detail {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

}  // namespace

void SettingsTokens::SkipBlanks() {
  while (pos_ < text_.size() && IsBlank(text_[pos_])) {
    if (text_[pos_] == '\n') ++line_;
    ++pos_;
  }
}

bool SettingsTokens::AtEnd() {
  SkipBlanks();
  return pos_ >= text_.size();
}

std::string_view SettingsTokens::Token() {
  std::size_t start = pos_;
  while (pos_ < text_.size() && !IsBlank(text_[pos_])) ++pos_;
  return std::string_view(text_).substr(start, pos_ - start);
}

void SettingsTokens::Fail(std::string_view token, const char* what) const {
  std::string shown(token.substr(0, 40));
  if (token.size() > 40) shown += "...";
  throw base::ConversionError(fileName_ + ", line " + std::to_string(line_) + ": \"" + shown +
                              "\" is not " + what);
}

bool SettingsTokens::TryReal(base::Real& value) {
  if (AtEnd()) return false;
  std::string_view token = Token();
  if (!base::ParseDecimal(token, value) || !std::isfinite(value)) Fail(token, "a number");
  return true;
}

bool SettingsTokens::TryInteger(int& value) {
  if (AtEnd()) return false;
  std::string_view token = Token();
  base::Real x = 0;
  if (!base::ParseDecimal(token, x) || !std::isfinite(x) || x != std::trunc(x) || x < INT_MIN ||
      x > INT_MAX)
    Fail(token, "an integer");
  value = static_cast<int>(x);
  return true;
}

void SettingsTokens::SkipLine() {
  while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
  if (pos_ < text_.size()) {
    ++pos_;
    ++line_;
  }
}

bool SettingsTokens::TryLine(std::string& line) {
  if (pos_ >= text_.size()) return false;
  std::size_t end = text_.find('\n', pos_);
  if (end == std::string::npos) end = text_.size();
  line.assign(text_, pos_, end - pos_);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  pos_ = end;
  SkipLine();
  return true;
}

}  // namespace detail

namespace {

constexpr Real TwoPi = 6.283185307179586L;
// A settings file is a dozen short lines; anything past this is not read.
constexpr std::size_t SettingsReadLimit = 64 * 1024;

std::string Trimmed(const std::string& text) {
  std::size_t first = text.find_first_not_of(" \t\r\v\f");
  if (first == std::string::npos) return std::string();
  std::size_t last = text.find_last_not_of(" \t\r\v\f");
  return text.substr(first, last - first + 1);
}

void UpdateAirMassRadians(SessionSettings& s) {
  s.AirMass.Radians[0] = s.AirMass.Fields[0] / 24 * TwoPi;
  s.AirMass.Radians[1] = s.AirMass.Fields[1] / 360 * TwoPi;
  s.AirMass.Radians[2] = s.AirMass.Fields[2] / 24 * TwoPi;
  s.AirMass.Radians[3] = s.AirMass.Fields[3] / 360 * TwoPi;
}

void UpdateAngularFrequencies(SessionSettings& s) {
  for (int i = 0; i < 3; ++i)
    s.Fit.AngularFrequencies[i] = s.Fit.Periods[i] != 0 ? TwoPi / s.Fit.Periods[i] : Real(1);
}

// The groups in file order; each returns false when the file ended inside it, which ends the read.
void ReadSettings(detail::SettingsTokens& in, SessionSettings& s, const std::string& fileName,
                  std::vector<std::string>* notes) {
  // Line 1.
  if (in.AtEnd() || !in.TryInteger(s.Comparison.ComparisonChannel) ||
      !in.TryReal(s.Comparison.ComparisonMagnitude))
    return;
  // Line 2.
  if (in.AtEnd()) return;
  bool complete = in.TryReal(s.LightElements.InitialEpoch) && in.TryReal(s.LightElements.Period);
  if (s.LightElements.Period == 0) s.LightElements.Period = 1;
  if (!complete) return;
  // Line 3.
  if (in.AtEnd()) return;
  complete = in.TryInteger(s.RunningMeans.Points) && in.TryReal(s.RunningMeans.Interval);
  if (s.RunningMeans.Points <= 0) s.RunningMeans.Points = 8;
  if (s.RunningMeans.Interval <= 0) s.RunningMeans.Interval = 1;
  if (!complete) return;
  // Line 4.
  if (in.AtEnd() || !in.TryInteger(s.RunningMeans.LineIntervals)) return;
  // Line 5: hours, degrees, hours, degrees.
  if (in.AtEnd()) return;
  complete = true;
  for (int i = 0; i < 4 && complete; ++i) complete = in.TryReal(s.AirMass.Fields[i]);
  UpdateAirMassRadians(s);
  if (!complete) return;
  // Lines 6 to 9, each with whatever follows its numbers on the line.
  if (in.AtEnd() || !in.TryInteger(s.Fit.PolynomialDegree)) return;
  in.SkipLine();
  for (int i = 0; i < 3; ++i) {
    if (in.AtEnd()) return;
    complete = in.TryReal(s.Fit.Periods[i]) && in.TryInteger(s.Fit.TrigDegree[i]);
    UpdateAngularFrequencies(s);
    if (!complete) return;
    in.SkipLine();
  }
  // Line 10.
  if (in.AtEnd()) return;
  if (!in.TryReal(s.Periodogram.MinPeriod) || !in.TryReal(s.Periodogram.MaxPeriod) ||
      !in.TryInteger(s.Periodogram.TrendDegree) || !in.TryInteger(s.Periodogram.HarmonicDegree) ||
      !in.TryInteger(s.Periodogram.FrequencyCount))
    return;
  in.SkipLine();
  // Line 11.
  if (in.AtEnd() || !in.TryReal(s.LightElements.QuadraticTerm)) return;
  in.SkipLine();
  // Line 12, the whole line. An empty one would make the writers leave absent cells without any
  // token, so that every later value of the line would slide one column left when read back.
  std::string token;
  const long long line = in.Line();
  if (in.TryLine(token)) {
    token = Trimmed(token);
    if (token.empty()) return;
    // Any other text would be written into the data files where a cell is absent, and read
    // back as a value or as a shifted row.
    if (IsDeletedPointToken(token)) {
      s.DeletedPointToken = token;
      return;
    }
    s.DeletedPointToken = "r";
    if (notes) {
      std::string shown = token.substr(0, 40);
      if (token.size() > 40) shown += "...";
      notes->push_back(fileName + ", line " + std::to_string(line) + ": \"" + shown +
                       "\" is not a deleted-point token (\"r\" or \"99.9999\"); \"r\" is used.");
    }
  }
}

}  // namespace

bool IsDeletedPointToken(std::string_view token) {
  return token == "r" || token == "99.9999";
}

void loadini(const std::string& fileName, SessionSettings& settings,
             std::vector<std::string>* notes) {
  if (!base::FileCanBeRead(fileName)) return;
  detail::SettingsTokens tokens(fileName, base::ReadFileText(fileName, SettingsReadLimit));
  ReadSettings(tokens, settings, fileName, notes);
}

void saveini(const std::string& fileName, const SessionSettings& s) {
  using base::ExponentialText;
  const auto join = [](std::initializer_list<std::string> values) {
    std::string line;
    for (const std::string& value : values) {
      if (!line.empty()) line += ' ';
      line += value;
    }
    return line;
  };
  // The reader stops at a number that is not finite, and every later setting would be lost.
  for (const Real x :
       {s.Comparison.ComparisonMagnitude, s.LightElements.InitialEpoch, s.LightElements.Period,
        s.RunningMeans.Interval, s.AirMass.Radians[0], s.AirMass.Radians[1], s.AirMass.Radians[2],
        s.AirMass.Radians[3], s.Fit.Periods[0], s.Fit.Periods[1], s.Fit.Periods[2],
        s.Periodogram.MinPeriod, s.Periodogram.MaxPeriod, s.LightElements.QuadraticTerm})
    if (!std::isfinite(x))
      throw base::IoError(fileName, "a setting is not a finite number; the file is not written");
  base::ReplacingFile file(fileName);
  file.WriteLine(join({std::to_string(s.Comparison.ComparisonChannel),
                       ExponentialText(s.Comparison.ComparisonMagnitude)}));
  file.WriteLine(join(
      {ExponentialText(s.LightElements.InitialEpoch), ExponentialText(s.LightElements.Period)}));
  file.WriteLine(
      join({std::to_string(s.RunningMeans.Points), ExponentialText(s.RunningMeans.Interval)}));
  file.WriteLine(std::to_string(s.RunningMeans.LineIntervals));
  file.WriteLine(join({ExponentialText(s.AirMass.Radians[0] * 24 / TwoPi),
                       ExponentialText(s.AirMass.Radians[1] * 360 / TwoPi),
                       ExponentialText(s.AirMass.Radians[2] * 24 / TwoPi),
                       ExponentialText(s.AirMass.Radians[3] * 360 / TwoPi)}));
  file.WriteLine(std::to_string(s.Fit.PolynomialDegree));
  for (int i = 0; i < 3; ++i)
    file.WriteLine(join({ExponentialText(s.Fit.Periods[i]), std::to_string(s.Fit.TrigDegree[i])}));
  file.WriteLine(
      join({ExponentialText(s.Periodogram.MinPeriod), ExponentialText(s.Periodogram.MaxPeriod),
            std::to_string(s.Periodogram.TrendDegree), std::to_string(s.Periodogram.HarmonicDegree),
            std::to_string(s.Periodogram.FrequencyCount)}));
  file.WriteLine(ExponentialText(s.LightElements.QuadraticTerm));
  file.WriteLine(s.DeletedPointToken);
  file.Commit();
}

}  // namespace zet::table
