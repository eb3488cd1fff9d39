#include "app/qt_prompter.h"

#include <gtest/gtest.h>

#include "app/file_commands.h"
#include "app/window_fixture.h"

namespace zet::app::testing {
namespace {

struct FilterCase {
  const char* Pairs;
  QStringList Filters;
};

TEST(QtFilters, PairsBecomeDialogFilters) {
  const FilterCase cases[] = {
      {DataOpenFilter,
       {"Dat File (*.dat)", "Txt File(*.txt)", "line file (*.lin)", "Tables (*.csv *.tsv)",
        "FITS light curves (*.fits *.fit *.fts)", "all files (*.*)"}},
      {"ini|*.ini", {"ini (*.ini)"}},
      {"All pictures|*.bmp;*.png|all files|*.*", {"All pictures (*.bmp *.png)", "all files (*.*)"}},
      {"", {}},
      {"odd|", {"odd"}},  // an empty pattern adds nothing
  };
  for (const FilterCase& c : cases) EXPECT_EQ(QtFilters(c.Pairs), c.Filters) << c.Pairs;
}

TEST_F(WindowTest, FileDialogsStartFromTheLastFile) {
  const QString file = WriteStar();
  Start(file);
  prompter_.OpenAnswers.push_back({});
  Trigger(ActionId::Open);
  ASSERT_NE(prompter_.Last("open"), nullptr);
  EXPECT_EQ(prompter_.Last("open")->File.InitialName, file);
  prompter_.SaveAnswers = {std::nullopt};
  Trigger(ActionId::SaveDataAs);
  ASSERT_NE(prompter_.Last("save"), nullptr);
  EXPECT_EQ(prompter_.Last("save")->File.InitialName, file);
  EXPECT_EQ(prompter_.Last("save")->Text, DataSaveFilter);
}

}  // namespace
}  // namespace zet::app::testing
