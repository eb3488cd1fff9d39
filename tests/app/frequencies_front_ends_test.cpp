// The frequency search through both front ends: the window's item and zet-batch "frequencies"
// write the same table and residuals, byte for byte.
#include <QFile>
#include <cmath>
#include <sstream>

#include "app/key_test_support.h"
#include "cli/commands.h"

namespace zet::app::testing {
namespace {

// Two sinusoids over ten nights, scattered values.
QByteArray Star() {
  QByteArray text;
  for (int night = 0; night < 10; ++night)
    for (int k = 0; k < 60; ++k) {
      const double t = 2459200 + night + k * 0.004;
      const double v = 8 + 0.05 * std::sin(2 * M_PI * 7.3 * t) +
                       0.02 * std::cos(2 * M_PI * 12.1 * t) + 0.004 * std::sin(k * 7.7 + night);
      text += QByteArray::number(t, 'f', 5) + " " + QByteArray::number(v, 'f', 5) + "\n";
    }
  return text;
}

using FrequenciesFrontEndsTest = KeyWindowTest;

TEST_F(FrequenciesFrontEndsTest, TheSearchWritesTheSameFiles) {
  struct Case {
    const char* Name;
    const char* Line;                // the window's fields
    std::vector<std::string> Flags;  // zet-batch's
    const char* Table;
  };
  const Case cases[] = {
      {"defaults to 20 c/d, ECSV", "200 4 0 20", {"--fmax", "20"}, "found.ecsv"},
      {"two at most, a wider box, CSV",
       "2 3.5 1 25 2",
       {"--max", "2", "--snr", "3.5", "--fmin", "1", "--fmax", "25", "--box", "2"},
       "found.csv"},
  };
  const QString star = Write("star.dat", Star());
  Start();
  OpenThroughMenu(star);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString table = Path(c.Table);
    const QString residuals = Path(QString(c.Table).section('.', 0, 0) + "_residuals.dat");
    prompter_.TextAnswers.push_back(c.Line);
    prompter_.SaveAnswers.push_back(table);
    Trigger(ActionId::Frequencies);
    const QByteArray windowTable = ReadAll(table), windowResiduals = ReadAll(residuals);
    QFile::remove(table);
    QFile::remove(residuals);
    std::vector<std::string> args = {"frequencies", star.toStdString(), "-o", table.toStdString(),
                                     "--residuals", residuals.toStdString()};
    args.insert(args.end(), c.Flags.begin(), c.Flags.end());
    std::ostringstream out, err;
    EXPECT_EQ(cli::RunBatch(args, out, err), 0) << err.str();
    EXPECT_FALSE(windowTable.isEmpty());
    EXPECT_EQ(windowTable, ReadAll(table));
    EXPECT_FALSE(windowResiduals.isEmpty());
    EXPECT_EQ(windowResiduals, ReadAll(residuals));
  }
}

}  // namespace
}  // namespace zet::app::testing
