#include "cli/commands.h"

#include <gtest/gtest.h>

#include <new>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace zet::cli {
namespace {

// Sub-commands that fail the way a computation can besides the program's own errors.
int RunOutOfMemory(std::vector<std::string>, std::ostream&, std::ostream&) {
  throw std::bad_alloc();
}
int RunPastALength(std::vector<std::string>, std::ostream&, std::ostream&) {
  throw std::length_error("vector::reserve");
}
int RunWithoutAThread(std::vector<std::string>, std::ostream&, std::ostream&) {
  throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                          "thread");
}

TEST(BatchDispatch, AnyFailureOfASubCommandIsAMessageAndStatusOne) {
  const std::vector<SubCommand> commands = {
      {"memory", "", "", RunOutOfMemory},
      {"length", "", "", RunPastALength},
      {"thread", "", "", RunWithoutAThread},
  };
  struct Case {
    const char* Name;
    const char* Says;
  };
  const Case cases[] = {
      {"memory", "zet-batch memory: not enough memory"},
      {"length", "zet-batch length: the command stopped: vector::reserve"},
      {"thread", "zet-batch thread: the command stopped: thread"},
  };
  for (const Case& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(RunBatch({c.Name, "x.dat"}, out, err, commands), 1) << c.Name;
    // rfind from position 0 can match only at the start, so this tests a prefix. The what() of a
    // system_error goes on after "thread" with wording that depends on the platform.
    EXPECT_EQ(err.str().rfind(c.Says, 0), 0u) << err.str();
    EXPECT_TRUE(out.str().empty()) << c.Name;
  }
}

TEST(BatchDispatch, VersionComesBeforeAnyCommand) {
  std::ostringstream out, err;
  EXPECT_EQ(RunBatch({"--version"}, out, err), 0);
  EXPECT_EQ(out.str(), std::string("zet-batch ") + ZET_VERSION + "\n");
  EXPECT_TRUE(err.str().empty()) << err.str();
}

}  // namespace
}  // namespace zet::cli
