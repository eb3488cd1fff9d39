#include "table/settings_fields.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "base/text_file.h"
#include "support/temp_dir.h"

namespace zet::table {
namespace {

// Every field of every table, bound to one SessionSettings, with the group that holds it.
struct Bound {
  int Line = 0;
  int Position = 0;
  unsigned Group = 0;
  FieldValue Value;
};

template <class Values, class Texts>
void Bind(std::vector<Bound>& out, Values& values,
          std::span<const SettingsField<Values, Texts>> table, unsigned group) {
  for (const auto& field : table)
    out.push_back({field.Line, field.Position, group, field.Of(values)});
}

std::vector<Bound> AllFields(SessionSettings& s) {
  std::vector<Bound> out;
  Bind(out, s.Comparison, ComparisonFieldTable(), ComparisonGroup);
  Bind(out, s.LightElements, LightElementsFieldTable(), LightElementsGroup);
  Bind(out, s.RunningMeans, RunningMeansFieldTable(), RunningMeansGroup);
  Bind(out, s.AirMass, AirMassFieldTable(), AirMassGroup);
  Bind(out, s.Fit, FitFieldTable(), FitGroup);
  Bind(out, s.Periodogram, PeriodogramFieldTable(), PeriodogramGroup);
  return out;
}

std::string ValueText(const FieldValue& value) {
  if (int* const* integer = std::get_if<int*>(&value)) return std::to_string(**integer);
  std::ostringstream text;
  text.precision(21);
  text << *std::get<Real*>(value);
  return text.str();
}

void ExpectSameGroups(const SessionSettings& a, const SessionSettings& b, const std::string& why) {
  EXPECT_TRUE(a.Comparison == b.Comparison) << why;
  EXPECT_TRUE(a.LightElements == b.LightElements) << why;
  EXPECT_TRUE(a.RunningMeans == b.RunningMeans) << why;
  EXPECT_TRUE(a.AirMass == b.AirMass) << why;
  EXPECT_TRUE(a.Fit == b.Fit) << why;
  EXPECT_TRUE(a.Periodogram == b.Periodogram) << why;
  EXPECT_EQ(a.DeletedPointToken, b.DeletedPointToken) << why;
}

// The numbered lines of zet.ini as the writer lays them out: so many fields each, one place each,
// and no two rows on one member.
TEST(SettingsFieldTables, CoverEveryPlaceOfTheFileOnce) {
  const int fieldsPerLine[12] = {0, 2, 2, 2, 1, 4, 1, 2, 2, 2, 5, 1};
  SessionSettings s;
  std::set<std::pair<int, int>> places;
  std::set<const void*> members;
  int count[12] = {};
  for (const Bound& field : AllFields(s)) {
    ASSERT_GE(field.Line, 1);
    ASSERT_LE(field.Line, 11);
    EXPECT_TRUE(places.insert({field.Line, field.Position}).second)
        << "line " << field.Line << " position " << field.Position << " twice";
    const void* member =
        std::visit([](auto* p) { return static_cast<const void*>(p); }, field.Value);
    EXPECT_TRUE(members.insert(member).second) << "line " << field.Line;
    ++count[field.Line];
  }
  for (int line = 1; line <= 11; ++line) {
    EXPECT_EQ(count[line], fieldsPerLine[line]) << "line " << line;
    for (int position = 1; position <= count[line]; ++position)
      EXPECT_TRUE(places.count({line, position})) << "line " << line << " position " << position;
  }
}

// Each field in turn: its text in its place of a file, read into the settings, written, and read
// again gives the same settings; the load marks the field's group and no other.
TEST(SettingsFieldTables, EveryFieldGoesThroughTheFileAndBack) {
  zet::testing::TempDir temp;
  const std::string file = (temp.Path() / "zet.ini").string();
  SessionSettings start;
  saveini(file, start);
  loadini(file, start);
  start.Changed = 0;
  const std::string startText = base::ReadFileText(file, 1 << 16);

  const std::vector<Bound> fields = AllFields(start);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const Bound& field = fields[i];
    const bool integer = std::holds_alternative<int*>(field.Value);
    const std::string text = integer ? "7" : "0.375";
    const std::string where =
        "line " + std::to_string(field.Line) + " position " + std::to_string(field.Position);
    // The start file with this field's token replaced.
    std::istringstream lines(startText);
    std::string written, line;
    for (int number = 1; std::getline(lines, line); ++number) {
      std::istringstream tokens(line);
      std::string token, rebuilt;
      for (int position = 1; tokens >> token; ++position)
        rebuilt += (rebuilt.empty() ? "" : " ") +
                   (number == field.Line && position == field.Position ? text : token);
      written += rebuilt + "\n";
    }
    std::ofstream(file, std::ios::binary) << written;

    SessionSettings read = start;
    loadini(file, read);
    const std::vector<Bound> readFields = AllFields(read);
    EXPECT_EQ(ValueText(readFields[i].Value), integer ? "7" : "0.375") << where;
    EXPECT_EQ(read.Changed, field.Group) << where;
    for (std::size_t j = 0; j < fields.size(); ++j) {
      if (j == i) continue;
      EXPECT_EQ(ValueText(readFields[j].Value), ValueText(fields[j].Value)) << where;
    }

    saveini(file, read);
    SessionSettings again;
    loadini(file, again);
    ExpectSameGroups(again, read, where);
  }
}

// A load that stops at a fault still tells what it changed before it.
TEST(SettingsFieldTables, AFaultyFileMarksWhatItReadBeforeTheFault) {
  zet::testing::TempDir temp;
  const std::string file = (temp.Path() / "zet.ini").string();
  std::ofstream(file, std::ios::binary) << "3 1\n0 1\n8 1\n0\n0 0 0 0\n2\n0.5 x\n";
  SessionSettings s;
  EXPECT_ANY_THROW(loadini(file, s));
  EXPECT_EQ(s.Changed, ComparisonGroup | RunningMeansGroup | FitGroup);
  EXPECT_TRUE(TakeChange(s, FitGroup));
  EXPECT_FALSE(TakeChange(s, FitGroup));
  EXPECT_EQ(s.Changed, ComparisonGroup | RunningMeansGroup);
}

}  // namespace
}  // namespace zet::table
