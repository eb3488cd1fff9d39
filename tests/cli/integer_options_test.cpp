// Every integer option at the ends of int and around them: the value is either taken or refused
// as a usage error naming why, before any arithmetic on it (no overflow, no hang, no refusal
// from deep inside a computation).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/number_text.h"
#include "cli/commands.h"
#include "support/temp_dir.h"

namespace zet::cli {
namespace {

namespace fs = std::filesystem;

// INT_MAX, INT_MIN, 2^30, -1, 0.
const char* const Boundaries[] = {"2147483647", "-2147483648", "1073741824", "-1", "0"};

struct OptionCase {
  std::vector<std::string> Args;  // "@" stands for the value
  const char* Taken;              // one letter per boundary: 't' taken, 'r' refused
  std::string Refusal;            // what a refusal says; "a|b": either
};

bool Says(const std::string& text, const std::string& refusal) {
  for (std::size_t begin = 0, end; begin <= refusal.size(); begin = end + 1) {
    end = std::min(refusal.find('|', begin), refusal.size());
    if (text.find(refusal.substr(begin, end - begin)) != std::string::npos) return true;
  }
  return false;
}

const std::vector<std::string> Grid = {"--pmin", "0.3", "--pmax", "1"};

std::vector<OptionCase> Cases() {
  auto with = [](std::vector<std::string> head, const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
  };
  const std::string many = "Decrease the number of parameters from ";
  return {
      {{"means", "d.dat", "--lines", "@", "-o", "o.txt"}, "trtrt", "--lines: K must be"},
      {{"means", "d.dat", "--running", "@", "0.5", "-o", "o.txt"}, "trtrr", "--running: G must"},
      {{"means", "d.dat", "--nightly", "@"}, "rrrrr", "--nightly: there is no channel"},
      {{"refine", "d.dat", "--period", "0.61", "--degree", "@"},
       "rrrrt",
       "--degree: at least 0|" + many},
      {{"refine", "d.dat", "--period", "0.61", "--harmonics", "@"},
       "rrrrr",
       "--harmonics: at least 1|" + many},
      {{"refine", "d.dat", "--period", "0.61", "--period", "0.3", "--harmonics", "@"},
       "rrrrr",
       "--harmonics: at least 1|" + many},
      {{"fit", "d.dat", "--degree", "@"}, "rrrrt", "the degrees must be integers >= 0|" + many},
      {{"fit", "d.dat", "--period", "0.61", "--harmonics", "@"},
       "rrrrt",
       "the degrees must be integers >= 0|" + many},
      {with({"periodogram", "d.dat", "--frequencies", "100", "--trend", "@"}, Grid), "rrrrt",
       "the degrees must be integers >= 0|" + many},
      {with({"periodogram", "d.dat", "--frequencies", "100", "--harmonics", "@"}, Grid), "rrrrt",
       "the degrees must be integers >= 0|" + many},
      {with({"periodogram", "d.dat", "--frequencies", "@"}, Grid), "rrrrr", "test frequencies"},
      {with({"periodogram", "d.dat", "--frequencies", "100", "--threads", "@"}, Grid), "rrrrr",
       "--threads: at"},
      {with({"periodogram", "d.dat", "--shard", "@/3", "--summary", "s.txt"}, Grid), "rrrrr",
       "--shard: K/N"},
      {{"extrema", "d.dat", "--order", "@"}, "rrrrr", "--order: a degree from 3 to 9"},
      {{"extrema", "d.dat", "--search", "--threads", "@"}, "rrrrr", "--threads: at"},
      {{"random", "-o", "r.dat", "--points", "@", "--channels", "2"},
       "rrrrr",
       "points from 1 to 1000001"},
      {{"random", "-o", "r.dat", "--points", "5", "--channels", "@"},
       "rrrrr",
       "channels from 1 to 52"},
      {{"random", "-o", "r.dat", "--points", "5", "--channels", "2", "--seed", "@"},
       "trtrt",
       "--seed: give a number from 0"},
      {{"plot", "d.dat", "-o", "p.png", "--preset", "@"}, "rrrrr", "--preset takes 1 to 6"},
      {{"plot", "d.dat", "-o", "p.png", "--size", "@x100"}, "rrrrr", "16 to 20000 pixels"},
      {{"plot", "d.dat", "-o", "p.png", "--size", "100x@"}, "rrrrr", "16 to 20000 pixels"},
      {{"transform", "d.dat", "-o", "t.dat", "--split", "@", "10"},
       "rrrrr",
       "--split: there is no channel"},
      {{"save", "d.dat", "-o", "s.dat", "--channel", "@"}, "rrrrr", "--channel: there is no"},
      {{"transform", "d.dat", "-o", "t.dat", "--lg", "@"}, "rrrrr", "--lg: there is no channel"},
      {{"transform", "d.dat", "-o", "t.dat", "--linear", "1", "2", "3", "@"},
       "rrrrt",
       "K a whole number 0..52"},
      {{"comparison", "d.dat", "--comparison", "@", "--magnitude", "5", "--weights"},
       "rrrrr",
       "--comparison takes a channel"},
      {{"comparison", "d.dat", "--mark", "@", "--weights"}, "rrrrr", "--mark takes a channel"},
      {{"predict", "--epoch", "2455000.2", "--period", "0.8", "--from", "2455100", "--to",
        "2455101", "--ra", "164141", "--dec", "+362735", "--utc-offset", "@"},
       "rrrrt",
       "is not 0..23"},
      {{"resolve", "x", "--host", "127.0.0.1:1", "--timeout-ms", "@"},
       "trtrr",
       "--timeout-ms: at least 1"},
  };
}

class IntegerOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    fs::current_path(dir_);
    std::ofstream data(dir_ / "d.dat");
    for (int i = 0; i < 60; ++i) {
      const long double t = 2450000 + i * 0.037L;
      data << base::FixedText(t, 0, 5) << " "
           << base::FixedText(10 + 0.3L * std::sin(10.3L * t) + 0.002L * (i % 5), 0, 5) << " "
           << base::FixedText(0.01L + 0.001L * (i % 3), 0, 4) << "\n";
    }
  }
  void TearDown() override { fs::current_path(previous_); }
  zet::testing::TempDir temp_;
  const fs::path dir_ = temp_.Path();
  fs::path previous_;
};

TEST_F(IntegerOptionsTest, BoundaryValuesAreTakenOrRefusedAsUsageErrors) {
  for (const OptionCase& c : Cases()) {
    for (int b = 0; b < 5; ++b) {
      std::vector<std::string> args = c.Args;
      for (std::string& word : args)
        if (const std::size_t at = word.find('@'); at != std::string::npos)
          word.replace(at, 1, Boundaries[b]);
      std::string line;
      for (const std::string& word : args) line += word + " ";
      SCOPED_TRACE(line);
      std::ostringstream out, err;
      const int status = RunBatch(args, out, err);
      if (c.Taken[b] == 't') {
        EXPECT_NE(status, 2) << err.str();
      } else {
        EXPECT_EQ(status, 2) << err.str();
        EXPECT_TRUE(Says(err.str(), c.Refusal)) << err.str();
      }
    }
  }
}

}  // namespace
}  // namespace zet::cli
