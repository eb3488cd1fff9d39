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
  s.AirMassRadians[0] = s.AirMassFields[0] / 24 * TwoPi;
  s.AirMassRadians[1] = s.AirMassFields[1] / 360 * TwoPi;
  s.AirMassRadians[2] = s.AirMassFields[2] / 24 * TwoPi;
  s.AirMassRadians[3] = s.AirMassFields[3] / 360 * TwoPi;
}

void UpdateAngularFrequencies(SessionSettings& s) {
  for (int i = 0; i < 3; ++i)
    s.AngularFrequencies[i] = s.Periods[i] != 0 ? TwoPi / s.Periods[i] : Real(1);
}

// The groups in file order; each returns false when the file ended inside it, which ends the read.
void ReadSettings(detail::SettingsTokens& in, SessionSettings& s) {
  // Line 1.
  if (in.AtEnd() || !in.TryInteger(s.ComparisonChannel) || !in.TryReal(s.ComparisonMagnitude))
    return;
  // Line 2.
  if (in.AtEnd()) return;
  bool complete = in.TryReal(s.InitialEpoch) && in.TryReal(s.Period);
  if (s.Period == 0) s.Period = 1;
  if (!complete) return;
  // Line 3.
  if (in.AtEnd()) return;
  complete = in.TryInteger(s.RunningMeanPoints) && in.TryReal(s.RunningMeanInterval);
  if (s.RunningMeanPoints <= 0) s.RunningMeanPoints = 8;
  if (s.RunningMeanInterval <= 0) s.RunningMeanInterval = 1;
  if (!complete) return;
  // Line 4.
  if (in.AtEnd() || !in.TryInteger(s.LineIntervals)) return;
  // Line 5: hours, degrees, hours, degrees.
  if (in.AtEnd()) return;
  complete = true;
  for (int i = 0; i < 4 && complete; ++i) complete = in.TryReal(s.AirMassFields[i]);
  UpdateAirMassRadians(s);
  if (!complete) return;
  // Lines 6 to 9, each with whatever follows its numbers on the line.
  if (in.AtEnd() || !in.TryInteger(s.PolynomialDegree)) return;
  in.SkipLine();
  for (int i = 0; i < 3; ++i) {
    if (in.AtEnd()) return;
    complete = in.TryReal(s.Periods[i]) && in.TryInteger(s.Harmonics[i]);
    UpdateAngularFrequencies(s);
    if (!complete) return;
    in.SkipLine();
  }
  // Line 10.
  if (in.AtEnd()) return;
  if (!in.TryReal(s.MinPeriod) || !in.TryReal(s.MaxPeriod) || !in.TryInteger(s.TrendDegree) ||
      !in.TryInteger(s.TrigDegree) || !in.TryInteger(s.FrequencyCount))
    return;
  in.SkipLine();
  // Line 11.
  if (in.AtEnd() || !in.TryReal(s.QuadraticTerm)) return;
  in.SkipLine();
  // Line 12, the whole line. An empty one would make the writers leave absent cells without any
  // token, so that every later value of the line would slide one column left when read back.
  std::string token;
  if (in.TryLine(token)) {
    token = Trimmed(token);
    if (!token.empty()) s.DeletedPointToken = token;
  }
}

}  // namespace

void loadini(const std::string& fileName, SessionSettings& settings) {
  if (!base::FileCanBeRead(fileName)) return;
  detail::SettingsTokens tokens(fileName, base::ReadFileText(fileName, SettingsReadLimit));
  ReadSettings(tokens, settings);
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
  base::ReplacingFile file(fileName);
  file.WriteLine(join({std::to_string(s.ComparisonChannel), ExponentialText(s.ComparisonMagnitude)}));
  file.WriteLine(join({ExponentialText(s.InitialEpoch), ExponentialText(s.Period)}));
  file.WriteLine(
      join({std::to_string(s.RunningMeanPoints), ExponentialText(s.RunningMeanInterval)}));
  file.WriteLine(std::to_string(s.LineIntervals));
  file.WriteLine(join({ExponentialText(s.AirMassRadians[0] * 24 / TwoPi),
                       ExponentialText(s.AirMassRadians[1] * 360 / TwoPi),
                       ExponentialText(s.AirMassRadians[2] * 24 / TwoPi),
                       ExponentialText(s.AirMassRadians[3] * 360 / TwoPi)}));
  file.WriteLine(std::to_string(s.PolynomialDegree));
  for (int i = 0; i < 3; ++i)
    file.WriteLine(join({ExponentialText(s.Periods[i]), std::to_string(s.Harmonics[i])}));
  file.WriteLine(join({ExponentialText(s.MinPeriod), ExponentialText(s.MaxPeriod),
                       std::to_string(s.TrendDegree), std::to_string(s.TrigDegree),
                       std::to_string(s.FrequencyCount)}));
  file.WriteLine(ExponentialText(s.QuadraticTerm));
  file.WriteLine(s.DeletedPointToken);
  file.Commit();
}

}  // namespace zet::table
