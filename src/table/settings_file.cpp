#include "table/settings_file.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "base/decimal_text.h"
#include "base/errors.h"
#include "base/number_text.h"
#include "base/text_file.h"
#include "table/settings_fields.h"
#include "table/settings_tokens.h"

namespace zet::table {
namespace detail {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

}  // namespace

// Counts each line feed it passes, so line_ stays the line of pos_. Token leaves the line feed
// behind a token unread, which is why Fail still names the token's own line.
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

// The result is a view into text_, and it is empty when pos_ stands on a blank; the callers
// therefore run AtEnd first, which skips the blanks.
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
  // The range is tested before the cast because converting an out-of-range floating value to int
  // is undefined. The result is stored only after every test, so a refused token such as 2.5
  // leaves the caller's value as it was.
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

// Starts at pos_ without skipping blanks, unlike the number readers, so an empty line comes back
// as an empty string instead of being passed over.
bool SettingsTokens::TryLine(std::string& line) {
  if (pos_ >= text_.size()) return false;
  std::size_t end = text_.find('\n', pos_);
  if (end == std::string::npos) end = text_.size();
  line.assign(text_, pos_, end - pos_);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // Stops on the line feed so that SkipLine steps over it and counts it; after a last line without
  // one, line_ stays the same.
  pos_ = end;
  SkipLine();
  return true;
}

}  // namespace detail

namespace {

// A settings file is a dozen short lines; anything past this is not read.
constexpr std::size_t SettingsReadLimit = 64 * 1024;
constexpr int NumberLines = 11;  // line 12 is the deleted-point token

std::string Trimmed(const std::string& text) {
  std::size_t first = text.find_first_not_of(" \t\r\v\f");
  if (first == std::string::npos) return std::string();
  std::size_t last = text.find_last_not_of(" \t\r\v\f");
  return text.substr(first, last - first + 1);
}

void NormalisePeriod(SessionSettings& s) {
  if (s.LightElements.Period == 0) s.LightElements.Period = 1;
}

void NormaliseRunningMeans(SessionSettings& s) {
  if (s.RunningMeans.Points <= 0) s.RunningMeans.Points = 8;
  if (s.RunningMeans.Interval <= 0) s.RunningMeans.Interval = 1;
}

void UpdateAirMassRadians(SessionSettings& s) {
  for (int i = 0; i < 4; ++i)
    s.AirMass.Radians[i] = s.AirMass.Fields[i] / (i % 2 == 0 ? 24 : 360) * FileTwoPi;
}

void UpdateAngularFrequencies(SessionSettings& s) {
  for (int i = 0; i < 3; ++i)
    s.Fit.AngularFrequency[i] = s.Fit.Period[i] != 0 ? FileTwoPi / s.Fit.Period[i] : Real(1);
}

// What the file's numbered lines do besides holding their fields: the first five are one stream
// of numbers, the later ones end at their last number; some values follow from a line read even
// in part.
struct LineLayout {
  bool SkipsRest = false;
  void (*Normalise)(SessionSettings&) = nullptr;
};
constexpr LineLayout Lines[NumberLines + 1] = {
    {},
    {},
    {false, NormalisePeriod},
    {false, NormaliseRunningMeans},
    {},
    {false, UpdateAirMassRadians},
    {true, nullptr},
    {true, UpdateAngularFrequencies},
    {true, UpdateAngularFrequencies},
    {true, UpdateAngularFrequencies},
    {true, nullptr},
    {true, nullptr},
};

// One field of the file, bound to a SessionSettings.
struct Slot {
  int Line = 0;
  int Position = 0;
  FieldValue Value;
  Real Written = 0;  // the number the file holds for a Real field
};

template <class Values, class Texts>
void Bind(std::vector<Slot>& slots, Values& values,
          std::span<const SettingsField<Values, Texts>> table) {
  for (const auto& field : table) {
    Slot slot{field.Line, field.Position, field.Of(values)};
    if (field.Written)
      slot.Written = field.Written(values);
    else if (Real* const* number = std::get_if<Real*>(&slot.Value))
      slot.Written = **number;
    slots.push_back(slot);
  }
}

// Every field of the file in file order.
std::vector<Slot> SlotsOf(SessionSettings& s) {
  std::vector<Slot> slots;
  Bind(slots, s.Comparison, ComparisonFieldTable());
  Bind(slots, s.LightElements, LightElementsFieldTable());
  Bind(slots, s.RunningMeans, RunningMeansFieldTable());
  Bind(slots, s.AirMass, AirMassFieldTable());
  Bind(slots, s.Fit, FitFieldTable());
  Bind(slots, s.Periodogram, PeriodogramFieldTable());
  std::sort(slots.begin(), slots.end(), [](const Slot& a, const Slot& b) {
    return a.Line != b.Line ? a.Line < b.Line : a.Position < b.Position;
  });
  return slots;
}

unsigned GroupsChanged(const SessionSettings& before, const SessionSettings& after) {
  unsigned changed = 0;
  if (before.Comparison != after.Comparison) changed |= ComparisonGroup;
  if (before.LightElements != after.LightElements) changed |= LightElementsGroup;
  if (before.RunningMeans != after.RunningMeans) changed |= RunningMeansGroup;
  if (before.AirMass != after.AirMass) changed |= AirMassGroup;
  if (before.Fit != after.Fit) changed |= FitGroup;
  if (before.Periodogram != after.Periodogram) changed |= PeriodogramGroup;
  if (before.DeletedPointToken != after.DeletedPointToken) changed |= DeletedPointGroup;
  return changed;
}

// Reading stops where the file ends; the line it ended in is still normalised.
void ReadSettings(detail::SettingsTokens& in, SessionSettings& s, const std::string& fileName,
                  std::vector<std::string>* notes) {
  const std::vector<Slot> slots = SlotsOf(s);
  auto slot = slots.begin();
  for (int line = 1; line <= NumberLines; ++line) {
    if (in.AtEnd()) return;
    bool complete = true;
    for (; complete && slot != slots.end() && slot->Line == line; ++slot) {
      if (int* const* integer = std::get_if<int*>(&slot->Value))
        complete = in.TryInteger(**integer);
      else
        complete = in.TryReal(*std::get<Real*>(slot->Value));
    }
    if (Lines[line].Normalise) Lines[line].Normalise(s);
    if (!complete) return;
    if (Lines[line].SkipsRest) in.SkipLine();
  }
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

bool TakeChange(SessionSettings& settings, SettingsGroup group) {
  const bool changed = (settings.Changed & group) != 0;
  settings.Changed &= ~group;
  return changed;
}

// The comparison is exact: "R" and "99.999" are both refused, and the caller has to trim blanks
// first.
bool IsDeletedPointToken(std::string_view token) {
  return token == "r" || token == "99.9999";
}

void loadini(const std::string& fileName, SessionSettings& settings,
             std::vector<std::string>* notes) {
  if (!base::FileCanBeRead(fileName)) return;
  detail::SettingsTokens tokens(fileName, base::ReadFileText(fileName, SettingsReadLimit));
  const SessionSettings before = settings;
  try {
    ReadSettings(tokens, settings, fileName, notes);
  } catch (...) {
    settings.Changed |= GroupsChanged(before, settings);
    throw;
  }
  settings.Changed |= GroupsChanged(before, settings);
}

void saveini(const std::string& fileName, const SessionSettings& settings) {
  SessionSettings s = settings;
  const std::vector<Slot> slots = SlotsOf(s);
  // The reader stops at a number that is not finite, and every later setting would be lost.
  for (const Slot& slot : slots)
    if (std::holds_alternative<Real*>(slot.Value) && !std::isfinite(slot.Written))
      throw base::IoError(fileName, "a setting is not a finite number; the file is not written");
  base::ReplacingFile file(fileName);
  auto slot = slots.begin();
  for (int line = 1; line <= NumberLines; ++line) {
    std::string text;
    for (; slot != slots.end() && slot->Line == line; ++slot) {
      if (!text.empty()) text += ' ';
      if (int* const* integer = std::get_if<int*>(&slot->Value))
        text += std::to_string(**integer);
      else
        text += base::ExponentialText(slot->Written);
    }
    file.WriteLine(text);
  }
  file.WriteLine(s.DeletedPointToken);
  file.Commit();
}

}  // namespace zet::table
