// --threads N bounds a whole command: with 1 no thread is started and no computation runs on
// more than one; with 3 the computations use more than one and at most 3. Every command that
// loads a file runs a parallel sort on a long shuffled one, so each of them is checked.
#include <algorithm>
#include <numeric>
#include <random>

#include "base/number_text.h"
#include "base/thread_pool.h"
#include "batch_test.h"
#include "support/current_folder.h"

namespace zet::cli {
namespace {

class ThreadsOptionTest : public BatchCommandTest {
 protected:
  ThreadsOptionTest() : BatchCommandTest("") {
    // Long enough for the sort by time to split its work; the rows in shuffled order.
    constexpr int Rows = 70000;
    std::vector<int> order(Rows);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), std::mt19937(5));
    std::string text;
    for (int k : order) {
      const long double t = 2459000.3L + k * 0.0004L;
      text += base::FixedText(t, 0, 5) + " " + base::FixedText(10 + (k % 13) * 0.01L, 0, 3) + " " +
              base::FixedText(11 + (k % 7) * 0.02L, 0, 3) + " " +
              base::FixedText(12 + (k % 5) * 0.03L, 0, 3) + "\n";
    }
    Put("big.dat", text);
    Put("big2.dat", text);
    // A short night for the search, which is quadratic in the rows.
    Put("short.dat", text.substr(0, text.find('\n', 30 * 400) + 1));
  }

  // What the command did with the pool, run with `--threads threads`.
  base::ParallelRecord RunWith(std::vector<std::string> args, const std::string& threads) {
    args.insert(args.end(), {"--threads", threads});
    base::TakeParallelRecord();
    command_ = args.front();
    args.erase(args.begin());
    Run(args);
    return base::TakeParallelRecord();
  }
};

TEST_F(ThreadsOptionTest, OneThreadStartsNoThreadAndThreeUseAtMostThree) {
  const std::vector<std::vector<std::string>> commands = {
      {"info", "big.dat"},
      {"save", "big.dat", "-o", "out.dat"},
      {"fit", "big.dat", "--degree", "1"},
      {"periodogram", "big.dat", "--pmin", "0.1", "--pmax", "1", "--frequencies", "50"},
      {"means", "big.dat", "--geometric", "-o", "out.dat"},
      {"comparison", "big.dat", "--weights"},
      {"comparison", "big.dat", "--run"},
      {"periodogram", "big.dat", "big2.dat", "--pmin", "0.1", "--pmax", "1", "--frequencies", "50"},
      {"extrema", "short.dat", "--search"},
      {"barycentric", "big.dat", "--ra", "05:30:00", "--dec", "+42:00:00", "-o", "out.dat"},
      {"fold", "big.dat", "--period", "0.3", "--epoch", "2459000", "-o", "out.dat"},
      {"refine", "big.dat", "--period", "0.3"},
      {"extrema", "big.dat", "--intervals", "none.lst"},
      {"airmass", "big.dat", "--ra", "5.5", "--dec", "42", "--longitude", "2", "--latitude", "50",
       "-o", "out.dat"},
      {"transform", "big.dat", "--lg", "all", "-o", "out.dat"},
#ifdef ZET_PLOT_COMMAND
      {"plot", "big.dat", "-o", "out.jpg", "--size", "400x300"},
#endif
  };
  // The commands write beside the input or in the current folder: all into the test's folder.
  const zet::testing::CurrentFolder here(dir_);
  for (const std::vector<std::string>& command : commands) {
    SCOPED_TRACE(command.front());
    const base::ParallelRecord one = RunWith(command, "1");
    EXPECT_EQ(one.ThreadsStarted, 0) << err_.str();
    EXPECT_LE(one.WidestCall, 1);
    const base::ParallelRecord three = RunWith(command, "3");
    EXPECT_GT(three.WidestCall, 1) << err_.str();
    EXPECT_LE(three.WidestCall, 3);
  }
}

TEST_F(ThreadsOptionTest, OutOfRangeIsAUsageError) {
  struct Case {
    std::vector<std::string> Args;
    std::string Message;
  };
  const std::vector<Case> cases = {
      {{"info", "big.dat", "--threads", "0"}, "--threads: at least 1"},
      {{"save", "big.dat", "-o", "x.dat", "--threads", "-2"}, "--threads: at least 1"},
      {{"periodogram", "big.dat", "--threads", "1025"}, "--threads: at most 1024"},
      {{"transform", "big.dat", "--lg", "all", "-o", "x.dat", "--threads", "two"},
       "--threads: \"two\" is not an integer"},
      {{"extrema", "big.dat", "--threads"}, "--threads"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Args.back());
    command_ = c.Args.front();
    const zet::testing::CurrentFolder here(dir_);
    EXPECT_EQ(Run({c.Args.begin() + 1, c.Args.end()}), 2);
    EXPECT_NE(err_.str().find(c.Message), std::string::npos) << err_.str();
    EXPECT_FALSE(std::filesystem::exists(In("x.dat")));
  }
}

}  // namespace
}  // namespace zet::cli
